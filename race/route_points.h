#pragma once
// The track's driving line (level.ai) and its box-shaped objects (objects.dat).
#include <cstdint>

#include "physics/physics.h"

// One point of the driving line, world units (y up).
struct RoutePoint {
    float x, y, z;
    float w;    // carried from the file, read by nothing
    int32_t k;  // carried from the file, read by nothing
};

constexpr int kMaxRoutePoints = 150;
constexpr int kMaxTrackObjects = 50;

// The loop of route points; point 0 is the start and finish. Entries at and
// above routePointCount keep whatever an earlier track left there.
extern RoutePoint routePoints[kMaxRoutePoints];
extern int32_t routePointCount;  // 0..150

// One box placed on a track; positions in whole world units.
struct TrackObject {
    int32_t kind;  // read by nothing
    int32_t x, y, z;
    int32_t spare;         // never written or read
    PhysRigidBody* body;   // set by createTrackObjectBody
};

extern TrackObject trackObjects[kMaxTrackObjects];
extern int32_t trackObjectCount;      // 0..50, the count the reader and writer use
extern int32_t trackObjectDrawCount;  // second copy, read by the object drawing

// "base/maps/N/points/level.ai" for N 1..20; nullptr for any other track.
const char* routePointsFile(int32_t track);
// Reads routePointsFile(track). A missing file, a negative count or a track
// outside 1..20 leaves no route (count 0); a count above 150 keeps the first
// 150 points; a file shorter than its count keeps the whole points it holds.
// Nothing is stored past the array. False when the file could not be opened
// (or the track has none), so a missing file can be told from an empty one.
bool loadRoutePoints(int32_t track);
// Writes the current points to "base/maps/5/points/level.ai", replacing it whole.
void saveRoutePoints();
// Reads "base/maps/N/points/objects.dat" with the same rules, at most 50 objects.
void loadTrackObjects(int32_t track);
// Writes trackObjectDrawCount objects to "base/maps/objects_1.dat".
void saveTrackObjects();
