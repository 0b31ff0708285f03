// One car on flat ground: resting height, springs, grip, top speed and stops.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/win_messages.h"
#include "race/race_step.h"
#include "sim/car_world.h"

namespace {

using carworld::vec;

void advanceFrames(int frames) {
    for (int i = 0; i < frames; i++) simulator->advance(frameTime * kSimSecondsPerFrameUnit, kRaceSubSteps);
}

TEST(CarOnFlatGround, SettlesAt0_82WithStifferRearSprings) {
    carworld::World world(true, 0);
    Car& car = world.place(0, 0, 1.0f, 0);
    car.frontWheelDirection = vec(1, 0, 0);
    advanceFrames(400);
    const PhysVec p = car.body->getPosition();
    EXPECT_NEAR(p.y, 0.82f, 0.02f);
    EXPECT_LT(vecLength(car.body->getVelocity()), 1e-2f);
    // Equal loads front and rear: the front springs sink 1.2 times as deep.
    const float front = 1 - car.wheelGroundDistance[0];
    const float rear = 1 - car.wheelGroundDistance[2];
    EXPECT_NEAR(front / rear, 1.2f, 0.03f);
    EXPECT_NEAR(car.wheelGroundDistance[0], car.wheelGroundDistance[1], 1e-4);
    EXPECT_NEAR(car.wheelGroundDistance[2], car.wheelGroundDistance[3], 1e-4);
    // Weight 800 on four springs: 2 x 1000 x front + 2 x 1200 x rear.
    EXPECT_NEAR(2 * 1000 * front + 2 * 1200 * rear, 800, 15);
}

TEST(CarOnFlatGround, WheelInTheAirReadsNinetenthsAndStillRolls) {
    carworld::World world(false);
    Car& car = world.place(0, 0, 10, 0);
    car.body->setVelocity(vec(5, 0, 0));
    car.frontWheelDirection = vec(1, 0, 0);
    simulator->advance(0.01f, 1);
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(car.wheelGroundDistance[i], 0.9f);
        EXPECT_LT(car.wheelSpin[i], 0);  // rolling forward
    }
}

TEST(CarOnFlatGround, GripAtSpeed16AndSteering0_5) {
    carworld::World world(true, 0);
    Car& car = world.place(0, 0, 0.82f, 0);
    car.steering = 0.5f;
    car.frontWheelDirection = vec(std::cos(0.5f), 0, -std::sin(0.5f));
    car.body->setVelocity(vec(16, 0, 0));
    simulator->advance(0.01f, 1);
    EXPECT_FLOAT_EQ(car.frontGrip, 0.6f);
    EXPECT_FLOAT_EQ(car.rearGrip, 0.35f);
    car.steering = 0;
    car.body->setVelocity(vec(16, 0, 0));
    simulator->advance(0.01f, 1);
    EXPECT_FLOAT_EQ(car.frontGrip, 1);
}

TEST(CarOnFlatGround, CornerDragNeverTakesPushBelowZeroNorTouchesBraking) {
    carworld::World world(true, 0);
    Car& car = world.place(0, 0, 0.82f, 0);
    car.steering = 0.7f;
    car.frontWheelDirection = vec(1, 0, 0);
    car.body->setVelocity(vec(25, 0, 0));
    car.driveForce = 2;
    simulator->advance(frameTime * kSimSecondsPerFrameUnit, kRaceSubSteps);
    EXPECT_FLOAT_EQ(car.driveForce, 0);
    car.driveForce = -50;
    car.body->setVelocity(vec(25, 0, 0));
    simulator->advance(frameTime * kSimSecondsPerFrameUnit, kRaceSubSteps);
    EXPECT_FLOAT_EQ(car.driveForce, -50);
}

TEST(CarOnFlatGround, CrashSoundsOnlyForThePlayer) {
    carworld::World world(false);
    Car& player = world.place(0, 0, 10, 0);
    Car& rival = world.place(1, 0, 10, 20);
    for (Car* c : {&player, &rival}) {
        c->impactCooldown = 2;
        c->body->setAngularMomentum(vec(0, 800, 0));
    }
    frameTime = 1;
    simulator->advance(0.007f, 1);
    EXPECT_NEAR(player.impactCooldown, 0.01f, 1e-6);
    EXPECT_NEAR(rival.impactCooldown, 2.01f, 1e-6);
    // A second impact within the cooldown stays silent.
    player.body->setAngularMomentum(vec(0, 1500, 0));
    simulator->advance(0.007f, 1);
    EXPECT_NEAR(player.impactCooldown, 0.02f, 1e-6);
}

// A computer car (full sideways force) sliding sideways on its wheels: four
// tyres push back with 150 x sqrt(slide) below a slide of 1 and 150 above.
TEST(CarOnFlatGround, SidewaysTyreForce) {
    struct Case {
        float slide, perWheel;
    };
    const Case cases[] = {{0.25f, 75}, {0.64f, 120}, {1.0f, 150}, {3.0f, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide);
        carworld::World world(true, 0);
        Car& car = world.place(1, 0, 0.82f, 0);
        car.frontWheelDirection = vec(1, 0, 0);
        car.driveForce = 5;  // pushed: only the small air drag
        car.body->setVelocity(vec(0, 0, c.slide));
        const float dt = 0.002f;
        simulator->advance(dt, 1);
        const float drag = 0.05f * c.slide * c.slide + 1.5f * c.slide;
        EXPECT_NEAR(car.body->getVelocity().z, c.slide - (4 * c.perWheel + drag) / 100 * dt, 2e-4);
    }
}

