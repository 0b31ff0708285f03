// One race advance of four car-like bodies on a track-sized terrain, through
// our physics layer and, as the floor, four of Bullet's own raycast vehicles on
// the same mesh in the same run.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/physics.h"
#include "race/race_step.h"

namespace {

constexpr int kGrid = 224;          // 2 x 224 x 224 = 100,352 triangles
constexpr float kExtent = 1200.0f;  // world units across
constexpr float kGravity = 8.0f;
constexpr float kCircleRadius = 40.0f;
constexpr float kCruise = 10.0f;  // world units per second

PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

// The one formula behind the mesh vertices, the start heights and the ride heights reported at the
// end, always within 0.5 of zero. Between vertices the mesh is flat, so there it only approximates
// this curve.
float groundHeight(float x, float z) { return 0.5f * std::sin(x / 17.0f) * std::cos(z / 23.0f); }

struct TrackMesh {
    // Row by row: i runs along x, j along z, and vertex (i, j) sits at i * 225 + j. The index
    // lambda below depends on this push order.
    std::vector<PhysVec> vertices;
    std::vector<PhysTerrainTriangle> triangles;
    TrackMesh() {
        float cell = kExtent / kGrid;
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j) {
                float x = -kExtent / 2 + i * cell, z = -kExtent / 2 + j * cell;
                vertices.push_back(vec(x, groundHeight(x, z), z));
            }
        auto at = [](int i, int j) { return i * (kGrid + 1) + j; };
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                // Counter-clockwise seen from above.
                PhysTerrainTriangle a, b;
                // For the first cell the corners are 0, 1, 225 and 226, giving triangles 0, 1, 226
                // and 0, 226, 225. Both share the diagonal and have normals pointing up (+y).
                a.vertexIndices[0] = at(i, j);
                a.vertexIndices[1] = at(i, j + 1);
                a.vertexIndices[2] = at(i + 1, j + 1);
                b.vertexIndices[0] = at(i, j);
                b.vertexIndices[1] = at(i + 1, j + 1);
                b.vertexIndices[2] = at(i + 1, j);
                triangles.push_back(a);
                triangles.push_back(b);
            }
    }
};

// Built on the first call and kept until the process ends, so both engines get identical ground
// and the pointers Bullet keeps into the vertex array stay valid.
const TrackMesh& trackMesh() {
    static TrackMesh mesh;
    return mesh;
}

// The two low bits of the index choose the corner: 0 is (-100, -100), 1 is (100, -100), 2 is
// (-100, 100), 3 is (100, 100). Each car starts 0.8 above the ground there and drops onto its
// suspension.
PhysVec startPosition(int car) {
    float x = (car & 1) ? 100.0f : -100.0f, z = (car & 2) ? 100.0f : -100.0f;
    return vec(x, groundHeight(x, z) + 0.8f, z);
}

// The order matters: the first two are the front pair (x = +2), the last two the rear. BulletRace
// steers wheels 0 and 1 and drives 2 and 3 by these indices.
const PhysVec kWheelOffsets[4] = {{2, 0, 1.25f}, {2, 0, -1.25f}, {-2, 0, 1.25f}, {-2, 0, -1.25f}};

