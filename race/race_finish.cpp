/*
 * Runs the start countdown and settles a career race once. A pending award turns playerPlace into
 * points, a stored place, newly opened competitions or cars, and money; clearing the flag keeps a
 * second call from paying again.
 */
#include "race/race_finish.h"

#include "platform/frame_time.h"
#include "race/career.h"
#include "race/race_state.h"

uint8_t newCarMessageShown = 0;

namespace {

constexpr int kCompetitions = 5;
constexpr int kRacesPerCompetition = 3;
constexpr int kCarsOpenedByPoints = 16;  // entries 1 to 16; 0 is always open, 17 never by points

bool competitionComplete(int c) {
    for (int r = 0; r < kRacesPerCompetition; r++)
        if (!hasPodiumPlace(c * kRacesPerCompetition + r)) return false;
    return true;
}

}  // namespace

void advanceCountdown() {
    if (frameTime < 9.5f) raceTimer += 0.01f * frameTime;
    if (raceTimer > 6.0f) countdownRunning = 0;
    if (raceTimer > 10.0f) raceTimer = 0;
}

void payCareerAward() {
    if (careerRewardPending) {
        const int32_t c = selectedCompetition;
        const int32_t r = selectedRace;
        // The selection indexes the places; one outside the career's races pays money only.
        const bool knownRace = c >= 0 && c < kCompetitions && r >= 1 && r <= kRacesPerCompetition;
        // Competition 1, race 2 gives 1 x 3 + 2 - 1 = placing 4.
        const int placing = c * kRacesPerCompetition + r - 1;
        if (knownRace && !hasPodiumPlace(placing) && playerPlace >= 1 && playerPlace <= 3) {
            careerPoints += 100;
            racePlacings[placing].place = playerPlace;
            if (competitionComplete(c)) {
                // Completing an earlier competition opens nothing, yet the selection still moves
                // to race 1 of the highest open one.
                if (c == highestCompetition && highestCompetition < 4) highestCompetition++;
                selectedCompetition = highestCompetition;
                selectedRace = 1;
            }
        }
        for (int k = 1; k <= kCarsOpenedByPoints; k++) {
            if (careerPoints < 100 * k) continue;
            if (!carUnlocked[k]) newCarMessageShown = 1;
            carUnlocked[k] = 1;
        }
        // Places 1 to 4 pay 750, 500, 250 and 0, on repeated races too.
        money += 1000 - 250 * playerPlace;
    }
    careerRewardPending = 0;
}
