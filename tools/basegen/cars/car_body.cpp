#include "cars/car_body.h"

#include <algorithm>
#include <cmath>

#include "cars/car_parts.h"
#include "cars/car_profile.h"

namespace basegen {
namespace cars {

namespace {

// Points per half ring, from the bottom centre line up to the top centre line.
const int kHalfRing = 13;
const int kRing = 2 * kHalfRing - 2;
// The end rings pull in toward the middle of the section by these shares.
const float kEndShrink = 0.9f, kNearEndShrink = 0.97f;

float lerp(float a, float b, float u) { return a + (b - a) * u; }

// The strongest axis of the normal picks the atlas view: top or underside first, then the sides,
// then front and back. On a tie y wins over z, and z over x.
void bodyUv(const P3& p, const P3& n, const void* user, float* s, float* t) {
    const CarProfile& prof = *static_cast<const CarProfile*>(user);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) {
        if (n.y > 0)
            topUv(prof, p.x, p.z, s, t);
        else
            swatchUv(Swatch::Underside, s, t);
    } else if (az >= ax) {
        sideUv(prof, p.x, p.y, n.z < 0, s, t);
    } else if (n.x > 0) {
        frontUv(prof, p.z, p.y, s, t);
    } else {
        backUv(prof, p.z, p.y, s, t);
    }
}

// One cross-section at x: right half from the bottom centre to the top centre.
// The side bellies out between sill and shoulder; above the shoulder either a
// crowned bonnet or boot lid, or a shoulder ledge, side glass leaning in and
// the roof, blended by how much cabin stands there.
void halfRing(const CarProfile& prof, float x, bool inArch, P3* out) {
    const float w = prof.halfWidth(x);
    const float b = prof.bottom(x);
    const float top = prof.top(x);
    const float sh = prof.shoulder(x);
    const float f = prof.cabin(x);
    const float wt = prof.roofHalfWidth(x);
    const float gz = prof.glassBaseHalfWidth(x);
    float innerZ = 0;
    float arch = prof.archTop(x, &innerZ);
    if (!inArch) arch = -1e9f;
    innerZ = std::min(innerZ, 0.8f * w);
    const float lifted = std::min(std::max(b, arch), sh - 0.16f);
    const float sideLow = std::min(lifted + 0.09f, sh - 0.1f);
    const float belly = lerp(sideLow, sh, 0.45f);
    out[0] = {x, b, 0};
    out[1] = {x, b, innerZ};
    out[2] = {x, lifted, innerZ};
    out[3] = {x, lifted, 0.9f * w};
    out[4] = {x, sideLow, 0.965f * w};
    out[5] = {x, belly, w};
    out[6] = {x, sh, 0.975f * w};

    // Bonnet: a crown from the shoulder to the centre line (a dip when the
    // wings stand above the bonnet).
    const float rise = top - sh;
    const float bonnetZ[5] = {0.93f, 0.84f, 0.72f, 0.58f, 0.32f};
    P3 bonnet[6];
    for (int k = 0; k < 5; ++k) {
        const float u = bonnetZ[k];
        bonnet[k] = {x, top - rise * u * u, u * w};
    }
    // Cabin: ledge, glass base, bowed glass, roof edge, roof.
    const float roofEdge = top - std::min(0.05f, 0.3f * std::max(rise, 0.0f));
    const float glassBase = sh + std::min(0.05f, 0.5f * std::max(rise, 0.0f));
    P3 cab[5] = {
        {x, sh + 0.6f * (glassBase - sh), 0.5f * (0.975f * w + gz)},
        {x, glassBase, gz},
        {x, lerp(glassBase, roofEdge, 0.55f), lerp(gz, wt, 0.55f) + 0.025f},
        {x, roofEdge, wt},
        {x, top - std::min(0.012f, 0.1f * std::max(rise, 0.0f)), 0.55f * wt},
    };
    for (int k = 0; k < 5; ++k) {
        out[7 + k] = {x, lerp(bonnet[k].y, cab[k].y, f), lerp(bonnet[k].z, cab[k].z, f)};
    }
    out[12] = {x, top, 0};
}

void fullRing(const CarProfile& prof, float x, bool inArch, float shrink, P3* ring) {
    P3 half[kHalfRing];
    halfRing(prof, x, inArch, half);
    const float cy = 0.5f * (half[0].y + half[kHalfRing - 1].y);
    // Shrinks towards the middle height of the section and the centre line, leaving x alone.
    for (P3& p : half) {
        p.y = cy + (p.y - cy) * shrink;
        p.z *= shrink;
    }
    // Bottom centre, up the right side, top centre, down the left side.
    int n = 0;
    for (int i = 0; i < kHalfRing; ++i) ring[n++] = half[i];
    // Skips the first and last points of the half, which lie on the centre line and would be
    // doubled.
    for (int i = kHalfRing - 2; i >= 1; --i) ring[n++] = {half[i].x, half[i].y, -half[i].z};
}

struct Station {
    float x;
    bool inArch;
    float shrink;
};

std::vector<Station> stations(const CarDesign& d) {
    std::vector<float> xs;
    // Finer over the wheels, where the arches and wings curve, than along the doors.
    const float r = wheelRadius(d) + 0.09f;
    const float axles[2] = {rearAxleX(d), frontAxleX(d)};
    for (float x = d.rear + 0.1f; x < d.front - 0.08f;) {
        xs.push_back(x);
        float near = 1e9f;
        for (float a : axles) near = std::min(near, std::fabs(x - a));
        x += near < r + 0.2f ? 0.1f : 0.16f;
    }
    xs.push_back(d.screenX);
    xs.push_back(d.roofFrontX);
    xs.push_back(d.roofRearX);
    xs.push_back(d.deckX);
    std::sort(xs.begin(), xs.end());
    std::vector<Station> out;
    // Rounded ends: the last rings pull in toward the middle of the section.
    out.push_back({d.rear, false, kEndShrink});
    out.push_back({d.rear + 0.03f, false, kNearEndShrink});
    float last = d.rear + 0.03f;
    for (float x : xs) {
        if (x <= last + 0.03f || x >= d.front - 0.06f) continue;
        // An arch edge is a vertical step: two rings at nearly the same x.
        for (float a : axles) {
            for (float e : {a - r, a + r}) {
                if (e > last && e <= x) {
                    out.push_back({e - 0.003f, e > a, 1});
                    out.push_back({e + 0.003f, e < a, 1});
                }
            }
        }
        out.push_back({x, std::fabs(x - axles[0]) < r || std::fabs(x - axles[1]) < r, 1});
        last = x;
    }
    out.push_back({d.front - 0.03f, false, kNearEndShrink});
    out.push_back({d.front, false, kEndShrink});
    return out;
}

void addCap(ShapePart& part, const P3* ring, bool front, const CarProfile& prof) {
    P3 centre;
    for (int i = 0; i < kRing; ++i) centre = centre + ring[i];
    centre = centre * (1.0f / kRing);
    for (int i = 0; i < kRing; ++i) {
        const P3& a = ring[i];
        const P3& b = ring[(i + 1) % kRing];
        // The ring runs the same way round at both ends, so the nose needs the reverse order to
        // face forward.
        if (front)
            addFlatTriangle(part, centre, b, a, bodyUv, &prof);
        else
            addFlatTriangle(part, centre, a, b, bodyUv, &prof);
    }
}

}  // namespace

void swatchFaceUv(const P3&, const P3&, const void* user, float* s, float* t) {
    swatchUv(static_cast<const SwatchChoice*>(user)->swatch, s, t);
}

void endSwatchUv(const P3&, const P3& n, const void* user, float* s, float* t) {
    const EndSwatches& e = *static_cast<const EndSwatches*>(user);
    swatchUv(std::fabs(n.x) > 0.7f ? e.ends : e.sides, s, t);
}

void addCylinderX(ShapePart& part, float x0, float x1, float y, float z, float radius, int sides, Swatch tube,
                  Swatch end) {
    SwatchChoice tubeUv{tube}, endUv{end};
    // Walk the ring the way round that winds the faces outward.
    const float turn = x1 < x0 ? 1.0f : -1.0f;
    std::vector<P3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        const float a = turn * 6.2831853f * i / sides;
        ring0.push_back({x0, y + radius * std::cos(a), z + radius * std::sin(a)});
        ring1.push_back({x1, y + radius * std::cos(a), z + radius * std::sin(a)});
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const float a0 = turn * 6.2831853f * i / sides, a1 = turn * 6.2831853f * j / sides;
        ShapeCorner c[4];
        const P3 pts[4] = {ring0[i], ring1[i], ring1[j], ring0[j]};
        const float as[4] = {a0, a0, a1, a1};
        for (int k = 0; k < 4; ++k) {
            c[k].p = pts[k];
            c[k].n = P3(0, std::cos(as[k]), std::sin(as[k]));
            swatchFaceUv(pts[k], c[k].n, &tubeUv, &c[k].s, &c[k].t);
        }
        addTriangle(part, c[0], c[1], c[2]);
        addTriangle(part, c[0], c[2], c[3]);
    }
    const P3 tip(x1, y, z);
    for (int i = 0; i < sides; ++i)
        addFlatTriangle(part, tip, ring1[(i + 1) % sides], ring1[i], swatchFaceUv, &endUv);
}

