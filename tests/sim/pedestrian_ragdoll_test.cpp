// Figures on flat ground over seconds of race frames: they stand, turn toward
// the player's car and walk to it; a car that hits one knocks it down for
// good; a reset stands it up again.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "vehicles/pedestrian_world.h"

namespace {

using pedworld::vec;

constexpr float kFrameTime = 1.6f;
constexpr float kSecondsPerFrame = kFrameTime * kSimSecondsPerFrameUnit;  // simulated
// Torso height above the ground at which the feet just touch it.
constexpr float kStandHeight = 1.9f;

int framesFor(float seconds) { return static_cast<int>(seconds / kSecondsPerFrame); }

bool finiteParts(const Pedestrian& p) {
    for (PhysRigidBody* b : p.parts)
        if (!carworld::finite(b->getPosition())) return false;
    return true;
}

TEST(PedestrianOnFoot, StandsTurnsAndWalksTowardTheCar) {
    struct Case {
        const char* what;
        float carX, carZ;  // the figure starts at the origin facing +z
    };
    const Case cases[] = {
        {"car ahead", 0, 40}, {"car to +x", 40, 0}, {"car to -x", -40, 0},
        {"car behind to +x", 25, -30}, {"car ahead to -x", -20, 35},
    };
    for (const Case& c : cases) {
        pedworld::World world;
        frameTime = kFrameTime;
        Car& car = world.placeCar(c.carX, 0.82f, c.carZ);
        Pedestrian& p = pedestrians[0];
        p.create(vec(0, kStandHeight, 0));
        ASSERT_TRUE(p.isCreated());

        const PhysVec start = p.parts[0]->getPosition();
        const float startGap = pedworld::horizontalDistance(start, car.body->getPosition());
        PhysVec halfway;
        float lowestUp = 1, lowestTorso = 10;
        const int frames = framesFor(10);
        for (int f = 0; f < frames; f++) {
            world.frame();
            ASSERT_TRUE(finiteParts(p)) << c.what << " frame " << f;
            ASSERT_TRUE(p.standing) << c.what << ": fell over at frame " << f;
            lowestUp = std::min(lowestUp, pedworld::torsoUp(p).y);
            lowestTorso = std::min(lowestTorso, p.parts[0]->getPosition().y);
            if (f == frames / 2) halfway = p.parts[0]->getPosition();
        }
        const PhysVec end = p.parts[0]->getPosition();
        const PhysVec carAt = car.body->getPosition();
        // Upright throughout: the torso never leans more than about 35 degrees
        // and stays at standing height.
        EXPECT_GT(lowestUp, 0.8f) << c.what;
        EXPECT_GT(lowestTorso, 1.4f) << c.what;
        // Facing the car by the end.
        EXPECT_LT(std::fabs(p.headingError), 0.25f) << c.what;
        // Walked toward it: over the second half the torso moved along the
        // direction to the car, and it is at least 3 units nearer.
        PhysVec walked = PhysVec::difference(end, halfway);
        walked.y = 0;
        PhysVec toCar = PhysVec::difference(carAt, halfway);
        toCar.y = 0;
        ASSERT_GT(walked.length(), 1.0f) << c.what;
        EXPECT_GT(walked.dot(toCar) / (walked.length() * toCar.length()), 0.9f) << c.what;
        EXPECT_LT(pedworld::horizontalDistance(end, carAt), startGap - 3) << c.what;
    }
}

// The player's car driven at speed straight into a figure standing 25 units ahead.
// hitFrame: the frame of the fall, -1 when it stood; spinAtFall: torsoSpin then.
void runOver(pedworld::World& world, Car& car, Pedestrian& p, int* hitFrame, float* spinAtFall) {
    *hitFrame = -1;
    *spinAtFall = 0;
    for (int f = 0; f < framesFor(2.5f); f++) {
        car.body->setVelocity(vec(15, 0, 0));
        world.frame();
        if (!p.standing && *hitFrame < 0) {
            *hitFrame = f;
            *spinAtFall = p.torsoSpin;
        }
    }
}

// How far apart a joint's two anchors are: zero when the joint holds.
float anchorGap(PhysJoint* j) {
    const PhysVec a = j->bodyA()->getTransform().transformPoint(j->getJointFrameA().pos);
    const PhysVec b = j->bodyB()->getTransform().transformPoint(j->getJointFrameB().pos);
    return PhysVec::difference(a, b).length();
}

float widestGap(const Pedestrian& p) {
    float widest = 0;
    for (PhysJoint* j : p.joints) widest = std::max(widest, anchorGap(j));
    return widest;
}

TEST(PedestrianHit, ACarKnocksItDownForGood) {
    pedworld::World world;
    frameTime = kFrameTime;
    Car& car = world.placeCar(-25, 0.82f, 0);
    Pedestrian& p = pedestrians[0];
    p.create(vec(0, kStandHeight, 0));
    Pedestrian& bystander = pedestrians[1];
    bystander.create(vec(0, kStandHeight, 30));

    int hitFrame;
    float spin;
    runOver(world, car, p, &hitFrame, &spin);
    ASSERT_GE(hitFrame, 0) << "the car passed without knocking the figure down";
    // It stood until the car reached it (about 25 units at 15 per second).
    EXPECT_GT(hitFrame * kSecondsPerFrame, 1.0f);
    EXPECT_GT(spin, 2.7f);
    EXPECT_EQ(p.liftForce, 0);

    // Then the car stops, and the figure stays down however long it lies.
    car.body->setVelocity(vec(0, 0, 0));
    for (int f = 0; f < framesFor(12); f++) {
        world.frame();
        ASSERT_FALSE(p.standing) << "stood up again at frame " << f;
        ASSERT_TRUE(finiteParts(p));
    }
    EXPECT_LT(p.parts[0]->getPosition().y, 0.8f) << "the torso is not lying on the ground";
    EXPECT_LT(std::fabs(pedworld::torsoUp(p).y), 0.6f) << "the torso is not lying flat";
    // The one not hit is still on its feet.
    EXPECT_TRUE(bystander.standing);
    EXPECT_GT(pedworld::torsoUp(bystander).y, 0.8f);
}

TEST(PedestrianHit, ResetStandsAFallenFigureUpAgain) {
    pedworld::World world;
    frameTime = kFrameTime;
    Car& car = world.placeCar(-25, 0.82f, 0);
    Pedestrian& p = pedestrians[0];
    p.create(vec(0, kStandHeight, 0));
    const float createdNeck = pedworld::distance(p.parts[1]->getPosition(), p.parts[0]->getPosition());
    int hitFrame;
    float spin;
    runOver(world, car, p, &hitFrame, &spin);
    ASSERT_FALSE(p.standing);

    // Stand it up well away from the car's path, the car now at rest.
    car.body->setVelocity(vec(0, 0, 0));
    const PhysVec place = vec(car.body->getPosition().x, kStandHeight, 40);
    p.reset(place);
    ASSERT_TRUE(p.standing);
    const float resetNeck = pedworld::distance(p.parts[1]->getPosition(), p.parts[0]->getPosition());
    EXPECT_NEAR(resetNeck * 1.1f, createdNeck, 1e-3);
    // The parts stand too close together for their joints...
    const float resetGap = widestGap(p);
    EXPECT_GT(resetGap, 0.05f);
    // A new figure beside it, to walk along with it for comparison.
    Pedestrian& fresh = pedestrians[1];
    fresh.create(PhysVec::sum(place, vec(0, 0, 8)));
    EXPECT_LT(widestGap(fresh), 1e-3f);

    const int frames = framesFor(8);
    float settledGap = 0, freshGap = 0;  // means over the last two seconds
    int settledFrames = 0;
    for (int f = 0; f < frames; f++) {
        world.frame();
        ASSERT_TRUE(p.standing) << "fell again at frame " << f;
        ASSERT_GT(pedworld::torsoUp(p).y, 0.8f) << "frame " << f;
        if (f >= frames - framesFor(2)) {
            settledGap += widestGap(p);
            freshGap += widestGap(fresh);
            settledFrames++;
        }
    }
    // ...until the joints pulled them back to their created spacing: they
    // then give as little as those of the new figure under the same forces.
    settledGap /= settledFrames;
    freshGap /= settledFrames;
    EXPECT_LT(settledGap, 0.6f * resetGap);
    EXPECT_NEAR(settledGap, freshGap, 0.01f);
    const float neck = pedworld::distance(p.parts[1]->getPosition(), p.parts[0]->getPosition());
    EXPECT_NEAR(neck, createdNeck, 0.05f);
    EXPECT_GT(p.parts[0]->getPosition().y, 1.4f);
}

TEST(PedestrianHit, AWalkingFigureMovedFarStaysOnItsFeet) {
    // The recycling moves figures across the track while they walk.
    for (float jump : {0.0f, 6.0f, 200.0f}) {
        pedworld::World world;
        frameTime = kFrameTime;
        world.placeCar(40, 0.82f, 30);
        Pedestrian& p = pedestrians[0];
        p.create(vec(0, kStandHeight, 0));
        for (int f = 0; f < framesFor(5); f++) world.frame();
        ASSERT_TRUE(p.standing) << jump;
        const PhysVec at = p.parts[0]->getPosition();
        p.reset(vec(at.x - jump, kStandHeight, at.z));
        for (int f = 0; f < framesFor(5); f++) {
            world.frame();
            ASSERT_TRUE(p.standing) << "moved " << jump << ": fell at frame " << f << ", spin " << p.torsoSpin;
            ASSERT_GT(pedworld::torsoUp(p).y, 0.8f) << "moved " << jump << ", frame " << f;
        }
    }
}

}  // namespace
