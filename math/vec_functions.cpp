/*
 * Works on vectors passed by value, in single precision for PhysVec and in double for DVec3, so
 * arguments are never changed. Most results build on the length and cross product functions here.
 */
#include "math/vec_functions.h"

#include <cmath>

float vecLength(PhysVec v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    return floatSqrt(s);
}

// A zero vector divides 0 by 0 and yields non-numbers; vecUnitOrZero is the choice where that can
// happen.
PhysVec vecNormalized(PhysVec v) {
    const float l = vecLength(v);
    PhysVec r = v;
    r.x = v.x / l;
    r.y = v.y / l;
    r.z = v.z / l;
    return r;
}

PhysVec vecUnitOrZero(PhysVec v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    PhysVec u;
    if (length < 0.001f) return u;
    return u.set(v.x / length, v.y / length, v.z / length);
}

float vecDistance(PhysVec a, PhysVec b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float s = dx * dx + dy * dy + dz * dz;
    return floatSqrt(s);
}

float vecDot(PhysVec a, PhysVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

PhysVec vecCross(PhysVec a, PhysVec b) {
    return PhysVec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,-1): the normal points away from a viewer who sees
// the corners run counter-clockwise. Corners on one line have no normal and give non-numbers.
PhysVec triangleNormal(const PhysVec* corners) {
    const PhysVec& p = corners[0];
    const PhysVec& q = corners[1];
    const PhysVec& r = corners[2];
    return vecNormalized(vecCross(PhysVec::difference(r, p), PhysVec::difference(q, p)));
}

double vecAngleBetween(PhysVec a, PhysVec b) {
    const double ratio = vecDot(a, b) / (vecLength(a) * vecLength(b));
    const double angle = std::acos(ratio);
    return std::isnan(angle) ? 0.0 : angle;
}

float absValue(float x) { return x < 0 ? -x : x; }

int32_t truncateToInt(float x) {
    if (std::isnan(x)) return 0;
    // The limits are tested before the cast because casting an out-of-range float is undefined.
    // 2147483648 is 2^31, the first float above INT32_MAX.
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}

double dvecLength(DVec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

DVec3 dvecNormalized(DVec3 v) {
    const double l = dvecLength(v);
    return DVec3{v.x / l, v.y / l, v.z / l};
}

DVec3 dvecCross(DVec3 a, DVec3 b) {
    return DVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

DVec3 dvecDifference(DVec3 a, DVec3 b) { return DVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
