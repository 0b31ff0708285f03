/*
 * Turns a design's lamp styles into outlines in (z, y) for the nose and the tail. Both entry
 * points take a band just under the top edge of their end, place lamps by fractions of the half
 * width and the band's height, and let addPair add the mirror image. The order of the list
 * matters, since an indicator or reversing lamp comes after the lamp it lies on. Nothing is kept
 * between calls.
 */
#include "cars/car_lamps.h"

#include <cmath>

namespace basegen {
namespace cars {

namespace {

typedef std::vector<std::pair<float, float>> Outline;

Outline rect(float z0, float y0, float z1, float y1) { return {{z0, y0}, {z1, y0}, {z1, y1}, {z0, y1}}; }

// Twelve corners, 30 degrees apart. They turn counter-clockwise, as rect does when z0 < z1 and y0
// < y1.
Outline ellipse(float zc, float yc, float rz, float ry) {
    Outline o;
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * i / 12;
        o.push_back({zc + rz * std::cos(a), yc + ry * std::sin(a)});
    }
    return o;
}

// The mirror image across the centre line, in the same turning order.
Outline mirrored(const Outline& o) {
    Outline m;
    // Negating z alone would reverse the turn, and the lens triangles built from it would face
    // inward; walking backwards restores it. (0.4, 0), (0.9, 0), (0.9, 0.3) becomes (-0.9, 0.3),
    // (-0.9, 0), (-0.4, 0), still counter-clockwise.
    for (auto it = o.rbegin(); it != o.rend(); ++it) m.push_back({-it->first, it->second});
    return m;
}

void addPair(std::vector<Lamp>& lamps, LampKind kind, const Outline& right, bool lens) {
    lamps.push_back({kind, right, lens});
    lamps.push_back({kind, mirrored(right), lens});
}

}  // namespace

std::vector<Lamp> frontLamps(const CarDesign& d) {
    const float w = d.halfWidth;
    const float nh = d.noseY - d.bottom;
    // The lamp band lies 4 to 36 percent of the nose height below its top. With noseY 0.8 and
    // bottom 0.3 it runs from 0.62 to 0.78, so h is 0.16.
    const float top = d.noseY - 0.04f * nh, bottom = d.noseY - 0.36f * nh, h = top - bottom;
    std::vector<Lamp> lamps;
    switch (d.headLamps) {
        case HeadLamps::Slim:  // narrow blades, sweeping up to the outside
            addPair(lamps, LampKind::Head,
                    {{0.42f * w, bottom + 0.2f * h}, {0.92f * w, bottom + 0.55f * h}, {0.92f * w, bottom + 0.85f * h},
                     {0.42f * w, bottom + 0.45f * h}},
                    true);
            break;
        case HeadLamps::Round:
            addPair(lamps, LampKind::Head, ellipse(0.68f * w, bottom + 0.5f * h, 0.2f * w, 0.45f * h), true);
            break;
        case HeadLamps::Wide:
            addPair(lamps, LampKind::Head, rect(0.44f * w, bottom + 0.1f * h, 0.93f * w, top - 0.1f * h), true);
            // Lies on the outer end of the head lamp, from 0.8 w outward. It takes no lens of its
            // own because the head lamp's face already covers that area.
            addPair(lamps, LampKind::Indicator, rect(0.8f * w, bottom + 0.1f * h, 0.93f * w, top - 0.1f * h), false);
            break;
        case HeadLamps::Twin:
            for (float k : {0.5f, 0.8f})
                addPair(lamps, LampKind::Head, ellipse(k * w, bottom + 0.5f * h, 0.13f * w, 0.4f * h), true);
            break;
    }
    return lamps;
}

std::vector<Lamp> rearLamps(const CarDesign& d) {
    const float w = d.halfWidth;
    const float th = d.tailY - d.bottom;
    const float top = d.tailY - 0.04f * th, bottom = d.tailY - 0.34f * th, h = top - bottom;
    std::vector<Lamp> lamps;
    switch (d.tailLamps) {
        case TailLamps::Bar:  // one strip across the tail, deeper at the ends
            lamps.push_back({LampKind::Tail, rect(-0.9f * w, top - 0.55f * h, 0.9f * w, top - 0.25f * h), true});
            addPair(lamps, LampKind::Tail, rect(0.62f * w, top - 0.65f * h, 0.93f * w, top - 0.15f * h), true);
            break;
        case TailLamps::Round:
            for (float k : {0.5f, 0.78f})
                addPair(lamps, LampKind::Tail, ellipse(k * w, top - 0.45f * h, 0.11f * w, 0.38f * h), true);
            break;
        case TailLamps::Vertical:  // tall lamps up the corners, indicators at their feet
            // Runs past the band at both ends. The body clips the lens face to the end of the car,
            // so the outline may be taller than that face.
            addPair(lamps, LampKind::Tail, rect(0.62f * w, bottom - 0.2f * h, 0.93f * w, top + 0.14f), true);
            addPair(lamps, LampKind::Indicator, rect(0.62f * w, bottom - 0.2f * h, 0.93f * w, bottom + 0.05f * h),
                    false);
            break;
        case TailLamps::Wide:  // broad blocks with a white reversing lamp inboard
            addPair(lamps, LampKind::Tail, rect(0.3f * w, top - 0.8f * h, 0.93f * w, top - 0.05f * h), true);
            addPair(lamps, LampKind::Reverse, rect(0.3f * w, top - 0.6f * h, 0.45f * w, top - 0.25f * h), false);
            break;
        case TailLamps::Slant:  // wedges rising to the outside
            addPair(lamps, LampKind::Tail,
                    {{0.4f * w, top - 0.7f * h}, {0.93f * w, top - 0.5f * h}, {0.93f * w, top}, {0.4f * w, top - 0.35f * h}},
                    true);
            break;
    }
    if (d.has(kDiffuser))  // rain lamp in the middle of the diffuser
        lamps.push_back({LampKind::Tail, rect(-0.06f, d.bottom + 0.18f, 0.06f, d.bottom + 0.26f), true});
    return lamps;
}

}  // namespace cars
}  // namespace basegen
