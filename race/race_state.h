#pragma once
// The race state shared by the race step, the drivers, the HUD and the menus; one race at a time.
#include <cstdint>

// Minutes, seconds and hundredths; compared as minutes x 10000 + seconds x 100 + hundredths.
struct RaceClock {
    int32_t minutes;
    int32_t seconds;     // 0 to 59
    float hundredths;    // 0 up to below 100
};

extern int32_t lapCount;             // laps of the race, 1 to 4
extern uint8_t countdownRunning;     // the start countdown runs: cars held, clocks stand
extern uint8_t raceFinished;         // the player has completed the last lap
extern float raceTimer;              // seconds: countdown clock, then the results clock
extern RaceClock raceTime;           // since the start
extern RaceClock lapTime;            // the lap in progress
extern RaceClock bestLapTime;        // best completed lap
extern int32_t playerPlace;          // 1 to 4
extern uint8_t careerRewardPending;  // a career race whose award is still to be paid
extern uint8_t careerRace;           // the race belongs to the career