// Suspension springs and dampers along the sensors, as the car code has them,
// plus a steering term that holds the body on a circle at cruising speed.
struct CarLikeForces : ForceCallback {
    // Indexed by the car number kept in the body's user data, since one instance of this callback
    // serves all four bodies. Must be filled in before the first step.
    PhysVec centres[4];
    void onStep(PhysController* controller) override {
        PhysRigidBody* body = controller->body();
        PhysTransform t = body->getTransform();
        PhysVec force = vec(0, 0, 0), torque = vec(0, 0, 0);
        body->beginIterateSensor();
        int wheel = 0;
        while (PhysSensor* s = body->getNextSensor()) {
            // A sensor that detects nothing adds no force, but the wheel count still goes up, so
            // the later sensors keep their own stiffness.
            float depth = s->getDetectedDepth();
            if (depth > 0) {
                float k = wheel < 2 ? 1000.0f : 1200.0f;
                PhysVec line = PhysMat3::mulVec(t.rot, s->getLineUnitVector());
                PhysVec r = PhysVec::difference(t.transformPoint(s->getLineStart()), t.pos);
                // With the line pointing down and the normal straight up, the dot product is -1,
                // so a depth of 0.2 at k = 1000 gives -200 along the line, which is 200 upwards.
                // On a slope the cosine between the two reduces it.
                PhysVec f = PhysVec::scaled(line, depth * -k * -line.dot(s->getDetectedNormal()));
                // Damping opposes the speed along the line at the sensor: sinking at 1 unit per
                // second adds 150 upwards.
                f.add(PhysVec::scaled(line, -body->getVelocityAtPoint(r).dot(line) * 150.0f));
                force.add(f);
                // r is the world-space arm from the body's position, so the off-centre spring
                // forces also pitch and roll the body.
                torque.add(r.cross(f));
            }
            ++wheel;
        }
        int car = static_cast<int>(reinterpret_cast<intptr_t>(body->getUserData()));
        PhysVec out = PhysVec::difference(t.pos, centres[car]);
        out.y = 0;
        out.normalize();
        // A quarter turn of the outward direction. At the start the centre lies 40 units towards
        // +z, so out is (0, 0, -1) and the tangent is (1, 0, 0), the car's forward axis.
        PhysVec tangent = vec(-out.z, 0, out.x);
        PhysVec v = body->getVelocity();
        v.y = 0;
        PhysVec steer = PhysVec::difference(PhysVec::scaled(tangent, kCruise), v);
        // Pulls the horizontal velocity towards the tangent at cruising speed. From rest the error
        // is 10, so the force is 10 * 100 * 2 = 2000. It is added to the force alone, so it does
        // not turn the body, and with y cleared it leaves the suspension alone.
        force.add(PhysVec::scaled(steer, body->getMass() * 2.0f));
        controller->setControllerForce(force);
        controller->setControllerTorque(torque);
    }
};

// The simulator is given the address of the forces member, so an instance must stay where it was
// built. The destructor body destroys the simulator before that member goes.
struct LayerRace {
    PhysSimulator* sim;
    CarLikeForces forces;
    PhysRigidBody* bodies[4];
    LayerRace() {
        PhysPoolSizes sizes;
        sizes.rigidBodiesCount = 80;
        sizes.animatedBodiesCount = 1;
        sizes.rigidParticleCount = 0;
        sizes.overlapPairsCount = 3240;
        sizes.geometriesCount = 89;
        sizes.constraintsCount = 448;
        sizes.poolSize11 = 200;
        sim = PhysSimulator::create(sizes, vec(0, -kGravity, 0));
        for (int m = 0; m < 5; ++m) sim->setMaterial(m, 0, 0.1f);
        for (int car = 0; car < 4; ++car) {
            PhysRigidBody* body = sim->createRigidBody();
            body->setCollideConnected(true);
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
            // Each sensor reaches one unit down from its wheel offset, the same reach as Bullet's
            // 0.6 rest length plus 0.4 wheel radius.
            for (const PhysVec& at : kWheelOffsets) body->addSensor()->setLineSensor(at, vec(0, -1, 0));
            body->addController(&forces, 0);
            body->updateBoundingInfo();
            // The inertia comes from the cabin's box alone, with the full mass of 100. BulletRace
            // uses the same figures, so change both together.
            body->setInertiaTensor(PhysRigidBody::boxInertiaTensor(vec(2.5f, 0.6f, 2.6f), 100));
            body->setMass(100);
            body->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(car)));
            body->setPosition(startPosition(car));
            PhysVec c = startPosition(car);
            c.z += kCircleRadius;
            forces.centres[car] = c;
            bodies[car] = body;
        }
        const TrackMesh& mesh = trackMesh();
        sim->setTerrainMesh(mesh.vertices.data(), static_cast<int32_t>(mesh.vertices.size()),
                            mesh.triangles.data(), static_cast<int32_t>(mesh.triangles.size()));
        // Warm-up outside the timed loop, covering the drop from the start height and the first
        // pull towards cruising speed.
        for (int i = 0; i < 100; ++i) step();
    }
    ~LayerRace() { PhysSimulator::destroy(sim); }
    void step() { sim->advance(kSimSecondsPerFrameUnit, kRaceSubSteps); }
};

