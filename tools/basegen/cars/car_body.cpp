/*
 * Builds the car body as one mesh part by lofting a closed ring of points along x from tail to
 * nose. stations chooses the x positions, halfRing reads the car's profile at each one, and
 * fullRing mirrors that into a whole ring. buildCarBody joins the rings into a smooth grid, closes
 * both ends, then adds mirrors, scoop, spoiler, load bed and exhaust pipes as separate solids.
 * Every ring has the same number of points in the same order, which the grid depends on.
 */
#include "cars/car_body.h"

#include <algorithm>
#include <cmath>

#include "cars/car_profile.h"

namespace basegen {
namespace cars {

namespace {

// Points per half ring, from the bottom centre line up to the top centre line.
const int kHalfRing = 11;
// The two centre line points are shared by both halves, so 11 points per half make a ring of 20.
const int kRing = 2 * kHalfRing - 2;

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

// Carries one swatch through the untyped user pointer that swatchFaceUv reads.
struct SwatchChoice {
    Swatch swatch;
};

void swatchFaceUv(const P3&, const P3&, const void* user, float* s, float* t) {
    swatchUv(static_cast<const SwatchChoice*>(user)->swatch, s, t);
}

// One cross-section at x: right half from the bottom centre to the top centre.
void halfRing(const CarProfile& prof, float x, bool inArch, P3* out) {
    const float w = prof.halfWidth(x);
    const float b = prof.bottom(x);
    const float top = prof.top(x);
    const float sh = prof.shoulder(x);
    const float wt = prof.roofHalfWidth(x);
    float innerZ = 0;
    float arch = prof.archTop(x, &innerZ);
    // Outside an arch this makes the max below choose the plain underside. Points 1 and 2 then
    // normally coincide, but stay in the ring to keep its point count.
    if (!inArch) arch = -1e9f;
    // Keeps the arch's inner wall inside point 3, which sits at 0.92 of the half width.
    innerZ = std::min(innerZ, 0.8f * w);
    // The caps keep the side points in rising order even under a high arch. With sh = 0.6 and arch
    // = 0.55, lifted is 0.46, sideLow 0.52, point 5 is at 0.55 and point 6 at 0.6.
    const float lifted = std::min(std::max(b, arch), sh - 0.14f);
    const float sideLow = std::min(lifted + 0.1f, sh - 0.08f);
    out[0] = {x, b, 0};
    out[1] = {x, b, innerZ};
    out[2] = {x, lifted, innerZ};
    out[3] = {x, lifted, 0.92f * w};
    out[4] = {x, sideLow, w};
    out[5] = {x, sh - 0.05f, w};
    out[6] = {x, sh, 0.985f * w};
    const float rise = top - sh;
    out[7] = {x, sh + 0.5f * rise, 0.5f * (0.985f * w + wt) + 0.02f};
    out[8] = {x, top - std::min(0.05f, 0.3f * rise), wt};
    out[9] = {x, top - std::min(0.012f, 0.1f * rise), 0.55f * wt};
    out[10] = {x, top, 0};
    // A negative rise means the centre line lies below the shoulder. With top = 0.5 and sh = 0.6,
    // points 7, 8 and 9 move to 0.59, 0.57 and 0.525, sloping down to the centre.
    if (rise < 0) {
        // A wing standing above the bonnet: keep it high out to the top edge.
        out[7].y = sh - 0.01f;
        out[8].y = sh - 0.03f;
        out[9].y = top - 0.25f * rise;
    }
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
    const float len = d.front - d.rear;
    // Truncating keeps the spacing at 0.11 or a little more: a length of 9 gives 81 steps and 80
    // inner positions.
    const int steps = static_cast<int>(len / 0.11f);
    for (int i = 1; i < steps; ++i) xs.push_back(d.rear + len * i / steps);
    // The profile's corner positions get rings of their own, so the roof and glass edges don't
    // fall between two regular steps.
    xs.push_back(d.screenX);
    xs.push_back(d.roofFrontX);
    xs.push_back(d.roofRearX);
    xs.push_back(d.deckX);
    std::sort(xs.begin(), xs.end());
    std::vector<Station> out;
    // Rounded ends: the last rings pull in toward the middle of the section.
    out.push_back({d.rear, false, 0.84f});
    out.push_back({d.rear + 0.035f, false, 0.96f});
    const float r = wheelRadius(d) + 0.09f;
    const float axles[2] = {rearAxleX(d), frontAxleX(d)};
    float last = d.rear + 0.035f;
    for (float x : xs) {
        // Drops positions that would make sliver faces or run into the nose rings. last stays put
        // for a dropped position, so an arch edge in that gap is picked up by the next one kept.
        if (x <= last + 0.02f || x >= d.front - 0.06f) continue;
        // An arch edge is a vertical step: two rings at nearly the same x.
        for (float a : axles) {
            for (float e : {a - r, a + r}) {
                if (e > last && e <= x) {
                    // At the rear edge of an arch (e < a) the first ring is outside and the second
                    // inside; at the front edge it is the other way round.
                    out.push_back({e - 0.003f, e > a, 1});
                    out.push_back({e + 0.003f, e < a, 1});
                }
            }
        }
        out.push_back({x, std::fabs(x - axles[0]) < r || std::fabs(x - axles[1]) < r, 1});
        last = x;
    }
    out.push_back({d.front - 0.035f, false, 0.96f});
    out.push_back({d.front, false, 0.84f});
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

// Only the end at x1 is closed. The winding faces outward when x1 is less than x0, as in the
// exhaust pipes, whose tips point to the rear.
void addCylinderX(ShapePart& part, float x0, float x1, float y, float z, float radius, int sides,
                  Swatch tube, Swatch end) {
    SwatchChoice tubeUv{tube}, endUv{end};
    std::vector<P3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        const float a = 6.2831853f * i / sides;
        ring0.push_back({x0, y + radius * std::cos(a), z + radius * std::sin(a)});
        ring1.push_back({x1, y + radius * std::cos(a), z + radius * std::sin(a)});
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * j / sides;
        ShapeCorner c[4];
        const P3 pts[4] = {ring0[i], ring1[i], ring1[j], ring0[j]};
        const float as[4] = {a0, a0, a1, a1};
        for (int k = 0; k < 4; ++k) {
            c[k].p = pts[k];
            // Normals point straight out from the axis, so the few flat sides shade as a round
            // tube.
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

void addSpoiler(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    SwatchChoice wing{d.wingAccent ? Swatch::Accent : Swatch::Paint};
    SwatchChoice black{Swatch::Black};
    const float w = prof.halfWidth(d.rear + 0.4f);
    if (d.spoiler == Spoiler::Lip) {
        const float y = prof.top(d.rear + 0.2f);
        addBox(part, {d.rear + 0.04f, y - 0.03f, -w + 0.12f}, {d.rear + 0.32f, y + 0.07f, w - 0.12f},
               swatchFaceUv, &wing);
        return;
    }
    if (d.spoiler == Spoiler::None) return;
    const bool big = d.spoiler == Spoiler::BigWing;
    const float height = big ? 0.42f : 0.24f;
    const float chord = big ? 0.62f : 0.45f;
    const float x0 = d.rear + 0.05f, x1 = x0 + chord;
    // Samples the body under the middle of the wing. The posts start a further 0.04 lower, so they
    // sink into a sloping deck without a gap.
    const float base = prof.top(0.5f * (x0 + x1)) - 0.02f;
    const float y0 = base + height, y1 = y0 + 0.06f;
    for (float zs : {-0.62f, 0.62f}) {
        addBox(part, {x0 + 0.15f, base - 0.04f, zs * w - 0.04f}, {x0 + 0.32f, y0, zs * w + 0.04f}, swatchFaceUv,
               &black);
    }
    addBox(part, {x0, y0, -w + 0.02f}, {x1, y1, w - 0.02f}, swatchFaceUv, &wing);
    // Upright plates at both wing tips, reaching a little past the wing on every side.
    for (float zs : {-1.0f, 1.0f}) {
        const float z = zs * (w - 0.02f);
        addBox(part, {x0 - 0.04f, y0 - 0.1f, z - 0.025f}, {x1 + 0.04f, y1 + 0.06f, z + 0.025f}, swatchFaceUv,
               &black);
    }
}

}  // namespace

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
    // The first and last rows of the grid are the tail and nose rings, so the caps meet the shell
    // exactly.
    addCap(part, &grid[0], false, prof);
    addCap(part, &grid[(st.size() - 1) * kRing], true, prof);

    // Door mirrors.
    SwatchChoice paint{Swatch::Paint};
    const float mx = d.screenX - 0.12f;
    const float mw = prof.halfWidth(mx);
    for (float zs : {-1.0f, 1.0f}) {
        // Both mirrors reach 0.06 into the body and stand 0.16 out from it; the two offsets differ
        // because z0 is always the lower z.
        const float z0 = zs > 0 ? mw - 0.06f : -mw - 0.16f;
        addBox(part, {mx - 0.16f, d.beltY + 0.04f, z0}, {mx, d.beltY + 0.17f, z0 + 0.22f}, swatchFaceUv, &paint);
    }
    if (d.hoodScoop) {
        SwatchChoice black{Swatch::Black};
        // On the bonnet, ahead of the windscreen.
        const float x0 = d.screenX + 0.3f, x1 = d.screenX + 1.1f;
        // The bottom is set from the front end and the top from the end near the windscreen, so
        // the box stays partly sunk where the bonnet slopes down forward.
        addBox(part, {x0, prof.top(x1) - 0.06f, -0.34f}, {x1, prof.top(x0) + 0.09f, 0.34f}, swatchFaceUv, &black);
    }
    addSpoiler(part, d, prof);
    if (d.pickupBed) {
        // Bed sides and tailgate standing on the low deck, up to the sill.
        const float x0 = d.rear + 0.04f, x1 = d.deckX - 0.02f;
        const float y0 = prof.top(0.5f * (x0 + x1)) - 0.05f, y1 = d.beltY;
        const float w = prof.halfWidth(0.5f * (x0 + x1));
        for (float zs : {-1.0f, 1.0f}) {
            const float z0 = zs > 0 ? w - 0.09f : -w, z1 = zs > 0 ? w : -w + 0.09f;
            addBox(part, {x0, y0, z0}, {x1, y1, z1}, swatchFaceUv, &paint);
        }
        addBox(part, {x0 - 0.04f, y0 - 0.2f, -w}, {x0 + 0.06f, y1, w}, swatchFaceUv, &paint);
    }

    // Exhaust pipes: the game emits fire and smoke at the pipe tips, in body
    // space, which is the model lifted by 0.15 in a race.
    const float ey = d.exhaustHeight - 0.15f;
    // Pipes close to the centre line are made thinner so the pair stays apart: at exhaustSide 0.1,
    // a radius of 0.065 leaves a gap of 0.07.
    const float radius = std::fabs(d.exhaustSide) < 0.12f ? 0.065f : 0.075f;
    for (float zs : {-1.0f, 1.0f}) {
        addCylinderX(part, d.exhaustX + 0.45f, d.exhaustX, ey, zs * d.exhaustSide, radius, 10, Swatch::Chrome,
                     Swatch::Black);
    }
}

}  // namespace cars
}  // namespace basegen
