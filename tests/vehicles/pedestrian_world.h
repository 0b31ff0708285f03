#pragma once
// A race world for pedestrian tests: the car world with the figures reset,
// the player's car placed by the test, and every figure released before the
// simulator goes.
#include <cmath>

#include "race/race_step.h"
#include "sim/car_world.h"
#include "vehicles/pedestrian.h"

namespace pedworld {

using carworld::vec;

// The car world with every figure reset, and released again before the
// simulator goes.
class World : public carworld::World {
public:
    // groundY: height of a flat square ground of half size 4000 around the origin.
    explicit World(bool hasGround = true, float groundY = 0) : carworld::World(hasGround, groundY) {
        for (Pedestrian& p : pedestrians) p = Pedestrian();
    }
    ~World() override {
        for (Pedestrian& p : pedestrians) p.release();
    }

    // The player's car at a world position, facing +x.
    Car& placeCar(float x, float y, float z) {
        Car& car = place(0, x, y, z);
        car.frontWheelDirection = vec(1, 0, 0);
        return car;
    }

    // One race frame: the physics advance of the race step, then every
    // created figure's control step.
    void frame() {
        simulator->advance(frameTime * kSimSecondsPerFrameUnit, kRaceSubSteps);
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
