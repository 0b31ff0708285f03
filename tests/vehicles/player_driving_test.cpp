/*
 * Checks the player's car one drivePlayer call at a time: a test sets keys, velocity and race
 * globals, makes the call and reads back the force, gear, steering and meters. No physics step
 * runs, so a velocity stays as set until the test or the call itself changes it. Keys also stay
 * down until a test clears them, which is how a release is played. The argument is the frame time
 * that rates scale with. The lap tests put the car on a route point and set the lap clock by hand,
 * so each call counts as an arrival.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/win_messages.h"
#include "sim/car_world.h"

namespace {

using carworld::vec;

// The player's car in the air (no ground needed: no advance is run).
class PlayerDriving : public ::testing::Test {
protected:
    carworld::World world{false};
    // Must follow world, because members are initialized in the order they are declared.
    Car& car = world.place(0, 0, 100, 0);
    // The common factor on the engine pushes, 0.575; first gear's 140 becomes 80.5.
    const float P = 0.5f * 1.15f;

    void setSpeed(float vx) { car.body->setVelocity(vec(vx, 0, 0)); }
};

TEST_F(PlayerDriving, UpPicksGearByBand) {
    struct Case {
        float speed;
        int32_t gear;
        float push;
    };
    // A speed of 9.0 still belongs to first gear. The rows climb on one car, so gear and force
    // carry over from row to row.
    const Case cases[] = {{0.5f, 1, 140}, {9.0f, 1, 140}, {9.01f, 2, 120}, {12.9f, 2, 120},
                          {12.95f, 3, 100}, {20, 4, 80}, {25, 5, 60}};
    keyDown[VK_UP] = 1;
    for (const Case& c : cases) {
        setSpeed(c.speed);
        car.drivePlayer(1);
        EXPECT_EQ(car.gear, c.gear) << c.speed;
        EXPECT_NEAR(car.driveForce, c.push * P, 1e-4) << c.speed;
    }
}

TEST_F(PlayerDriving, UpAtRestPullsAwayInFirst) {
    // The countdown leaves the car with a push of 0.01 and no speed: Up after
    // "GO!" must still start it.
    keyDown[VK_UP] = 1;
    struct Case {
        float speed;
    } cases[] = {{0.0f}, {0.0005f}};
    for (const Case& c : cases) {
        // Gear and push are put back for each row, so the second cannot pass on what the first
        // left behind.
        car.gear = 3;
        car.driveForce = 0.01f;
        setSpeed(c.speed);
        car.drivePlayer(1);
        EXPECT_EQ(car.gear, 1) << c.speed;
        EXPECT_NEAR(car.driveForce, 140 * P, 1e-4) << c.speed;
    }
}

TEST_F(PlayerDriving, ReverseAboveNineIsBrakePlusCreep) {
    car.reverseEngaged = true;
    keyDown[VK_DOWN] = 1;
    setSpeed(-9.5f);  // rolling backwards
    car.drivePlayer(2);
    EXPECT_EQ(car.gear, -1);
    // While rolling backwards the brake pushes forwards, hence +100; the creep adds 0.1 per unit
    // of frame time, giving 100.2. At speed 5 the full reverse push of -80.5 applies.
    EXPECT_NEAR(car.driveForce, 100 + 0.1f * 2, 1e-4);
    setSpeed(-5);
    car.drivePlayer(2);
    EXPECT_NEAR(car.driveForce, -140 * P, 1e-4);
}

TEST_F(PlayerDriving, BrakeThenReleaseEngagesReverse) {
    keyDown[VK_DOWN] = 1;
    setSpeed(4);
    car.drivePlayer(1);
    EXPECT_TRUE(car.braking);
    EXPECT_FLOAT_EQ(car.driveForce, -100);
    setSpeed(0.25f);
    car.drivePlayer(1);
    // The square root of 0.25 is 0.5, so the brake fades to -50 near standstill.
    EXPECT_NEAR(car.driveForce, -100 * 0.5f, 1e-4);  // slow: times sqrt(A)
    EXPECT_FALSE(car.reverseEngaged);
    keyDown[VK_DOWN] = 0;
    // Reverse engages on the call that sees Down released, not while it is still held.
    car.drivePlayer(1);
    EXPECT_TRUE(car.reverseEngaged);
    EXPECT_FLOAT_EQ(car.driveForce, 0);
    keyDown[VK_UP] = 1;
    car.drivePlayer(1);
    EXPECT_FALSE(car.reverseEngaged);
    EXPECT_FALSE(car.braking);
}

TEST_F(PlayerDriving, LastNitroStillBoosts) {
    keyDown[VK_UP] = 1;
    keyDown[VK_SPACE] = 1;
    // Enough for a single call. The boost depends on the nitro present before it is burned, so
    // this call gives 80.5 x 1.25 = 100.625.
    car.nitro = 0.1f;
    setSpeed(5);
    car.drivePlayer(1);
    EXPECT_FLOAT_EQ(car.nitro, 0);
    EXPECT_NEAR(car.driveForce, 140 * P * 1.25f, 1e-4);
    car.drivePlayer(1);  // empty: no boost
    EXPECT_NEAR(car.driveForce, 140 * P, 1e-4);
}

TEST_F(PlayerDriving, DriftMeterPassesFourOnceAndStays) {
    car.rearGrip = 0.35f;
    driftMeter = 3.995f;
    car.nitro = 50;
    setSpeed(10);
    car.drivePlayer(1);
    // The meter gains 0.01 per call while below 4, so it can overshoot once, from 3.995 to 4.005,
    // and then holds.
    EXPECT_NEAR(driftMeter, 4.005f, 1e-5);
    EXPECT_NEAR(car.nitro, 50 + 3.005f * 0.1f, 1e-4);
    car.drivePlayer(1);
    EXPECT_NEAR(driftMeter, 4.005f, 1e-5);
    car.rearGrip = 1;
    car.drivePlayer(1);
    // With full rear grip the meter falls by 0.02 per call.
    EXPECT_NEAR(driftMeter, 3.985f, 1e-5);
    driftMeter = 0.5f;
    car.drivePlayer(1);
    EXPECT_FLOAT_EQ(driftPoints, 0);
}

TEST_F(PlayerDriving, SteeringRatesAndReturn) {
    keyDown[VK_LEFT] = 1;
    // Twenty calls are more than enough to reach the limit of 0.7, where steering must stop
    // growing.
    for (int i = 0; i < 20; i++) car.drivePlayer(1);
    EXPECT_FLOAT_EQ(car.steering, 0.7f);
    keyDown[VK_LEFT] = 0;
    car.steering = 0.021f;
    car.drivePlayer(1);
    EXPECT_FLOAT_EQ(car.steering, 0);  // 0.021 - 0.0016 is below 0.02
    keyDown[VK_RIGHT] = 1;
    car.drivePlayer(2);
    EXPECT_FLOAT_EQ(car.steering, -0.1f);
}

TEST_F(PlayerDriving, CountdownHoldsTheCar) {
    countdownRunning = 1;
    keyDown[VK_UP] = 1;
    keyDown[VK_LEFT] = 1;
    setSpeed(5);
    // Gives the car some spin, so that the zero read back below shows the countdown clears
    // rotation as well as speed.
    car.body->setAngularMomentum(vec(0, 300, 0));
    car.drivePlayer(1);
    EXPECT_FLOAT_EQ(car.driveForce, 0.01f);
    EXPECT_FLOAT_EQ(car.steering, 0);
    EXPECT_FLOAT_EQ(car.body->getVelocity().x, 0);
    EXPECT_FLOAT_EQ(car.body->getAngularMomentum().y, 0);
    EXPECT_GT(throttleLevel, 0);  // the keys still work on the throttle
}

TEST_F(PlayerDriving, AfterFinishBrakesAndCircles) {
    raceFinished = 1;
    struct Case {
        float vx, force;
    };
    // The force opposes the motion and fades by the same square root: at speed 0.25 both -100 and
    // 1 are halved.
    const Case cases[] = {{5, -100}, {0.25f, -50}, {-5, 1}, {-0.25f, 0.5f}};
    for (const Case& c : cases) {
        setSpeed(c.vx);
        car.drivePlayer(1);
        EXPECT_NEAR(car.driveForce, c.force, 1e-4) << c.vx;
        EXPECT_FLOAT_EQ(car.steering, 0.7f);
    }
}

// Route point 0 right at the car, a second point far off.
class PlayerLaps : public PlayerDriving {
protected:
    void SetUp() override {
        routePointCount = 2;
        routePoints[0] = {0, 100, 0, 0, 0};
        routePoints[1] = {500, 100, 0, 0, 0};
    }
    // Arrives at point 0 with the lap clock at the given value.
    void arrive(RaceClock lap) {
        // Aims at point 0 again without visiting point 1, so every call of arrive completes a lap.
        car.nextRoutePoint = 0;
        lapTime = lap;
        car.drivePlayer(1);
    }
};

TEST_F(PlayerLaps, FirstLapAlwaysBestThenBestOrEqualReplaces) {
    lapCount = 3;
    arrive({0, 0, 0});  // lap 1 starts
    EXPECT_EQ(car.lapsStarted, 1);
    EXPECT_EQ(car.nextRoutePoint, 1);
    EXPECT_EQ(car.routePointsPassed, 1);
    // The unset best time of 0 would beat any real lap, so the first lap has to be taken without
    // comparing.
    arrive({1, 10, 50});  // first lap: best although best reads 0
    EXPECT_EQ(bestLapTime.minutes, 1);
    EXPECT_EQ(lapTime.minutes, 0);
    EXPECT_FLOAT_EQ(lapTime.hundredths, 0);
    arrive({1, 10, 50});  // equal: replaces (same value)
    EXPECT_EQ(bestLapTime.seconds, 10);
    // Three arrivals have only started lap 3; a fourth would be needed to finish.
    EXPECT_FALSE(raceFinished);
}

TEST_F(PlayerLaps, SlowerLapKeepsBestAndLastLapFinishes) {
    lapCount = 2;
    arrive({0, 0, 0});
    arrive({0, 50, 0});
    arrive({0, 55, 0});  // slower, and the arrival that would start lap 3
    EXPECT_EQ(bestLapTime.seconds, 50);
    EXPECT_TRUE(raceFinished);
    // The finishing arrival does not count as the start of another lap.
    EXPECT_EQ(car.lapsStarted, 2);
}

TEST_F(PlayerLaps, LastLapFasterStillCounts) {
    lapCount = 1;
    arrive({0, 0, 0});
    EXPECT_FALSE(raceFinished);
    // The lap time must be compared with the best even on the arrival that ends the race.
    arrive({0, 40, 10});
    EXPECT_TRUE(raceFinished);
    EXPECT_EQ(car.lapsStarted, 1);
    EXPECT_EQ(bestLapTime.seconds, 40);
}

TEST_F(PlayerLaps, PlaceFromStandingsAtARoutePoint) {
    standings[0] = {2, 9};
    // The player's car has index 0 and sits in the second row, so its place is 2 once a route
    // point is reached.
    standings[1] = {0, 8};
    standings[2] = {1, 3};
    standings[3] = {3, 1};
    car.nextRoutePoint = 1;  // far: no place update
    car.drivePlayer(1);
    EXPECT_EQ(playerPlace, 4);
    arrive({0, 0, 0});
    EXPECT_EQ(playerPlace, 2);
}

}  // namespace
