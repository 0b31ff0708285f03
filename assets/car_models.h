#pragma once
// The eighteen car models: their constant ratings and wheel and exhaust places,
// and the body and wheel models loaded once for the whole run.
#include "assets/mesh_model.h"

constexpr int kCarModelCount = 18;

// One car's row; places are in body space (+x forward, +y up, +z right), world units.
struct CarSpec {
    float power;          // rating 0..1, the one that affects driving
    float speed;          // rating 0..1, garage bar
    float suspension;     // rating 0..1, garage bar
    float frontWheelX;    // front wheel centres at x = 3 + frontWheelX
    float frontWheelZ;    // ... and z = +-(1 + frontWheelZ)
    float rearWheelX;     // rear wheel centres at x = -(3 + rearWheelX)
    float rearWheelZ;     // ... and z = +-(1 + rearWheelZ)
    float wheelHeight;    // race wheel centre y = wheelHeight + 0.45 - ground distance
    float exhaustX;       // exhaust pipe x
    float exhaustSide;    // exhaust pipe z; the second pipe at -exhaustSide
    float exhaustHeight;  // exhaust pipe y
};

// Row r - 1 for car r; all zero until initCarSpecs.
extern CarSpec carSpecs[kCarModelCount];
// Entry m is the body and the wheel of model index m; null until loadCarModels.
extern MeshModel* carModels[kCarModelCount];
extern MeshModel* wheelModels[kCarModelCount];

// base/cars/1/car.ms3d, base/cars/1/wheel.ms3d, ... base/cars/18/wheel.ms3d, textured.
void loadCarModels();
void initCarSpecs();