// Bullet's own vehicle: the same hull, four raycast wheels reaching as far as
// our sensors, suspension of the same stiffness per mass.
struct BulletRace {
    // Declaration order matters in this struct: the world takes the addresses of the four members
    // before it, and the raycaster that of the world. Members are destroyed in reverse, so what is
    // pointed to outlives its user.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet's mesh array stores pointers, not copies, so this must be filled completely before
    // data() is taken and left unchanged afterwards.
    std::vector<int32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btRigidBody> ground;  // the vehicle raycaster only takes rigid bodies as ground
    // Bullet takes half extents, so 3.0, 0.5, 1.3 is the layer's 6 x 1 x 2.6 hull.
    btBoxShape hull{btVector3(3.0f, 0.5f, 1.3f)};
    btBoxShape cabin{btVector3(1.25f, 0.3f, 1.3f)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRigidBody> chassis[4];
    std::unique_ptr<btRaycastVehicle> vehicles[4];

    BulletRace() {
        world.setGravity(btVector3(0, -kGravity, 0));
        const TrackMesh& mesh = trackMesh();
        for (const PhysTerrainTriangle& t : mesh.triangles)
            for (int k = 0; k < 3; ++k) indices.push_back(t.vertexIndices[k]);
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh.triangles.size());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int32_t);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        // Bullet reads the vertices in place, which relies on PhysVec starting with x, y, z as
        // floats and on a single-precision Bullet. The stride skips whatever else the struct
        // holds.
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
        part.m_vertexStride = sizeof(PhysVec);
        meshArray = std::make_unique<btTriangleIndexVertexArray>();
        meshArray->addIndexedMesh(part, PHY_INTEGER);
        meshShape = std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true, true);
        // Mass 0 makes the body static in Bullet.
        ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, meshShape.get()));
        world.addRigidBody(ground.get());

        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &hull);
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.6f, 1.1f, 0)), &cabin);
        tuning.m_suspensionStiffness = 11.0f;  // per unit mass: 1100 / 100
        // Bullet multiplies suspension forces by the chassis mass, so 1.5 * 100 matches the
        // layer's damping of 150, both in compression and in rebound. Likewise the stiffness of
        // 1100 is the mean of the layer's 1000 and 1200.
        tuning.m_suspensionDamping = 1.5f;
        tuning.m_suspensionCompression = 1.5f;
        PhysVec inertia = PhysRigidBody::boxInertiaTensor(vec(2.5f, 0.6f, 2.6f), 100);
        for (int car = 0; car < 4; ++car) {
            PhysVec start = startPosition(car);
            btRigidBody::btRigidBodyConstructionInfo info(100, nullptr, &chassisShape,
                                                          btVector3(inertia.x, inertia.y, inertia.z));
            info.m_startWorldTransform.setOrigin(btVector3(start.x, start.y, start.z));
            chassis[car] = std::make_unique<btRigidBody>(info);
            // Keeps Bullet from putting a slow car to sleep, which would take its cost out of the
            // measurement.
            chassis[car]->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(chassis[car].get());
            vehicles[car] = std::make_unique<btRaycastVehicle>(tuning, chassis[car].get(), &raycaster);
            vehicles[car]->setCoordinateSystem(2, 1, 0);  // right z, up y, forward x
            for (int w = 0; w < 4; ++w) {
                btVector3 at(kWheelOffsets[w].x, kWheelOffsets[w].y, kWheelOffsets[w].z);
                vehicles[car]->addWheel(at, btVector3(0, -1, 0), btVector3(0, 0, 1), 0.6f, 0.4f, tuning, w < 2);
            }
            // As an action, the vehicle is updated by the world inside each stepSimulation call.
            world.addAction(vehicles[car].get());
        }
        for (int i = 0; i < 100; ++i) step();
    }
    // The chassis and vehicles are declared after the world and so are freed before it. Taking
    // them out first keeps the world from touching freed objects when it is destroyed itself.
    ~BulletRace() {
        for (int car = 0; car < 4; ++car) {
            world.removeAction(vehicles[car].get());
            world.removeRigidBody(chassis[car].get());
        }
        world.removeRigidBody(ground.get());
    }
    void step() {
        for (int car = 0; car < 4; ++car) {
            btRaycastVehicle& v = *vehicles[car];
            // An on-off throttle: 10 units per second is 36 km/h, and below that each rear wheel
            // gets 300, otherwise none.
            float push = v.getCurrentSpeedKmHour() < kCruise * 3.6f ? 300.0f : 0.0f;
            v.applyEngineForce(push, 2);
            v.applyEngineForce(push, 3);
            v.setSteeringValue(0.1f, 0);  // a 40-unit circle on a 4-unit wheelbase
            v.setSteeringValue(0.1f, 1);
        }
        // With 0 as the maximum of substeps, Bullet advances by exactly the time passed instead of
        // collecting it into fixed steps. One call of step() is thus 4 * 0.007 = 0.028 seconds,
        // and the warm-up 2.8 seconds.
        for (int s = 0; s < 4; ++s) world.stepSimulation(0.007f, 0);
    }
};

