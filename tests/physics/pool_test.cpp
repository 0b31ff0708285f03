/*
 * Fills the simulator's fixed pools to the last item and checks what happens beyond: a refused
 * creation returns null and writes one message to stderr. Capacities are set in PhysPoolSizes
 * before the simulator is created. The tests capture stderr around the steps they judge, and each
 * capture must be closed before the next begins. Later tests check that freed items can be used
 * again and that destroying a simulator leaves nothing behind for the next.
 */
#include <string>

#include <gtest/gtest.h>

#include "physics/physics.h"
#include "physics_fixtures.h"

using physfix::makeBox;
using physfix::vec;
using physfix::World;

namespace {

// Stands in wherever a controller needs a callback; onStep is inherited unchanged.
struct NoOp : ForceCallback {};

// What one more item of a pool costs, made on a body that already exists.
enum class Item { Body, Geometry, Sensor, Controller, Joint };

TEST(Pools, RefuseTheItemAfterTheLastWithTheEngineMessage) {
    struct Case {
        Item item;
        // A pointer to member lets each row name the one size it shrinks, while the others keep
        // their defaults.
        int32_t PhysPoolSizes::*field;
        int32_t capacity;
        const char* message;
    } cases[] = {
        {Item::Body, &PhysPoolSizes::rigidBodiesCount, 3, "Run out of RigidBodies. Increase 'rigidBodiesCount'.\n"},
        {Item::Geometry, &PhysPoolSizes::geometriesCount, 5, "Run out of Geometries. Increase 'geometriesCount'.\n"},
        {Item::Sensor, &PhysPoolSizes::sensorsCount, 4, "Run out of Sensors. Increase 'sensorsCount'.\n"},
        {Item::Controller, &PhysPoolSizes::controllersCount, 2,
         "Run out of Controllers. Increase 'controllersCount'.\n"},
        {Item::Joint, &PhysPoolSizes::constraintsCount, 2, "Run out of Constraints. Increase 'constraintsCount'.\n"},
        {Item::Body, &PhysPoolSizes::rigidBodiesCount, 0, "Run out of RigidBodies. Increase 'rigidBodiesCount'.\n"},
        {Item::Body, &PhysPoolSizes::rigidBodiesCount, -1, "Run out of RigidBodies. Increase 'rigidBodiesCount'.\n"},
    };
    for (const auto& c : cases) {
        PhysPoolSizes sizes;
        sizes.*c.field = c.capacity;
        World w(vec(0, -8, 0), sizes);
        NoOp cb;
        PhysRigidBody* host = nullptr;
        PhysRigidBody* other = nullptr;
        if (c.item != Item::Body) {
            // Made only when bodies are not the item being counted, otherwise they would use up
            // the capacity under test.
            host = w->createRigidBody();
            other = w->createRigidBody();
            ASSERT_NE(other, nullptr);
        }
        auto makeOne = [&]() -> void* {
            switch (c.item) {
            case Item::Body: return w->createRigidBody();
            case Item::Geometry: return host->addGeometry();
            case Item::Sensor: return host->addSensor();
            case Item::Controller: return host->addController(&cb, 0);
            case Item::Joint: return w->createJoint(host, other);
            }
            return nullptr;
        };
        testing::internal::CaptureStderr();
        int made = 0;
        // Filling the pool must succeed in silence. For capacities of 0 and -1 the loop does not
        // run, so the very next request has to be refused.
        for (int i = 0; i < (c.capacity > 0 ? c.capacity : 0); ++i)
            if (makeOne()) ++made;
        std::string quiet = testing::internal::GetCapturedStderr();
        EXPECT_EQ(made, c.capacity > 0 ? c.capacity : 0);
        EXPECT_EQ(quiet, "");
        testing::internal::CaptureStderr();
        void* refused = makeOne();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(refused, nullptr);
        // Compared whole, newline included, so a second message or a changed wording fails.
        EXPECT_EQ(said, c.message);
    }
}

TEST(Pools, FreedItemsGoBackToThePool) {
    PhysPoolSizes sizes;
    sizes.rigidBodiesCount = 2;
    sizes.geometriesCount = 2;
    sizes.sensorsCount = 2;
    sizes.constraintsCount = 1;
    World w(vec(0, -8, 0), sizes);
    PhysRigidBody* a = w->createRigidBody();
    PhysRigidBody* b = w->createRigidBody();
    a->addGeometry();
    a->addGeometry();
    a->addSensor();
    a->addSensor();
    PhysJoint* j = w->createJoint(a, b);
    ASSERT_NE(j, nullptr);
    // The two refusals below write messages that are of no interest here, so they are captured and
    // dropped. The geometry is refused on b although a holds them all, because the pool belongs to
    // the simulator and not to a body.
    testing::internal::CaptureStderr();
    EXPECT_EQ(w->createJoint(a, b), nullptr);
    EXPECT_EQ(b->addGeometry(), nullptr);
    testing::internal::GetCapturedStderr();
    w->freeJoint(j);
    // The pool holds one joint, so this works only if the freed slot came back.
    EXPECT_NE(w->createJoint(a, b), nullptr);
    // Freeing a body frees its geometries, sensors and the joint that held it.
    w->freeRigidBody(a);
    EXPECT_EQ(w->rigidBodyCount(), 1);
    // b still fills one of the two places, so c needs the one that a gave up. Its geometry, sensor
    // and joint likewise depend on what was freed along with a.
    PhysRigidBody* c = w->createRigidBody();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->addGeometry(), nullptr);
    EXPECT_NE(c->addSensor(), nullptr);
    EXPECT_NE(w->createJoint(b, c), nullptr);
    w->advance(0.028f, 4);
}

