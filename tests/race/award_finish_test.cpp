// The career award and the countdown clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "race/career.h"
#include "race/race_finish.h"
#include "race/race_state.h"
#include "platform/frame_time.h"

namespace {

// Places for the first two competitions; 0 stands for a race with no stored place.
struct Placings {
    int c0[3];  // stored places of competition 0's races 1 to 3
    int c1[3];
};

struct AwardCase {
    const char* name;
    // before
    bool pending;
    // competition counts from 0 but race counts from 1, so the stored place of a race sits at
    // racePlacings[competition * 3 + race - 1].
    int competition, race, highest, points, moneyBefore, place;
    Placings stored;
    // after
    int pointsAfter, moneyAfter, highestAfter, competitionAfter, raceAfter;
    Placings storedAfter;
    // Car 0 is outside this count and is expected to be open even when it is 0.
    int unlockedUpTo;  // carUnlocked[1..n] set, the rest of 1..17 clear
    bool newCarLine;
};

// Clears every entry before filling the first six, so nothing carries over from an earlier case in
// the competitions that the table does not describe.
void setPlacings(const Placings& p) {
    for (auto& r : racePlacings) r = RacePlacing{0, 0};
    for (int i = 0; i < 3; i++) {
        racePlacings[i].place = p.c0[i];
        racePlacings[3 + i].place = p.c1[i];
    }
}

void unlockUpTo(int n) {
    std::memset(carUnlocked, 0, sizeof carUnlocked);
    carUnlocked[0] = 1;
    for (int k = 1; k <= n; k++) carUnlocked[k] = 1;
}

// The rows pay 750, 500 or 250 for places 1 to 3, and 100 points when the race had no valid place
// stored. In the first row, second place turns 250 money into 750 and 0 points into 100, which
// opens car 1. Repeating that race with a win adds 750 money and leaves both the points and the
// stored 2 as they were.
TEST(CareerAward, Table) {
    const AwardCase cases[] = {
        {"first career race, second place", true, 0, 1, 0, 0, 250, 2, {{0, 0, 0}, {0, 0, 0}},
         100, 750, 0, 0, 1, {{2, 0, 0}, {0, 0, 0}}, 1, true},
        {"the same race again, first place: money only", true, 0, 1, 0, 100, 750, 1, {{2, 0, 0}, {0, 0, 0}},
         100, 1500, 0, 0, 1, {{2, 0, 0}, {0, 0, 0}}, 1, false},
        {"fourth place: no points, no place", true, 0, 2, 0, 100, 300, 4, {{2, 0, 0}, {0, 0, 0}},
         100, 300, 0, 0, 2, {{2, 0, 0}, {0, 0, 0}}, 1, false},
        {"a stored 4 counts as not placed", true, 0, 2, 0, 100, 0, 3, {{2, 4, 0}, {0, 0, 0}},
         200, 250, 0, 0, 2, {{2, 3, 0}, {0, 0, 0}}, 2, true},
        {"a damaged stored place counts as not placed", true, 0, 2, 0, 100, 0, 1, {{2, 9, 0}, {0, 0, 0}},
         200, 750, 0, 0, 2, {{2, 1, 0}, {0, 0, 0}}, 2, true},
        {"last race of the highest competition opens the next", true, 0, 3, 0, 200, 0, 3,
         {{1, 2, 0}, {0, 0, 0}}, 300, 250, 1, 1, 1, {{1, 2, 3}, {0, 0, 0}}, 3, true},
        {"completing an earlier competition keeps the highest, moves the selection", true, 0, 3, 2, 200, 0,
         1, {{1, 2, 0}, {0, 0, 0}}, 300, 750, 2, 2, 1, {{1, 2, 1}, {0, 0, 0}}, 3, true},
        {"competition 1 completed while it is the highest", true, 1, 2, 1, 500, 0, 2,
         {{1, 1, 1}, {3, 0, 3}}, 600, 500, 2, 2, 1, {{1, 1, 1}, {3, 2, 3}}, 6, true},
        {"the race is not yet complete: the selection stays", true, 1, 2, 1, 400, 0, 2,
         {{1, 1, 1}, {0, 0, 0}}, 500, 500, 1, 1, 2, {{1, 1, 1}, {0, 2, 0}}, 5, true},
        {"1650 points open cars 1 to 16, never 17", true, 0, 1, 0, 1550, 0, 1, {{0, 0, 0}, {0, 0, 0}},
         1650, 750, 0, 0, 1, {{1, 0, 0}, {0, 0, 0}}, 16, true},
        {"quick race: nothing paid", false, 0, 1, 0, 0, 250, 1, {{0, 0, 0}, {0, 0, 0}},
         0, 250, 0, 0, 1, {{0, 0, 0}, {0, 0, 0}}, 0, false},
        {"a selection outside the career pays money only", true, 7, 1, 0, 0, 0, 1, {{0, 0, 0}, {0, 0, 0}},
         0, 750, 0, 7, 1, {{0, 0, 0}, {0, 0, 0}}, 0, false},
    };
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The award reads and writes globals, so each case sets all of them again and does not
        // depend on the row before it.
        careerRewardPending = c.pending;
        selectedCompetition = c.competition;
        selectedRace = c.race;
        highestCompetition = c.highest;
        careerPoints = c.points;
        money = c.moneyBefore;
        playerPlace = c.place;
        setPlacings(c.stored);
        // Cars already opened by the points held before the race.
        unlockUpTo(c.points / 100 > 16 ? 16 : c.points / 100);
        // Cleared first, so a set flag afterwards comes from this award.
        newCarMessageShown = 0;

        payCareerAward();

        EXPECT_EQ(careerRewardPending, 0);
        EXPECT_EQ(careerPoints, c.pointsAfter);
        EXPECT_EQ(money, c.moneyAfter);
        EXPECT_EQ(highestCompetition, c.highestAfter);
        EXPECT_EQ(selectedCompetition, c.competitionAfter);
        EXPECT_EQ(selectedRace, c.raceAfter);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(racePlacings[i].place, c.storedAfter.c0[i]) << "competition 0 race " << i + 1;
            EXPECT_EQ(racePlacings[3 + i].place, c.storedAfter.c1[i]) << "competition 1 race " << i + 1;
        }
        EXPECT_EQ(carUnlocked[0], 1);
        // Cars above the expected count must still be closed: 1650 points give 1650 / 100 = 16, so
        // car 17 has to read 0.
        for (int k = 1; k < kCareerCars; k++) EXPECT_EQ(carUnlocked[k], k <= c.unlockedUpTo ? 1 : 0) << "car " << k;
        EXPECT_EQ(newCarMessageShown != 0, c.newCarLine);
    }
}

