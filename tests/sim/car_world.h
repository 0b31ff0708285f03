#pragma once
// A physics world for car tests: the race's simulator as the game creates it,
// an optional flat ground, the race globals in a known state, and cars placed
// by hand.
#include <cmath>
#include <cstring>
#include <new>

#include "math/vec_functions.h"
#include "physics/physics.h"
#include "platform/frame_time.h"
#include "platform/key_state.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "race/track_world.h"
#include "vehicles/car.h"

namespace carworld {

// Race globals as a race under way.
inline void resetRaceGlobals() {
    std::memset(keyDown, 0, sizeof keyDown);
    frameTime = 1.6f;
    countdownRunning = 0;
    raceFinished = 0;
    lapCount = 1;
    playerPlace = 4;
    raceTime = {0, 0, 0};
    lapTime = {0, 0, 0};
    bestLapTime = {0, 0, 0};
    for (int i = 0; i < 4; i++) standings[i] = {i, 0};
    playerStats = {0.5f, 0.5f, 0.5f};
    playerSpeed = speedometerSpeed = throttleLevel = skidLevel = 0;
    driftMeter = driftPoints = computerSkidLevel = 0;
    routePointCount = 0;
}

// Resets every per-car field the drivers and forces keep.
inline void resetCar(Car& car, int32_t index) {
    car.~Car();
    new (&car) Car();
    car.index = index;
}

class World {
public:
    // groundY: height of a flat square ground of half size 4000 around the
    // origin; no ground when hasGround is false.
    explicit World(bool hasGround = true, float groundY = 0) {
        resetRaceGlobals();
        createRaceSimulator();
        if (hasGround) {
            const float h = 4000;
            PhysVec v[4];
            v[0].set(-h, groundY, -h);
            v[1].set(h, groundY, -h);
            v[2].set(h, groundY, h);
            v[3].set(-h, groundY, h);
            PhysTerrainTriangle t[2];
            const int32_t idx[2][3] = {{0, 3, 2}, {0, 2, 1}};
            for (int i = 0; i < 2; i++)
                for (int c = 0; c < 3; c++) t[i].vertexIndices[c] = idx[i][c];
            simulator->setTerrainMesh(v, 4, t, 2);
        }
        for (int i = 0; i < 4; i++) resetCar(cars[i], i);
    }
    virtual ~World() {
        PhysSimulator::destroy(simulator);
        simulator = nullptr;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Cars 1 to 3 parked far apart at the far side of the ground, so that a
    // race step with one car of interest has all four bodies.
    void placeRivalsAway() {
        for (int i = 1; i < 4; i++) place(i, 3000.0f - 400.0f * i, 0.82f, 3500);
    }

    // Car i at a world position, facing +x, with the body's start rotation kept.
    Car& place(int i, float x, float y, float z) {
        PhysVec p;
        p.set(x, y, z);
        cars[i].createBody(simulator, p);
        cars[i].startRotation = cars[i].body->getRotation();
        return cars[i];
    }
};

inline PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

inline bool finite(const PhysVec& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace carworld
