// A figure of eight boxes and seven joints set up the way the pedestrians are:
// it must fall in one piece, come to rest and stay finite.
#include <cmath>

#include <gtest/gtest.h>

#include "physics/physics.h"
#include "physics_fixtures.h"

using physfix::Mesh;
using physfix::vec;
using physfix::World;

namespace {

// One box of the figure: its turn about z in radians, then its centre and full side lengths before
// the test scales both by 1.1.
struct PartRow { float angle; PhysVec position, size; };
// Positions are relative to the torso, row 0. Rows 2 and 3 are turned a quarter about z, so their
// 0.8 long side lies along x. Keep the row order: the joints refer to these indices, and the test
// picks mass and material by them.
const PartRow kParts[8] = {
    {0, {0, 0, 0}, {0.55f, 0.7f, 0.3f}},          {0, {0, 0.65f, 0}, {0.4f, 0.35f, 0.2f}},
    {-1.5707964f, {-0.65f, 0.28f, 0}, {0.25f, 0.8f, 0.2f}}, {1.5707964f, {0.65f, 0.28f, 0}, {0.25f, 0.8f, 0.2f}},
    {0, {-0.2f, -0.6f, 0}, {0.27f, 0.7f, 0.2f}},  {0, {0.2f, -0.6f, 0}, {0.27f, 0.7f, 0.2f}},
    {0, {-0.2f, -1.3f, 0}, {0.3f, 0.8f, 0.3f}},   {0, {0.2f, -1.3f, 0}, {0.3f, 0.8f, 0.3f}},
};

struct JointRow {
    int a, b;
    PhysVec position;
    bool hinge;
    float frameAngle, lower, upper;
    bool twistOn;
    float twist, damping;
};
// Anchors use the same unscaled space as the part positions, and angles are in radians. The order
// matters here too: the test tilts joints 3 and 4 and reads 5 and 6 as the knees.
const JointRow kJoints[7] = {
    {1, 0, {0, 0.35f, 0}, true, 0, -0.7853982f, 0.7853982f, false, 0, 5},
    {2, 0, {-0.22f, 0.28f, 0}, false, 3.1415927f, 0, 1.2566371f, true, 0.1f, 8},
    {3, 0, {0.22f, 0.28f, 0}, false, 0, 0, 1.2566371f, true, 0.1f, 8},
    {4, 0, {-0.2f, -0.32f, 0}, false, 2.3561945f, 0, 0.7853982f, true, 0.8f, 16},
    {5, 0, {0.2f, -0.32f, 0}, false, 0.7853982f, 0, 0.7853982f, true, 0.8f, 16},
    {6, 4, {-0.2f, -0.95f, 0}, true, -1.5707964f, -1.5707964f, 0, false, 0, 2},
    {7, 5, {0.2f, -0.95f, 0}, true, -1.5707964f, -1.5707964f, 0, false, 0, 2},
};

PhysMat3 turnAboutZ(float angle) {
    PhysQuat q;
    q.setAxisAngle(angle, vec(0, 0, 1));
    return q.toMat3();
}

// Each body holds the anchor in its own local space. Taken to world space the two points coincide
// while the joint holds, so their distance tells how far it has been pulled apart.
float anchorGap(PhysJoint* j) {
    PhysVec pa = j->bodyA()->getTransform().transformPoint(j->getJointFrameA().pos);
    PhysVec pb = j->bodyB()->getTransform().transformPoint(j->getJointFrameB().pos);
    return PhysVec::difference(pa, pb).length();
}

TEST(Ragdoll, FallsInOnePieceAndComesToRest) {
    World w;
    w->setMaterial(0, 0, 0.1f);
    w->setMaterial(7, 1.0f, 0.1f);
    w->setMaterial(8, 0.5f, 0.1f);
    Mesh floor;
    floor.addFloor(-30, -30, 30, 30, 0);
    floor.applyTo(w.sim);

    const PhysVec spawn = vec(0, 2.2f, 0);
    PhysRigidBody* parts[8];
    for (int k = 0; k < 8; ++k) {
        PhysRigidBody* body = w->createRigidBody();
        ASSERT_NE(body, nullptr);
        body->setCollideConnected(true);
        // The whole figure weighs 3.2 + 7 x 2.4 = 20.
        float mass = k == 0 ? 3.2f : 2.4f;
        PhysGeometry* g = body->addGeometry();
        g->setMaterial(k >= 6 ? 7 : 8);
        PhysVec size = PhysVec::scaled(kParts[k].size, 1.1f);
        g->setBoxSize(size.x, size.y, size.z);
        body->updateBoundingInfo();
        // Takes the scaled size, so the inertia matches the box that collides.
        body->setInertiaTensor(PhysRigidBody::boxInertiaTensor(size, mass));
        body->setMass(mass);
        // The lowest boxes start centred at 2.2 - 1.1 x 1.3 = 0.77. With a half height of 0.44
        // they begin 0.33 above the floor.
        body->setPosition(PhysVec::sum(spawn, PhysVec::scaled(kParts[k].position, 1.1f)));
        PhysQuat q;
        q.setAxisAngle(kParts[k].angle, vec(0, 0, 1));
        body->setRotation(q);
        body->setSleepingThreshold(1.0f);
        parts[k] = body;
    }
    PhysJoint* joints[7];
    for (int j = 0; j < 7; ++j) {
        const JointRow& row = kJoints[j];
        PhysJoint* joint = w->createJoint(parts[row.a], parts[row.b]);
        ASSERT_NE(joint, nullptr);
        joint->setDampingFactor(row.damping);
        PhysTransform frame;
        frame.pos = PhysVec::sum(spawn, PhysVec::scaled(row.position, 1.1f));
        if (row.hinge) {
            frame.rot.column(0) = vec(0, 0, -1);
            frame.rot.column(1) = vec(-1, 0, 0);
            frame.rot.column(2) = vec(0, 1, 0);
        } else {
            frame.rot = turnAboutZ(row.frameAngle);
        }
        frame.setHomogeneousWords();
        joint->setType(row.hinge ? PHYS_JOINT_HINGE : PHYS_JOINT_BALL_SOCKET);
        // The bodies must already stand in their start poses, since a world frame is expressed
        // relative to them.
        joint->setJointFrameWorld(frame);
        if (j == 3 || j == 4) {
            // The hips' frame on the torso is tilted back.
            PhysQuat q1, q2;
            q1.setAxisAngle(row.frameAngle, vec(0, 0, 1));
            q2.setAxisAngle(-0.9424779f, vec(1, 0, 0));
            PhysTransform torsoInverse = parts[0]->getTransform().inverse();
            PhysTransform onTorso;
            // The wanted world rotation is brought into the torso's space while the anchor point
            // is kept, so the two frames differ in direction only and the joint starts without a
            // gap. For joint 3 the anchor on the torso is (-0.22, -0.352, 0).
            onTorso.rot = PhysMat3::mulMat(torsoInverse.rot, PhysQuat::multiply(q2, q1).toMat3());
            onTorso.pos = torsoInverse.transformPoint(frame.pos);
            onTorso.setHomogeneousWords();
            joint->setJointFrameB(onTorso);
        }
        joint->setLowerLimit(row.lower);
        joint->setUpperLimit(row.upper);
        joint->enableLimit(true);
        if (row.twistOn) {
            joint->setLowerLimit2(row.twist);
            joint->enableLimit2(true);
        }
        joint->setIteration(2);
        joint->enable(true);
        joints[j] = joint;
    }

    // Covers 600 x 0.028 = 16.8 s of simulated time. Checking inside the loop stops at the first
    // bad frame instead of after the damage has spread.
    for (int frame = 0; frame < 600; ++frame) {
        w->advance(0.028f, 4);
        for (int k = 0; k < 8; ++k) {
            PhysVec p = parts[k]->getPosition();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << k << " " << frame;
            ASSERT_GT(p.y, -0.05f) << "part " << k << " fell through the floor";
        }
    }
    for (int j = 0; j < 7; ++j) EXPECT_LT(anchorGap(joints[j]), 0.08f) << "joint " << j;
    // Boxes 0 to 5 start above the 1.5 bound, the lowest of them at 1.54, so they have to come
    // down to pass.
    for (int k = 0; k < 8; ++k) {
        EXPECT_LT(parts[k]->getVelocity().length(), 0.2f) << k;
        EXPECT_LT(parts[k]->getPosition().y, 1.5f) << k;  // it fell down
    }
    // The knees bend one way only: the shin turns within -pi/2 .. 0 of the thigh.
    for (int j = 5; j < 7; ++j) {
        EXPECT_GE(joints[j]->getHingeAngle(), -1.5707964f - 0.1f);
        EXPECT_LE(joints[j]->getHingeAngle(), 0.1f);
    }
}

}  // namespace
