/*
 * Defines the state of the single running race and ranks its four cars for the standings.
 */
#include "race/race_state.h"

#include "vehicles/car.h"

PhysSimulator* simulator = nullptr;
int32_t lapCount = 0;
uint8_t countdownRunning = 1;
uint8_t raceFinished = 0;
float raceTimer = 0.0f;
RaceClock raceTime = {0, 0, 0.0f};
RaceClock lapTime = {0, 0, 0.0f};
RaceClock bestLapTime = {0, 0, 0.0f};
StandingEntry standings[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
int32_t playerPlace = 4;
uint8_t careerRewardPending = 0;
uint8_t careerRace = 0;

// Swaps only on strictly fewer points, but a swap across the table can reorder ties: 5, 5, 9, 0
// ranks car 2, then 1, then 0.
void rebuildStandings() {
    for (int i = 0; i < 4; i++) standings[i] = StandingEntry{i, cars[i].routePointsPassed};
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 4; j++)
            if (standings[i].pointsPassed < standings[j].pointsPassed) {
                const StandingEntry swap = standings[i];
                standings[i] = standings[j];
                standings[j] = swap;
            }
}
