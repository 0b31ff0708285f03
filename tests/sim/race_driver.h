#pragma once
// Runs whole races headless: a track's world loaded by the game (no drawn
// models, no music), a scripted player, and measures of the route and the ground.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/mesh_model.h"
#include "math/heading.h"
#include "platform/win_messages.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "race/track_world.h"
#include "sim/car_world.h"
#include "support/route_driver.h"

namespace racedriver {

// A quick race on the track as the game's world load makes it: the race
// globals reset, then the route points, the collision model and the cars.
// The fault is the load's: file nullptr when the track was taken.
inline TrackFault loadTrackHeadless(int32_t track) {
    carworld::resetRaceGlobals();
    careerRewardPending = 0;
    fastRaceTrack = track;
    selectedCar = 0;
    return loadTrackWorld(track);
}

// A player who holds Up and steers toward the next route point.
inline void scriptPlayer() {
    Car& car = cars[0];
    keyDown[VK_UP] = 1;
    keyDown[VK_LEFT] = keyDown[VK_RIGHT] = 0;
    if (routePointCount <= 0) return;
    const RoutePoint& t = routePoints[car.nextRoutePoint];
    const PhysVec p = car.body->getPosition();
    PhysVec d;
    d.set(t.x - p.x, 0, t.z - p.z);
    const double e = headingDifference(car.body->getRotation().column(0), d);
    if (e > 0.05) keyDown[VK_LEFT] = 1;
    if (e < -0.05) keyDown[VK_RIGHT] = 1;
}

// The line follower's keys held for the game's next step.
inline void holdKeys(const testsupport::Keys& k) {
    keyDown[VK_UP] = k.up;
    keyDown[VK_DOWN] = k.down;
    keyDown[VK_LEFT] = k.left;
    keyDown[VK_RIGHT] = k.right;
    keyDown[VK_SPACE] = k.nitro;
}

// The player's car as the line follower sees it. (hx, hz) is the chase
// camera's heading, held while the car crawls.
inline testsupport::CarView playerView(float& hx, float& hz, double seconds) {
    const PhysVec p = cars[0].body->getPosition(), v = cars[0].body->getVelocity();
    testsupport::CarView view;
    view.x = p.x;
    view.z = p.z;
    view.speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (std::sqrt(v.x * v.x + v.z * v.z) > 1) {
        hx = v.x / view.speed;
        hz = v.z / view.speed;
    }
    view.hx = hx;
    view.hz = hz;
    view.nextPoint = cars[0].nextRoutePoint;
    view.steering = cars[0].steering;
    view.time = seconds;
    return view;
}

// Length of the closed route loop, world units.
inline float routeLength() {
    float length = 0;
    for (int i = 0; i < routePointCount; i++) {
        const RoutePoint& a = routePoints[i];
        const RoutePoint& b = routePoints[(i + 1) % routePointCount];
        length += std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    return length;
}

// Horizontal distance from p to the route loop.
inline float distanceToRoute(const PhysVec& p) {
    float best = 1e30f;
    for (int i = 0; i < routePointCount; i++) {
        const RoutePoint& a = routePoints[i];
        const RoutePoint& b = routePoints[(i + 1) % routePointCount];
        const float abx = b.x - a.x, abz = b.z - a.z;
        const float len2 = abx * abx + abz * abz;
        float t = len2 > 0 ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = a.x + t * abx - p.x, dz = a.z + t * abz - p.z;
        best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
}

inline float lowestTerrainY() {
    float y = 1e30f;
    for (int i = 0; i < trackCollisionModel->vertexCount; i++) y = std::min(y, trackCollisionModel->vertices[i].y);
    return y;
}

}  // namespace racedriver
