// What the HUD computes before it draws: standings, needle, drift text, next-turn arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/render_targets.h"
#include "graphics/sky_box.h"
#include "graphics/race_hud.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "vehicles/car.h"

namespace {

// The order of tied cars is part of the expectation. For counts 5, 5, 7, 0, car 2 swaps places
// with car 0 and lands first, which leaves car 1 ahead of car 0; a stable sort would give 2, 0, 1,
// 3 and fail. The all-equal row comes next and expects 0, 1, 2, 3, so a rebuild has to start from
// car order and not from the previous standings.
TEST(Standings, ExchangeSortOrder) {
    struct Case {
        int passed[4];
        int order[4];
    };
    const Case cases[] = {
        {{5, 5, 7, 0}, {2, 1, 0, 3}},  // the tie ends as the swaps leave it
        {{3, 3, 3, 3}, {0, 1, 2, 3}},
        {{0, 1, 2, 3}, {3, 2, 1, 0}},
        {{9, 4, 4, 1}, {0, 1, 2, 3}},
        {{1, 8, 8, 8}, {1, 2, 3, 0}},
        {{2, 0, 2, 5}, {3, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; i++) cars[i].routePointsPassed = c.passed[i];
        rebuildStandings();
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(standings[i].carIndex, c.order[i])
                << "counts " << c.passed[0] << c.passed[1] << c.passed[2] << c.passed[3] << " row " << i;
            EXPECT_EQ(standings[i].pointsPassed, c.passed[c.order[i]]);
        }
    }
}

TEST(Tachometer, NeedleAngle) {
    struct Case {
        float rpm, degrees;
    };
    // The needle rests at 152.5 degrees up to 1000 rpm and then drops 0.035 degrees per rpm: 2000
    // gives 152.5 - 35 = 117.5, and 7942 gives 152.5 - 242.97 = -90.47. From there it stops at
    // -90.5. NaN has to fall to the resting angle and not pass through.
    const Case cases[] = {{0, 152.5f},      {999, 152.5f},      {1000, 152.5f}, {2000, 117.5f},
                          {7942, -90.47f},  {7943, -90.5f},     {12000, -90.5f}, {NAN, 152.5f}};
    for (const Case& c : cases) EXPECT_NEAR(tachometerNeedleAngle(c.rpm), c.degrees, 0.01f) << c.rpm;
}

TEST(DriftText, ColourAndAlpha) {
    struct Case {
        float points;
        bool shown;
        int color;
        float alpha;
    };
    // Alpha is a fifth of the points, capped at 1: 3 points give 0.6 and 25 are already past the
    // cap. The colour index does not rise with the points; it goes 0, 2, 1.
    const Case cases[] = {
        {0.0f, false, 0, 0.0f}, {0.05f, false, 0, 0.01f}, {3.0f, true, 0, 0.6f}, {25.0f, true, 0, 1.0f},
        {30.0f, true, 2, 1.0f}, {50.0f, true, 2, 1.0f},   {60.0f, true, 1, 1.0f},
    };
    for (const Case& c : cases) {
        const DriftTextStyle s = driftTextStyle(c.points);
        EXPECT_EQ(s.shown, c.shown) << c.points;
        // Colour and alpha have no effect on text that is not drawn, so they are compared for
        // shown rows alone.
        if (!c.shown) continue;
        EXPECT_EQ(s.color, c.color) << c.points;
        EXPECT_NEAR(s.alpha, c.alpha, 1e-6f) << c.points;
    }
}

PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

// A loop whose point 1 lies at (100, 0, 0) after a leg along +x; the leg after
// it leaves along next.
void setRoute(PhysVec next) {
    // Points 0, 1 and 3 stay fixed, so the bend at point 1 depends on the argument alone.
    routePointCount = 4;
    const PhysVec points[4] = {vec(0, 0, 0), vec(100, 0, 0), next, vec(-100, 0, 50)};
    for (int i = 0; i < 4; i++) routePoints[i] = RoutePoint{points[i].x, points[i].y, points[i].z, 0, 0};
}

TEST(TurnArrow, StraightAhead) {
    countdownRunning = 0;
    raceFinished = 0;
    setRoute(vec(200, 0, 0));
    const TurnArrow a = nextTurnArrow(vec(50, 0, 0), vec(20, 0, 0), 1);
    EXPECT_TRUE(a.shown);
    EXPECT_NEAR(a.turn, 0, 1e-5);
    EXPECT_NEAR(a.rotation, 0, 1e-3);
    // The car is 50 units from point 1, so the squared distance is 2500 and the fade is 27500 *
    // 0.0000333 = 0.916. It reaches zero where the squared distance is 30000, at about 173 units.
    EXPECT_NEAR(a.fade, (30000 - 2500) * 0.0000333f, 1e-5);
    EXPECT_FLOAT_EQ(a.pulse, 1);
    EXPECT_NEAR(a.color[0], 0, 1e-5);  // green
    EXPECT_NEAR(a.color[1], a.fade, 1e-5);
    EXPECT_NEAR(a.color[3], a.fade, 1e-6);
    // Brightest at the point, about gone 173 units away.
    EXPECT_NEAR(nextTurnArrow(vec(100, 0, 0), vec(20, 0, 0), 1).fade, 0.999f, 1e-3);
    EXPECT_NEAR(nextTurnArrow(vec(-73, 0, 0), vec(20, 0, 0), 1).fade, 0.0f, 0.01f);
}

TEST(TurnArrow, RightAngleBendPulsesRed) {
    countdownRunning = 0;
    raceFinished = 0;
    setRoute(vec(100, 0, -100));  // toward -z: a left turn, counter-clockwise seen from above
    markerClock = 3.14159265f / 0.1f;  // sin(markerClock 0.05) = 1
    const TurnArrow a = nextTurnArrow(vec(90, 0, 0), vec(20, 0, 0), 1);
    EXPECT_TRUE(a.shown);
    EXPECT_NEAR(a.turn, 1.5708f, 1e-3);
    EXPECT_NEAR(a.rotation, 90, 1e-3);
    // The clock was set to the peak of the sine, so this is the pulse at its largest for this
    // bend; on the straight it stays at 1.
    EXPECT_NEAR(a.pulse, 8, 1e-3);
    EXPECT_GE(a.color[0], 1.0f);  // red, clamped by GL
    EXPECT_LT(a.color[1], 0.0f);
    setRoute(vec(100, 0, 100));
    EXPECT_NEAR(nextTurnArrow(vec(90, 0, 0), vec(20, 0, 0), 1).rotation, -90, 1e-3);
    // A hairpin turns further than the arrow may rotate.
    setRoute(vec(0, 0, -10));
    // The next leg heads (-100, 0, -10), a left turn of about 174 degrees, so the rotation stops
    // at 90.
    EXPECT_NEAR(nextTurnArrow(vec(90, 0, 0), vec(20, 0, 0), 1).rotation, 90, 1e-3);
}

TEST(TurnArrow, HiddenCases) {
    setRoute(vec(200, 0, 0));
    struct Case {
        const char* name;
        PhysVec velocity;
        bool countdown, finished;
        bool shown;
    };
    // Speed is 20 in every row, so the first four differ in heading alone. The limit lies between
    // 0.52 rad (29.8 degrees) and 0.70 rad (40.1 degrees) off the leg. The last two rows drive
    // straight on, so the race state is what hides the arrow.
    const Case cases[] = {
        {"driving on", vec(20, 0, 0), false, false, true},
        {"30 degrees off the leg", vec(20 * std::cos(0.52f), 0, 20 * std::sin(0.52f)), false, false, true},
        {"40 degrees off the leg", vec(20 * std::cos(0.70f), 0, 20 * std::sin(0.70f)), false, false, false},
        {"driving backwards", vec(-20, 0, 0), false, false, false},
        {"countdown", vec(20, 0, 0), true, false, false},
        {"after the finish", vec(20, 0, 0), false, true, false},
    };
    for (const Case& c : cases) {
        countdownRunning = c.countdown;
        raceFinished = c.finished;
        EXPECT_EQ(nextTurnArrow(vec(50, 0, 0), c.velocity, 1).shown, c.shown) << c.name;
    }
    // These flags are globals, and a value left set would hide the arrow in later tests.
    countdownRunning = 0;
    raceFinished = 0;
}

TEST(TurnArrow, WrapsAroundTheLoopAndRefusesNoRoute) {
    countdownRunning = 0;
    raceFinished = 0;
    setRoute(vec(200, 0, 0));
    // Point 0: the preceding point is the last one, the following one point 1.
    const TurnArrow first = nextTurnArrow(vec(-10, 0, 5), vec(20, 0, -5), 0);
    // The leg from point 3 to point 0 runs (100, 0, -50), 0.464 rad to the left of +x, and the
    // next leg runs along +x, so the turn is 0.464 rad to the right and negative.
    EXPECT_NEAR(first.turn, -std::atan2(50.0f, 100.0f), 1e-3);
    // Last point: the following one is point 0.
    const TurnArrow last = nextTurnArrow(vec(-90, 0, 40), vec(10, 0, -5), 3);
    // The incoming leg (-300, 0, 50) has the angle 0.165 - 3.142 = -2.976 and the outgoing leg
    // (100, 0, -50) has 0.464. Their difference, 3.440, is past half a turn, so a full turn is
    // taken off and -2.843 is left.
    EXPECT_NEAR(last.turn, std::atan2(50.0f, 100.0f) - std::atan2(50.0f, 300.0f) - 3.14159265f, 1e-3);
    routePointCount = 0;
    EXPECT_FALSE(nextTurnArrow(vec(0, 0, 0), vec(1, 0, 0), 0).shown);
    routePointCount = 4;
    // With four points, 4 is the first index past the end; it must be refused and not wrapped to
    // 0.
    EXPECT_FALSE(nextTurnArrow(vec(0, 0, 0), vec(1, 0, 0), 4).shown);
    EXPECT_FALSE(nextTurnArrow(vec(0, 0, 0), vec(1, 0, 0), -1).shown);
}

}  // namespace