TEST(CareerAward, HighestCompetitionFourStaysFour) {
    careerRewardPending = 1;
    selectedCompetition = 4;
    selectedRace = 3;
    highestCompetition = 4;
    careerPoints = 1400;
    money = 0;
    playerPlace = 1;
    for (auto& r : racePlacings) r = RacePlacing{0, 0};
    // Competition 4 starts at 4 * 3 = 12. With races 1 and 2 placed, a win in race 3 fills entry
    // 14 and completes the competition; the selected race returns to 1 while the competition
    // number stays at 4.
    racePlacings[12].place = 1;
    racePlacings[13].place = 2;
    payCareerAward();
    EXPECT_EQ(highestCompetition, 4);
    EXPECT_EQ(selectedCompetition, 4);
    EXPECT_EQ(selectedRace, 1);
    EXPECT_EQ(racePlacings[14].place, 1);
    EXPECT_EQ(careerPoints, 1500);
}

TEST(CareerAward, PaidOnceAcrossFrames) {
    careerRewardPending = 1;
    selectedCompetition = 0;
    selectedRace = 2;
    highestCompetition = 0;
    careerPoints = 0;
    money = 0;
    playerPlace = 3;
    for (auto& r : racePlacings) r = RacePlacing{0, 0};
    // The first call clears careerRewardPending, so the other four must add nothing: third place
    // pays 250 once, not 1250.
    for (int frame = 0; frame < 5; frame++) payCareerAward();
    EXPECT_EQ(careerPoints, 100);
    EXPECT_EQ(money, 250);
}

struct CountdownCase {
    const char* name;
    // A frame value of 1 moves the clock by 0.01 s, so 2.0 with a frame of 2.0 becomes 2.02.
    float before, frame;
    float after;
    // Whether countdownRunning is still set after the step, that is, whether the cars are still
    // held.
    bool held;
};

TEST(Countdown, Clock) {
    const CountdownCase cases[] = {
        {"exactly 6.0 still holds the cars", 6.0f, 0.0f, 6.0f, true},
        {"a 10-unit frame does not move the countdown", 6.0f, 10.0f, 6.0f, true},
        {"9.5 units is already too long", 5.0f, 9.5f, 5.0f, true},
        {"the first frame above 6 releases them", 6.0f, 1.0f, 6.01f, false},
        {"a normal frame", 2.0f, 2.0f, 2.02f, true},
        {"above 10 the clock returns to 0", 9.995f, 1.0f, 0.0f, false},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.name);
        raceTimer = c.before;
        frameTime = c.frame;
        // Set for every case, so a cleared flag afterwards is the work of this one step. From
        // 9.995 the clock reaches 10.005, which is past both limits: the cars are released and the
        // clock goes back to 0.
        countdownRunning = 1;
        advanceCountdown();
        EXPECT_NEAR(raceTimer, c.after, 1e-4f);
        EXPECT_EQ(countdownRunning != 0, c.held);
    }
}

TEST(Countdown, ReleasesAtSixAndEndsAtTen) {
    raceTimer = 0;
    countdownRunning = 1;
    frameTime = 1;
    int releasedAt = -1;
    int frames = 0;
    // The bound ends the loop if the clock never returns to 0; the count would then be 2001 and
    // fail the last check.
    for (; frames < 2000; frames++) {
        advanceCountdown();
        if (releasedAt < 0 && !countdownRunning) releasedAt = frames + 1;
        // Tested after the step, so the starting value of 0 does not end the loop at once.
        if (raceTimer == 0) break;
    }
    // 0.01 s a frame: released on the first value above 6 s, back to 0 above 10 s.
    EXPECT_NEAR(releasedAt, 600.5, 1);
    // Counts are whole, so 1000.5 with a tolerance of 1 accepts 1000 or 1001. Adding 0.01
    // repeatedly in floating point may land just above or just below the limit, which shifts the
    // crossing by a frame.
    EXPECT_NEAR(frames + 1, 1000.5, 1);
}

}  // namespace
