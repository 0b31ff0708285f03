/*
 * Calls driveComputer one frame at a time and checks the force, gear, steering, timers and effects
 * that each call leaves behind. The fixture hangs one car in the air with a two-point route, and
 * each test sets the velocity by hand instead of stepping the simulator. Speed is therefore an
 * input, and the loops can count frames up to a time limit. The route, the race flags and the skid
 * level are globals, so they must be set before the call that reads them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "sim/car_world.h"
#include "vehicles/effect_steering.h"

namespace {

using carworld::vec;

// Computer car 1 in the air, its route target far ahead along +x.
class ComputerDriving : public ::testing::Test {
protected:
    carworld::World world{false};
    Car& car = world.place(1, 0, 100, 0);
    // Common factor of the pushes expected below: 0.65, so a push of 60 * F is 39. The braking
    // force does not use it.
    const float F = 0.5f * 1.3f;

    void SetUp() override {
        routePointCount = 2;
        routePoints[0] = {1000, 100, 0, 0, 0};
        routePoints[1] = {-1000, 100, 0, 0, 0};
        // Full rear grip takes 0.005 off the skid level per call, which cancels the 0.005 that
        // braking adds.
        car.rearGrip = 1;
    }
    void setSpeed(float vx, float vz = 0) { car.body->setVelocity(vec(vx, 0, vz)); }
};

TEST_F(ComputerDriving, AcceleratesAt29_9AndBrakesAt30) {
    setSpeed(29.9f);
    car.driveComputer(1);
    EXPECT_EQ(car.gear, 5);
    EXPECT_NEAR(car.driveForce, 60 * F, 1e-4);
    // The limit itself already brakes: at 29.9 the force is 39, at 30 it is -(0.75 + 0.5) * 120 =
    // -150.
    setSpeed(30);
    car.driveComputer(1);
    EXPECT_NEAR(car.driveForce, -(0.5f * 1.5f + 0.5f) * 120, 1e-3);
    EXPECT_NEAR(computerSkidLevel, 0.0f, 1e-6);  // +0.005 braking, -0.005 with full grip
}

TEST_F(ComputerDriving, SharpTurnBrakesAboveFour) {
    // Target straight to the left of the direction of travel.
    routePoints[0] = {0, 100, -1000, 0, 0};
    // The car moves along +x and the target lies along -z, a quarter turn away. Speed 5 is far
    // below the 30 of a straight, so only the angle can cause this braking.
    setSpeed(5);
    car.driveComputer(1);
    EXPECT_LT(car.driveForce, 0);
    setSpeed(3.9f);
    car.driveComputer(1);
    EXPECT_NEAR(car.driveForce, 140 * F, 1e-4);
    EXPECT_GT(car.steering, 0);  // turns left toward it
}

TEST_F(ComputerDriving, ExactRestKeepsPush) {
    // 33 and gear 2 are arbitrary marks: any branch that chose a push or a gear would overwrite
    // them.
    car.driveForce = 33;
    car.gear = 2;
    setSpeed(0);
    car.driveComputer(1);
    EXPECT_FLOAT_EQ(car.driveForce, 33);
    EXPECT_EQ(car.gear, 2);
}

TEST_F(ComputerDriving, CrawlingStartsReverseForOneAndAHalfSeconds) {
    setSpeed(1.0f);
    int frames = 0;
    // The frame cap ends the loop if the car never starts reversing; the assertion after it then
    // fails instead of the test hanging.
    while (!car.reversing && frames < 1000) {
        car.driveComputer(1);
        frames++;
    }
    ASSERT_TRUE(car.reversing);
    EXPECT_NEAR(frames, 301, 1);  // just over 3 s of 10 ms frames
    EXPECT_NEAR(car.driveForce, -160 * F, 1e-4);
    setSpeed(-6);  // speed grows while reversing: the push stays
    int reverseFrames = 0;
    while (car.reversing && reverseFrames < 1000) {
        EXPECT_NEAR(car.driveForce, -160 * F, 1e-4);
        car.driveComputer(1);
        reverseFrames++;
    }
    EXPECT_NEAR(reverseFrames, 151, 1);
    EXPECT_FLOAT_EQ(car.reverseTimer, 0);
}

TEST_F(ComputerDriving, StuckCallsResetUpright) {
    setSpeed(0.1f);
    car.body->setPosition(vec(0, 100, 0));
    int frames = 0;
    // Only driveComputer runs in this loop, so a rise in height shows that it lifted the car, from
    // 100 to 102.
    while (car.body->getPosition().y < 101 && frames < 1000) {
        car.driveComputer(1);
        frames++;
    }
    EXPECT_NEAR(frames, 451, 1);  // just over 4.5 s
    EXPECT_NEAR(car.body->getPosition().y, 102, 1e-4);
    EXPECT_FLOAT_EQ(car.stuckTimer, 0);
}

TEST_F(ComputerDriving, CountdownAndFinishHoldTheTimers) {
    countdownRunning = 1;
    setSpeed(0.1f);
    // 600 frames is 6 s, past both the 3 s and the 4.5 s limits, so timers still at zero were held
    // and did not just fall short.
    for (int i = 0; i < 600; i++) car.driveComputer(1);
    EXPECT_FLOAT_EQ(car.stuckTimer, 0);
    EXPECT_FLOAT_EQ(car.reverseTimer, 0);
    EXPECT_FLOAT_EQ(car.driveForce, 0.01f);
    EXPECT_FLOAT_EQ(car.body->getVelocity().x, 0);
    countdownRunning = 0;
    raceFinished = 1;
    setSpeed(5);
    car.driveComputer(1);
    EXPECT_FLOAT_EQ(car.driveForce, -1);
    EXPECT_FLOAT_EQ(car.steering, 0);
    setSpeed(-0.25f);
    car.driveComputer(1);
    EXPECT_FLOAT_EQ(car.driveForce, 0.5f);
}

TEST_F(ComputerDriving, FireAtIdleAndGreenAbove17) {
    car.rpm = 1000;
    car.targetRpm = 1000;
    car.soundedGear = 0;
    setSpeed(0);
    car.driveComputer(1);
    EXPECT_FLOAT_EQ(carEffectSteering[1].fire.startLife, 0);
    EXPECT_FLOAT_EQ(carEffectSteering[1].fire.color[0], 1);
    // Both values drop together, so the engine is settled at 500 rather than falling towards it.
    car.rpm = 500;
    car.targetRpm = 500;
    car.driveComputer(1);
    EXPECT_LT(carEffectSteering[1].fire.startLife, 0);
    setSpeed(17.5f);
    car.driveComputer(1);
    EXPECT_FLOAT_EQ(carEffectSteering[1].fire.color[0], 0);
    EXPECT_FLOAT_EQ(carEffectSteering[1].fire.color[1], 1);
}

TEST_F(ComputerDriving, TargetStraightAboveCountsAsAhead) {
    routePoints[0] = {0, 140, 0, 0, 0};  // 40 above: not reached, no horizontal offset
    setSpeed(10);
    car.steering = 0.3f;
    car.driveComputer(1);
    EXPECT_NEAR(car.steering, 0.28f, 1e-6);  // dead band: creeps back
    EXPECT_NEAR(car.driveForce, 120 * F, 1e-4);
}

TEST_F(ComputerDriving, SteeringAndProgressTargetsAdvanceSeparately) {
    routePoints[0] = {5, 100, 0, 0, 0};  // within 15
    setSpeed(10);
    car.driveComputer(1);
    EXPECT_EQ(car.steerTarget, 1);
    EXPECT_EQ(car.nextRoutePoint, 1);
    EXPECT_EQ(car.routePointsPassed, 1);
    // Puts only the steering target back on the near point. It advances again, while the count of
    // passed points stays at 1 because it follows nextRoutePoint.
    car.steerTarget = 0;
    car.driveComputer(1);  // progress target 1 is far
    EXPECT_EQ(car.steerTarget, 1);
    EXPECT_EQ(car.routePointsPassed, 1);
}

TEST(ComputerSkid, SharedLevelRampsAcrossCars) {
    carworld::World world{false};
    routePointCount = 1;
    routePoints[0] = {1000, 100, 0, 0, 0};
    for (int i = 1; i <= 3; i++) {
        world.place(i, 0, 100, static_cast<float>(i * 10));
        cars[i].body->setVelocity(vec(10, 0, 0));
        cars[i].rearGrip = 0.5f;
    }
    // Each car adds 0.005 to the one shared level and takes the result as its own dust life, so
    // car 1 gets 0.005 and car 3 gets 0.015. The order of the calls matters.
    for (int i = 1; i <= 3; i++) cars[i].driveComputer(1);
    EXPECT_NEAR(computerSkidLevel, 0.015f, 1e-6);
    EXPECT_NEAR(carEffectSteering[1].dust.startLife, 0.005f, 1e-6);
    EXPECT_NEAR(carEffectSteering[3].dust.startLife, 0.015f, 1e-6);
}

}  // namespace
