// One figure, one update at a time: the fall threshold, what the fall does,
// which way it turns, a car straight overhead, reset and exhausted pools.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "math/heading.h"
#include "vehicles/pedestrian_world.h"

namespace {

using pedworld::vec;

// Torso position handed to create; the other parts are placed around it.
const PhysVec kSpawn = vec(0, 1.9f, 0);

// A momentum whose length reads back from the engine as exactly want; the
// engine's round trip through the angular velocity skips some floats, so
// nearby directions are tried too. (0, -1, 0) when none is found.
PhysVec momentumReadingAs(PhysRigidBody* body, float want) {
    // Tilting trades y for x at the same length, which gives the round trip another set of floats
    // to land on. A want of 0 matches at the first try with a zero vector.
    for (int tilt = 0; tilt < 40; tilt++) {
        const float x = 0.05f * tilt;
        float y = std::sqrt(want * want - x * x);
        // Backs up eight floats so that the sixteen tries below run from eight under the computed
        // y to seven over it.
        for (int step = 0; step < 8; step++) y = std::nextafter(y, 0.0f);
        for (int step = 0; step < 16; step++, y = std::nextafter(y, 10.0f)) {
            // The match stays set on the body when the function returns, so the caller can go
            // straight on to update.
            body->setAngularMomentum(vec(x, y, 0));
            if (body->getAngularMomentum().length() == want) return vec(x, y, 0);
        }
    }
    return vec(0, -1, 0);
}

TEST(PedestrianFall, TorsoSpinMustExceed2_7) {
    struct Case {
        const char* what;
        float spin;  // read-back length of the torso's momentum
        bool falls;
    };
    const Case cases[] = {
        {"at rest", 0, false},
        {"just under", std::nextafter(2.7f, 0.0f), false},
        {"exactly 2.7", 2.7f, false},
        {"just over", std::nextafter(2.7f, 10.0f), true},
        {"hard spin", 6, true},
    };
    for (const Case& c : cases) {
        pedworld::World world(false);
        world.placeCar(30, 0, 0);
        Pedestrian& p = pedestrians[0];
        p.create(kSpawn);
        ASSERT_TRUE(p.isCreated());
        const PhysVec l = momentumReadingAs(p.parts[0], c.spin);
        // A found momentum has y of zero or more, so a negative y can only be the failure value.
        // Without this check the case would run with a spin of 1 and test the wrong side of the
        // limit.
        ASSERT_GE(l.y, 0) << c.what << ": no momentum reads back as " << c.spin;
        p.update();
        // Exact comparison is possible because the momentum was chosen by its read-back length,
        // the same value that update compares with 2.7.
        EXPECT_EQ(p.torsoSpin, c.spin) << c.what;
        EXPECT_EQ(p.standing, !c.falls) << c.what;
        EXPECT_EQ(p.liftForce, c.falls ? 0.0f : 161.0f) << c.what;
    }
}

TEST(PedestrianFall, OneUpwardKickThenLimpForGood) {
    pedworld::World world(false);
    world.placeCar(30, 0, 0);
    Pedestrian& p = pedestrians[0];
    p.create(kSpawn);
    PhysRigidBody* parts[3] = {p.parts[1], p.parts[2], p.parts[3]};  // head, arms

    // Spin 3 is above the 2.7 limit, so the next update knocks the figure over.
    p.parts[0]->setAngularMomentum(vec(3, 0, 0));
    float before[3];
    // Taken right before update, so the difference afterwards is the kick alone, about 8.33 upward
    // for each of the three parts.
    for (int i = 0; i < 3; i++) before[i] = parts[i]->getVelocity().y;
    p.update();
    ASSERT_FALSE(p.standing);
    // Impulse 20 on bodies of mass 2.4.
    for (int i = 0; i < 3; i++) EXPECT_NEAR(parts[i]->getVelocity().y - before[i], 20 / 2.4f, 1e-3) << i;
    // Falling moves all parts to material 9, away from the 7 and 8 of a standing figure, and drops
    // the joint damping to 0.1 so that the limbs hang loose.
    for (int k = 0; k < kPedestrianParts; k++) EXPECT_EQ(p.geometries[k]->getMaterial(), 9) << k;
    for (int j = 0; j < kPedestrianJoints; j++) EXPECT_FLOAT_EQ(p.joints[j]->getDampingFactor(), 0.1f) << j;
    // The fallen torso's momentum is forced to zero at every update.
    EXPECT_FLOAT_EQ(p.parts[0]->getAngularMomentum().length(), 0);

    // New baseline with the first kick already in it; a second kick would show as another 8.33.
    for (int i = 0; i < 3; i++) before[i] = parts[i]->getVelocity().y;
    p.parts[0]->setAngularMomentum(vec(0, 0.5f, 0));  // too slow to matter now
    p.update();
    EXPECT_FALSE(p.standing);
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(parts[i]->getVelocity().y, before[i]) << "kicked twice: " << i;
    EXPECT_FLOAT_EQ(p.parts[0]->getAngularMomentum().length(), 0);
}

// Where the two bodies of a joint hold its anchor, apart.
float anchorGap(PhysJoint* j) {
    // Each body carries its own copy of the anchor in local coordinates. Taken to world space the
    // two coincide when the joint holds, so the distance between them is how far it has been
    // pulled apart.
    const PhysVec pa = j->bodyA()->getTransform().transformPoint(j->getJointFrameA().pos);
    const PhysVec pb = j->bodyB()->getTransform().transformPoint(j->getJointFrameB().pos);
    return PhysVec::difference(pa, pb).length();
}

// The fallen torso's momentum is forced to zero at every update and the
// track's ground has no friction, so the figure never quite comes to rest: it
// lies on the ground in one piece and creeps at most.
TEST(PedestrianFall, FallsInOnePieceAndLiesOnTheGround) {
    pedworld::World world;
    world.placeCar(30, 0.82f, 0);
    Pedestrian& p = pedestrians[0];
    p.create(vec(0, 2.2f, 0));
    ASSERT_TRUE(p.isCreated());
    // The fall is set off before the first world frame, so all 600 frames show a limp figure.
    p.parts[0]->setAngularMomentum(vec(3, 0, 0));
    p.update();  // knocked over
    ASSERT_FALSE(p.standing);
    for (int frame = 0; frame < 600; ++frame) {
        world.frame();
        for (int k = 0; k < kPedestrianParts; ++k) {
            const PhysVec at = p.parts[k]->getPosition();
            // Checked first, and fatally, because a NaN position would make the later comparisons
            // fail with a misleading message.
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << k << " " << frame;
            // Allows 5 cm of sinking, since contacts may overlap slightly while they are being
            // resolved.
            ASSERT_GT(at.y, -0.05f) << "part " << k << " went through the ground";
        }
    }
    EXPECT_FALSE(p.standing);
    for (int j = 0; j < kPedestrianJoints; ++j) EXPECT_LT(anchorGap(p.joints[j]), 0.08f) << "joint " << j;
    for (int k = 0; k < kPedestrianParts; ++k) {
        EXPECT_LT(p.parts[k]->getVelocity().length(), 2.0f) << k;
        EXPECT_LT(p.parts[k]->getPosition().y, 1.0f) << k;  // it lies down
        // Horizontal distance from the start; it catches a figure that was hurled away or keeps
        // sliding.
        EXPECT_LT(std::hypot(p.parts[k]->getPosition().x, p.parts[k]->getPosition().z), 20.0f) << k;
    }
    // The knees bend one way only: the shin turns within -pi/2 .. 0 of the thigh.
    for (int j = 5; j < 7; ++j) {
        // The 0.1 rad on either side allows for a limit that gives a little under load.
        EXPECT_GE(p.joints[j]->getHingeAngle(), -kHalfPi - 0.1f);
        EXPECT_LE(p.joints[j]->getHingeAngle(), 0.1f);
    }
}

TEST(PedestrianTurn, TurnsTheShortWayTowardTheCar) {
    // The figure faces +z; a turn about +y by a positive angle swings +z toward +x.
    struct Case {
        const char* what;
        float carX, carZ;
        float momentumY;
    };
    // The sign follows the side the car is on, even behind the figure. For a car at (5, -20) the
    // heading is about 166 degrees towards +x, against 194 the other way, so the turn is positive.
    const Case cases[] = {
        {"car to the +x side", 20, 0, 1.44f},
        {"car to the -x side", -20, 0, -1.44f},
        {"car ahead and to +x", 5, 20, 1.44f},
        {"car ahead and to -x", -5, 20, -1.44f},
        {"car behind and to -x", -5, -20, -1.44f},
        {"car behind and to +x", 5, -20, 1.44f},
    };
    for (const Case& c : cases) {
        pedworld::World world(false);
        world.placeCar(c.carX, 0, c.carZ);
        Pedestrian& p = pedestrians[0];
        p.create(kSpawn);
        p.update();
        // The chosen momentum and the one on the body are checked separately. The second has a
        // wider tolerance because it passes through the engine's angular velocity.
        EXPECT_NEAR(p.turnMomentum.y, c.momentumY, 1e-6) << c.what;
        EXPECT_NEAR(p.parts[0]->getAngularMomentum().y, c.momentumY, 1e-4) << c.what;
        EXPECT_EQ(p.turnMomentum.x, 0) << c.what;
        EXPECT_EQ(p.turnMomentum.z, 0) << c.what;
    }
}

TEST(PedestrianTurn, CarStraightOverheadKeepsTheLastTurn) {
    pedworld::World world(false);
    // The head stands 0.65 * 1.1 = 0.715 above the torso, the stretched offset that create uses.
    // The car shares its x and z, so there is no horizontal direction to turn to.
    const PhysVec head = vec(0, kSpawn.y + 0.65f * 1.1f, 0);
    world.placeCar(head.x, 30, head.z);
    Pedestrian& p = pedestrians[0];
    p.create(kSpawn);
    // -0.7 is neither of the two values a fresh turn gives, 1.44 and -1.44, so finding it
    // afterwards proves that it was kept.
    p.turnMomentum.set(0, -0.7f, 0);
    p.update();
    EXPECT_EQ(p.headingError, 0);
    EXPECT_FLOAT_EQ(p.turnMomentum.y, -0.7f);
    EXPECT_NEAR(p.parts[0]->getAngularMomentum().y, -0.7f, 1e-4);
}

TEST(PedestrianWalk, TorsoFollowsTheHeadAcrossTheGroundUntilItIsFlung) {
    struct Case {
        const char* what;
        PhysVec head;   // the head's velocity before the update
        PhysVec torso;  // the torso's velocity after it
    };
    // The torso takes the head's x and z and loses its vertical speed. The last case moves only
    // 0.1 sideways yet still stops the torso, so upward speed counts towards the limit as well.
    const Case cases[] = {
        {"walking pace", vec(0.5f, 0.3f, -0.2f), vec(0.5f, 0, -0.2f)},
        {"just under the limit", vec(0, 0.3f, 0.84f), vec(0, 0, 0.84f)},
        {"flung sideways", vec(1.2f, 0, 0), vec(0, 0, 0)},
        {"flung upward", vec(0.1f, 2, 0), vec(0, 0, 0)},
    };
    for (const Case& c : cases) {
        pedworld::World world(false);
        world.placeCar(30, 0, 0);
        Pedestrian& p = pedestrians[0];
        p.create(kSpawn);
        // Differs from every expected result on all three axes, so a component that update left
        // alone would show.
        p.parts[0]->setVelocity(vec(3, 3, 3));
        p.parts[1]->setVelocity(c.head);
        p.update();
        const PhysVec v = p.parts[0]->getVelocity();
        EXPECT_NEAR(v.x, c.torso.x, 1e-5) << c.what;
        EXPECT_NEAR(v.y, c.torso.y, 1e-5) << c.what;
        EXPECT_NEAR(v.z, c.torso.z, 1e-5) << c.what;
    }
}

TEST(PedestrianReset, StandsAtTheTableOffsetsWithCreatedRotations) {
    pedworld::World world(false);
    world.placeCar(30, 0, 0);
    Pedestrian& p = pedestrians[0];
    p.create(kSpawn);
    float createdGap[kPedestrianParts];
    // Distances at creation, where the table offsets are stretched by 1.1; they are compared with
    // the unstretched ones after the reset.
    for (int k = 0; k < kPedestrianParts; k++)
        createdGap[k] = pedworld::distance(p.parts[k]->getPosition(), p.parts[0]->getPosition());
    const PhysVec elsewhere = vec(40, 3, -12);
    for (int k = 0; k < kPedestrianParts; k++) {
        p.parts[k]->setPosition(vec(5.0f * k, 0.3f, 9));
        p.parts[k]->setVelocity(vec(1, 2, 3));
        // Gives each part the rest rotation of the next one, with the last taking that of part 0,
        // so that reset has rotations to put back.
        p.parts[k]->setRotation(p.restRotations[(k + 1) % 8]);
    }
    // Spin 5 makes the figure fall, so reset must also undo the loose joints, the fallen material
    // and the lost lift.
    p.parts[0]->setAngularMomentum(vec(0, 0, 5));
    p.update();
    ASSERT_FALSE(p.standing);

    p.reset(elsewhere);
    EXPECT_TRUE(p.standing);
    EXPECT_EQ(p.walking, 1);
    EXPECT_EQ(p.liftForce, 161);
    EXPECT_FLOAT_EQ(p.walkStrength, 19.36f);
    EXPECT_EQ(p.hipSpread, 1.0f);
    for (int k = 0; k < kPedestrianParts; k++) {
        const PhysVec at = p.parts[k]->getPosition();
        const PhysVec& offset = pedestrianPartSpecs[k].position;
        EXPECT_NEAR(at.x, elsewhere.x + offset.x, 1e-5) << k;
        EXPECT_NEAR(at.y, elsewhere.y + offset.y, 1e-5) << k;
        EXPECT_NEAR(at.z, elsewhere.z + offset.z, 1e-5) << k;
        EXPECT_EQ(p.parts[k]->getVelocity().length(), 0) << k;
        const PhysMat3 r = p.parts[k]->getRotation();
        for (int c = 0; c < 3; c++)
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(r.column(c).component(i), p.restRotations[k].column(c).component(i), 1e-5) << k;
        // 1.1 times closer together than when created.
        const float gap = pedworld::distance(at, p.parts[0]->getPosition());
        // An offset of 0.65, for example, was created as 0.715 and is 0.65 after the reset.
        EXPECT_NEAR(gap * 1.1f, createdGap[k], 1e-4) << k;
        EXPECT_EQ(p.geometries[k]->getMaterial(), k >= 6 ? 7 : 8) << k;
    }
    // Standing values in joint order; the fall had set all of them to 0.1.
    const float damping[kPedestrianJoints] = {5, 8, 8, 16, 16, 4, 4};
    for (int j = 0; j < kPedestrianJoints; j++) EXPECT_FLOAT_EQ(p.joints[j]->getDampingFactor(), damping[j]) << j;
}

TEST(PedestrianGait, SeedAndPhasesDrawnAtCreateAndReset) {
    pedworld::World world(false);
    world.placeCar(30, 0, 0);
    Pedestrian& p = pedestrians[0];
    // A fixed seed repeats the same draws on each run with the same C library.
    std::srand(7);
    p.create(kSpawn);
    // Round 0 checks the values drawn by create, the other 39 those of the reset that ended the
    // round before.
    for (int round = 0; round < 40; round++) {
        EXPECT_GE(p.gaitSeed, 1);
        EXPECT_LE(p.gaitSeed, 6);
        EXPECT_EQ(p.rightPhase, -p.leftPhase);
        // rightPhase = seed x 1.5 x d with a second draw d of 1 to 6.
        const float d = p.rightPhase / (p.gaitSeed * 1.5f);
        // Dividing out the seed must leave a whole number: seed 4 with a draw of 3 gives 18, and
        // 18 / 6 is 3 again.
        EXPECT_NEAR(d, std::round(d), 1e-4);
        EXPECT_GE(d, 1 - 1e-4);
        EXPECT_LE(d, 6 + 1e-4);
        p.reset(kSpawn);
    }
}

TEST(PedestrianGait, LegsSwingInTurnWhileWalking) {
    pedworld::World world(false);
    world.placeCar(30, 0, 0);
    Pedestrian& p = pedestrians[0];
    p.create(kSpawn);
    // A frame time other than 1 shows that the phase step scales with it: 2 * 0.058 = 0.116.
    frameTime = 2;
    const float right = p.rightPhase, left = p.leftPhase;
    p.update();
    // The phases start as opposites and move by equal amounts in opposite directions, so they stay
    // opposites. As sine is odd, one leg swings forward while the other swings back.
    EXPECT_NEAR(p.rightPhase, right - 2 * 0.058f, 1e-5);
    EXPECT_NEAR(p.leftPhase, left + 2 * 0.058f, 1e-5);
    EXPECT_NEAR(p.rightSwing, std::sin(p.rightPhase) * 58, 1e-3);
    EXPECT_NEAR(p.leftSwing, std::sin(p.leftPhase) * 58, 1e-3);
    // Facing +z: the thighs turn about the sideways axis.
    EXPECT_NEAR(p.legSwingAxis.x, 1, 1e-5);
    EXPECT_NEAR(p.legSwingAxis.z, 0, 1e-5);

    // With walking off, the phase must hold its value even though update still runs.
    p.walking = 0;
    const float held = p.rightPhase;
    p.update();
    EXPECT_EQ(p.rightPhase, held);
}

TEST(PedestrianPools, ExhaustedPoolLeavesNoFigureAndNoBodies) {
    struct Case {
        const char* what;
        int32_t bodies, geometries, joints;
    };
    const Case cases[] = {
        {"bodies run out at the fifth part", 5, 50, 100},
        {"geometries run out at the fourth part", 50, 3, 100},
        {"joints run out at the fourth joint", 50, 50, 3},
        {"no bodies at all", 0, 50, 100},
    };
    for (const Case& c : cases) {
        // Built directly instead of through pedworld::World, because the pools must be this small.
        // There is no car either, so a clean failure leaves exactly zero bodies.
        PhysPoolSizes pools;
        pools.rigidBodiesCount = c.bodies;
        pools.geometriesCount = c.geometries;
        pools.constraintsCount = c.joints;
        simulator = PhysSimulator::create(pools, vec(0, -8, 0));
        Pedestrian& p = pedestrians[0];
        // The figures are globals that outlive a case, so pointers from an earlier one must be
        // cleared before create runs on a new simulator.
        p = Pedestrian();
        p.create(kSpawn);
        EXPECT_FALSE(p.isCreated()) << c.what;
        // The parts made before the pool ran out must be given back too, three of them in the
        // geometry case.
        EXPECT_EQ(simulator->rigidBodyCount(), 0) << c.what;
        for (int k = 0; k < kPedestrianParts; k++) EXPECT_EQ(p.parts[k], nullptr) << c.what;
        for (int j = 0; j < kPedestrianJoints; j++) EXPECT_EQ(p.joints[j], nullptr) << c.what;
        // Every later call on the uncreated figure does nothing.
        p.update();
        p.reset(kSpawn);
        p.release();
        // The checks in this loop are all non-fatal, so this cleanup runs even after a failed case
        // and the next one can build its own simulator.
        PhysSimulator::destroy(simulator);
        simulator = nullptr;
    }
}

TEST(PedestrianPools, ReleaseGivesBackEveryBodyAndJoint) {
    pedworld::World world(false);
    world.placeCar(30, 0, 0);
    // Counted after the car is placed, so the differences below belong to the figures: 8 figures
    // of 8 parts make 64 bodies.
    const int32_t carBodies = simulator->rigidBodyCount();
    for (int i = 0; i < 8; i++) pedestrians[i].create(vec(3.0f * i, 1.9f, 0));
    EXPECT_EQ(simulator->rigidBodyCount(), carBodies + 64);
    for (int i = 0; i < 8; i++) {
        pedestrians[i].release();
        EXPECT_FALSE(pedestrians[i].isCreated());
    }
    EXPECT_EQ(simulator->rigidBodyCount(), carBodies);
    // The pools are free again for a full set.
    for (int i = 0; i < 8; i++) {
        // Creates in the same slots again. If release kept any bodies, geometries or joints, a
        // second set of eight could run out of room, which the body count alone would not show for
        // the other two pools.
        pedestrians[i].create(vec(3.0f * i, 1.9f, 0));
        EXPECT_TRUE(pedestrians[i].isCreated()) << i;
    }
}

}  // namespace
