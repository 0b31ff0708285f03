#pragma once
// Measures and combinations of PhysVec values, the scalar helpers and the
// double-precision vector of camera-facing quads.
#include <cstdint>

#include "math/phys_types.h"

float vecLength(PhysVec v);  // no near-zero rule, unlike PhysVec::length
PhysVec vecNormalized(PhysVec v);  // no zero test; w is v's
PhysVec vecUnitOrZero(PhysVec v);  // zero for a vector shorter than 0.001; w 0
float vecDistance(PhysVec a, PhysVec b);
float vecDot(PhysVec a, PhysVec b);
PhysVec vecCross(PhysVec a, PhysVec b);
// Unit normal of the triangle at corners[0..2].
PhysVec triangleNormal(const PhysVec* corners);
// Radians; 0 when a vector is zero or the cosine rounds beyond +-1.
double vecAngleBetween(PhysVec a, PhysVec b);

float absValue(float x);
// Rounds toward zero; values beyond the int32 range saturate and a non-number gives 0.
int32_t truncateToInt(float x);

struct DVec3 {
    double x, y, z;
};

double dvecLength(DVec3 v);
DVec3 dvecNormalized(DVec3 v);  // no zero test
DVec3 dvecCross(DVec3 a, DVec3 b);
DVec3 dvecDifference(DVec3 a, DVec3 b);

static_assert(sizeof(DVec3) == 24, "DVec3 is three doubles");
