/*
 * Builds and tears down the physical side of a race: route, collision model, simulator and four
 * cars on the grid. loadTrackWorld checks the route and then the model, and only when both pass
 * does setupRace create the simulator, the car bodies and the terrain mesh. Results travel as a
 * TrackFault whose null file means success. A refused load ends in unloadTrackWorld, which leaves
 * no simulator, model or body pointer behind.
 */
#include "race/track_world.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "assets/mesh_model.h"
#include "physics/physics.h"
#include "platform/data_file.h"
#include "race/career.h"
#include "race/race_finish.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "vehicles/car.h"
#include "vehicles/car_sounds.h"
#include "vehicles/driving_common.h"
#include "vehicles/track_bodies.h"

Ms3dModel* trackCollisionModel = nullptr;

namespace {

const char* const kCollisionFiles[20] = {
    "base/maps/1/map.ms3d",  "base/maps/2/map.ms3d",  "base/maps/3/map.ms3d",  "base/maps/4/map.ms3d",
    "base/maps/5/map.ms3d",  "base/maps/6/map.ms3d",  "base/maps/7/map.ms3d",  "base/maps/8/map.ms3d",
    "base/maps/9/map.ms3d",  "base/maps/10/map.ms3d", "base/maps/11/map.ms3d", "base/maps/12/map.ms3d",
    "base/maps/13/map.ms3d", "base/maps/14/map.ms3d", "base/maps/15/map.ms3d", "base/maps/16/map.ms3d",
    "base/maps/17/map.ms3d", "base/maps/18/map.ms3d", "base/maps/19/map.ms3d", "base/maps/20/map.ms3d",
};
struct GridStart {
    float x, y, z;
};
const GridStart kGridStarts[15] = {
    {-260, -5.1f, 87},  {-130, -5.5f, 77},   {-230, -7.4f, 125}, {-130, -4.5f, 77}, {-268, -6, -198},
    {-127, -7.4f, 125}, {-130, -4.5f, 77},   {-130, -5.5f, 77},  {-127, -7.4f, 125}, {-260, -5.1f, 87},
    {-268, -6, -198},   {-230, -7.4f, 125},  {-130, -4.5f, 77},  {-130, -5.5f, 77}, {-127, -7.4f, 125},
};

// A model drawn until it differs from every taken one; rand() as the race
// always drew, but with a scan after many misses so that a small car range
// cannot hang the start.
int32_t drawComputerModel(const int32_t* taken, int takenCount) {
    // Draws run from 1 to range, so a computer car never gets model 0.
    const int32_t range = maxSelectableCar > 0 ? maxSelectableCar : 1;
    auto isTaken = [&](int32_t m) {
        for (int i = 0; i < takenCount; i++)
            if (taken[i] == m) return true;
        return false;
    };
    for (int attempt = 0; attempt < 1000; attempt++) {
        const int32_t m = std::rand() % range + 1;
        if (!isTaken(m)) return m;
    }
    for (int32_t m = 1; m <= range; m++)
        if (!isTaken(m)) return m;
    // Reached when all models are taken, so a duplicate is accepted: with a range of 2 and the
    // player in car 1, the computers get 2, 1 and 1.
    return 1;
}

void zeroClock(RaceClock& c) {
    c.minutes = 0;
    c.seconds = 0;
    c.hundredths = 0;
}

float routePointDistance(const RoutePoint& a, const RoutePoint& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Three route points pairwise at least two reaches apart (see kLapRoutePoints).
bool routeMakesALap() {
    const int32_t n = routePointCount < kMaxRoutePoints ? routePointCount : kMaxRoutePoints;
    const float apart = 2 * kRoutePointReach;
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = i + 1; j < n; j++) {
            // All three pairs need testing: A far from B and B far from C still allows A and C to
            // coincide.
            if (routePointDistance(routePoints[i], routePoints[j]) < apart) continue;
            for (int32_t k = j + 1; k < n; k++)
                if (routePointDistance(routePoints[i], routePoints[k]) >= apart &&
                    routePointDistance(routePoints[j], routePoints[k]) >= apart)
                    return true;
        }
    return false;
}

// Needs a track from 1 to 20. Outside that range path is null, and a fault carrying a null file
// would read as success.
TrackFault checkRoute(int32_t track) {
    const char* path = routePointsFile(track);
    if (!loadRoutePoints(track)) return trackFault(path, "is missing or cannot be opened");
    char problem[sizeof(TrackFault::problem)];
    // An empty file, a zero count and a negative count all arrive here, since the file itself did
    // open.
    if (routePointCount == 0) return trackFault(path, "holds no route points");
    if (routePointCount < kLapRoutePoints) {
        std::snprintf(problem, sizeof problem, "holds %d route point%s; a lap needs at least %d",
                      static_cast<int>(routePointCount), routePointCount == 1 ? "" : "s", kLapRoutePoints);
        return trackFault(path, problem);
    }
    if (!routeMakesALap()) {
        std::snprintf(problem, sizeof problem,
                      "has no %d route points that lie %.0f units or more apart: a lap needs %d places to drive round",
                      kLapRoutePoints, 2 * kRoutePointReach, kLapRoutePoints);
        return trackFault(path, problem);
    }
    return trackFault(nullptr, "");
}

TrackFault loadCollisionModel(int32_t track) {
    const char* path = kCollisionFiles[track - 1];
    // Held in the global even when loading fails; the refusal path of loadTrackWorld frees it.
    trackCollisionModel = new Ms3dModel();
    if (!trackCollisionModel->loadFromFile(path)) return modelLoadFault(path);
    if (trackCollisionModel->triangleCount <= 0)
        return trackFault(path, "holds no triangles: the cars would have no ground");
    return trackFault(nullptr, "");
}

}  // namespace

