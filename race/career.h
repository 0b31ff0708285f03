#pragma once
// The career that lasts from one run to the next, the selection of the next
// race, and the career file "base/career.inf" that keeps the career on disk.
#include <cstddef>
#include <cstdint>

enum : int {
    kCareerCars = 18,
    kTuningPackages = 3,
    kRacePlacings = 24,
    kCareerFileWords = 123,
    kCareerFileBytes = kCareerFileWords * 4,  // 492
};

extern const char* const kCareerFilePath;  // "base/career.inf"

// The first podium reached in one career race; index competition x 3 + race - 1.
struct RacePlacing {
    uint8_t flag;   // travels through the file and nothing else: 0 or 1
    int32_t place;  // 0 not placed, 1 to 3 first podium, 4 (from a file) not placed
};

// CareerState.
extern uint8_t carUnlocked[kCareerCars];                     // car k may be driven: 0 or 1
extern int32_t tuningBought[kCareerCars][kTuningPackages];   // package p bought for car k: 0 or 1
extern RacePlacing racePlacings[kRacePlacings];              // 0 to 14 used, 15 to 23 carried
extern int32_t highestCompetition;                           // highest open competition, 0 to 4
extern int32_t careerPoints;                                 // 100 per first podium
extern int32_t money;                                        // prize money less tuning bought

// RaceSelection.
extern int32_t selectedCar;          // player's car, 0 to maxSelectableCar
extern int32_t selectedCompetition;  // 0 to 4
extern int32_t selectedRace;         // 1 to 3
extern int32_t fastRaceTrack;        // quick-race track, 1 to 9
extern int32_t maxSelectableCar;     // 11, never changed

// True when the race at that placing index holds a podium place (1 to 3); a
// stored 4, 0 or a damaged value counts as not placed.
bool hasPodiumPlace(int placingIndex);

// The state of a new career, in memory only: car 0 open, nothing bought, no
// places (the flags stay), competition 0, no points, 250 money, car 0 selected.
void resetCareer();
// resetCareer, then writes the career file at once.
void startNewCareer();

// The career in the file's layout: 123 little-endian 32-bit words.
void encodeCareer(uint8_t out[kCareerFileBytes]);
void decodeCareer(const uint8_t in[kCareerFileBytes]);

// The career from a file's bytes, as loadCareerFile reads it: fewer than 492
// bytes start a new career, bytes past 492 are ignored.
bool careerFromBytes(const uint8_t* bytes, size_t size);
// Start-up read. A missing or short file starts a new career (not written);
// a highest competition outside 0 to 4 is brought into that range. True when
// a whole file was read.
bool loadCareerFile(const char* path);
// Replaces the file whole; false when it could not be written.
bool saveCareerFile(const char* path);
