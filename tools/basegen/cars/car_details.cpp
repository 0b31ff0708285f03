// The body's add-ons: door mirrors, the spoiler of the design and its extras.
// Each stands on or beside the shell; none reaches behind the exhaust tips,
// where the game's fire comes out, or into a wheel's swing.
#include <algorithm>
#include <cmath>

#include "cars/car_lamps.h"
#include "cars/car_parts.h"

namespace basegen {
namespace cars {

namespace {

// Callers pass lo below hi on each axis, so for the negative side they work out the lower z
// instead of negating the other box. The swatch choice lives on the stack and goes over as a
// pointer, valid only until addBox returns.
void addBoxIn(ShapePart& part, const P3& lo, const P3& hi, Swatch w) {
    SwatchChoice uv{w};
    addBox(part, lo, hi, swatchFaceUv, &uv);
}

// Extrudes an (x, y) outline along z from z0 up to z1. The outlines passed in keep their own z at
// 0 and run counter-clockwise, with x to the right and y up.
void addPrism(ShapePart& part, const std::vector<P3>& outline, float z0, float z1, Swatch w) {
    SwatchChoice uv{w};
    addPrismZ(part, outline, z0, z1, swatchFaceUv, &uv);
}

Swatch wingSwatch(const CarDesign& d) { return d.wingAccent ? Swatch::Accent : Swatch::Paint; }

// A cambered blade, trailing edge up, from x0 (tail end) forward by chord.
std::vector<P3> bladeOutline(float x0, float y0, float chord, float thick) {
    const float kick = 0.2f * chord;
    return {
        {x0, y0 + kick, 0},
        {x0 + 0.45f * chord, y0, 0},
        {x0 + chord, y0 + 0.25f * thick, 0},
        {x0 + chord + 0.02f, y0 + 0.7f * thick, 0},
        {x0 + 0.55f * chord, y0 + thick, 0},
        {x0 + 0.08f * chord, y0 + kick + 0.6f * thick, 0},
    };
}

// Builds the blade, two uprights and two end plates from one height, chord and span, so both wing
// sizes share their construction and differ in the numbers picked here.
void addWing(ShapePart& part, const CarDesign& d, const CarProfile& prof, bool big) {
    const float w = prof.halfWidth(d.rear + 0.4f);
    const float height = big ? 0.46f : 0.26f;
    const float chord = big ? 0.6f : 0.46f;
    const float x0 = d.rear + 0.04f;
    // The deck is sampled half a chord in, for the plain wing at d.rear + 0.27. Dropping 0.03
    // below it, and the uprights another 0.05, buries their feet, so a gently sloping deck shows
    // no gap under them.
    const float base = prof.top(x0 + 0.5f * chord) - 0.03f;
    const float y0 = base + height;
    const float span = big ? w + 0.04f : w - 0.06f;
    addPrism(part, bladeOutline(x0, y0, chord, 0.07f), -span, span, wingSwatch(d));
    // Uprights leaning back from the deck to the blade.
    const float stand = big ? 0.5f : 0.6f;
    for (float zs : {-1.0f, 1.0f}) {
        const float z = zs * stand * w;
        const std::vector<P3> upright = {
            {x0 + 0.22f, base - 0.05f, 0}, {x0 + 0.42f, base - 0.05f, 0},
            {x0 + 0.3f, y0 + 0.03f, 0},    {x0 + 0.16f, y0 + 0.05f, 0},
        };
        addPrism(part, upright, z - 0.025f, z + 0.025f, Swatch::Paint);
    }
    // End plates, taller at the trailing edge.
    const float plateTop = y0 + 0.2f * chord + (big ? 0.16f : 0.1f);
    for (float zs : {-1.0f, 1.0f}) {
        const float z = zs * span;
        const std::vector<P3> plate = {
            {x0 - 0.04f, y0 - (big ? 0.16f : 0.08f), 0},
            {x0 + chord + 0.04f, y0 - 0.04f, 0},
            {x0 + chord + 0.04f, y0 + 0.1f, 0},
            {x0 - 0.04f, plateTop, 0},
        };
        // The plate grows outward from the blade's end on both sides. The prism runs toward +z, so
        // the negative side has to start 0.03 further out: with span 0.9 the plates fill 0.9 to
        // 0.93 and -0.93 to -0.9.
        const float z0 = zs > 0 ? z : z - 0.03f;
        addPrism(part, plate, z0, z0 + 0.03f, Swatch::Black);
    }
}

void addLip(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float w = prof.halfWidth(d.rear + 0.2f) - 0.14f;
    const float xa = d.rear + 0.03f, xb = d.rear + 0.4f;
    const std::vector<P3> lip = {
        {xa, prof.top(xa) - 0.05f, 0},
        {xb, prof.top(xb) - 0.05f, 0},
        {xb, prof.top(xb) + 0.005f, 0},
        {xa, prof.top(xa) + 0.09f, 0},
    };
    addPrism(part, lip, -w, w, wingSwatch(d));
}

// A blade off the back of the roof, over a hatch's rear glass.
void addRoofSpoiler(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float x1 = d.roofRearX + 0.12f, x0 = d.roofRearX - 0.32f;
    // The height is taken once, at the front edge on the roof. Sampling at x0 would follow the
    // rear glass down instead of carrying the roof line on past it.
    const float y = prof.top(x1);
    const float w = prof.roofHalfWidth(d.roofRearX) + 0.02f;
    const std::vector<P3> blade = {
        {x0, y - 0.02f, 0}, {x1, y - 0.03f, 0}, {x1, y + 0.01f, 0}, {x0, y + 0.05f, 0},
    };
    addPrism(part, blade, -w, w, wingSwatch(d));
    for (float zs : {-1.0f, 1.0f}) {
        const std::vector<P3> fin = {{x0, y - 0.1f, 0}, {x1, y - 0.05f, 0}, {x0, y + 0.06f, 0}};
        const float z0 = zs > 0 ? w - 0.03f : -w;
        addPrism(part, fin, z0, z0 + 0.03f, wingSwatch(d));
    }
}

// Housing and stalk are placed by two distances from the centre line: root, just inside the foot
// of the glass, and outer, the housing's far face. Both sides share one housing outline; the z
// range is what changes.
void addMirrors(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float mx = d.screenX - 0.14f;
    // On a short stalk from the foot of the side glass, out past the shoulder.
    const float root = prof.glassBaseHalfWidth(mx) - 0.03f;
    const float outer = 0.975f * prof.halfWidth(mx) + 0.1f;
    const float y = prof.shoulder(mx) + 0.06f;
    // Housing: rounded at the front, flat at the back.
    const std::vector<P3> housing = {
        {mx - 0.16f, y, 0},         {mx - 0.02f, y, 0},        {mx + 0.02f, y + 0.04f, 0},
        {mx + 0.01f, y + 0.1f, 0},  {mx - 0.05f, y + 0.13f, 0}, {mx - 0.16f, y + 0.13f, 0},
    };
    for (float zs : {-1.0f, 1.0f}) {
        const float z0 = zs > 0 ? outer - 0.17f : -outer;
        addPrism(part, housing, z0, z0 + 0.17f, Swatch::Paint);
        // The stalk runs from root to outer - 0.1, or the mirror image of that. With root 0.7 and
        // outer 1.0 it fills 0.7 to 0.9 and -0.9 to -0.7; its last 0.07 lies inside the housing,
        // which joins the two.
        const float s0 = zs > 0 ? root : -outer + 0.1f;
        addBoxIn(part, {mx - 0.11f, y - 0.04f, s0}, {mx - 0.05f, y + 0.02f, s0 + outer - 0.1f - root}, Swatch::Black);
    }
}

// An intake: paint outside, black in its mouth, which faces along x.
void addScoop(ShapePart& part, const std::vector<P3>& outline, float halfWidth) {
    EndSwatches uv{Swatch::Paint, Swatch::Black};
    addPrismZ(part, outline, -halfWidth, halfWidth, endSwatchUv, &uv);
}

void addRoofRack(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float x0 = d.roofRearX + 0.05f, x1 = d.roofFrontX - 0.1f;
    // The boxes stack up from here: feet start 0.02 under roofY and end where the rails begin, and
    // the crossbars start where the rails end. Changing one height means moving its neighbours.
    const float y = d.roofY + 0.03f;
    const float z = prof.roofHalfWidth(0.5f * (x0 + x1)) - 0.06f;
    for (float zs : {-1.0f, 1.0f}) {
        const float zc = zs * z;
        addBoxIn(part, {x0, y + 0.06f, zc - 0.03f}, {x1, y + 0.1f, zc + 0.03f}, Swatch::Black);
        for (float x : {x0 + 0.05f, x1 - 0.1f})
            addBoxIn(part, {x, y - 0.05f, zc - 0.03f}, {x + 0.05f, y + 0.06f, zc + 0.03f}, Swatch::Black);
    }
    for (int k = 0; k < 3; ++k) {
        // Spreads the bars evenly, 0.15 in from either end. On a rack 1.3 long they start at 0.15,
        // 0.65 and 1.15 from x0.
        const float x = x0 + 0.15f + (x1 - x0 - 0.3f) * k / 2;
        addBoxIn(part, {x, y + 0.1f, -z}, {x + 0.05f, y + 0.13f, z}, Swatch::Black);
    }
}

// The tyre starts 0.03 inside the tail, so it is rooted in the body. The chrome hub overlaps it by
// 0.01 and sticks out 0.03 further, which keeps the two discs off one plane.
void addSpareWheel(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float r = 0.34f;
    const float y = 0.5f * (prof.bottom(d.rear) + d.tailY) + 0.12f;
    addCylinderX(part, d.rear + 0.03f, d.rear - 0.2f, y, 0, r, 14, Swatch::Black, Swatch::Black);
    addCylinderX(part, d.rear - 0.19f, d.rear - 0.23f, y, 0, 0.16f, 8, Swatch::Chrome, Swatch::Chrome);
}

void addBullBar(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float x = d.front + 0.06f;
    const float y0 = prof.bottom(d.front) + 0.12f, y1 = d.noseY + 0.12f;
    for (float zs : {-1.0f, 1.0f})
        addBoxIn(part, {x - 0.12f, y0, zs * 0.42f - 0.04f}, {x, y1, zs * 0.42f + 0.04f}, Swatch::Black);
    addBoxIn(part, {x - 0.1f, y1 - 0.06f, -0.5f}, {x + 0.02f, y1, 0.5f}, Swatch::Black);
    addBoxIn(part, {x - 0.1f, y0 + 0.1f, -0.75f}, {x + 0.02f, y0 + 0.18f, 0.75f}, Swatch::Black);
}

void addMudFlaps(ShapePart& part, const CarDesign& d) {
    const float r = wheelRadius(d);
    const float axles[2] = {frontAxleX(d), rearAxleX(d)};
    const float tracks[2] = {frontTrackZ(d), rearTrackZ(d)};
    for (int i = 0; i < 2; ++i) {
        // x grows toward the nose, so this is behind the wheel, with the flap's front face 0.14
        // clear of it at axle height. The foot hangs 0.2 above the wheel's lowest point.
        const float x = axles[i] - r - 0.14f;
        const float y0 = wheelCentreY(d) - r + 0.2f, y1 = wheelCentreY(d) + 0.15f;
        for (float zs : {-1.0f, 1.0f}) {
            const float z = zs * tracks[i];
            addBoxIn(part, {x - 0.025f, y0, z - 0.15f}, {x, y1, z + 0.15f}, Swatch::Black);
        }
    }
}

void addSpotLamps(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float x = d.front - 0.02f;
    const float y = prof.bottom(d.front) + 0.5f * (d.noseY - prof.bottom(d.front)) + 0.04f;
    for (float z : {-0.62f, -0.24f, 0.24f, 0.62f})
        addCylinderX(part, x - 0.06f, x + 0.1f, y, z, 0.1f, 10, Swatch::Black, Swatch::HeadLamp);
}

void addSplitter(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    // The rear edge sits 0.4 behind the nose unless that comes within 0.12 of the front wheel.
    // With d.front 2.1, the axle at 1.4 and a radius of 0.34, max picks 1.86 over 1.7 and the
    // plate gets shorter.
    const float x0 = std::max(d.front - 0.4f, frontAxleX(d) + wheelRadius(d) + 0.12f), x1 = d.front + 0.07f;
    const float y = prof.bottom(d.front) - 0.02f;
    const float w = prof.halfWidth(d.front - 0.25f) - 0.04f;
    addBoxIn(part, {x0, y, -w}, {x1, y + 0.04f, w}, Swatch::Black);
}

void addDiffuser(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float x0 = d.rear + 0.02f, x1 = d.rear + 0.55f;
    const float y0 = prof.bottom(d.rear + 0.3f) - 0.02f;
    for (float z : {-0.46f, -0.16f, 0.16f, 0.46f}) {
        const std::vector<P3> fin = {{x0, y0, 0}, {x1, y0, 0}, {x0, y0 + 0.22f, 0}};
        addPrism(part, fin, z - 0.015f, z + 0.015f, Swatch::Black);
    }
}

void addChromeBumpers(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float pipesTop = d.exhaustHeight - 0.15f + 0.1f;
    const float yf = prof.bottom(d.front) + 0.14f;
    // The rear bar is lifted when the pipes are high, so its lower edge is never below pipesTop.
    // With the floor at 0.25 and exhaustHeight 0.5 the choice is between 0.39 and 0.45, and 0.45
    // wins.
    const float yr = std::max(prof.bottom(d.rear) + 0.14f, pipesTop);
    const float wf = prof.halfWidth(d.front - 0.1f) - 0.02f, wr = prof.halfWidth(d.rear + 0.1f) - 0.02f;
    addBoxIn(part, {d.front - 0.12f, yf, -wf}, {d.front + 0.05f, yf + 0.1f, wf}, Swatch::Chrome);
    addBoxIn(part, {d.rear - 0.05f, yr, -wr}, {d.rear + 0.12f, yr + 0.1f, wr}, Swatch::Chrome);
}

// The windscreen standing on the cowl and a faired headrest behind each seat.
void addOpenCockpit(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    const float base = prof.top(d.screenX) - 0.02f;
    const float w = prof.halfWidth(d.screenX) * 0.82f;
    addPrism(part,
             {{d.screenX, base, 0}, {d.screenX + 0.05f, base, 0}, {d.roofFrontX + 0.04f, d.roofY, 0},
              {d.roofFrontX, d.roofY, 0}},
             -w, w, Swatch::Glass);
    const float deck = prof.top(d.roofRearX) - 0.02f;
    for (float zs : {-1.0f, 1.0f}) {
        const float z0 = zs > 0 ? 0.14f : -0.46f;
        addPrism(part,
                 {{d.roofRearX - 0.7f, deck, 0}, {d.roofRearX + 0.06f, deck, 0}, {d.roofRearX + 0.06f, deck + 0.2f, 0},
                  {d.roofRearX - 0.04f, deck + 0.25f, 0}},
                 z0, z0 + 0.32f, d.roofAccent ? Swatch::Accent : Swatch::Paint);
    }
}

void addPickupBed(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    // Bed sides and tailgate standing on the low deck, up to the sill.
    SwatchChoice paint{Swatch::Paint};
    const float x0 = d.rear + 0.04f, x1 = d.deckX - 0.02f;
    // The deck is measured half-way along the bed, and the sides sink 0.05 into it.
    const float y0 = prof.top(0.5f * (x0 + x1)) - 0.05f, y1 = d.beltY;
    const float w = prof.halfWidth(0.5f * (x0 + x1));
    for (float zs : {-1.0f, 1.0f}) {
        const float z0 = zs > 0 ? w - 0.09f : -w, z1 = zs > 0 ? w : -w + 0.09f;
        addBox(part, {x0, y0, z0}, {x1, y1, z1}, swatchFaceUv, &paint);
    }
    // The tailgate reaches from d.rear to d.rear + 0.1, overlapping the ends of the sides by 0.06.
    // It goes 0.2 deeper than they do, so it also covers the tail just below the deck.
    addBox(part, {x0 - 0.04f, y0 - 0.2f, -w}, {x0 + 0.06f, y1, w}, swatchFaceUv, &paint);
}

typedef std::vector<std::pair<float, float>> Outline;

// The part of a convex outline inside z0..z1, y0..y1.
Outline clipped(const Outline& in, float z0, float z1, float y0, float y1) {
    // Cuts by the four limits in turn, feeding each result to the next. A convex outline stays
    // convex, so addLenses can fan it into triangles; one that lies wholly outside comes back
    // empty.
    Outline out = in;
    // Each edge of the box as: keep where sign * (coordinate - limit) >= 0.
    const struct {
        int axis;
        float limit, sign;
    } edges[4] = {{0, z0, 1}, {0, z1, -1}, {1, y0, 1}, {1, y1, -1}};
    for (const auto& e : edges) {
        Outline next;
        auto value = [&](const std::pair<float, float>& p) { return e.sign * ((e.axis ? p.second : p.first) - e.limit); };
        for (size_t i = 0; i < out.size(); ++i) {
            const auto& a = out[i];
            const auto& b = out[(i + 1) % out.size()];
            const float va = value(a), vb = value(b);
            if (va >= 0) next.push_back(a);
            if ((va >= 0) != (vb >= 0)) {
                // The signs differ here, so va - vb cannot be 0. For the limit z1 = 0.8 and an
                // edge from z 0.7 to 1.0, va is 0.1 and vb is -0.2; u is 1/3 and the new corner
                // lands on 0.8.
                const float u = va / (va - vb);
                next.push_back({a.first + (b.first - a.first) * u, a.second + (b.second - a.second) * u});
            }
        }
        out = next;
        if (out.size() < 3) return {};
    }
    return out;
}

struct LensUv {
    const CarProfile* prof;
    bool front;
};

// Looks the point up in the same end-view mapping the painter draws with, so a lens face shows the
// lamp painted at its own z and y. user must point to a living LensUv.
void lensUv(const P3& p, const P3&, const void* user, float* s, float* t) {
    const LensUv& u = *static_cast<const LensUv*>(user);
    if (u.front)
        frontUv(*u.prof, p.z, p.y, s, t);
    else
        backUv(*u.prof, p.z, p.y, s, t);
}

// Lens faces a hair proud of the nose and the tail, over the painted lamps,
// clipped to the end face. Their normals lean up toward the lamps overhead,
// so that a lens stays bright where its end of the car is in shadow: the
// renderer has no glow of its own for a texture.
void addLenses(ShapePart& part, const CarDesign& d, const CarProfile& prof, bool front, float endShrink) {
    const float x = front ? d.front + 0.004f : d.rear - 0.004f;
    const float at = front ? d.front : d.rear;
    const float b = prof.bottom(at), top = prof.top(at);
    const float cy = 0.5f * (b + top);
    // The end face is the section at the nose or tail, shrunk by endShrink about its mid-height,
    // and lenses stay 0.01 inside it. With a floor of 0.3, a top of 0.9 and endShrink 0.9, cy is
    // 0.6 and a lens may fill 0.34 to 0.86.
    const float zMax = endShrink * 0.975f * prof.halfWidth(at) - 0.01f;
    const float yMin = cy + endShrink * (b - cy) + 0.01f, yMax = cy + endShrink * (top - cy) - 0.01f;
    const P3 n = P3(front ? 0.35f : -0.35f, 0.94f, 0).unit();
    const LensUv uv{&prof, front};
    for (const Lamp& lamp : front ? frontLamps(d) : rearLamps(d)) {
        if (!lamp.lens) continue;
        const Outline o = clipped(lamp.outline, -zMax, zMax, yMin, yMax);
        // A fan from corner 0: four corners give two triangles. Testing i + 1 < size, not i < size
        // - 1, keeps an empty outline from wrapping the unsigned size.
        for (size_t i = 1; i + 1 < o.size(); ++i) {
            ShapeCorner c[3];
            // The nose looks along +x and the tail along -x, so one of them needs its triangles
            // turned the other way; swapping the last two corners does it. This counts on both
            // lamps of a pair having the same turning order.
            const size_t idx[3] = {0, front ? i + 1 : i, front ? i : i + 1};
            for (int k = 0; k < 3; ++k) {
                c[k].p = P3(x, o[idx[k]].second, o[idx[k]].first);
                c[k].n = n;
                lensUv(c[k].p, n, &uv, &c[k].s, &c[k].t);
            }
            addTriangle(part, c[0], c[1], c[2]);
        }
    }
}

}  // namespace

void addSpoiler(ShapePart& part, const CarDesign& d, const CarProfile& prof) {
    switch (d.spoiler) {
        case Spoiler::None:
        case Spoiler::Ducktail: break;  // the ducktail is in the boot lid's line
        case Spoiler::Lip: addLip(part, d, prof); break;
        case Spoiler::Roof: addRoofSpoiler(part, d, prof); break;
        case Spoiler::Wing: addWing(part, d, prof, false); break;
        case Spoiler::BigWing: addWing(part, d, prof, true); break;
    }
}

// Mirrors and lenses go on every design. The rest hang on flags tested one by one, so extras can
// be combined. endShrink is the scale of the end faces, used here to clip the lenses to them.
void addExtras(ShapePart& part, const CarDesign& d, const CarProfile& prof, float endShrink) {
    addMirrors(part, d, prof);
    addLenses(part, d, prof, true, endShrink);
    addLenses(part, d, prof, false, endShrink);
    if (d.has(kHoodScoop)) {
        // On the bonnet ahead of the windscreen, open to the front.
        const float x0 = d.screenX + 0.25f, x1 = d.screenX + 1.0f;
        addScoop(part,
                 {{x0, prof.top(x0) - 0.05f, 0}, {x1, prof.top(x1) - 0.05f, 0}, {x1, prof.top(x1) + 0.07f, 0},
                  {x1 - 0.12f, prof.top(x1) + 0.11f, 0}, {x0, prof.top(x0) + 0.06f, 0}},
                 0.3f);
    }
    if (d.has(kRoofScoop)) {
        const float x0 = d.roofRearX + 0.35f, x1 = x0 + 0.45f;
        const float y = d.roofY + 0.02f;
        addScoop(part, {{x0, y - 0.04f, 0}, {x1, y - 0.04f, 0}, {x1, y + 0.09f, 0}, {x0, y + 0.02f, 0}}, 0.22f);
    }
    if (d.has(kRoofRack)) addRoofRack(part, d, prof);
    if (d.has(kSpareWheel)) addSpareWheel(part, d, prof);
    if (d.has(kBullBar)) addBullBar(part, d, prof);
    if (d.has(kMudFlaps)) addMudFlaps(part, d);
    if (d.has(kSpotLamps)) addSpotLamps(part, d, prof);
    if (d.has(kSplitter)) addSplitter(part, d, prof);
    if (d.has(kDiffuser)) addDiffuser(part, d, prof);
    if (d.has(kChromeBumpers)) addChromeBumpers(part, d, prof);
    if (d.has(kPickupBed)) addPickupBed(part, d, prof);
    if (d.has(kOpenTop)) addOpenCockpit(part, d, prof);
}

}  // namespace cars
}  // namespace basegen