// Copies the problem text, cut to the size of the array, so callers may pass a local buffer. Only
// the pointer of file is kept, so that string must outlive the fault.
TrackFault trackFault(const char* file, const char* problem) {
    TrackFault fault;
    fault.file = file;
    std::snprintf(fault.problem, sizeof fault.problem, "%s", problem ? problem : "");
    return fault;
}

// Opens the file again after a failed load merely to tell a missing file from an unreadable one.
TrackFault modelLoadFault(const char* path) {
    FILE* file = openDataFile(path, "rb");
    if (!file) return trackFault(path, "is missing or cannot be opened");
    std::fclose(file);
    return trackFault(path, "is damaged: it is no model the game can read");
}

int32_t trackLapCount(int32_t track) {
    if (track <= 3) return 1;
    if (track <= 6) return 2;
    if (track <= 9) return 3;
    return 4;
}

bool trackStartPosition(int32_t track, PhysVec& start) {
    const bool own = track >= 1 && track <= 15;
    const GridStart& g = kGridStarts[own ? track - 1 : 0];
    start.set(g.x, g.y, g.z);
    return own;
}

// Expects the previous world to be unloaded: the model and simulator pointers are overwritten, not
// freed. The selection must already name this track, because setupRace works out the grid from it
// rather than from the argument.
TrackFault loadTrackWorld(int32_t track) {
    TrackFault fault = trackFault("base/maps", "holds no track of that number");
    if (track >= 1 && track <= 20) {
        fault = checkRoute(track);
        // Stays inside the range test, because the model's file table is indexed with track - 1.
        if (!fault.file) fault = loadCollisionModel(track);
    }
    if (fault.file) {
        // Refused: no track, as after an unload.
        unloadTrackWorld();
        return fault;
    }
    setupRace();
    playerPlace = 4;
    lapCount = trackLapCount(track);
    countdownRunning = 1;
    raceFinished = 0;
    raceTimer = 0;
    zeroClock(raceTime);
    zeroClock(lapTime);
    zeroClock(bestLapTime);
    newCarMessageShown = 0;
    return fault;
}

