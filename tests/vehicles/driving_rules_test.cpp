/*
 * Pins the numeric rules of driving by calling them directly, without a physics world. Tables list
 * inputs on both sides of each threshold, so a changed comparison or constant fails at a named
 * row. The route tests are the ones that depend on globals: they set the point count, and where
 * needed a point, before asking.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "race/route_points.h"
#include "vehicles/car.h"
#include "vehicles/car_forces.h"
#include "vehicles/driving_common.h"

namespace {

TEST(GearBands, EdgesTable) {
    struct Case {
        float speed;
        bool applies;
        int32_t gear;
        float push;
    };
    // Upper edges belong to the lower gear: 9.0 is still first and 9.001 is second. Speeds of zero
    // and below have no band.
    const Case cases[] = {
        {0.0f, false, 0, 0},     {-1.0f, false, 0, 0},    {0.001f, true, 1, 140}, {9.0f, true, 1, 140},
        {9.001f, true, 2, 120},  {12.9f, true, 2, 120},   {12.91f, true, 3, 100}, {18.0f, true, 3, 100},
        {18.01f, true, 4, 80},   {22.0f, true, 4, 80},    {22.01f, true, 5, 60},  {29.9f, true, 5, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // No band gives -7, so finding it afterwards proves that the output was not written.
        int32_t gear = -7;
        float push = -7;
        EXPECT_EQ(gearBand(c.speed, gear, push), c.applies);
        if (c.applies) {
            EXPECT_EQ(gear, c.gear);
            EXPECT_FLOAT_EQ(push, c.push);
        } else {
            EXPECT_EQ(gear, -7);  // untouched
        }
    }
}

TEST(EngineRpm, TargetBySoundedGear) {
    struct Case {
        int32_t gear;
        float expected;  // at speed 10
    };
    // Gear 7 has no rule, so its row expects the 123 set beforehand to survive. Gear -1 shares the
    // value of gear 1.
    const Case cases[] = {{0, 1000}, {1, 8777}, {-1, 8777}, {2, 6426}, {3, 4888}, {4, 4182}, {5, 3727}, {7, 123}};
    for (const Case& c : cases) {
        Car car;
        car.targetRpm = 123;
        car.soundedGear = c.gear;
        updateTargetRpm(car, 10);
        EXPECT_NEAR(car.targetRpm, c.expected, 0.01f) << c.gear;
    }
}

TEST(EngineRpm, EasesTowardTargetBothWays) {
    Car car;
    car.rpm = 1000;
    car.targetRpm = 3000;
    // A step covers a tenth of the gap times the second argument: 1000 + 2000 * 0.1 = 1200, then
    // 1200 - 1000 * 0.2 = 1000.
    easeRpm(car, 1);
    EXPECT_FLOAT_EQ(car.rpm, 1200);
    car.targetRpm = 200;
    easeRpm(car, 2);
    EXPECT_FLOAT_EQ(car.rpm, 1200 - 1000 * 0.2f);
}

TEST(EnginePitch, ClampedRange) {
    EXPECT_FLOAT_EQ(enginePitch(1000), 0.35f);
    EXPECT_FLOAT_EQ(enginePitch(0), 0.15f);
    // A straight line through the two results above would give 20.15 here, so this row shows the
    // upper limit at work.
    EXPECT_FLOAT_EQ(enginePitch(100000), 2.5f);
}

TEST(CrashBands, ExclusiveLowerEdges) {
    struct Case {
        float a;
        int band;
    };
    // A band excludes its lower edge and includes its upper one: 1100 is in band 0 and 1100.01 in
    // band 1. The result -1 means no band, both up to 600 and above 30000.
    const Case cases[] = {{0, -1},      {600, -1},     {600.01f, 0},  {1100, 0},     {1100.01f, 1},
                          {1400, 1},    {1400.01f, 2}, {2000, 2},     {2000.01f, 3}, {30000, 3},
                          {30000.1f, -1}, {1e9f, -1}};
    for (const Case& c : cases) EXPECT_EQ(crashSoundBand(c.a), c.band) << c.a;
}

TEST(ComputerSteering, DeadBandEdgesIncluded) {
    struct Case {
        double e;
        float before, after;
    };
    // Outside the dead band the wheel moves 0.02 toward the side of the error, and the result is
    // held within 0.7 either way: 0.69 + 0.02 = 0.71 becomes 0.7. The fourth row also ends at
    // 0.28, but by steering right and not by creeping back.
    const Case cases[] = {
        {0.1, 0.3f, 0.28f},    // inside: creeps back
        {-0.1, -0.3f, -0.28f}, // inside: creeps back
        {0.1000001, 0.3f, 0.32f},
        {-0.1000001, 0.3f, 0.28f},
        {0.5, 0.69f, 0.7f},    // limit
        {-0.5, -0.69f, -0.7f},
        {0.0, 0.01f, 0.01f},   // 0.01 - 0.02 = -0.01, then tested afresh: back to 0.01
        {0.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float s = c.before;
        steerComputer(s, c.e, 1);
        EXPECT_NEAR(s, c.after, 1e-6f) << c.e << " from " << c.before;
    }
}

TEST(RouteLoop, NextIndexWraps) {
    routePointCount = 3;
    EXPECT_EQ(nextRouteIndex(0), 1);
    EXPECT_EQ(nextRouteIndex(2), 0);
    // A plain remainder would give 8 % 3 = 2; any index past the end has to restart the loop at 0.
    EXPECT_EQ(nextRouteIndex(7), 0);  // an index left from a longer route
    routePointCount = 0;
    EXPECT_EQ(nextRouteIndex(0), 0);  // no route: stays at element 0
    routePointCount = 150;
    EXPECT_EQ(nextRouteIndex(149), 0);
}

TEST(RouteLoop, ReachIsBelow15In3D) {
    routePointCount = 5;
    routePoints[4] = {10, 0, 0, 0, 0};
    PhysVec p;
    // The point and the car differ only in height here, which shows that y counts toward the
    // distance and that exactly 15 is too far.
    p.set(10, 14.99f, 0);
    EXPECT_TRUE(routePointInReach(p, 4));
    p.set(10, 15.0f, 0);
    EXPECT_FALSE(routePointInReach(p, 4));
    EXPECT_FALSE(routePointInReach(p, 150));
    EXPECT_FALSE(routePointInReach(p, -1));
    // The car now sits exactly on the point, so only the empty route can make the answer false.
    p.set(10, 0, 0);
    routePointCount = 0;  // no route: nothing is reached
    EXPECT_FALSE(routePointInReach(p, 4));
}

TEST(AirDrag, LowSpeedTermOnlyForAnUnpushedSlowCar) {
    PhysVec d;
    d.set(1, 0, 0);
    struct Case {
        float s, push, expected;
    };
    // The small terms are 0.05 * s * s + 1.5 * s against the direction: at 20 that is 20 + 30 =
    // 50, and at 0.5 it is 0.0125 + 0.75 = 0.7625. Below speed 1 a car with almost no push gets
    // 100 instead, which stops it from coasting on; the push counts by size, so -80 is treated
    // like 80.
    const Case cases[] = {
        {20, 50, -(0.05f * 400 + 1.5f * 20)},
        {20, 0, -(0.05f * 400 + 1.5f * 20)},
        {0.5f, 80, -(0.05f * 0.25f + 0.75f)},  // driven slowly: a push below 100 still starts a car
        {0.5f, -80, -(0.05f * 0.25f + 0.75f)},
        {0.5f, 0, -100},                        // coasting slowly
        {0.5f, 0.01f, -100},                    // the countdown's push
        {0.001f, 1, -100},                      // full size however slow
        {1.0f, 0, -1.55f},                      // from speed 1 on the small terms
    };
    for (const Case& c : cases) EXPECT_NEAR(airDrag(c.s, d, c.push).x, c.expected, 1e-4) << c.s << " " << c.push;
    // At rest the direction is zero, so even the slow car's 100 must come out as no force.
    PhysVec zero;
    EXPECT_FLOAT_EQ(airDrag(0, zero, 0).x, 0);
}

}  // namespace
