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

float CarProfile::top(float x) const {
    const CarDesign& c = *d;
    if (x >= c.screenX) {  // nose to windscreen base: rounded bonnet
        const float u = clamp01((c.front - x) / (c.front - c.screenX));
        return lerp(c.noseY, c.hoodY, std::sin(u * 1.5707964f));
    }
    const float deckTop = c.tailY + 0.04f;
    if (c.has(kOpenTop) && x >= c.deckX) {  // the cockpit's rim, level from the cowl back
        return lerp(c.hoodY, deckTop, smooth((c.screenX - x) / 0.25f));
    }
    if (x >= c.roofFrontX) {  // windscreen, slightly bowed
        const float u = (c.screenX - x) / (c.screenX - c.roofFrontX);
        return lerp(c.hoodY, c.roofY, std::pow(u, 0.8f));
    }
    if (x >= c.roofRearX) {  // roof with a little crown
        const float u = (c.roofFrontX - x) / (c.roofFrontX - c.roofRearX);
        return c.roofY + 0.03f * std::sin(u * 3.1415927f);
    }
    if (x >= c.deckX) {  // rear glass
        const float u = (c.roofRearX - x) / (c.roofRearX - c.deckX);
        return lerp(c.roofY, deckTop, std::pow(u, 1.15f));
    }
    const float u = clamp01((c.deckX - x) / std::max(0.01f, c.deckX - c.rear));
    float y = lerp(deckTop, c.tailY, u * u);
    // A ducktail: the boot lid sweeps up into a lip over the last half unit.
    if (c.spoiler == Spoiler::Ducktail) y += 0.12f * smooth((c.rear + 0.55f - x) / 0.5f);
    return y;
}

float CarProfile::halfWidth(float x) const {
    const CarDesign& c = *d;
    // Fenders swell over the wheels out of a narrower waist.
    const float radius = wheelRadius(c) + kArchGap;
    float bump = 0;
    for (float axle : {frontAxleX(c), rearAxleX(c)}) {
        const float u = std::fabs(x - axle) / (radius + 0.7f);
        bump = std::max(bump, 1 - smooth(u));
    }
    float w = c.halfWidth * (c.waist + (1 - c.waist) * bump);
    const float nose = smooth((x - (c.front - 1.1f)) / 1.1f);
    const float tail = smooth(((c.rear + 0.9f) - x) / 0.9f);
    w *= 1 - c.noseTaper * nose * nose - c.tailTaper * tail * tail;
    // The wings always cover the tyres.
    const float tracks[2] = {frontTrackZ(c), rearTrackZ(c)};
    const float axles[2] = {frontAxleX(c), rearAxleX(c)};
    for (int i = 0; i < 2; ++i)
        if (std::fabs(x - axles[i]) < radius + 0.05f) w = std::max(w, tracks[i] + wheelHalfWidth + 0.01f);
    return w;
}

float CarProfile::shoulder(float x) const {
    // Over the wheels the wings rise clear of the arch, whatever the bonnet does,
    // so that a fully compressed tyre stays inside them.
    const CarDesign& c = *d;
    const float radius = wheelRadius(c) + kArchGap;
    float need = -1e9f;
    for (float axle : {frontAxleX(c), rearAxleX(c)}) {
        const float u = (x - axle) / (radius + 0.35f);
        if (std::fabs(u) < 1) need = std::max(need, wheelCentreY(c) + 0.15f + radius * std::sqrt(1 - u * u));
    }
    return std::max(need, std::min(c.beltY, top(x) - 0.03f));
}

float CarProfile::cabin(float x) const { return smooth((top(x) - shoulder(x) - 0.06f) / 0.22f); }

float CarProfile::roofHalfWidth(float x) const {
    const CarDesign& c = *d;
    const float w = halfWidth(x);
    // The roof narrows a little toward the windscreen and the rear glass.
    float along = 1;
    if (c.roofFrontX > c.roofRearX) {
        const float u = (x - 0.5f * (c.roofFrontX + c.roofRearX)) / (0.5f * (c.roofFrontX - c.roofRearX));
        along = 1 - 0.05f * std::min(1.0f, u * u);
    }
    const float roof = std::min(c.roofHalfWidth * along, 0.86f * w);
    // On the bonnet and boot the crown edge sits well inboard.
    return lerp(0.62f * w, roof, cabin(x));
}

float CarProfile::glassBaseHalfWidth(float x) const {
    const float w = halfWidth(x);
    const float rise = std::max(0.0f, top(x) - shoulder(x));
    const float lean = std::min(0.9f * w, roofHalfWidth(x) + d->tumble * 0.5f * rise);
    return lerp(0.86f * w, std::max(lean, roofHalfWidth(x) + 0.02f), cabin(x));
}

float CarProfile::bottom(float x) const {
    const CarDesign& c = *d;
    // The underside tucks up at both ends.
    const float f = smooth((x - (c.front - 0.5f)) / 0.5f);
    const float r = smooth(((c.rear + 0.45f) - x) / 0.45f);
    return c.bottom + 0.18f * f + 0.14f * r;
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
