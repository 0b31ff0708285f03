#pragma once
// The keys a player holds to follow a track's driving line: steer at a point
// a little way along the line ahead of the car, lift and brake before sharp
// bends, nitro on the straights, and back out of a wall. Pure: the car's
// state in, keys out, so the headless races and the real game share it.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "race/route_points.h"

namespace testsupport {

struct LinePoint {
    float x, z;
};

// The horizontal places of the game's route points, as the track's loader
// left them (count outside 0..150 gives none).
std::vector<LinePoint> lineOf(const RoutePoint* points, int32_t count);

// What the player's car shows of itself each turn of the driver.
struct CarView {
    float x = 0, z = 0;    // position, world units
    float hx = 1, hz = 0;  // unit direction of travel, x and z
    float speed = 0;       // units per second
    float steering = 0;    // front wheel angle, radians, positive = left
    int32_t nextPoint = 0; // route point the game waits for next
    double time = 0;       // seconds, any steady clock
};

struct Keys {
    bool up = false, down = false, left = false, right = false, nitro = false;
};

class RouteDriver {
public:
    explicit RouteDriver(std::vector<LinePoint> route) : route_(std::move(route)) {}
    // The keys for this turn; call it every few hundredths of a second.
    Keys update(const CarView& car);
    int backOuts() const { return backOuts_; }

private:
    LinePoint pointAhead(const CarView& car, float distance) const;
    float bendAhead(const CarView& car, float from, float to) const;

    std::vector<LinePoint> route_;
    double slowSince_ = -1;
    double backOutUntil_ = -1;
    double startTime_ = -1;
    double lastBackOut_ = -100;
    int tries_ = 0;
    int backOutSide_ = 1;
    int backOuts_ = 0;
};

}  // namespace testsupport