void createRaceSimulator() {
    PhysVec gravity;
    gravity.set(0, -8, 0);
    PhysPoolSizes pools;
    pools.rigidBodiesCount = 80;
    pools.animatedBodiesCount = 1;
    pools.rigidParticleCount = 0;
    // One slot for each pair among 80 rigid bodies and 1 animated body: 81 x 80 / 2 = 3240.
    pools.overlapPairsCount = 81 * 80 / 2;
    pools.geometriesCount = 89;
    pools.constraintsCount = 448;
    pools.poolSize11 = 200;
    simulator = PhysSimulator::create(pools, gravity);
    for (int32_t m : {0, 1, 2, 3, 4}) simulator->setMaterial(m, 0.0f, 0.1f);
    simulator->setMaterial(7, 1.0f, 0.1f);
    simulator->setMaterial(8, 0.5f, 0.1f);
    simulator->setMaterial(9, 0.5f, 0.1f);
}

void setupRace() {
    createRaceSimulator();
    callbackValueCount = 0;

    // Competition 2, race 1 gives track 7; the last career race, 4 x 3 + 3, gives 15, the last
    // track with its own grid.
    const int32_t track = careerRewardPending ? selectedCompetition * 3 + selectedRace : fastRaceTrack;
    PhysVec start;
    trackStartPosition(track, start);

    // Only the first i entries are compared, so the zeros are fillers and never block a model.
    int32_t taken[4] = {selectedCar, 0, 0, 0};
    for (int i = 0; i < 4; i++) {
        Car& car = cars[i];
        if (i == 0) {
            car.modelIndex = selectedCar;
        } else {
            car.modelIndex = drawComputerModel(taken, i);
            taken[i] = car.modelIndex;
        }
        car.index = i;
        car.createBody(simulator, start);
        // Spaces the grid along z: on track 1 the cars stand at 87, 91.5, 96 and 100.5.
        start.z += 4.5f;
        car.startRotation = car.body->getRotation();
        car.steerTarget = 0;
        car.routePointsPassed = 0;
        car.nextRoutePoint = 0;
        car.lapsStarted = 0;
        car.driveForce = 0;
        car.steering = 0;
        if (carSoundsEnabled()) {
            playCarSound(engineSound(i));
            // Gain 0 right after the start keeps the engine silent until something raises it.
            setCarSoundGain(engineSound(i), 0);
            if (i == 0) {
                playCarSound(CarSound::EngineCoast);
                setCarSoundGain(CarSound::EngineCoast, 0);
            }
            playCarSound(CarSound::Skid);
            setCarSoundGain(CarSound::Skid, 0);
            playCarSound(CarSound::Wind);
            setCarSoundGain(CarSound::Wind, 0);
        }
    }
    buildTerrainMesh(simulator);
}

void stopRaceSounds() {
    stopCarSound(CarSound::Skid);
    stopCarSound(CarSound::EngineCoast);
    for (int i = 0; i < 4; i++) stopCarSound(engineSound(i));
    stopCarSound(CarSound::Wind);
    stopCarSound(CarSound::Nitro);
}

void unloadTrackWorld() {
    // Also runs after a refused load, when simulator can still be null, so destroy has to accept
    // null.
    PhysSimulator::destroy(simulator);
    simulator = nullptr;
    // The bodies went with the simulator: nothing may reach them until the
    // next race makes new ones.
    for (Car& car : cars) car.body = nullptr;
    // Clears the whole array, not just trackObjectCount entries, since a track with fewer objects
    // leaves older entries above its count.
    for (TrackObject& object : trackObjects) object.body = nullptr;
    delete trackCollisionModel;
    trackCollisionModel = nullptr;
    raceTimer = 0;
    countdownRunning = 1;
    raceFinished = 0;
}