void BM_PhysicsAdvanceFourCars(benchmark::State& state) {
    // Built before the loop, so the scene set-up and warm-up are not timed.
    LayerRace race;
    for (auto _ : state) race.step();
    benchmark::DoNotOptimize(race.bodies[0]->getPosition());
}
BENCHMARK(BM_PhysicsAdvanceFourCars)->Unit(benchmark::kMicrosecond);

void BM_BulletRaycastVehicleFloor(benchmark::State& state) {
    BulletRace race;
    for (auto _ : state) race.step();
    benchmark::DoNotOptimize(race.chassis[0]->getWorldTransform());
}
BENCHMARK(BM_BulletRaycastVehicleFloor)->Unit(benchmark::kMicrosecond);

// Both in turn in the same loop, so that the ratio compares like with like.
void BM_PhysicsAdvanceRatioToRaycastVehicle(benchmark::State& state) {
    LayerRace layer;
    BulletRace floor;
    using Clock = std::chrono::steady_clock;
    double layerSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        layer.step();
        // Ends the layer's interval and starts Bullet's, so each iteration times the two back to
        // back under much the same machine load.
        auto t1 = Clock::now();
        floor.step();
        auto t2 = Clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerSeconds / n * 1e6;
    state.counters["raycast_vehicle_us"] = floorSeconds / n * 1e6;
    // Above 1 the layer is slower than Bullet's vehicles: 30 us against 20 us gives 1.5.
    state.counters["ratio"] = floorSeconds > 0 ? layerSeconds / floorSeconds : 0;
    // Both scenes must be driving, not lying still or fallen through, for the ratio to mean anything.
    double layerSpeed = 0, floorSpeed = 0, layerHeight = 0, floorHeight = 0;
    for (int car = 0; car < 4; ++car) {
        // Mean over the four cars. The length includes vertical speed, so a falling body would
        // look fast too, and the ride height is needed to tell the two apart.
        layerSpeed += layer.bodies[car]->getVelocity().length() / 4;
        floorSpeed += floor.chassis[car]->getLinearVelocity().length() / 4;
        PhysVec p = layer.bodies[car]->getPosition();
        // Height of the body's origin over the ground formula. It starts at 0.8, and a clearly
        // negative mean points to cars below the terrain.
        layerHeight += (p.y - groundHeight(p.x, p.z)) / 4;
        btVector3 q = floor.chassis[car]->getWorldTransform().getOrigin();
        floorHeight += (q.y() - groundHeight(q.x(), q.z())) / 4;
    }
    state.counters["layer_speed"] = layerSpeed;
    state.counters["raycast_vehicle_speed"] = floorSpeed;
    state.counters["layer_ride_height"] = layerHeight;
    state.counters["raycast_vehicle_ride_height"] = floorHeight;
}
BENCHMARK(BM_PhysicsAdvanceRatioToRaycastVehicle)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Handing a track's collision mesh to a new simulator, as every race set-up does.
void BM_PhysicsTerrainMeshBuild(benchmark::State& state) {
    // Fetched before the loop so that generating the vertices is not timed. Creating and
    // destroying the simulator is part of each timed iteration.
    const TrackMesh& mesh = trackMesh();
    for (auto _ : state) {
        PhysSimulator* sim = PhysSimulator::create(PhysPoolSizes(), vec(0, -kGravity, 0));
        sim->setTerrainMesh(mesh.vertices.data(), static_cast<int32_t>(mesh.vertices.size()), mesh.triangles.data(),
                            static_cast<int32_t>(mesh.triangles.size()));
        benchmark::DoNotOptimize(sim->terrainTriangleCount());
        PhysSimulator::destroy(sim);
    }
    state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
}
BENCHMARK(BM_PhysicsTerrainMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
