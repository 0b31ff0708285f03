#pragma once
// The vehicles subsystem's records now live in car.h. Below: placeholders for
// the pedestrian spawn points until their own files arrive.
#include <cstdint>

#include "vehicles/car.h"

// One spawn point; physics world units (y up).
struct PedestrianSpawnPoint {
    bool occupied;          // a figure was put here since it last came among the nearest points
    float x, y, z;
    float distanceSquared;  // to the player's car at the last sort, world units squared
};

constexpr int kMaxPedestrianSpawnPoints = 1000;

extern PedestrianSpawnPoint pedestrianSpawnPoints[kMaxPedestrianSpawnPoints];
extern int32_t pedestrianSpawnDrawCount;  // 0..1000, second copy of the count, for the markers and the save
