#pragma once
// A race world for pedestrian tests: the race's pools, gravity and
// materials, an optional flat ground, the player's car placed by the test,
// and every figure released before the simulator goes.
#include <cmath>

#include "sim/car_world.h"
#include "vehicles/pedestrian.h"

namespace pedworld {

using carworld::vec;

class World {
public:
    // groundY: height of a flat square ground of half size 4000 around the origin.
    explicit World(bool hasGround = true, float groundY = 0) {
        carworld::resetRaceGlobals();
        PhysPoolSizes pools;
        pools.rigidBodiesCount = 80;
        pools.animatedBodiesCount = 1;
        pools.rigidParticleCount = 0;
        pools.overlapPairsCount = 81 * 80 / 2;
        pools.geometriesCount = 89;
        pools.constraintsCount = 448;
        pools.poolSize11 = 200;
        simulator = PhysSimulator::create(pools, vec(0, -8, 0));
        for (int32_t m : {0, 1, 2, 3, 4}) simulator->setMaterial(m, 0.0f, 0.1f);
        simulator->setMaterial(7, 1.0f, 0.1f);
        simulator->setMaterial(8, 0.5f, 0.1f);
        simulator->setMaterial(9, 0.5f, 0.1f);
        if (hasGround) {
            const float h = 4000;
            PhysVec v[4] = {vec(-h, groundY, -h), vec(h, groundY, -h), vec(h, groundY, h), vec(-h, groundY, h)};
            PhysTerrainTriangle t[2];
            const int32_t idx[2][3] = {{0, 3, 2}, {0, 2, 1}};
            for (int i = 0; i < 2; i++)
                for (int c = 0; c < 3; c++) t[i].vertexIndices[c] = idx[i][c];
            simulator->setTerrainMesh(v, 4, t, 2);
        }
        for (int i = 0; i < 4; i++) carworld::resetCar(cars[i], i);
        for (Pedestrian& p : pedestrians) p = Pedestrian();
    }
    ~World() {
        for (Pedestrian& p : pedestrians) p.release();
        PhysSimulator::destroy(simulator);
        simulator = nullptr;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The player's car at a world position, facing +x.
    Car& placeCar(float x, float y, float z) {
        Car& car = cars[0];
        car.createBody(simulator, vec(x, y, z));
        car.startRotation = car.body->getRotation();
        car.frontWheelDirection = vec(1, 0, 0);
        return car;
    }

    // One race frame: the physics advance of the race step, then every
    // created figure's control step.
    void frame() {
        simulator->advance(frameTime * 0.028f, 4);
        for (Pedestrian& p : pedestrians) p.update();
    }
};

inline float distance(const PhysVec& a, const PhysVec& b) { return PhysVec::difference(a, b).length(); }

inline float horizontalDistance(const PhysVec& a, const PhysVec& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The torso's up axis in world space; y near 1 while upright.
inline PhysVec torsoUp(const Pedestrian& p) { return p.parts[0]->getRotation().column(1); }

}  // namespace pedworld
