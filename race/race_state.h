#pragma once
// The race state shared by the race step, the drivers, the HUD and the menus; one race at a time.
#include <cstdint>

class PhysSimulator;

// Minutes, seconds and hundredths; compared as minutes x 10000 + seconds x 100 + hundredths.
struct RaceClock {
    int32_t minutes;
    int32_t seconds;     // 0 to 59
    float hundredths;    // 0 up to below 100
};

// One row of the standings: a car and the route points it has passed.
struct StandingEntry {
    int32_t carIndex;      // element of cars, 0 is the player
    int32_t pointsPassed;  // the car's routePointsPassed at the rebuild
};

extern PhysSimulator* simulator;     // the race's physics world, from setupRace to unloadTrack
extern int32_t lapCount;             // laps of the race, 1 to 4
extern uint8_t countdownRunning;     // the start countdown runs: cars held, clocks stand
extern uint8_t raceFinished;         // the player has completed the last lap
extern float raceTimer;              // seconds: countdown clock, then the results clock
extern RaceClock raceTime;           // since the start
extern RaceClock lapTime;            // the lap in progress
extern RaceClock bestLapTime;        // best completed lap
extern StandingEntry standings[4];   // ranked by route points passed, 0 the leader; rebuilt by the HUD
extern int32_t playerPlace;          // 1 to 4
extern uint8_t careerRewardPending;  // a career race whose award is still to be paid
extern uint8_t careerRace;           // the race belongs to the career

// standings from every car's routePointsPassed, leader first, by the game's
// exchange sort (its order of ties included).
void rebuildStandings();