TEST(ResetUpright, EdgesOfSpeedAndFrameTime) {
    struct Case {
        float speed, frame;
        bool acts;
    };
    const Case cases[] = {{0.19f, 1.6f, true}, {0.2f, 1.6f, false}, {0.1f, 9.5f, false}, {0.1f, 9.49f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        carworld::World world(false);
        Car& car = world.place(1, 5, 10, 0);
        PhysMat3 tilted;
        PhysVec angles = vec(0.3f, 0, 1.0f);
        tilted.setFromEuler(angles);
        car.body->setRotation(tilted);
        car.body->setVelocity(vec(0, 0, c.speed));
        car.driveForce = 40;
        frameTime = c.frame;
        car.resetUpright();
        const PhysVec p = car.body->getPosition();
        EXPECT_FLOAT_EQ(p.y, c.acts ? 12 : 10);
        EXPECT_FLOAT_EQ(car.driveForce, c.acts ? 0 : 40);
        EXPECT_NEAR(car.body->getRotation().column(0).x, c.acts ? 1 : tilted.column(0).x, 1e-5);
        EXPECT_NEAR(car.body->getVelocity().z, c.speed, 1e-6);  // velocity kept
    }
}

// The air drag sets the top speed: twice the fifth-gear push of the bare
// player's car (2 x 60 x 0.5 x 1.15 = 69) balances 0.05 s^2 + 1.5 s at s = 25.06.
TEST(AirDragOnFlatGround, TopSpeedOfThePlayersCar) {
    carworld::World world(true, 0);
    Car& car = world.place(0, -3500, 0.82f, 0);
    world.placeRivalsAway();
    keyDown[VK_UP] = 1;
    float top = 0;
    for (int frame = 0; frame < 3000; frame++) {
        stepRace();
        top = std::fmax(top, vecLength(car.body->getVelocity()));
    }
    const float s = vecLength(car.body->getVelocity());
    EXPECT_EQ(car.gear, 5);
    // The springs lean with the body, so the result sits a little off the bare law.
    EXPECT_NEAR(s, 25.06f, 1.0f);
    EXPECT_LT(top, 25.06f + 1.0f);
    // With nitro the push is 1.25 times larger: 86.25 balances at 29.2.
    car.nitro = 100;
    keyDown[VK_SPACE] = 1;
    float boosted = 0;
    for (int frame = 0; frame < 600; frame++) {
        stepRace();
        boosted = std::fmax(boosted, vecLength(car.body->getVelocity()));
    }
    EXPECT_GT(boosted, 27.5f);
    EXPECT_LT(boosted, 29.2f + 1.0f);
}

// After a countdown, which holds the car still, Up starts it at once.
TEST(AirDragOnFlatGround, PushStartsACarFromRest) {
    carworld::World world(true, 0);
    Car& car = world.place(0, 0, 0.82f, 0);
    world.placeRivalsAway();
    countdownRunning = 1;
    for (int frame = 0; frame < 200; frame++) stepRace();
    countdownRunning = 0;
    keyDown[VK_UP] = 1;
    for (int frame = 0; frame < 60; frame++) stepRace();
    EXPECT_GT(car.body->getPosition().x, 2.0f);
    EXPECT_EQ(car.gear, 1);
}

TEST(AirDragOnFlatGround, CoastingCarStopsAndRestsStill) {
    carworld::World world(true, 0);
    Car& car = world.place(0, 0, 0.82f, 0);
    world.placeRivalsAway();
    for (int frame = 0; frame < 100; frame++) stepRace();
    // Released at walking pace it stops within about 0.8 s of simulated time.
    car.body->setVelocity(vec(0.8f, 0, 0));
    for (int frame = 0; frame < 20; frame++) stepRace();
    EXPECT_LT(vecLength(car.body->getVelocity()), 0.05f);
    const float x = car.body->getPosition().x;
    float fastest = 0;
    for (int frame = 0; frame < 200; frame++) {
        stepRace();
        fastest = std::fmax(fastest, vecLength(car.body->getVelocity()));
    }
    EXPECT_LT(fastest, 0.03f);  // the low-speed term's tremble stays unseen
    EXPECT_NEAR(car.body->getPosition().x, x, 0.05f);
}

TEST(NoGround, TheRaceStepRunsOnAndNothingBecomesNaN) {
    carworld::World world(false);
    for (int i = 0; i < 4; i++) world.place(i, 0, 0, 5.0f * i);
    routePointCount = 2;
    routePoints[0] = {100, 0, 0, 0, 0};
    routePoints[1] = {-100, 0, 0, 0, 0};
    keyDown[VK_UP] = 1;
    for (int frame = 0; frame < 2000; frame++) stepRace();
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(carworld::finite(cars[i].body->getPosition()));
        EXPECT_LT(cars[i].body->getPosition().y, -100);  // fell: no ground
    }
}

}  // namespace