// The pools have their default sizes and are nearly empty, so the null results come from the
// arguments alone.
TEST(Pools, JointNeedsTwoDifferentBodies) {
    World w;
    PhysRigidBody* a = w->createRigidBody();
    EXPECT_EQ(w->createJoint(a, a), nullptr);
    EXPECT_EQ(w->createJoint(a, nullptr), nullptr);
    EXPECT_EQ(w->createJoint(nullptr, a), nullptr);
}

TEST(Pools, OverlapPairsAreLimited) {
    // Three boxes in one spot make three pairs; with room for one, two are
    // refused: those boxes fall through one another.
    PhysPoolSizes sizes;
    sizes.overlapPairsCount = 1;
    World w(vec(0, 0, 0), sizes);
    testing::internal::CaptureStderr();
    makeBox(w.sim, vec(1, 1, 1), 1, vec(0, 0, 0));
    makeBox(w.sim, vec(1, 1, 1), 1, vec(0, 0.5f, 0));
    makeBox(w.sim, vec(1, 1, 1), 1, vec(0, -0.5f, 0));
    std::string atCreation = testing::internal::GetCapturedStderr();
    // New pairs are also found when a body enters the world; at most one message per advance.
    EXPECT_EQ(atCreation, "Run out of OverlapPairs. Increase 'overlapPairsCount'.\n");
    testing::internal::CaptureStderr();
    // The refused pairs are met again here, and the message appears once more.
    w->advance(0.028f, 4);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Run out of OverlapPairs. Increase 'overlapPairsCount'.\n");

    testing::internal::CaptureStderr();
    // The same three boxes with the default pool size must stay silent, which ties the messages
    // above to the capacity of one.
    World roomy(vec(0, 0, 0));
    makeBox(roomy.sim, vec(1, 1, 1), 1, vec(0, 0, 0));
    makeBox(roomy.sim, vec(1, 1, 1), 1, vec(0, 0.5f, 0));
    makeBox(roomy.sim, vec(1, 1, 1), 1, vec(0, -0.5f, 0));
    roomy->advance(0.028f, 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Simulator, DestroyReleasesEverythingAndANewOneStartsEmpty) {
    for (int round = 0; round < 3; ++round) {
        PhysPoolSizes sizes;
        sizes.rigidBodiesCount = 4;
        // Uses a plain pointer instead of World so that the test itself decides when destroy runs,
        // with bodies, sensors and controllers still alive.
        PhysSimulator* sim = PhysSimulator::create(sizes, vec(0, -8, 0));
        EXPECT_EQ(sim->rigidBodyCount(), 0);
        NoOp cb;
        physfix::Mesh floor;
        floor.addFloor(-10, -10, 10, 10, 0);
        floor.applyTo(sim);
        for (int i = 0; i < 4; ++i) {
            // Four boxes fill the body pool completely in each round, so anything kept from the
            // round before would make a creation fail.
            PhysRigidBody* body = makeBox(sim, vec(1, 1, 1), 1, vec(0, 1.0f + i * 1.5f, 0));
            ASSERT_NE(body, nullptr);
            body->addSensor()->setLineSensor(vec(0, 0, 0), vec(0, -1, 0));
            body->addController(&cb, 0);
        }
        PhysJoint* j = sim->createJoint(nullptr, nullptr);
        EXPECT_EQ(j, nullptr);
        sim->advance(0.028f, 4);
        PhysSimulator::destroy(sim);
    }
    // Destroying a null simulator must be harmless.
    PhysSimulator::destroy(nullptr);
}

}  // namespace
