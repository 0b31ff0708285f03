#pragma once
// The track's collision mesh and the bodies of its box-shaped objects.
#include <cstdint>

#include "physics/physics.h"

constexpr int kCallbackValueCapacity = 16;
extern int32_t callbackValues[kCallbackValueCapacity];
extern int32_t callbackValueCount;  // 0..16

// Hands trackCollisionModel's triangles to the simulator as its static
// terrain, unchanged, every triangle with material 0. No model, or an empty
// one, gives a mesh of no triangles: no ground.
void buildTerrainMesh(PhysSimulator* sim);
// A passive box body for trackObjects[index] in simulator; an index outside
// 0..49 makes nothing.
void createTrackObjectBody(float x, float y, float z, float sizeX, float sizeY, float sizeZ, float mass,
                           int32_t index);
// Stores value while there is room; values past the sixteenth are dropped.
void appendCallbackValue(int32_t a, int32_t b, int32_t c, int32_t value);
