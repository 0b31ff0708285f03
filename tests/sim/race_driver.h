#pragma once
// Runs whole races headless: a track loaded as the game loads it (without the
// drawn models and the music), the standings rebuilt as the HUD does, a
// scripted player, and the frame loop of the race screen at a steady frameTime.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/mesh_model.h"
#include "math/heading.h"
#include "platform/win_messages.h"
#include "race/career.h"
#include "race/race_step.h"
#include "race/track_loading.h"
#include "sim/car_world.h"

namespace racedriver {

// loadTrack less what needs a display or a sound device.
inline void loadTrackHeadless(int32_t track) {
    static const char* const kMaps[16] = {
        "",
        "base/maps/1/map.ms3d",  "base/maps/2/map.ms3d",  "base/maps/3/map.ms3d",  "base/maps/4/map.ms3d",
        "base/maps/5/map.ms3d",  "base/maps/6/map.ms3d",  "base/maps/7/map.ms3d",  "base/maps/8/map.ms3d",
        "base/maps/9/map.ms3d",  "base/maps/10/map.ms3d", "base/maps/11/map.ms3d", "base/maps/12/map.ms3d",
        "base/maps/13/map.ms3d", "base/maps/14/map.ms3d", "base/maps/15/map.ms3d",
    };
    carworld::resetRaceGlobals();
    loadRoutePoints(track);
    trackCollisionModel = new Ms3dModel();
    trackCollisionModel->loadFromFile(kMaps[track]);
    careerRewardPending = 0;
    fastRaceTrack = track;
    selectedCar = 0;
    setupRace();
    lapCount = trackLapCount(track);
    countdownRunning = 1;
    raceFinished = 0;
    playerPlace = 4;
}

inline void unloadTrackHeadless() {
    PhysSimulator::destroy(simulator);
    simulator = nullptr;
    delete trackCollisionModel;
    trackCollisionModel = nullptr;
}

// The HUD's ranking: most route points passed first.
inline void rebuildStandings() {
    for (int i = 0; i < 4; i++) standings[i] = {i, cars[i].routePointsPassed};
    std::stable_sort(standings, standings + 4,
                     [](const StandingEntry& a, const StandingEntry& b) { return a.pointsPassed > b.pointsPassed; });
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
