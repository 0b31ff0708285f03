/*
 * Keeps career progress and the next-race selection in globals and moves the progress between
 * memory and a fixed 492-byte image. Loading runs loadCareerFile, careerFromBytes, decodeCareer;
 * saving fills a buffer with encodeCareer and replaces the file. The two codecs walk the fields in
 * one order, so a change to either must be matched in the other. Nothing of the selection is
 * stored.
 */
#include "race/career.h"

#include <cstdio>

#include "platform/data_file.h"
#include "platform/little_endian.h"

const char* const kCareerFilePath = "base/career.inf";

uint8_t carUnlocked[kCareerCars];
int32_t tuningBought[kCareerCars][kTuningPackages];
RacePlacing racePlacings[kRacePlacings];
int32_t highestCompetition = 0;
int32_t careerPoints = 0;
int32_t money = 0;

int32_t selectedCar = 0;
int32_t selectedCompetition = 0;
int32_t selectedRace = 1;
int32_t fastRaceTrack = 1;
int32_t maxSelectableCar = 11;

static const int kCompetitions = 5;

bool hasPodiumPlace(int placingIndex) {
    if (placingIndex < 0 || placingIndex >= kRacePlacings) return false;
    const int32_t p = racePlacings[placingIndex].place;
    return p >= 1 && p <= 3;
}

void resetCareer() {
    selectedCar = 0;
    for (int k = 0; k < kCareerCars; ++k) carUnlocked[k] = k == 0 ? 1 : 0;
    for (int k = 0; k < kCareerCars; ++k)
        for (int p = 0; p < kTuningPackages; ++p) tuningBought[k][p] = 0;
    for (int i = 0; i < kRacePlacings; ++i) racePlacings[i].place = 0;
    highestCompetition = 0;
    careerPoints = 0;
    money = 250;
}

void startNewCareer() {
    resetCareer();
    saveCareerFile(kCareerFilePath);
}

// Writes 18 car words, 54 tuning words, 24 pairs of flag and place, then three totals: 18 + 54 +
// 48 + 3 = 123 words, exactly the buffer. Raising an array size moves the later fields and needs
// kCareerFileWords raised too.
void encodeCareer(uint8_t out[kCareerFileBytes]) {
    uint8_t* w = out;
    for (int k = 0; k < kCareerCars; ++k, w += 4) writeLeInt32(w, carUnlocked[k] ? 1 : 0);
    for (int k = 0; k < kCareerCars; ++k)
        for (int p = 0; p < kTuningPackages; ++p, w += 4) writeLeInt32(w, tuningBought[k][p]);
    for (int i = 0; i < kRacePlacings; ++i) {
        writeLeInt32(w, racePlacings[i].flag ? 1 : 0);
        writeLeInt32(w + 4, racePlacings[i].place);
        w += 8;
    }
    writeLeInt32(w, highestCompetition);
    writeLeInt32(w + 4, careerPoints);
    writeLeInt32(w + 8, money);
}

void decodeCareer(const uint8_t in[kCareerFileBytes]) {
    const uint8_t* r = in;
    for (int k = 0; k < kCareerCars; ++k, r += 4) carUnlocked[k] = readLeInt32(r) != 0 ? 1 : 0;
    for (int k = 0; k < kCareerCars; ++k)
        for (int p = 0; p < kTuningPackages; ++p, r += 4) tuningBought[k][p] = readLeInt32(r);
    for (int i = 0; i < kRacePlacings; ++i) {
        racePlacings[i].flag = readLeInt32(r) != 0 ? 1 : 0;
        racePlacings[i].place = readLeInt32(r + 4);
        r += 8;
    }
    highestCompetition = readLeInt32(r);
    careerPoints = readLeInt32(r + 4);
    money = readLeInt32(r + 8);
}

bool careerFromBytes(const uint8_t* bytes, size_t size) {
    // Tested first because decodeCareer reads all 492 bytes without a check of its own; 491 bytes
    // already give a new career.
    if (size < kCareerFileBytes) {
        resetCareer();
        return false;
    }
    decodeCareer(bytes);
    // The race choice indexes the placings and the tracks by it.
    if (highestCompetition < 0) highestCompetition = 0;
    if (highestCompetition > kCompetitions - 1) highestCompetition = kCompetitions - 1;
    return true;
}

bool loadCareerFile(const char* path) {
    uint8_t bytes[kCareerFileBytes];
    // Stays 0 when the open fails, so a missing file takes the same new-career path as a short
    // one, and the unfilled buffer is never decoded.
    size_t got = 0;
    dataFile = openDataFile(path, "rb");
    if (dataFile) {
        got = std::fread(bytes, 1, sizeof bytes, dataFile);
        std::fclose(dataFile);
        dataFile = nullptr;
    }
    return careerFromBytes(bytes, got);
}

bool saveCareerFile(const char* path) {
    uint8_t bytes[kCareerFileBytes];
    encodeCareer(bytes);
    return replaceDataFile(path, bytes, sizeof bytes);
}
