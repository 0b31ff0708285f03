#pragma once
// The lamp table, the five lights of the frame and the per-object light step.
#include <cstdint>

#include "math/vector3.h"

class MeshModel;

struct Lamp {
    float position[3];  // light model coordinates (world for a track)
    float color[3];     // r, g, b, 0..1
    float direction[3]; // always (0, -1, 0)
    int32_t focus;      // always 5
    float distanceSq;   // squared XZ distance from the viewer, as of the last selectLamps
    float viewAngle;    // radians 0..pi off the viewer's horizontal heading, as of the last selectLamps
};

constexpr int kMaxLamps = 200;
constexpr int kMaxLampGlows = 30;
extern Lamp lamps[kMaxLamps];
extern int32_t lampCount;  // 0..200; sorted nearest first after each selectLamps

// Slots 0..3 the lamp lights, slot 4 the fifth, fixed light.
struct ActiveLights {
    float position[5][4];   // world, w = 1
    float color[5][4];      // a = 1
    float direction[4][3];
    int32_t focus[4];
};
extern ActiveLights activeLights;

// The same light vectors in the coordinates of the object about to be drawn.
struct ObjectSpaceLights {
    Vector3 position[5];
    Vector3 direction[4];
    Vector3 eye;  // the viewer
};
extern ObjectSpaceLights objectSpaceLights;

// One lamp per flat triangle of a light model whose flat list was just built;
// a model with more than 200 triangles keeps the first 200.
void buildLampTable(MeshModel* lightModel);
// A lamp lights the frame when it lies within 1.7 rad of the viewer's heading
// or within 40 units whatever the direction (both limits included).
bool lampQualifies(float distanceSq, float viewAngle);
// Picks the four lamps of the frame and uploads colours, focus and samplers to
// the bound lighting program.
void selectLamps();
// inverseModelview holds the object's model matrix; leaves its inverse there.
void transformLightsToObjectSpace();
void uploadLightVectors();
// Glow sprites of the 30 nearest lamps, seen from cameraEye.
void drawLampGlows();

// Per-object light step with a model matrix that the caller applies with
// applyModel (nothing for world-space objects).
void lightStepFor(void (*applyModel)(const void* context), const void* context);
