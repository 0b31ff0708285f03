/*
 * Checks how a race is built from a track number and how a frame of it advances. Loading reads a
 * collision model and a route from the track's folder, and either fills the global simulator, cars
 * and race state or returns the file at fault with a problem text. A test that expects a race
 * writes a small track into a work folder, resets the globals, loads and finally unloads, because
 * that state is shared by the whole process. The remaining tests drive single pieces, such as the
 * race clock, the terrain mesh and the track object bodies, on a world of their own.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "assets/mesh_model.h"
#include "race/career.h"
#include "race/race_step.h"
#include "race/track_world.h"
#include "sim/car_world.h"
#include "sim/track_fixture.h"
#include "vehicles/track_bodies.h"

namespace {

TEST(TrackTable, SkyLapsAndStarts) {
    struct Case {
        int32_t track, laps;
        float x, y, z;
    };
    const Case cases[] = {{1, 1, -260, -5.1f, 87},   {3, 1, -230, -7.4f, 125}, {4, 2, -130, -4.5f, 77},
                          {6, 2, -127, -7.4f, 125},  {9, 3, -127, -7.4f, 125}, {10, 4, -260, -5.1f, 87},
                          {11, 4, -268, -6, -198},   {15, 4, -127, -7.4f, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        EXPECT_EQ(trackLapCount(c.track), c.laps);
        PhysVec s;
        EXPECT_TRUE(trackStartPosition(c.track, s));
        EXPECT_FLOAT_EQ(s.x, c.x);
        EXPECT_FLOAT_EQ(s.y, c.y);
        EXPECT_FLOAT_EQ(s.z, c.z);
    }
    PhysVec s;
    // An unknown track returns false but still fills the position, so a caller that ignores the
    // result gets a usable grid.
    EXPECT_FALSE(trackStartPosition(16, s));
    EXPECT_FLOAT_EQ(s.z, 87);  // track 1's grid stands in
    EXPECT_EQ(trackLapCount(20), 4);
}

// Reaching 100 carries one second and sets the hundredths to 0 instead of keeping the rest: 99.5 +
// 1.7 is 101.2, and the 1.2 is lost. Exactly 100 carries too, and from 59 seconds the carry goes
// on into the minutes.
TEST(RaceClocks, HundredthsAboveOneHundredAreDropped) {
    struct Case {
        RaceClock before;
        float dt;
        RaceClock after;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1.0f, {0, 0, 1.0f}},
        {{0, 0, 99.5f}, 1.7f, {0, 1, 0}},
        {{0, 59, 99.0f}, 1.0f, {1, 0, 0}},
        {{2, 59, 98.0f}, 1.0f, {2, 59, 99.0f}},
    };
    for (const Case& c : cases) {
        RaceClock k = c.before;
        advanceRaceClock(k, c.dt);
        EXPECT_EQ(k.minutes, c.after.minutes);
        EXPECT_EQ(k.seconds, c.after.seconds);
        EXPECT_FLOAT_EQ(k.hundredths, c.after.hundredths);
    }
}

// Googletest makes a new fixture object for each test, so every test starts with its own world and
// the four cars spaced 10 apart.
class RaceStep : public ::testing::Test {
protected:
    carworld::World world{true, -100};
    void SetUp() override {
        for (int i = 0; i < 4; i++) world.place(i, 0, 0, 10.0f * i);
    }
};

TEST_F(RaceStep, OneUnitIsFourSubStepsOf0_007) {
    frameTime = 1.0f;
    routePointCount = 1;
    // The single route point is far out of reach, so the car cannot pass it during the step.
    routePoints[0] = {1000, 0, 1000, 0, 0};
    // The counter is compared as a difference, so the test does not depend on where it starts.
    const int64_t before = simulator->subStepsRun();
    cars[0].body->setVelocity(carworld::vec(10, 0, 0));
    const float x = cars[0].body->getPosition().x;
    stepRace();
    EXPECT_EQ(simulator->subStepsRun() - before, 4);
    // 0.028 s of simulated time at speed 10 (in the air, with only a little drag).
    EXPECT_NEAR(cars[0].body->getPosition().x - x, 0.28f, 1e-3);
    EXPECT_FLOAT_EQ(raceTime.hundredths, 1.0f);
    EXPECT_FLOAT_EQ(lapTime.hundredths, 1.0f);
}

// Five frames still run 5 * 4 = 20 sub-steps while both clocks stand at 0, so the cars can settle
// and move before the start.
TEST_F(RaceStep, CountdownStopsTheClocksButTheWorldMoves) {
    countdownRunning = 1;
    const int64_t before = simulator->subStepsRun();
    for (int i = 0; i < 5; i++) stepRace();
    EXPECT_FLOAT_EQ(raceTime.hundredths, 0);
    EXPECT_FLOAT_EQ(lapTime.hundredths, 0);
    EXPECT_EQ(simulator->subStepsRun() - before, 20);
    // With the countdown off, only the finish flag can still hold the clock.
    countdownRunning = 0;
    raceFinished = 1;
    stepRace();
    EXPECT_FLOAT_EQ(raceTime.hundredths, 0);
}

TEST_F(RaceStep, FrontWheelDirectionTurnsLeftWithSteering) {
    cars[2].steering = 0.7f;
    countdownRunning = 0;
    // The drivers set the steering anew; the direction is taken from what they left.
    stepRace();
    // Has to be read after the step, because the 0.7 set above no longer stands by then.
    const float s = cars[2].steering;
    const PhysVec d = cars[2].frontWheelDirection;
    EXPECT_NEAR(d.x, std::cos(s), 1e-3);
    EXPECT_NEAR(d.z, -std::sin(s), 1e-3);
    // The formula itself at steering 0.7 on a car that points along +x.
    cars[3].steering = 0.7f;
    const PhysMat3 R = cars[3].body->getRotation();
    PhysVec local;
    // Forward is +x, so positive steering swings the direction towards -z, which is the left side.
    // For 0.7 the cosine is 0.765 and the sine 0.644.
    local.set(std::cos(0.7f), 0, -std::sin(0.7f));
    const PhysVec w = PhysMat3::mulVec(R, local);
    EXPECT_NEAR(w.x, 0.765f, 1e-3);
    EXPECT_NEAR(w.z, -0.644f, 1e-3);
}

TEST(TerrainMesh, OneTriangleCopiedWithMaterialZero) {
    carworld::World world{false};
    // buildTerrainMesh reads this global pointer. The test owns the model, so it deletes it below
    // and clears the pointer before the next build would follow it.
    trackCollisionModel = new Ms3dModel();
    testsupport::ScopedWorkDir dir("terrain");
    fixture::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    mesh.triangles = {{0, 1, 2}};
    ASSERT_TRUE(fixture::writeBytes("one.ms3d", fixture::ms3dBytes(mesh)));
    ASSERT_TRUE(trackCollisionModel->loadFromFile("one.ms3d"));
    buildTerrainMesh(simulator);
    EXPECT_EQ(simulator->terrainTriangleCount(), 1);
    delete trackCollisionModel;
    trackCollisionModel = nullptr;
    buildTerrainMesh(simulator);
    // The second build replaces the first mesh rather than adding to it, so the count falls from 1
    // to 0.
    EXPECT_EQ(simulator->terrainTriangleCount(), 0);  // no model: no ground
}

// Once 16 values are held, further ones are dropped and the first ones stay: 100 to 115 are kept
// and 116 to 119 are lost. The stored value is the fourth argument.
TEST(CallbackValues, SixteenAtMost) {
    callbackValueCount = 0;
    for (int i = 0; i < 20; i++) appendCallbackValue(1, 2, 3, 100 + i);
    EXPECT_EQ(callbackValueCount, 16);
    EXPECT_EQ(callbackValues[0], 100);
    EXPECT_EQ(callbackValues[15], 115);
}

// The arguments are the position, the three sizes, the mass and the index into trackObjects. An
// index outside the table creates no body at all, so three calls add just one.
TEST(TrackObjectBody, PassiveBoxAndIndexChecked) {
    carworld::World world{false};
    const int32_t before = simulator->rigidBodyCount();
    // Cleared first, so that a body found here later must come from this call.
    trackObjects[3].body = nullptr;
    createTrackObjectBody(1, 2, 3, 2, 4, 6, 10, 3);
    ASSERT_NE(trackObjects[3].body, nullptr);
    EXPECT_EQ(trackObjects[3].body->geometryCount(), 2);
    EXPECT_FLOAT_EQ(trackObjects[3].body->getMass(), 10);
    // 2 * 6 * 6 * 10 / 3 is 240.
    EXPECT_FLOAT_EQ(trackObjects[3].body->getInertiaTensor().x, 2 * 6 * 6 * 10 / 3.0f);
    EXPECT_FLOAT_EQ(trackObjects[3].body->getPosition().z, 3);
    EXPECT_FLOAT_EQ(trackObjects[3].body->getSleepingThreshold(), 0.01f);
    createTrackObjectBody(1, 2, 3, 2, 4, 6, 10, 50);
    createTrackObjectBody(1, 2, 3, 2, 4, 6, 10, -1);
    EXPECT_EQ(simulator->rigidBodyCount(), before + 1);
}

// A fixture track 1: flat ground under the grid and a route ahead of it.
void writeTrackOneFixture() {
    // The ground lies 0.82 below the height of the grid, -5.1. The three route points are 240, 148
    // and 148 units apart, well over the 30 that a route needs to be accepted.
    fixture::Mesh mesh;
    mesh.addQuad(-400, 0, 400, 200, -5.92f);
    ASSERT_TRUE(fixture::writeBytes("base/maps/1/map.ms3d", fixture::ms3dBytes(mesh)));
    ASSERT_TRUE(fixture::writeBytes(
        "base/maps/1/points/level.ai",
        fixture::levelAiBytes({{-240, -5, 94, 0, 0}, {0, -5, 94, 0, 0}, {-120, -5, 180, 0, 0}}, 3)));
}

TEST(LoadTrack, TrackOneGridAndRaceState) {
    testsupport::ScopedWorkDir dir("load1");
    writeTrackOneFixture();
    carworld::resetRaceGlobals();
    careerRewardPending = 0;
    fastRaceTrack = 1;
    selectedCar = 0;
    // Left over from an imagined last race, to show what a load resets: the nitro goes to 100 and
    // the passed route points to 0, while gear and rpm stay.
    cars[2].gear = 4;
    cars[2].rpm = 3210;
    cars[2].nitro = 3;
    cars[2].routePointsPassed = 55;
    const TrackFault fault = loadTrackWorld(1);
    // A null file means success. The check has to stop the test on failure, because the lines
    // below use the simulator and the car bodies.
    ASSERT_EQ(fault.file, nullptr) << fault.problem;
    EXPECT_EQ(lapCount, 1);
    EXPECT_EQ(playerPlace, 4);
    EXPECT_TRUE(countdownRunning);
    EXPECT_FALSE(raceFinished);
    EXPECT_EQ(routePointCount, 3);
    EXPECT_EQ(callbackValueCount, 0);
    EXPECT_GT(simulator->terrainTriangleCount(), 0);
    // The cars stand in a row, each 4.5 further along z than the one before.
    const float zs[4] = {87, 91.5f, 96, 100.5f};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const PhysVec p = cars[i].body->getPosition();
        EXPECT_FLOAT_EQ(p.x, -260);
        EXPECT_FLOAT_EQ(p.y, -5.1f);
        EXPECT_FLOAT_EQ(p.z, zs[i]);
        EXPECT_EQ(cars[i].index, i);
        EXPECT_FLOAT_EQ(cars[i].body->getRotation().column(0).x, 1);  // faces +x
        EXPECT_EQ(cars[i].routePointsPassed, 0);
        EXPECT_FLOAT_EQ(cars[i].nitro, 100);
    }
    // Engine and gear carry over from the last race.
    EXPECT_EQ(cars[2].gear, 4);
    EXPECT_FLOAT_EQ(cars[2].rpm, 3210);
    unloadTrackWorld();
    EXPECT_EQ(simulator, nullptr);
    EXPECT_EQ(trackCollisionModel, nullptr);
    // The bodies belong to the simulator, so a pointer left in a car or track object would dangle
    // after the unload.
    for (const Car& car : cars) EXPECT_EQ(car.body, nullptr) << "a car keeps a body of the destroyed simulator";
    for (const TrackObject& object : trackObjects) EXPECT_EQ(object.body, nullptr);
    EXPECT_TRUE(countdownRunning);
    EXPECT_FLOAT_EQ(raceTimer, 0);
}

TEST(SetupRace, MaterialsGravityAndBodyPool) {
    testsupport::ScopedWorkDir dir("materials");
    writeTrackOneFixture();
    carworld::resetRaceGlobals();
    fastRaceTrack = 1;
    ASSERT_EQ(loadTrackWorld(1).file, nullptr);
    struct Case {
        int32_t index;
        float friction, restitution;
    };
    // 5 and 6 keep the engine's defaults.
    const Case cases[] = {{0, 0, 0.1f}, {1, 0, 0.1f}, {2, 0, 0.1f}, {3, 0, 0.1f}, {4, 0, 0.1f},
                          {5, 0.5f, 0},  {6, 0.5f, 0},  {7, 1, 0.1f},  {8, 0.5f, 0.1f}, {9, 0.5f, 0.1f}};
    for (const Case& c : cases) {
        // Impossible starting values, so a getMaterial that returns true without writing would
        // fail the comparison.
        float friction = -1, restitution = -1;
        ASSERT_TRUE(simulator->getMaterial(c.index, friction, restitution));
        EXPECT_FLOAT_EQ(friction, c.friction) << c.index;
        EXPECT_FLOAT_EQ(restitution, c.restitution) << c.index;
    }
    EXPECT_FLOAT_EQ(simulator->getGravity().y, -8);
    EXPECT_EQ(simulator->rigidBodyCount(), 4);
    // 80 bodies in all: 76 more after the four cars.
    int more = 0;
    while (more < 200 && simulator->createRigidBody()) more++;
    // createRigidBody returns null once the pool is used up. The bound of 200 ends the loop even
    // if the pool had no limit.
    EXPECT_EQ(more, 76);
    unloadTrackWorld();
}

// The grid, laps and route must come from track 9 although fastRaceTrack still names track 1.
// Track 1 would give x -260, z 87 and 1 lap.
TEST(LoadTrack, CareerRaceStartsOnItsTrack) {
    testsupport::ScopedWorkDir dir("load-career");
    ASSERT_TRUE(fixture::writeTrack(9));
    carworld::resetRaceGlobals();
    careerRewardPending = 1;
    selectedCompetition = 2;
    selectedRace = 3;
    fastRaceTrack = 1;
    ASSERT_EQ(loadTrackWorld(9).file, nullptr);
    EXPECT_FLOAT_EQ(cars[0].body->getPosition().x, -127);
    EXPECT_FLOAT_EQ(cars[0].body->getPosition().z, 125);
    EXPECT_EQ(lapCount, 3);
    EXPECT_EQ(routePointCount, 24);  // track 9's own route
    unloadTrackWorld();
    careerRewardPending = 0;
}

// The three computer cars get different models from 1 to 11, none of them the player's. Players 1
// and 11 are the ends of that range, 5 lies inside it, and 0 lies outside and so takes nothing
// away.
TEST(LoadTrack, ComputerModelsDifferAndNeverThePlayers) {
    testsupport::ScopedWorkDir dir("models");
    writeTrackOneFixture();
    for (int32_t player : {0, 5, 11, 1}) {
        // One load shows one choice of models, so repeating it makes a clash that happens now and
        // then likely to appear.
        for (int round = 0; round < 20; round++) {
            carworld::resetRaceGlobals();
            careerRewardPending = 0;
            fastRaceTrack = 1;
            selectedCar = player;
            ASSERT_EQ(loadTrackWorld(1).file, nullptr);
            std::set<int32_t> models;
            EXPECT_EQ(cars[0].modelIndex, player);
            for (int i = 1; i < 4; i++) {
                EXPECT_GE(cars[i].modelIndex, 1);
                EXPECT_LE(cars[i].modelIndex, 11);
                EXPECT_NE(cars[i].modelIndex, player);
                models.insert(cars[i].modelIndex);
            }
            // A set drops duplicates, so a size of 3 means all three models differ.
            EXPECT_EQ(models.size(), 3u);
            unloadTrackWorld();
        }
    }
}

// A route of the given points, all at height -5.
std::string routeOf(std::vector<std::pair<int32_t, int32_t>> xz) {
    // The stored count equals the points given. Cases with a wrong count call levelAiBytes
    // directly.
    std::vector<fixture::Point> points;
    for (const auto& p : xz) points.push_back({p.first, -5, p.second, 0, 0});
    return fixture::levelAiBytes(points, static_cast<int32_t>(points.size()));
}

// A route needs three points that all lie at least 30 units from each other; having many points is
// not enough.
TEST(LoadTrack, RoutesThatMakeNoLapAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool present;         // false: no route file at all
        const char* problem;  // nullptr: the route is accepted
    };
    // The refused triangle has sides 29, 28.7 and 29.2; the accepted one has 30, 30.9 and 30.9, so
    // exactly 30 is enough. A count of 5 over two stored points is reported as 2, the number
    // really read. The cluster near 0 counts as one place, so with 300 it makes two, and (0, 40)
    // adds the third.
    const Case cases[] = {
        {"no file", "", false, "is missing"},
        {"an empty file", "", true, "holds no route points"},
        {"a count of 0", routeOf({}), true, "holds no route points"},
        {"a negative count", fixture::levelAiBytes({{0, 0, 0, 0, 0}}, -3), true, "holds no route points"},
        {"one point", routeOf({{-240, 94}}), true, "holds 1 route point;"},
        {"two points far apart", routeOf({{-240, 94}, {200, 94}}), true, "holds 2 route points;"},
        {"a count of 5 with two points present",
         fixture::levelAiBytes({{-240, -5, 94, 0, 0}, {200, -5, 94, 0, 0}}, 5), true, "holds 2 route points;"},
        {"24 points at one spot", fixture::levelAiBytes(std::vector<fixture::Point>(24, {-200, -5, 94, 0, 0}), 24),
         true, "has no 3 route points that lie 30 units or more apart"},
        {"a triangle of sides below 30", routeOf({{0, 0}, {29, 0}, {14, 25}}), true, "has no 3 route points"},
        {"two far places and the rest on one spot", routeOf({{0, 0}, {1, 1}, {2, 0}, {0, 2}, {300, 0}, {301, 0}}),
         true, "has no 3 route points"},
        {"a triangle of sides 30 and more", routeOf({{0, 0}, {30, 0}, {15, 27}}), true, nullptr},
        {"three far places among points on one spot", routeOf({{0, 0}, {1, 1}, {2, 0}, {0, 40}, {300, 0}}), true, nullptr},
        {"the oval", fixture::levelAiBytes(fixture::ovalRoute(0, 100, 240, 150, -5, 8), 24), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkDir dir("routes");
        writeTrackOneFixture();
        // Takes away the good route but keeps the good collision model, so only the route can be
        // the reason for a refusal.
        std::remove("base/maps/1/points/level.ai");
        if (c.present) {
            ASSERT_TRUE(fixture::writeBytes("base/maps/1/points/level.ai", c.bytes));
        }
        carworld::resetRaceGlobals();
        careerRewardPending = 0;
        fastRaceTrack = 1;
        const TrackFault fault = loadTrackWorld(1);
        if (!c.problem) {
            EXPECT_EQ(fault.file, nullptr) << fault.problem;
            EXPECT_NE(simulator, nullptr);
            unloadTrackWorld();
            continue;
        }
        ASSERT_NE(fault.file, nullptr);
        EXPECT_STREQ(fault.file, "base/maps/1/points/level.ai");
        EXPECT_NE(std::strstr(fault.problem, c.problem), nullptr) << fault.problem;
        // A refused load cleans up after itself: no simulator, model or car body is left, and no
        // unload follows.
        EXPECT_EQ(simulator, nullptr) << "no race is set up";
        EXPECT_EQ(trackCollisionModel, nullptr);
        for (const Car& car : cars) EXPECT_EQ(car.body, nullptr);
    }
}

// The model must load and must hold at least one triangle, otherwise the cars would have no
// ground. The wrong header swaps the first ten bytes and leaves the rest intact.
TEST(LoadTrack, CollisionModelsWithoutGroundAreRefused) {
    fixture::Mesh noTriangles;
    noTriangles.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    fixture::Mesh ground;
    ground.addQuad(-400, 0, 400, 200, -5.92f);
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"no file", false, "", "is missing"},
        {"an empty file", true, "", "is damaged"},
        {"cut short in its triangles", true, fixture::ms3dBytes(ground).substr(0, 100), "is damaged"},
        {"a wrong header", true, "MS3D000001" + fixture::ms3dBytes(ground).substr(10), "is damaged"},
        {"vertices but no triangles", true, fixture::ms3dBytes(noTriangles), "holds no triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkDir dir("collision");
        writeTrackOneFixture();
        std::remove("base/maps/1/map.ms3d");
        if (c.present) {
            ASSERT_TRUE(fixture::writeBytes("base/maps/1/map.ms3d", c.bytes));
        }
        carworld::resetRaceGlobals();
        careerRewardPending = 0;
        fastRaceTrack = 1;
        const TrackFault fault = loadTrackWorld(1);
        ASSERT_NE(fault.file, nullptr);
        EXPECT_STREQ(fault.file, "base/maps/1/map.ms3d");
        EXPECT_NE(std::strstr(fault.problem, c.problem), nullptr) << fault.problem;
        EXPECT_EQ(simulator, nullptr);
        EXPECT_EQ(trackCollisionModel, nullptr) << "the refused model is deleted again";

        // Mended, the next load makes the race.
        writeTrackOneFixture();
        // Runs in the same process with no reset in between, so anything left behind by the
        // refused load would show here.
        const TrackFault again = loadTrackWorld(1);
        EXPECT_EQ(again.file, nullptr) << again.problem;
        ASSERT_NE(simulator, nullptr);
        // One quad makes two triangles.
        EXPECT_EQ(simulator->terrainTriangleCount(), 2);
        EXPECT_EQ(simulator->rigidBodyCount(), 4);
        unloadTrackWorld();
    }
}

// These numbers find no files, and the load reports that through the fault, leaving the simulator
// null.
TEST(LoadTrack, TrackNumbersWithoutFilesAreRefused) {
    testsupport::ScopedWorkDir dir("numbers");
    for (int32_t track : {0, -1, 21}) {
        SCOPED_TRACE(track);
        const TrackFault fault = loadTrackWorld(track);
        EXPECT_NE(fault.file, nullptr);
        EXPECT_EQ(simulator, nullptr);
    }
}

}  // namespace