void buildCarBody(const CarDesign& d, int material, Shape& shape) {
    const CarProfile prof(d);
    const int partIndex = shape.addPart("body", material);
    ShapePart& part = shape.parts[partIndex];

    const std::vector<Station> st = stations(d);
    std::vector<P3> grid;
    grid.reserve(st.size() * kRing);
    P3 ring[kRing];
    for (const Station& s : st) {
        fullRing(prof, s.x, s.inArch, s.shrink, ring);
        for (int i = 0; i < kRing; ++i) grid.push_back(ring[i]);
    }
    // Rows run from the tail to the nose; each row's ring goes up the right
    // side first, which winds the faces outward.
    addSmoothGrid(part, grid, static_cast<int>(st.size()), kRing, true, bodyUv, &prof);
    addCap(part, &grid[0], false, prof);
    addCap(part, &grid[(st.size() - 1) * kRing], true, prof);

    addSpoiler(part, d, prof);
    addExtras(part, d, prof, kEndShrink);

    // Exhaust pipes: the game emits fire and smoke at the pipe tips, in body
    // space, which is the model lifted by 0.15 in a race.
    const float ey = d.exhaustHeight - 0.15f;
    const float radius = std::fabs(d.exhaustSide) < 0.12f ? 0.065f : 0.075f;
    for (float zs : {-1.0f, 1.0f}) {
        addCylinderX(part, d.exhaustX + 0.45f, d.exhaustX, ey, zs * d.exhaustSide, radius, 10, Swatch::Chrome,
                     Swatch::Black);
    }
}

}  // namespace cars
}  // namespace basegen
