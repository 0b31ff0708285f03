#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "physics/physics.h"
#include "physics_fixtures.h"

using physfix::expectVec;
using physfix::makeBox;
using physfix::Mesh;
using physfix::vec;
using physfix::World;

namespace {

// A body held still (no gravity) with one downward sensor at its origin.
struct Probe {
    PhysRigidBody* body;
    PhysSensor* sensor;
};

Probe makeProbe(PhysSimulator* sim, const PhysVec& at, const PhysVec& line) {
    Probe p;
    p.body = sim->createRigidBody();
    p.sensor = p.body->addSensor();
    p.sensor->setLineSensor(vec(0, 0, 0), line);
    p.body->setPosition(at);
    return p;
}

TEST(Sensor, DepthNormalAndContactOnFlatSlopedAndHole) {
    // Flat floor at y = 0 over x < 10; a hole for 10 <= x < 20; a slope
    // y = 0.5 (x - 20) over 20 <= x < 30, winding counter-clockwise seen from above.
    Mesh mesh;
    mesh.addFloor(-10, -10, 10, 10, 0);
    mesh.addTriangle(vec(20, 0, -10), vec(20, 0, 10), vec(30, 5, 10));
    mesh.addTriangle(vec(20, 0, -10), vec(30, 5, 10), vec(30, 5, -10));
    const float n = 1 / std::sqrt(1.25f);
    struct Case {
        PhysVec start, line;
        float depth;
        PhysVec normal, contact;
    } cases[] = {
        {vec(0, 0.4f, 0), vec(0, -1, 0), 0.6f, vec(0, 1, 0), vec(0, 0, 0)},
        {vec(3, 0.95f, -2), vec(0, -1, 0), 0.05f, vec(0, 1, 0), vec(3, 0, -2)},
        {vec(3, 1.5f, -2), vec(0, -1, 0), 0.0f, vec(0, 0, 0), vec(0, 0, 0)},   // line ends above the floor
        {vec(5, 1.0f, 0), vec(0, -2, 0), 1.0f, vec(0, 1, 0), vec(5, 0, 0)},    // depth in world units, not fraction
        {vec(15, 0.5f, 0), vec(0, -1, 0), 0.0f, vec(0, 0, 0), vec(0, 0, 0)},   // over the hole
        {vec(24, 2.5f, 0), vec(0, -1, 0), 0.5f, vec(-0.5f * n, n, 0), vec(24, 2, 0)},
        {vec(26, 4.5f, 3), vec(0, -1, 0), 0.0f, vec(0, 0, 0), vec(0, 0, 0)},   // ends 0.5 above the slope
    };
    for (const auto& c : cases) {
        World w(vec(0, 0, 0));
        mesh.applyTo(w.sim);
        Probe p = makeProbe(w.sim, c.start, c.line);
        w->advance(0.001f, 1);
        EXPECT_NEAR(p.sensor->getDetectedDepth(), c.depth, 1e-4f) << c.start.x << "," << c.start.y;
        expectVec(p.sensor->getDetectedNormal(), c.normal, 1e-4f, "normal");
        expectVec(p.sensor->getDetectedContactPoint(), c.contact, 1e-4f, "contact");
        EXPECT_EQ(p.sensor->getDetectedBody(), nullptr);
    }
}

TEST(Sensor, NormalFacesTheLineWhateverTheWinding) {
    Mesh clockwise;
    clockwise.addTriangle(vec(-5, 0, -5), vec(5, 0, 5), vec(-5, 0, 5));
    World w(vec(0, 0, 0));
    clockwise.applyTo(w.sim);
    Probe p = makeProbe(w.sim, vec(-2, 0.5f, 2), vec(0, -1, 0));
    w->advance(0.001f, 1);
    EXPECT_NEAR(p.sensor->getDetectedDepth(), 0.5f, 1e-4f);
    expectVec(p.sensor->getDetectedNormal(), vec(0, 1, 0), 1e-5f);
}

TEST(Sensor, LineIsInBodySpace) {
    Mesh mesh;
    mesh.addFloor(-20, -20, 20, 20, 0);
    World w(vec(0, 0, 0));
    mesh.applyTo(w.sim);
    PhysRigidBody* body = w->createRigidBody();
    PhysSensor* s = body->addSensor();
    s->setLineSensor(vec(2, 0, 1.25f), vec(0, -1, 0));
    expectVec(s->getLineStart(), vec(2, 0, 1.25f), 0);
    expectVec(s->getLineUnitVector(), vec(0, -1, 0), 0);
    // Turned a quarter about z: body -y becomes world +x, the start (2, 0, 1.25) goes to (0, 2, 1.25).
    PhysMat3 r;
    r.setFromEuler(vec(0, 0, 1.5707964f));
    body->setRotation(r);
    body->setPosition(vec(0, 1, 0));
    w->advance(0.001f, 1);
    EXPECT_EQ(s->getDetectedDepth(), 0);  // the line runs sideways at y = 3
    // Upside down at height 0.7 with a line pointing up in body space: it points down in the world.
    r.setFromEuler(vec(3.1415927f, 0, 0));
    body->setRotation(r);
    body->setPosition(vec(0, 0.7f, 0));
    s->setLineSensor(vec(0, 0, 0), vec(0, 1, 0));
    w->advance(0.001f, 1);
    EXPECT_NEAR(s->getDetectedDepth(), 0.3f, 1e-4f);
    expectVec(s->getDetectedContactPoint(), vec(0, 0, 0), 1e-4f);
    s->setLineSensor(vec(0, 0, 0), vec(0, 3, 0));
    expectVec(s->getLineUnitVector(), vec(0, 1, 0), 1e-6f);
}

TEST(Sensor, OtherBodiesCountTheOwnBodyDoesNot) {
    World w(vec(0, 0, 0));
    // The probe has a big box of its own around the sensor; a second body's box lies below.
    PhysRigidBody* own = makeBox(w.sim, vec(2, 2, 2), 1, vec(0, 0, 0));
    PhysSensor* s = own->addSensor();
    s->setLineSensor(vec(0, 0, 0), vec(0, -3, 0));
    PhysRigidBody* other = makeBox(w.sim, vec(4, 1, 4), 1, vec(0, -2.5f, 0));
    w->advance(0.001f, 1);
    // The other box's top is at y = -2; the line ends at -3.
    EXPECT_NEAR(s->getDetectedDepth(), 1.0f, 1e-3f);
    expectVec(s->getDetectedNormal(), vec(0, 1, 0), 1e-4f);
    EXPECT_EQ(s->getDetectedBody(), other);
}

TEST(Sensor, VisitedInTheOrderAdded) {
    World w;
    PhysRigidBody* body = w->createRigidBody();
    std::vector<PhysSensor*> added;
    for (int i = 0; i < 4; ++i) added.push_back(body->addSensor());
    for (int round = 0; round < 2; ++round) {
        body->beginIterateSensor();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(body->getNextSensor(), added[i]);
        EXPECT_EQ(body->getNextSensor(), nullptr);
        EXPECT_EQ(body->getNextSensor(), nullptr);
    }
    EXPECT_EQ(body->sensorCount(), 4);
    PhysRigidBody* bare = w->createRigidBody();
    bare->beginIterateSensor();
    EXPECT_EQ(bare->getNextSensor(), nullptr);
}

// Reads the sensors inside onStep, as the car code does: they hold this sub-step's pose.
struct SensorReader : ForceCallback {
    std::vector<float> depths;
    std::vector<float> heights;
    void onStep(PhysController* c) override {
        PhysRigidBody* b = c->body();
        b->beginIterateSensor();
        depths.push_back(b->getNextSensor()->getDetectedDepth());
        heights.push_back(b->getPosition().y);
    }
};

TEST(Sensor, UpdatedEverySubStepBeforeTheControllers) {
    Mesh mesh;
    mesh.addFloor(-20, -20, 20, 20, 0);
    World w(vec(0, 0, 0));
    mesh.applyTo(w.sim);
    PhysRigidBody* body = w->createRigidBody();
    body->addSensor()->setLineSensor(vec(0, 0, 0), vec(0, -1, 0));
    SensorReader reader;
    body->addController(&reader, 0);
    body->setPosition(vec(0, 0.9f, 0));
    body->setVelocity(vec(0, -1, 0));
    w->advance(0.4f, 4);
    ASSERT_EQ(reader.depths.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(reader.depths[i], 1 - reader.heights[i], 1e-5f) << i;
    EXPECT_NEAR(reader.heights[3], 0.6f, 1e-5f);
}

TEST(Terrain, BoxDroppedOnTheMeshComesToRest) {
    Mesh mesh;
    // A few triangles of different sizes, not one big quad.
    for (int i = -5; i < 5; ++i)
        for (int j = -5; j < 5; ++j) mesh.addFloor(i * 4.0f, j * 4.0f, i * 4.0f + 4, j * 4.0f + 4, -1);
    World w;
    mesh.applyTo(w.sim);
    EXPECT_EQ(w->terrainTriangleCount(), 200);
    PhysRigidBody* box = makeBox(w.sim, vec(2, 1, 1.5f), 10, vec(1, 4, 1));
    for (int i = 0; i < 300; ++i) w->advance(0.028f, 4);
    EXPECT_NEAR(box->getPosition().y, -0.5f, 0.03f);
    EXPECT_LT(box->getVelocity().length(), 0.01f);
    EXPECT_NEAR(box->getRotation().column(1).y, 1, 1e-3f);  // it landed flat and stays flat
}

TEST(Terrain, BadTrianglesAreLeftOutAndEmptyMeshesGiveNoGround) {
    PhysVec vertices[] = {vec(-5, 0, -5), vec(-5, 0, 5), vec(5, 0, 5), vec(NAN, 0, 0)};
    PhysTerrainTriangle good, outOfRange, negative, notANumber;
    good.vertexIndices[0] = 0;
    good.vertexIndices[1] = 1;
    good.vertexIndices[2] = 2;
    outOfRange = good;
    outOfRange.vertexIndices[1] = 4;
    negative = good;
    negative.vertexIndices[2] = -1;
    notANumber = good;
    notANumber.vertexIndices[0] = 3;
    PhysTerrainTriangle triangles[] = {outOfRange, good, negative, notANumber};
    World w(vec(0, 0, 0));
    w->setTerrainMesh(vertices, 4, triangles, 4);
    EXPECT_EQ(w->terrainTriangleCount(), 1);
    Probe p = makeProbe(w.sim, vec(-2, 0.5f, 2), vec(0, -1, 0));
    w->advance(0.001f, 1);
    EXPECT_NEAR(p.sensor->getDetectedDepth(), 0.5f, 1e-4f);

    // Replacing the terrain with an empty one takes the ground away.
    w->setTerrainMesh(vertices, 4, triangles, 0);
    EXPECT_EQ(w->terrainTriangleCount(), 0);
    w->advance(0.001f, 1);
    EXPECT_EQ(p.sensor->getDetectedDepth(), 0);
    w->setTerrainMesh(nullptr, 0, nullptr, 0);
    PhysTerrainTriangle onlyBad[] = {outOfRange};
    w->setTerrainMesh(vertices, 3, onlyBad, 1);
    EXPECT_EQ(w->terrainTriangleCount(), 0);
    w->advance(0.001f, 1);
}

TEST(Terrain, ArraysMayBeFreedAfterTheHandOver) {
    World w(vec(0, 0, 0));
    {
        Mesh mesh;
        mesh.addFloor(-5, -5, 5, 5, 2);
        mesh.applyTo(w.sim);
    }
    Probe p = makeProbe(w.sim, vec(0, 2.25f, 0), vec(0, -1, 0));
    w->advance(0.001f, 1);
    EXPECT_NEAR(p.sensor->getDetectedDepth(), 0.75f, 1e-4f);
}

// Four springs of stiffness k[i] along downward unit sensors at the corners,
// with a damper, as the car code does: the body settles where the spring
// forces carry its weight, sum of k[i] x depth = m g.
struct SpringCallback : ForceCallback {
    float stiffness[4] = {1000, 1000, 1200, 1200};
    float damping = 150;
    void onStep(PhysController* c) override {
        PhysRigidBody* body = c->body();
        PhysTransform t = body->getTransform();
        PhysVec force = vec(0, 0, 0), torque = vec(0, 0, 0);
        body->beginIterateSensor();
        int i = 0;
        while (PhysSensor* s = body->getNextSensor()) {
            float depth = s->getDetectedDepth();
            if (depth > 0) {
                PhysVec line = PhysMat3::mulVec(t.rot, s->getLineUnitVector());
                PhysVec r = PhysVec::difference(t.transformPoint(s->getLineStart()), t.pos);
                PhysVec n = s->getDetectedNormal();
                PhysVec f = PhysVec::scaled(line, depth * -stiffness[i] * -line.dot(n));
                float d = body->getVelocityAtPoint(r).dot(line);
                f.add(PhysVec::scaled(line, -d * damping));
                force.add(f);
                torque.add(r.cross(f));
            }
            ++i;
        }
        c->setControllerForce(force);
        c->setControllerTorque(torque);
    }
};

TEST(Terrain, BodyOnFourSpringsSettlesAtTheSpringLawHeight) {
    struct Case { float mass; float k[4]; } cases[] = {
        {100, {1000, 1000, 1200, 1200}},
        {60, {800, 800, 800, 800}},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        mesh.addFloor(-50, -50, 50, 50, 0);
        World w;
        mesh.applyTo(w.sim);
        PhysRigidBody* body = w->createRigidBody();
        const PhysVec corners[] = {vec(2, 0, 1.25f), vec(2, 0, -1.25f), vec(-2, 0, 1.25f), vec(-2, 0, -1.25f)};
        for (const PhysVec& at : corners) body->addSensor()->setLineSensor(at, vec(0, -1, 0));
        SpringCallback springs;
        for (int i = 0; i < 4; ++i) springs.stiffness[i] = c.k[i];
        body->addController(&springs, 0);
        body->setInertiaTensor(PhysRigidBody::boxInertiaTensor(vec(2.5f, 0.6f, 2.6f), c.mass));
        body->setMass(c.mass);
        body->setPosition(vec(0, 0.8f, 0));
        for (int i = 0; i < 400; ++i) w->advance(0.028f, 4);
        float sumK = c.k[0] + c.k[1] + c.k[2] + c.k[3];
        float depth = c.mass * 8 / sumK;
        // Unequal springs also tilt the body a little; the mean height is what the law fixes.
        EXPECT_NEAR(body->getPosition().y, 1 - depth, 0.01f) << c.mass;
        // Tilted lines push a little sideways (there are no tyres): only the vertical motion dies out.
        EXPECT_LT(std::fabs(body->getVelocity().y), 1e-3f);
        EXPECT_LT(body->getAngularVelocity().length(), 1e-3f);
        float sum = 0;
        body->beginIterateSensor();
        int i = 0;
        while (PhysSensor* s = body->getNextSensor()) sum += s->getDetectedDepth() * c.k[i++];
        EXPECT_NEAR(sum, c.mass * 8, c.mass * 8 * 0.01f);
    }
}

}  // namespace
