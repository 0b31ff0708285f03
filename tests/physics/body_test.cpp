/*
 * Drives rigid bodies through the public physics interface and compares what comes back with
 * values just set or with motion worked out by hand. A test builds its own World, whose gravity is
 * -8 along y unless another vector is passed, then creates bodies bare or through makeBox and
 * gives them forces, materials or controllers. Motion happens only inside advance, which takes a
 * time and the number of sub-steps to cut it into. Where contacts matter, a Mesh floor goes to the
 * simulator first, and hand-built bodies call updateBoundingInfo once their geometry is placed, as
 * makeBox does.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "physics/physics.h"
#include "physics_fixtures.h"

using physfix::expectVec;
using physfix::makeBox;
using physfix::vec;
using physfix::World;

namespace {

// The tests read the result only through its columns or set it on a body and read it back, so none
// of them depends on the order in which the three turns are combined.
PhysMat3 eulerRotation(float x, float y, float z) {
    PhysMat3 m;
    m.setFromEuler(vec(x, y, z));
    return m;
}

TEST(BoxInertia, LargestSideForEveryAxis) {
    // The expected element is 2 L * L * mass / 3 with L the largest side, the same for all three
    // axes. In the third case L is the 4 along y, so 2 * 16 * 1.5 / 3 = 16; in the first it is the
    // 2.6 along z, so a formula tied to one fixed axis fails.
    struct Case { PhysVec size; float mass; float element; } cases[] = {
        {vec(2.5f, 0.6f, 2.6f), 100, 2 * 2.6f * 2.6f * 100 / 3},  // about 450.67
        {vec(1, 1, 1), 3, 2.0f},
        {vec(0.3f, 4, 0.2f), 1.5f, 2 * 16 * 1.5f / 3},
    };
    for (const auto& c : cases) {
        PhysVec d = PhysRigidBody::boxInertiaTensor(c.size, c.mass);
        // The tolerance scales with the value, because a fixed one would be too tight for 450 or
        // too loose for 2. The two overloads are then compared with tolerance 0, so they must
        // agree exactly.
        expectVec(d, vec(c.element, c.element, c.element), c.element * 1e-5f);
        PhysVec e = PhysRigidBody::boxInertiaTensor(c.size.x, c.size.y, c.size.z, c.mass);
        expectVec(e, d, 0);
    }
    EXPECT_NEAR(PhysRigidBody::boxInertiaTensor(vec(2.5f, 0.6f, 2.6f), 100).x, 450.667f, 0.01f);
}

TEST(RigidBody, NewBodyDefaults) {
    World w;
    PhysRigidBody* body = w->createRigidBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->simulator(), w.sim);
    EXPECT_FALSE(body->getCollideConnected());
    EXPECT_EQ(body->getMass(), 1);
    expectVec(body->getPosition(), vec(0, 0, 0), 0);
    PhysTransform t = body->getTransform();
    PhysTransform identity;
    identity.setIdentity();
    // Reads each transform as 16 consecutive floats, so the fourth word of every column and of the
    // position is compared too, not just the 12 values that place the body. The printed index
    // tells which word differs.
    const float* got = reinterpret_cast<const float*>(&t);
    const float* want = reinterpret_cast<const float*>(&identity);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(body->getUserData(), nullptr);
    int word = 0;
    body->setUserData(&word);
    EXPECT_EQ(body->getUserData(), &word);
    PhysGeometry* g = body->addGeometry();
    expectVec(g->getBoxSize(), vec(1, 1, 1), 0);
    EXPECT_EQ(g->getMaterial(), 0);
    EXPECT_EQ(g->body(), body);
}

TEST(RigidBody, PoseSettersAndGetters) {
    World w;
    PhysRigidBody* body = w->createRigidBody();
    PhysMat3 r = eulerRotation(0.3f, -0.7f, 1.1f);
    body->setRotation(r);
    // Setting the position after the rotation shows that the second call leaves the first one's
    // result alone.
    body->setPosition(vec(1, 2, 3));
    PhysMat3 got = body->getRotation();
    for (int c = 0; c < 3; ++c) expectVec(got.column(c), r.column(c), 1e-6f, "column");
    expectVec(body->getPosition(), vec(1, 2, 3), 0);

    PhysQuat q;
    // A turn of 0.8 about z has w = cos(0.4), which is positive, so flipping the returned
    // quaternion to a non-negative w makes it comparable with q. The same turn carries the x axis
    // to (cos 0.8, sin 0.8, 0), which checks the matrix form against the quaternion form.
    q.setAxisAngle(0.8f, vec(0, 0, 1));
    body->setRotation(q);
    PhysQuat back = body->getRotationQuat();
    float sign = back.w < 0 ? -1.0f : 1.0f;  // q and -q are the same turn
    EXPECT_NEAR(back.x * sign, q.x, 1e-6f);
    EXPECT_NEAR(back.y * sign, q.y, 1e-6f);
    EXPECT_NEAR(back.z * sign, q.z, 1e-6f);
    EXPECT_NEAR(back.w * sign, q.w, 1e-6f);
    expectVec(body->getRotation().column(0), vec(std::cos(0.8f), std::sin(0.8f), 0), 1e-6f);

    PhysTransform t;
    t.rot = eulerRotation(0, 1.0f, 0);
    t.pos = vec(-4, 5, 6);
    body->setTransform(t);
    PhysTransform tt = body->getTransform();
    expectVec(tt.pos, t.pos, 0);
    expectVec(tt.rot.column(2), t.rot.column(2), 1e-6f);
    // The fourth words must come back as 1 for the position and 0 for a rotation column, so that
    // the transform can serve as a plain 4 x 4 matrix.
    EXPECT_EQ(tt.pos.w, 1);
    EXPECT_EQ(tt.rot.column(0).w, 0);
}

TEST(RigidBody, AngularMomentumRoundTripsForUnequalInertia) {
    World w(vec(0, 0, 0));
    PhysRigidBody* body = w->createRigidBody();
    // Three different inertias make a mix-up of axes visible; with equal ones the spin would be
    // parallel to the momentum in any orientation.
    body->setInertiaTensor(vec(1, 2, 5));
    body->setMass(3);
    const PhysMat3 rotations[] = {eulerRotation(0, 0, 0), eulerRotation(0.4f, 1.2f, -0.5f),
                                  eulerRotation(3.0f, 0.1f, 2.0f)};
    const PhysVec momenta[] = {vec(1, 0, 0), vec(0.5f, -2, 3), vec(-7, 4, 0.25f)};
    for (const PhysMat3& r : rotations) {
        body->setRotation(r);
        for (const PhysVec& l : momenta) {
            body->setAngularMomentum(l);
            expectVec(body->getAngularMomentum(), l, 1e-4f, "round trip");
            // In body axes the spin must be L / I component by component.
            PhysVec w = body->getAngularVelocity();
            for (int c = 0; c < 3; ++c) {
                // Column c is body axis c in world coordinates, so the dot product gives the
                // component along that axis. With no rotation, L = (0.5, -2, 3) must give the spin
                // (0.5, -1, 0.6).
                float lBody = r.column(c).dot(l);
                float wBody = r.column(c).dot(w);
                const float inertia[] = {1, 2, 5};
                EXPECT_NEAR(wBody, lBody / inertia[c], 1e-4f) << "axis " << c;
            }
        }
    }
}

// The spin is read from the body rather than computed here, so only the formula for the point is
// under test. The body stays at the origin, where a world point and an offset from the centre are
// the same numbers. The zero offset must give plain v, and the last check shows that asking for a
// point's velocity does not change the body.
TEST(RigidBody, VelocityAtPointIsVPlusWCrossR) {
    World w(vec(0, 0, 0));
    PhysRigidBody* body = w->createRigidBody();
    body->setInertiaTensor(vec(2, 3, 4));
    body->setRotation(eulerRotation(0.2f, 0.3f, 0.4f));
    PhysVec v = vec(1, -2, 0.5f);
    body->setVelocity(v);
    body->setAngularMomentum(vec(3, 1, -2));
    PhysVec om = body->getAngularVelocity();
    const PhysVec offsets[] = {vec(0, 0, 0), vec(2, 0, 1.25f), vec(-2, -1, -1.25f), vec(0.3f, 5, -7)};
    for (const PhysVec& r : offsets) {
        PhysVec want = PhysVec::sum(v, om.cross(r));
        expectVec(body->getVelocityAtPoint(r), want, 1e-5f);
    }
    expectVec(body->getVelocity(), v, 0);
}

TEST(RigidBody, InvalidMassAndInertiaAreIgnored) {
    World w;
    PhysRigidBody* body = w->createRigidBody();
    body->setMass(5);
    body->setMass(0);
    body->setMass(-1);
    // NaN compares false with everything, so a guard written as mass <= 0 would let it through;
    // the stored 5 must survive this call as well.
    body->setMass(NAN);
    EXPECT_EQ(body->getMass(), 5);
    body->setInertiaTensor(vec(1, 2, 3));
    // A single zero among the three components is enough to leave the stored tensor as it was.
    body->setInertiaTensor(vec(1, 0, 3));
    expectVec(body->getInertiaTensor(), vec(1, 2, 3), 0);
}

// Free fall from rest under gravity g with semi-implicit Euler steps of h:
// after n steps, v = n g h and the drop is g h^2 n (n + 1) / 2.
TEST(Advance, SplitsIntoEqualSubSteps) {
    // For 0.1 s in 5 steps, h is 0.02, the final speed 0.8 and the drop 8 * 0.0004 * 5 * 6 / 2 =
    // 0.048. Moving the position before the velocity would give 0.032 instead, so the test pins
    // the order of the two updates as well as the step length.
    struct Case { float seconds; int steps; } cases[] = {{0.028f, 4}, {0.028f, 1}, {0.1f, 5}, {0.182f, 4}};
    for (const auto& c : cases) {
        World w(vec(0, -8, 0));
        PhysRigidBody* body = w->createRigidBody();
        body->setMass(2);
        body->setPosition(vec(0, 100, 0));
        w->advance(c.seconds, c.steps);
        float h = c.seconds / c.steps;
        EXPECT_EQ(w->subStepsRun(), c.steps);
        EXPECT_NEAR(body->getVelocity().y, -8 * h * c.steps, 1e-5f) << c.seconds << " / " << c.steps;
        float drop = 8 * h * h * c.steps * (c.steps + 1) / 2;
        // Near 100 a float can only step by about 8e-6, so the tolerance leaves room for a few
        // roundings and no more.
        EXPECT_NEAR(body->getPosition().y, 100 - drop, 2e-5f) << c.seconds << " / " << c.steps;
    }
}

// Zero time, negative time, zero steps and NaN must each run no sub-step at all. The position is
// compared exactly, because a single step under gravity would already move it.
TEST(Advance, NothingForZeroOrNegative) {
    World w;
    PhysRigidBody* body = w->createRigidBody();
    body->setPosition(vec(0, 10, 0));
    w->advance(0, 4);
    w->advance(-0.1f, 4);
    w->advance(0.028f, 0);
    w->advance(NAN, 4);
    EXPECT_EQ(w->subStepsRun(), 0);
    expectVec(body->getPosition(), vec(0, 10, 0), 0);
}

// Records every call and pushes with the force it is told, on its first call only.
struct CountingCallback : ForceCallback {
    int calls = 0;
    // Zero by default, so a test that only counts calls does not push the body.
    PhysVec firstForce = vec(0, 0, 0);
    // Starts at a value no test sets, so a later zero proves that onStep read it from the
    // controller.
    PhysVec seenForceAtCall = vec(9, 9, 9);
    PhysController* last = nullptr;
    void onStep(PhysController* controller) override {
        // The force is read before it is set, so this holds what the controller carried into the
        // call and not what the callback is about to ask for.
        seenForceAtCall = controller->getControllerForce();
        last = controller;
        if (calls == 0) controller->setControllerForce(firstForce);
        ++calls;
    }
};

TEST(Controller, RunsOncePerSubStepAndItsForceLastsOneSubStep) {
    World w(vec(0, 0, 0));
    PhysRigidBody* body = w->createRigidBody();
    body->setMass(2);
    CountingCallback cb;
    // The push is worth 10 * 0.007 / 2 = 0.035 in speed. If it lasted for all four sub-steps the
    // speed would be 0.14.
    cb.firstForce = vec(10, 0, 0);
    PhysController* ctl = body->addController(&cb, 0);
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->body(), body);
    EXPECT_EQ(ctl->callback(), &cb);
    w->advance(0.028f, 4);
    EXPECT_EQ(cb.calls, 4);
    EXPECT_EQ(cb.last, ctl);
    expectVec(cb.seenForceAtCall, vec(0, 0, 0), 0);  // zeroed before each call
    // 10 N on 2 kg for one sub-step of 0.007 s, not for the whole advance.
    EXPECT_NEAR(body->getVelocity().x, 10 * 0.007f / 2, 1e-6f);
    // A second advance with no new push must leave the speed at 0.035. The callback is still
    // called, so the count goes on to 8.
    w->advance(0.028f, 4);
    EXPECT_EQ(cb.calls, 8);
    EXPECT_NEAR(body->getVelocity().x, 10 * 0.007f / 2, 1e-6f);
}

TEST(Controller, GravityIsResetEachSubStepAndTorqueActs) {
    struct Torquer : ForceCallback {
        void onStep(PhysController* c) override { c->setControllerTorque(vec(0, 0, 4)); }
    } cb;
    // Gravity added on top of the previous sub-step's force would act 1 + 2 + 3 + 4 = 10 times
    // instead of 4, giving -0.56 instead of -0.224. The torque is set anew in each call and acts
    // about z, where the inertia is 2, so the spin reaches 4 * 0.028 / 2 = 0.056.
    World w(vec(0, -8, 0));
    PhysRigidBody* body = w->createRigidBody();
    body->setMass(3);
    body->setInertiaTensor(vec(1, 1, 2));
    body->addController(&cb, 0);
    w->advance(0.028f, 4);
    EXPECT_NEAR(body->getVelocity().y, -8 * 0.028f, 1e-5f);  // m g / m per step, no piling up
    EXPECT_NEAR(body->getAngularVelocity().z, 4 * 0.028f / 2, 1e-5f);
}

TEST(Controller, PeriodSkipsSubSteps) {
    // The sub-step is 0.056 / 8 = 0.007. A period of 0.014 calls on every second one, and 0.028 on
    // the first and fifth. The period of 1.0 still gives one call, because the first sub-step
    // always runs the callback.
    struct Case { float period; int calls; } cases[] = {{0, 8}, {0.007f, 8}, {0.014f, 4}, {0.028f, 2}, {1.0f, 1}};
    for (const auto& c : cases) {
        World w(vec(0, 0, 0));
        PhysRigidBody* body = w->createRigidBody();
        CountingCallback cb;
        body->addController(&cb, c.period);
        w->advance(0.056f, 8);
        EXPECT_EQ(cb.calls, c.calls) << "period " << c.period;
    }
}

TEST(Controller, ControllersOfABodyRunInOrderAdded) {
    struct Tagger : ForceCallback {
        std::vector<int>* log;
        int tag;
        void onStep(PhysController*) override { log->push_back(tag); }
    };
    std::vector<int> log;
    Tagger a, b, c;
    a.log = b.log = c.log = &log;
    a.tag = 1;
    b.tag = 2;
    c.tag = 3;
    World w;
    PhysRigidBody* first = w->createRigidBody();
    PhysRigidBody* second = w->createRigidBody();
    // Adding b before a makes the expected order differ from the order of tags and of declaration.
    // The log also shows that one sub-step runs the controllers of both bodies, the first body's
    // before the second's, before the next sub-step starts.
    first->addController(&b, 0);
    first->addController(&a, 0);
    second->addController(&c, 0);
    w->advance(0.014f, 2);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3, 2, 1, 3}));
}

TEST(ConstantForces, StayUntilSetAgain) {
    World w(vec(0, 0, 0));
    PhysRigidBody* body = w->createRigidBody();
    body->setMass(2);
    body->setInertiaTensor(vec(1, 1, 1));
    body->setForce(vec(4, 0, 0));
    w->advance(0.1f, 4);
    w->advance(0.1f, 4);
    // The force is set once but acts through both advances: 4 * 0.2 / 2 = 0.4. Setting it to zero
    // afterwards stops the acceleration and keeps the speed already gained.
    EXPECT_NEAR(body->getVelocity().x, 4 * 0.2f / 2, 1e-5f);
    body->setForce(vec(0, 0, 0));
    w->advance(0.1f, 4);
    EXPECT_NEAR(body->getVelocity().x, 0.4f, 1e-5f);

    // A force at a world point one unit above the centre turns the body: torque (p - c) x F.
    World w2(vec(0, 0, 0));
    PhysRigidBody* spun = w2->createRigidBody();
    spun->setInertiaTensor(vec(2, 2, 2));
    // The second argument is the point where the force acts. (0, 1, 0) x (3, 0, 0) = (0, 0, -3),
    // so the spin about z is negative, while the force also moves the centre as if applied there.
    // The mass is the default 1.
    spun->setForceWithTorque(vec(3, 0, 0), vec(0, 1, 0));
    w2->advance(0.01f, 1);
    EXPECT_NEAR(spun->getVelocity().x, 3 * 0.01f, 1e-6f);
    EXPECT_NEAR(spun->getAngularVelocity().z, -3 * 0.01f / 2, 1e-6f);

    World w3(vec(0, 0, 0));
    PhysRigidBody* twisted = w3->createRigidBody();
    twisted->setInertiaTensor(vec(2, 2, 2));
    twisted->setTorque(vec(0, 6, 0));
    w3->advance(0.01f, 1);
    w3->advance(0.01f, 1);
    EXPECT_NEAR(twisted->getAngularVelocity().y, 6 * 0.02f / 2, 1e-6f);
}

TEST(Impulse, ChangesVelocityAtOnce) {
    World w;
    PhysRigidBody* body = w->createRigidBody();
    body->setMass(4);
    body->setVelocity(vec(1, 0, 0));
    // The impulse adds 20 / 4 = 5 to y and keeps the x speed. No advance runs, so gravity has no
    // part in the result.
    body->applyImpulse(vec(0, 20, 0));
    expectVec(body->getVelocity(), vec(1, 5, 0), 1e-6f);
}

TEST(Sleeping, OnlyBodiesWithAThresholdSleep) {
    World w;
    physfix::Mesh floor;
    floor.addFloor(-20, -20, 20, 20, 0);
    floor.applyTo(w.sim);
    PhysRigidBody* sleeper = makeBox(w.sim, vec(1, 1, 1), 1, vec(0, 0.6f, 0));
    PhysRigidBody* waker = makeBox(w.sim, vec(1, 1, 1), 1, vec(5, 0.6f, 0));
    // Only this box gets a threshold; the other keeps its negative default, which no speed can
    // fall below. Both drop 0.1 onto the floor and have 5.6 s to come to rest, far enough apart
    // not to touch.
    sleeper->setSleepingThreshold(0.5f);
    EXPECT_EQ(sleeper->getSleepingThreshold(), 0.5f);
    EXPECT_LT(waker->getSleepingThreshold(), 0);
    for (int i = 0; i < 200; ++i) w->advance(0.028f, 4);
    EXPECT_FALSE(sleeper->isAwake());
    EXPECT_TRUE(waker->isAwake());
    // Giving a sleeping body a velocity must wake it, otherwise the new speed would not be acted
    // on.
    sleeper->setVelocity(vec(0, 1, 0));
    EXPECT_TRUE(sleeper->isAwake());
}

TEST(Materials, FrictionComesFromTheTable) {
    // A flat box sliding on friction 0 keeps its speed; on friction 1 it stops.
    struct Case { float friction; bool keepsSpeed; } cases[] = {{0.0f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        World w;
        w->setMaterial(0, 0, 0);
        w->setMaterial(7, c.friction, 0);
        // Starting from -1 makes a lookup that returns true without writing the friction fail the
        // next check.
        float f = -1, r = -1;
        ASSERT_TRUE(w->getMaterial(7, f, r));
        EXPECT_EQ(f, c.friction);
        physfix::Mesh floor;
        floor.addFloor(-50, -50, 50, 50, 0, 7);
        floor.applyTo(w.sim);
        PhysRigidBody* box = makeBox(w.sim, vec(2, 0.5f, 2), 1, vec(0, 0.25f, 0), 7);
        // Lets the box settle on its contacts before it gets its speed. With friction 1 and
        // gravity 8 it then slows by 8 per second and stops after about 0.4 s, well inside the
        // 1.12 s that follow.
        for (int i = 0; i < 10; ++i) w->advance(0.028f, 4);
        box->setVelocity(vec(3, 0, 0));
        for (int i = 0; i < 40; ++i) w->advance(0.028f, 4);
        if (c.keepsSpeed)
            EXPECT_NEAR(box->getVelocity().x, 3, 0.1f);  // crossing triangle edges costs a little
        else
            EXPECT_NEAR(box->getVelocity().x, 0, 0.05f);
    }
    World w;
    float f, r;
    EXPECT_FALSE(w->getMaterial(-1, f, r));
    // Valid indices run from 0 to kPhysMaterialCount - 1, so the count itself is already out of
    // range. Since both lookups fail, f and r are never read.
    EXPECT_FALSE(w->getMaterial(kPhysMaterialCount, f, r));
    w->setMaterial(kPhysMaterialCount, 1, 1);  // ignored, no write past the table
}

// A box at rest on its contacts, pushed by 3 N: friction 1 holds it (up to
// 8 N), friction 0 lets it go. Resting contacts are never remade by motion, so
// only a material change that reaches them can free the box.
TEST(Materials, AChangeReachesRestingContacts) {
    // The first round changes the friction in the material table, the second gives the geometry
    // another material. The two take different paths to the same contacts.
    for (int viaGeometry = 0; viaGeometry < 2; ++viaGeometry) {
        World w;
        w->setMaterial(8, 1, 0);
        w->setMaterial(9, 0, 0);
        physfix::Mesh floor;
        floor.addFloor(-50, -50, 50, 50, 0, 8);
        floor.applyTo(w.sim);
        PhysRigidBody* body = w->createRigidBody();
        PhysGeometry* g = body->addGeometry();
        g->setBoxSize(2, 0.5f, 2);
        g->setMaterial(8);
        body->updateBoundingInfo();
        body->setPosition(vec(0, 0.25f, 0));
        for (int i = 0; i < 20; ++i) w->advance(0.028f, 4);
        // This force stays on for the rest of the round, so the later phases differ only in
        // friction. The mass is the default 1, so once free the box gains 3 * 0.56 = 1.68.
        body->setForce(vec(3, 0, 0));
        for (int i = 0; i < 20; ++i) w->advance(0.028f, 4);
        EXPECT_LT(std::fabs(body->getVelocity().x), 0.01f) << "held by friction";
        if (viaGeometry)
            g->setMaterial(9);  // 1 x 0
        else
            w->setMaterial(8, 0, 0);
        for (int i = 0; i < 20; ++i) w->advance(0.028f, 4);
        EXPECT_NEAR(body->getVelocity().x, 3 * 20 * 0.028f, 0.1f) << viaGeometry;  // free within a sub-step or so
        if (viaGeometry)
            g->setMaterial(8);
        else
            w->setMaterial(8, 1, 0);
        // With friction back, the box slows by 8 - 3 = 5 per second and needs about 0.34 s to
        // stop, after which friction holds it against the push again.
        for (int i = 0; i < 40; ++i) w->advance(0.028f, 4);
        EXPECT_LT(std::fabs(body->getVelocity().x), 0.01f) << "stopped again";
    }
}

TEST(Advance, SameCallsGiveTheSameMotion) {
    PhysVec finalPositions[2][3];
    for (int run = 0; run < 2; ++run) {
        // Each run gets a new simulator, so nothing can carry over. The boxes differ in size,
        // mass, offset and spin to bring about uneven contacts, and the final positions are
        // compared exactly, so any dependence on addresses or stale memory would show.
        World w;
        physfix::Mesh floor;
        floor.addFloor(-20, -20, 20, 20, 0);
        floor.applyTo(w.sim);
        PhysRigidBody* boxes[3];
        for (int i = 0; i < 3; ++i) {
            boxes[i] = makeBox(w.sim, vec(1, 0.5f + 0.2f * i, 1.5f), 1 + i, vec(0.3f * i, 1 + 1.2f * i, 0.1f * i));
            boxes[i]->setAngularMomentum(vec(0.1f * i, 0.5f, -0.2f));
        }
        for (int i = 0; i < 100; ++i) w->advance(0.028f, 4);
        for (int i = 0; i < 3; ++i) finalPositions[run][i] = boxes[i]->getPosition();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(finalPositions[0][i].x, finalPositions[1][i].x);
        EXPECT_EQ(finalPositions[0][i].y, finalPositions[1][i].y);
        EXPECT_EQ(finalPositions[0][i].z, finalPositions[1][i].z);
    }
}

TEST(Geometry, PlacementRelativeToTheBodyCounts) {
    // The car's two boxes: the hull's bottom 0.2 below the origin, so it rests with its origin at 0.2.
    World w;
    physfix::Mesh floor;
    floor.addFloor(-20, -20, 20, 20, 0);
    floor.applyTo(w.sim);
    PhysRigidBody* body = w->createRigidBody();
    PhysGeometry* hull = body->addGeometry();
    hull->setBoxSize(6.0f, 1.0f, 2.6f);
    PhysTransform place;
    place.setIdentity();
    place.pos = vec(0, 0.3f, 0);
    hull->setTransform(place);
    PhysGeometry* cabin = body->addGeometry();
    cabin->setBoxSize(2.5f, 0.6f, 2.6f);
    place.pos = vec(-0.6f, 1.1f, 0);
    cabin->setTransform(place);
    expectVec(cabin->getTransform().pos, vec(-0.6f, 1.1f, 0), 0);
    expectVec(hull->getBoxSize(), vec(6, 1, 2.6f), 0);
    // Comes after both boxes have their size and place, since it works from the geometry as it
    // then stands.
    body->updateBoundingInfo();
    body->setInertiaTensor(PhysRigidBody::boxInertiaTensor(vec(2.5f, 0.6f, 2.6f), 100));
    body->setMass(100);
    body->setPosition(vec(0, 1, 0));
    EXPECT_EQ(body->geometryCount(), 2);
    for (int i = 0; i < 100; ++i) w->advance(0.028f, 4);
    EXPECT_NEAR(body->getPosition().y, 0.2f, 0.03f);
    // Without the hull the cabin's bottom (0.8 above the origin) meets the floor.
    body->removeGeometry(hull);
    EXPECT_EQ(body->geometryCount(), 1);
    // The cabin's centre is at 1.1 and its half height is 0.3. With the hull gone the body
    // therefore falls until its origin is 0.8 below the floor; a hull that still counted would
    // hold it at 0.2.
    body->setPosition(vec(0, 0, 0));
    for (int i = 0; i < 100; ++i) w->advance(0.028f, 4);
    EXPECT_NEAR(body->getPosition().y, -0.8f, 0.03f);
    // Sizes that are not positive are ignored.
    cabin->setBoxSize(0, 1, 1);
    cabin->setBoxSize(1, -1, 1);
    cabin->setBoxSize(1, 1, NAN);
    expectVec(cabin->getBoxSize(), vec(2.5f, 0.6f, 2.6f), 0);
}

TEST(Materials, RestitutionBounces) {
    struct Case { float restitution; bool bounces; } cases[] = {{0.0f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        World w;
        w->setMaterial(3, 0.5f, c.restitution);
        physfix::Mesh floor;
        floor.addFloor(-50, -50, 50, 50, 0, 3);
        floor.applyTo(w.sim);
        PhysRigidBody* box = makeBox(w.sim, vec(1, 1, 1), 1, vec(0, 3, 0), 3);
        float highestAfterImpact = 0;
        bool hit = false;
        // The box falls 2.5 to its resting height of 0.5 in about 0.79 s, and a full bounce would
        // peak at about 1.58 s, so 60 advances, or 1.68 s, cover it.
        for (int i = 0; i < 60; ++i) {
            w->advance(0.028f, 4);
            // The position is seen once per advance. At about 6.3 units per second a bouncing box
            // is below 0.6 for only some 0.03 s, so a much lower limit could miss the impact.
            if (box->getPosition().y < 0.6f) hit = true;
            if (hit) highestAfterImpact = std::max(highestAfterImpact, box->getPosition().y);
        }
        // Without this the case with no bounce would pass on the initial 0 even if the box never
        // landed.
        ASSERT_TRUE(hit);
        if (c.bounces)
            EXPECT_GT(highestAfterImpact, 1.5f);
        else
            EXPECT_LT(highestAfterImpact, 0.7f);
    }
}

}  // namespace
