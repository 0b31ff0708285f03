/*
 * Computes the body outline from a design and maps points of the body onto the texture atlas. top,
 * halfWidth and bottom give the basic curves along x; shoulder, roofHalfWidth and greenhouse are
 * derived from them and from the belt height, and archTop cuts the wheel openings. The Uv
 * functions use the ranges set in the constructor, so a mesh and a painting made from the same
 * profile meet at the same texels. Nothing is cached: each call reads the design again through the
 * pointer.
 */
#include "cars/car_profile.h"

#include <algorithm>
#include <cmath>

namespace basegen {
namespace cars {

static float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
static float lerp(float a, float b, float u) { return a + (b - a) * u; }
// Eases from 0 to 1 with zero slope at both ends, and stays flat outside, so the tapers below
// begin and end without a crease.
static float smooth(float u) {
    u = clamp01(u);
    return u * u * (3 - 2 * u);
}

// Arch opening clears the tyre by this much.
static const float kArchGap = 0.09f;

// Keeps a pointer, so the design must outlive the profile. The view reaches at least 0.6 above the
// tail even under a low roof: car 5 has roofY 0.68 and tailY 0.30, so yMax is 0.90 + 0.1 = 1.0.
CarProfile::CarProfile(const CarDesign& design) : d(&design) {
    yMin = design.bottom - 0.05f;
    yMax = std::max(design.roofY, design.tailY + 0.6f) + 0.1f;
    zRange = 1.5f;
}

// Works from nose to tail in pieces that meet at shared heights: hoodY at screenX, roofY at both
// roof ends and tailY + 0.04 at deckX. front must lie ahead of screenX, or the first piece divides
// by zero.
float CarProfile::top(float x) const {
    const CarDesign& c = *d;
    if (x >= c.screenX) {  // nose to windscreen base: rounded bonnet
        const float u = clamp01((c.front - x) / (c.front - c.screenX));
        return lerp(c.noseY, c.hoodY, std::sin(u * 1.5707964f));
    }
    if (x >= c.roofFrontX) {  // windscreen, slightly bowed
        const float u = (c.screenX - x) / (c.screenX - c.roofFrontX);
        return lerp(c.hoodY, c.roofY, std::pow(u, 0.8f));
    }
    if (x >= c.roofRearX) {  // roof with a little crown
        const float u = (c.roofFrontX - x) / (c.roofFrontX - c.roofRearX);
        return c.roofY + 0.03f * std::sin(u * 3.1415927f);
    }
    const float deckTop = c.tailY + 0.04f;
    if (x >= c.deckX) {  // rear glass
        const float u = (c.roofRearX - x) / (c.roofRearX - c.deckX);
        return lerp(c.roofY, deckTop, std::pow(u, 1.15f));
    }
    // The floor of 0.01 guards against a deck of no length.
    const float u = clamp01((c.deckX - x) / std::max(0.01f, c.deckX - c.rear));
    return lerp(deckTop, c.tailY, u * u);
}

float CarProfile::halfWidth(float x) const {
    const CarDesign& c = *d;
    // The eased taper is squared, which holds the sides straighter before they close in. Halfway
    // along the nose section it is 0.25, narrowing the body by 2.5% of the full 10%.
    const float frontTaper = smooth((x - (c.front - 0.9f)) / 0.9f);
    const float rearTaper = smooth(((c.rear + 0.7f) - x) / 0.7f);
    return c.halfWidth * (1 - 0.10f * frontTaper * frontTaper - 0.06f * rearTaper * rearTaper);
}

float CarProfile::shoulder(float x) const {
    // Over the wheels the wings rise clear of the arch, whatever the bonnet does,
    // so that a fully compressed tyre stays inside them.
    const CarDesign& c = *d;
    const float radius = wheelRadius(c) + kArchGap;
    // Stands for no demand, so away from the wheels the max below falls through to the belt or the
    // bonnet line.
    float need = -1e9f;
    for (float axle : {frontAxleX(c), rearAxleX(c)}) {
        const float u = (x - axle) / (radius + 0.3f);
        if (std::fabs(u) < 1) need = std::max(need, wheelCentreY(c) + 0.15f + radius * std::sqrt(1 - u * u));
    }
    return std::max(need, std::min(c.beltY, top(x) - 0.03f));
}

float CarProfile::roofHalfWidth(float x) const {
    const float w = halfWidth(x);
    const float t = top(x);
    const float rise = d->roofY - d->beltY;
    // Below the belt there is no cabin to narrow, and the second test avoids dividing by a rise of
    // zero.
    if (t <= d->beltY + 0.03f || rise <= 0) return 0.93f * w;
    const float f = clamp01((t - d->beltY) / rise);
    // The min keeps the roof from flaring out wider than the body where the ends taper.
    return lerp(0.93f * w, std::min(d->roofHalfWidth, 0.93f * w), f);
}

float CarProfile::bottom(float x) const {
    const CarDesign& c = *d;
    // The underside tucks up at both ends.
    const float f = smooth((x - (c.front - 0.5f)) / 0.5f);
    const float r = smooth(((c.rear + 0.4f) - x) / 0.4f);
    return c.bottom + 0.18f * f + 0.12f * r;
}

float CarProfile::archTop(float x, float* innerZ) const {
    const CarDesign& c = *d;
    const float radius = wheelRadius(c) + kArchGap;
    const float axles[2] = {frontAxleX(c), rearAxleX(c)};
    const float tracks[2] = {frontTrackZ(c), rearTrackZ(c)};
    for (int i = 0; i < 2; ++i) {
        const float dx = x - axles[i];
        // The front axle is tested first, so it wins if the arches ever overlapped.
        if (std::fabs(dx) < radius) {
            if (innerZ) *innerZ = tracks[i] - wheelHalfWidth - 0.07f;
            return wheelCentreY(c) + std::sqrt(radius * radius - dx * dx);
        }
    }
    // innerZ is still filled in clear of the arches, from the nearer end's track by the sign of x,
    // so callers get a value either way.
    if (innerZ) *innerZ = (x > 0 ? tracks[0] : tracks[1]) - wheelHalfWidth - 0.07f;
    return -1e9f;
}

bool CarProfile::greenhouse(float x) const { return top(x) > d->beltY + 0.16f; }

void sideUv(const CarProfile& p, float x, float y, bool left, float* s, float* t) {
    const CarDesign& c = *p.d;
    // Not clamped, unlike the height, so x beyond front or rear runs into the 0.01 margin and past
    // it.
    const float u = (x - c.rear) / (c.front - c.rear);
    // The left side is drawn with the nose on the left so that lettering reads.
    *s = 0.01f + 0.98f * (left ? 1 - u : u);
    *t = (left ? kLeftTop : kRightTop) + kSideRows * clamp01((p.yMax - y) / (p.yMax - p.yMin));
}

void topUv(const CarProfile& p, float x, float z, float* s, float* t) {
    const CarDesign& c = *p.d;
    *s = 0.01f + 0.98f * clamp01((x - c.rear) / (c.front - c.rear));
    *t = kTopTop + kTopRows * clamp01((z + p.zRange) / (2 * p.zRange));
}

void frontUv(const CarProfile& p, float z, float y, float* s, float* t) {
    // Seen from ahead, the car's right (+z) is on the viewer's left.
    *s = 0.5f * clamp01((p.zRange - z) / (2 * p.zRange));
    *t = kEndTop + kEndRows * clamp01((p.yMax - y) / (p.yMax - p.yMin));
}

void backUv(const CarProfile& p, float z, float y, float* s, float* t) {
    *s = 0.5f + 0.5f * clamp01((z + p.zRange) / (2 * p.zRange));
    *t = kEndTop + kEndRows * clamp01((p.yMax - y) / (p.yMax - p.yMin));
}

void swatchUv(Swatch w, float* s, float* t) {
    // Aims at the middle of the cell, away from its neighbours: Underside is at 0.5 / 6 = 0.083,
    // pixel 42.7 of a cell 85.3 wide.
    const int n = static_cast<int>(Swatch::Count);
    *s = (static_cast<int>(w) + 0.5f) / n;
    *t = kSwatchTop + 0.015f;
}

}  // namespace cars
}  // namespace basegen
