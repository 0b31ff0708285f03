#include "support/route_driver.h"

#include <algorithm>

namespace testsupport {

namespace {

constexpr float kPi = 3.14159265f;

// Counter-clockwise seen from above, from +x toward -z: positive turns left.
float headingOf(float x, float z) { return std::atan2(-z, x); }

float wrap(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

float length(float x, float z) { return std::sqrt(x * x + z * z); }

}  // namespace

std::vector<LinePoint> lineOf(const RoutePoint* points, int32_t count) {
    std::vector<LinePoint> line;
    if (count < 0 || count > kMaxRoutePoints) return line;
    for (int32_t i = 0; i < count; ++i) line.push_back({points[i].x, points[i].z});
    return line;
}

// The point `distance` further along the line than the car's projection on
// the leg that ends at the point the game waits for.
LinePoint RouteDriver::pointAhead(const CarView& car, float distance) const {
    const int n = static_cast<int>(route_.size());
    int next = car.nextPoint >= 0 && car.nextPoint < n ? car.nextPoint : 0;
    LinePoint a = route_[(next + n - 1) % n], b = route_[next];
    const float lx = b.x - a.x, lz = b.z - a.z, leg = length(lx, lz);
    float t = leg > 0 ? ((car.x - a.x) * lx + (car.z - a.z) * lz) / (leg * leg) : 1;
    t = std::clamp(t, 0.0f, 1.0f);
    LinePoint from = {a.x + t * lx, a.z + t * lz};
    for (int step = 0; step < n; ++step) {
        const float dx = b.x - from.x, dz = b.z - from.z, d = length(dx, dz);
        if (d >= distance && d > 0) return {from.x + dx * distance / d, from.z + dz * distance / d};
        distance -= d;
        from = b;
        next = (next + 1) % n;
        b = route_[next];
    }
    return from;
}

// How far the line turns, in radians summed, between two distances ahead.
float RouteDriver::bendAhead(const CarView& car, float from, float to) const {
    float total = 0;
    LinePoint p = pointAhead(car, from);
    float heading = 0;
    bool first = true;
    for (float d = from + 5; d <= to; d += 5) {
        const LinePoint q = pointAhead(car, d);
        if (length(q.x - p.x, q.z - p.z) < 0.5f) continue;
        const float h = headingOf(q.x - p.x, q.z - p.z);
        if (!first) total += std::fabs(wrap(h - heading));
        heading = h;
        first = false;
        p = q;
    }
    return total;
}

Keys RouteDriver::update(const CarView& car) {
    Keys keys;
    if (route_.size() < 2) return keys;
    if (startTime_ < 0) startTime_ = car.time;

    const float lookahead = 15 + 0.3f * car.speed;
    const LinePoint target = pointAhead(car, lookahead);
    const float error = wrap(headingOf(target.x - car.x, target.z - car.z) - headingOf(car.hx, car.hz));

    // Backing out of a wall: brake, let go so that Down means reverse, then
    // reverse with the wheels turned away from the line, which swings the
    // nose toward it.
    if (car.time < backOutUntil_) {
        const double since = car.time - lastBackOut_;
        if (since < 0.2) {
            keys.down = true;
        } else if (since < 0.4) {
        } else {
            keys.down = true;
            keys.left = backOutSide_ < 0;
            keys.right = backOutSide_ > 0;
        }
        return keys;
    }

    // A car that stays nearly at rest after the start is held by something.
    const bool started = car.time - startTime_ > 4.0;
    if (started && car.speed < 1.5f) {
        if (slowSince_ < 0) slowSince_ = car.time;
        if (car.time - slowSince_ > 1.5) {
            // A second try soon after the first reverses longer, and the
            // third with the wheels the other way.
            const bool again = car.time - lastBackOut_ < 8;
            tries_ = again ? tries_ + 1 : 0;
            backOutUntil_ = car.time + 1.8 + 0.6 * std::min(tries_, 3);
            backOutSide_ = (error > 0 ? 1 : -1) * (tries_ % 3 == 2 ? -1 : 1);
            lastBackOut_ = car.time;
            slowSince_ = -1;
            ++backOuts_;
            keys.down = true;
            return keys;
        }
    } else {
        slowSince_ = -1;
    }

    // The wheels are servoed to an angle that grows with the error: a held
    // key turns them fast, a free one lets them come back. Small angles
    // pay: the player's car loses grip and push with steering at speed.
    const float want = std::clamp(0.5f * error, -0.7f, 0.7f);
    if (car.steering < want - 0.04f) keys.left = true;
    if (car.steering > want + 0.04f) keys.right = true;

    // Slower into the bends: the sharper the line turns in the next stretch,
    // the lower the speed it is taken at.
    const float bend = bendAhead(car, 0, 20 + 1.2f * car.speed);
    const float limit = std::max(9.0f, 30.0f - 14.0f * bend);
    if (car.speed > limit + 3)
        keys.down = true;
    else
        keys.up = car.speed < limit;
    keys.nitro = keys.up && bend < 0.25f && std::fabs(error) < 0.1f && car.speed > 10;
    return keys;
}

}  // namespace testsupport
