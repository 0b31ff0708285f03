/*
 * Joins two boxes in a world without gravity and checks that the joint keeps its anchors together,
 * respects its limits and lets go when freed or disabled. Pair supplies the usual two bodies and
 * their joint; a test then sets the type, frame and limits, enables the joint and drives the boxes
 * with torques, spins or velocities. Over many advances it measures angles and the anchor gap from
 * the body poses, so the joint's own readings are not the only evidence.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "physics/physics.h"
#include "physics_fixtures.h"

using physfix::expectVec;
using physfix::makeBox;
using physfix::vec;
using physfix::World;

namespace {

// x and y must be unit vectors at right angles; the cross product then completes a right-handed
// rotation.
PhysTransform frameAt(const PhysVec& x, const PhysVec& y, const PhysVec& pos) {
    PhysTransform t;
    t.rot.column(0) = x;
    t.rot.column(1) = y;
    t.rot.column(2) = x.cross(y);
    t.pos = pos;
    // Runs last because the assignments above copy whole vectors, their fourth word included.
    t.setHomogeneousWords();
    return t;
}

// Rotation of A seen from B: B^T A.
PhysMat3 relativeRotation(PhysRigidBody* a, PhysRigidBody* b) {
    // The transpose of a rotation is its inverse, so column c of the result is A's axis c written
    // in B's axes.
    PhysMat3 bt;
    bt.setTransposeOf(b->getRotation());
    return PhysMat3::mulMat(bt, a->getRotation());
}

// Two unit boxes side by side along x, touching at x = 0.6, without gravity.
struct Pair {
    // Declared first so that the simulator exists before the constructor body makes anything in
    // it. The simulator owns the bodies and the joint; the pointers are only borrowed.
    World w{vec(0, 0, 0)};
    PhysRigidBody* a;
    PhysRigidBody* b;
    PhysJoint* joint;
    Pair() {
        a = makeBox(w.sim, vec(1, 1, 1), 2, vec(0, 0, 0));
        // The facing sides lie at x = 0.5 and 0.7, so 0.6, where the tests put the anchor, is
        // midway between them.
        b = makeBox(w.sim, vec(1, 1, 1), 2, vec(1.2f, 0, 0));
        joint = w->createJoint(a, b);
    }
    // Carries each body's own anchor into world space. A perfect joint gives 0, whatever the pose
    // of the pair.
    float anchorGap() const {
        PhysVec pa = a->getTransform().transformPoint(joint->getJointFrameA().pos);
        PhysVec pb = b->getTransform().transformPoint(joint->getJointFrameB().pos);
        return PhysVec::difference(pa, pb).length();
    }
};

TEST(Joint, HingeStaysTogetherWithinItsLimits) {
    const float lower = -0.5f, upper = 0.3f;
    Pair p;
    ASSERT_NE(p.joint, nullptr);
    EXPECT_EQ(p.joint->bodyA(), p.a);
    EXPECT_EQ(p.joint->bodyB(), p.b);
    p.joint->setType(PHYS_JOINT_HINGE);
    // Hinge axis (the frame's y axis) along world z.
    p.joint->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 0, 1), vec(0.6f, 0, 0)));
    p.joint->setLowerLimit(lower);
    p.joint->setUpperLimit(upper);
    p.joint->enableLimit(true);
    p.joint->setIteration(8);
    p.joint->enable(true);
    EXPECT_TRUE(p.joint->isEnabled());
    EXPECT_EQ(p.joint->getType(), PHYS_JOINT_HINGE);

    // Opposite torques turn the boxes against each other without spinning the pair about z. The
    // second phase starts where the first ended, so the hinge sweeps from its upper limit to its
    // lower one.
    struct Phase { float torque; float settlesAt; } phases[] = {{3, upper}, {-3, lower}};
    for (const auto& ph : phases) {
        p.a->setTorque(vec(0.5f, 0.3f, ph.torque));  // some off-axis torque the hinge must take
        p.b->setTorque(vec(0, 0, -ph.torque));
        float extreme = 0;
        for (int i = 0; i < 150; ++i) {
            p.w->advance(0.028f, 4);
            PhysMat3 rel = relativeRotation(p.a, p.b);
            // The hinge axis is each body's z axis, so A's x axis seen from B is (cos, sin, 0) of
            // the hinge angle.
            float angle = std::atan2(rel.column(0).y, rel.column(0).x);
            EXPECT_NEAR(p.joint->getHingeAngle(), angle, 1e-3f);
            EXPECT_GE(angle, lower - 0.05f);
            EXPECT_LE(angle, upper + 0.05f);
            EXPECT_NEAR(rel.column(2).z, 1, 0.01f);  // no turn off the hinge axis
            EXPECT_LT(p.anchorGap(), 0.02f);
            // Overwritten on each pass, so after the loop it holds the final angle, which should
            // rest at the limit.
            extreme = angle;
        }
        EXPECT_NEAR(extreme, ph.settlesAt, 0.05f);
    }
}

// The limits are set but enableLimit is not called, so the values alone must not stop the hinge:
// it has to pass 1.0 although the upper limit is 0.1.
TEST(Joint, HingeWithoutLimitTurnsFreely) {
    Pair p;
    p.joint->setType(PHYS_JOINT_HINGE);
    p.joint->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 0, 1), vec(0.6f, 0, 0)));
    p.joint->setLowerLimit(-0.1f);
    p.joint->setUpperLimit(0.1f);
    p.joint->enable(true);
    p.a->setTorque(vec(0, 0, 2));
    p.b->setTorque(vec(0, 0, -2));
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        p.w->advance(0.028f, 4);
        largest = std::max(largest, std::fabs(p.joint->getHingeAngle()));
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_LT(p.anchorGap(), 0.05f);
}

TEST(Joint, BallSocketKeepsItsConeAndTwist) {
    const float cone = 0.5f, twist = 0.1f;
    // Torques about y and z tip the cone axis; the one about x only twists around it. The second
    // limit takes a single value, 0.1, that bounds the twist.
    struct Push { PhysVec torque; bool twisting; } pushes[] = {
        {vec(0, 3, 0), false}, {vec(0, 0, -3), false}, {vec(4, 0, 0), true}};
    for (const auto& push : pushes) {
        Pair p;
        p.joint->setType(PHYS_JOINT_BALL_SOCKET);
        // Cone axis (the frame's x axis) along the line joining the boxes.
        p.joint->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 1, 0), vec(0.6f, 0, 0)));
        p.joint->setLowerLimit(0);
        p.joint->setUpperLimit(cone);
        p.joint->enableLimit(true);
        p.joint->setLowerLimit2(twist);
        p.joint->enableLimit2(true);
        p.joint->enable(true);
        p.a->setTorque(push.torque);
        p.b->setTorque(PhysVec::negated(push.torque));
        float largestSwing = 0, largestTwist = 0;
        for (int i = 0; i < 150; ++i) {
            p.w->advance(0.028f, 4);
            PhysMat3 rel = relativeRotation(p.a, p.b);
            // Rounding can push the cosine just past 1, where acos would return NaN, hence the
            // clamp.
            float swing = std::acos(std::min(1.0f, std::max(-1.0f, rel.column(0).x)));
            largestSwing = std::max(largestSwing, swing);
            if (push.twisting) largestTwist = std::max(largestTwist, std::fabs(std::atan2(rel.column(1).z, rel.column(1).y)));
            EXPECT_LT(p.anchorGap(), 0.03f);
        }
        if (push.twisting) {
            // The bounds work in both directions: the upper shows the limit holds, the lower that
            // the torque really reached it.
            EXPECT_LE(largestTwist, twist + 0.05f);
            EXPECT_GT(largestTwist, twist - 0.05f);
        } else {
            EXPECT_LE(largestSwing, cone + 0.06f);
            EXPECT_GT(largestSwing, cone - 0.06f);
        }
    }
}

TEST(Joint, FrameRelativeToTheSecondBodyMovesItsAnchor) {
    Pair p;
    p.joint->setType(PHYS_JOINT_BALL_SOCKET);
    p.joint->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 1, 0), vec(0.6f, 0, 0)));
    expectVec(p.joint->getJointFrameA().pos, vec(0.6f, 0, 0), 1e-6f);
    expectVec(p.joint->getJointFrameB().pos, vec(-0.6f, 0, 0), 1e-6f);
    // Anchor 1.0 behind the second body's centre: the pair moves to 0.6 + 1.0 apart.
    p.joint->setJointFrameB(frameAt(vec(1, 0, 0), vec(0, 1, 0), vec(-1.0f, 0, 0)));
    p.joint->enable(true);
    for (int i = 0; i < 100; ++i) p.w->advance(0.028f, 4);
    EXPECT_NEAR(PhysVec::difference(p.b->getPosition(), p.a->getPosition()).length(), 1.6f, 0.03f);
    EXPECT_LT(p.anchorGap(), 0.02f);
}

TEST(Joint, DampingSlowsTheRelativeTurn) {
    struct Case { float damping; bool slows; } cases[] = {{0, false}, {2, true}, {1e6f, true}};
    for (const auto& c : cases) {
        Pair p;
        p.joint->setType(PHYS_JOINT_HINGE);
        p.joint->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 0, 1), vec(0.6f, 0, 0)));
        p.joint->setDampingFactor(c.damping);
        EXPECT_EQ(p.joint->getDampingFactor(), c.damping);
        p.joint->enable(true);
        // The inertia is 2 * 2 / 3, so each box starts at a spin of 1.5 and the relative spin is
        // 3. The undamped bound is only 2, since the hinge turns some of the spin into motion of
        // the centres.
        p.a->setAngularMomentum(vec(0, 0, 2));
        p.b->setAngularMomentum(vec(0, 0, -2));
        for (int i = 0; i < 40; ++i) p.w->advance(0.028f, 4);
        float relative = p.a->getAngularVelocity().z - p.b->getAngularVelocity().z;
        // With a factor of 1e6 a damping step that overshoots would grow without limit, which this
        // catches.
        EXPECT_TRUE(std::isfinite(relative));
        if (c.slows)
            EXPECT_LT(std::fabs(relative), 0.2f) << c.damping;
        else
            EXPECT_GT(std::fabs(relative), 2.0f) << c.damping;
    }
}

TEST(Joint, FreedJointLetsGoAndDisabledJointHoldsNothing) {
    for (int freeIt = 0; freeIt < 2; ++freeIt) {
        Pair p;
        p.joint->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 1, 0), vec(0.6f, 0, 0)));
        p.joint->enable(true);
        if (freeIt)
            p.w->freeJoint(p.joint);
        else
            p.joint->enable(false);
        // Unheld, the second box covers 2 * 0.56 = 1.12 and ends about 2.3 away; a joint still
        // acting would keep the distance near 1.2.
        p.b->setVelocity(vec(2, 0, 0));
        for (int i = 0; i < 20; ++i) p.w->advance(0.028f, 4);
        EXPECT_GT(p.b->getPosition().x - p.a->getPosition().x, 2.0f);
    }
}

TEST(Joint, FreeingABodyFreesItsJoints) {
    Pair p;
    p.joint->enable(true);
    PhysRigidBody* c = makeBox(p.w.sim, vec(1, 1, 1), 1, vec(-1.2f, 0, 0));
    PhysJoint* other = p.w->createJoint(c, p.a);
    other->enable(true);
    // The first joint goes with this body, so neither pointer is used again. The advance shows
    // that the solver copes with the gap, and the joint between the other two bodies must stay
    // enabled.
    p.w->freeRigidBody(p.b);
    p.w->advance(0.028f, 4);
    EXPECT_EQ(p.w->rigidBodyCount(), 2);
    EXPECT_TRUE(other->isEnabled());
}

TEST(Joint, CollideConnectedDecidesWhetherJoinedBodiesTouch) {
    // Two boxes hinged at a shared edge; the first swings into the second
    // about that edge unless the two collide.
    for (int collide = 0; collide < 2; ++collide) {
        World w(vec(0, 0, 0));
        PhysRigidBody* a = makeBox(w.sim, vec(1, 1, 1), 1, vec(0, 0, 0));
        PhysRigidBody* b = makeBox(w.sim, vec(1, 1, 1), 1, vec(1.02f, 0, 0));
        // The flag is set on both bodies before they are joined.
        a->setCollideConnected(collide != 0);
        b->setCollideConnected(collide != 0);
        PhysJoint* j = w->createJoint(a, b);
        j->setType(PHYS_JOINT_HINGE);
        // The hinge sits at the top edge, midway across the 0.02 gap. The torques swing the lower
        // parts together, so colliding boxes stop almost at once.
        j->setJointFrameWorld(frameAt(vec(1, 0, 0), vec(0, 0, 1), vec(0.51f, 0.5f, 0)));
        j->enable(true);
        a->setTorque(vec(0, 0, 2));
        b->setTorque(vec(0, 0, -2));
        float largest = 0;
        for (int i = 0; i < 60; ++i) {
            w->advance(0.028f, 4);
            largest = std::max(largest, std::fabs(j->getHingeAngle()));
        }
        if (collide)
            EXPECT_LT(largest, 0.2f);
        else
            EXPECT_GT(largest, 1.0f);
    }
}

}  // namespace
