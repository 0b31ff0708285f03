#pragma once
// The points of a track on which pedestrians stand up ("dudes.dat"), and the
// recycling that keeps the few figures in play around the player's car.
#include <cstdint>

// One spawn point; physics world units (y up).
struct PedestrianSpawnPoint {
    bool occupied;          // a figure was put here since it last came among the nearest points
    float x, y, z;
    float distanceSquared;  // to the player's car at the last sort, world units squared
};

constexpr int kMaxPedestrianSpawnPoints = 1000;

extern PedestrianSpawnPoint pedestrianSpawnPoints[kMaxPedestrianSpawnPoints];
extern int32_t pedestrianSpawnCount;      // 0..1000, points loaded
extern int32_t pedestrianSpawnDrawCount;  // second copy of the count, for the markers and the save
extern int32_t activePedestrianCount;     // 8: figures in play and nearest points they go to

// Reads "base/maps/N/points/dudes.dat" (N 1..20). A missing file, a track
// outside 1..20 or a negative count leaves no points; a count above 1000
// keeps the first 1000; a file shorter than its count keeps the whole points
// it holds. Every point read starts free.
void loadPedestrianSpawnPoints(int32_t track);
// Writes the points to "base/maps/1/points/dudes.dat", whatever track is
// loaded, replacing the file whole.
void savePedestrianSpawnPoints();
// Distances to the player's car, nearest first; frees every point beyond the
// nearest eight.
void sortSpawnPointsByDistance();
// Moves at most one figure: the one farthest from the car goes to the nearest
// free point more than 30 units from the car, when that point is nearer.
void recycleFarthestPedestrian();
