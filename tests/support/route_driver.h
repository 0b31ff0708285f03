#pragma once
// The keys a player holds to follow a track's driving line: steer at a point
// a little way along the line ahead of the car, lift and brake before sharp
// bends, nitro on the straights, and back out of a wall. Pure: the car's
// state in, keys out, so the headless races and the real game share it.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct RoutePoint2 {
    float x, z;
};

// Reads "level.ai": a count, then x, y, z, w, k per point as 32-bit integers.
// Empty for a missing or damaged file.
std::vector<RoutePoint2> readRoute(const std::string& path);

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
    bool operator==(const Keys& o) const {
        return up == o.up && down == o.down && left == o.left && right == o.right && nitro == o.nitro;
    }
};

class RouteDriver {
public:
    explicit RouteDriver(std::vector<RoutePoint2> route) : route_(std::move(route)) {}
    // The keys for this turn; call it every few hundredths of a second.
    Keys update(const CarView& car);
    bool backingOut() const { return backOutUntil_ > lastTime_; }
    int backOuts() const { return backOuts_; }

private:
    RoutePoint2 pointAhead(const CarView& car, float distance) const;
    float bendAhead(const CarView& car, float from, float to) const;

    std::vector<RoutePoint2> route_;
    double lastTime_ = 0;
    double slowSince_ = -1;
    double backOutUntil_ = -1;
    double startTime_ = -1;
    double lastBackOut_ = -100;
    int tries_ = 0;
    int backOutSide_ = 1;
    int backOuts_ = 0;
};

}  // namespace testsupport
