#include "cars/wheel.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "cars/car_paint.h"

namespace basegen {
namespace cars {

namespace {

const float kPi = 3.1415927f;
const int kSegments = 24;
const int kTexSize = 256;

// Atlas: the outer face (tyre wall and rim) in the top-left quarter, the inner
// face in the top-right quarter, the tread around the bottom half.
struct WheelUv {
    float radius;
};

void outerFaceUv(const P3& p, const P3&, const void* user, float* s, float* t) {
    const float r = static_cast<const WheelUv*>(user)->radius;
    *s = 0.25f + 0.245f * p.x / r;
    *t = 0.25f - 0.245f * p.y / r;
}

void innerFaceUv(const P3& p, const P3&, const void* user, float* s, float* t) {
    const float r = static_cast<const WheelUv*>(user)->radius;
    *s = 0.75f - 0.245f * p.x / r;
    *t = 0.25f - 0.245f * p.y / r;
}

void treadUv(const P3& p, const P3& n, const void*, float* s, float* t) {
    // Pick the angle branch of the face, so no face spans the seam.
    const float faceAngle = std::atan2(n.y, n.x);
    float a = std::atan2(p.y, p.x);
    if (a - faceAngle > kPi) a -= 2 * kPi;
    if (faceAngle - a > kPi) a += 2 * kPi;
    *s = std::min(1.0f, std::max(0.0f, (a + kPi) / (2 * kPi)));
    *t = 0.5f + 0.5f * std::min(1.0f, std::max(0.0f, (p.z + wheelHalfWidth) / (2 * wheelHalfWidth)));
}

// Revolves a profile of (radius, z) points about the z axis.
void revolve(ShapePart& part, const std::vector<std::pair<float, float>>& profile, UvFunction uv, const void* user) {
    std::vector<P3> grid;
    for (const auto& rz : profile) {
        for (int j = 0; j < kSegments; ++j) {
            const float a = -2 * kPi * j / kSegments;  // this way round the faces point out
            grid.push_back({rz.first * std::cos(a), rz.first * std::sin(a), rz.second});
        }
    }
    addSmoothGrid(part, grid, static_cast<int>(profile.size()), kSegments, true, uv, user);
}

}  // namespace

void buildWheel(const CarDesign& d, int material, Shape& shape) {
    const float R = wheelRadius(d);
    const float hw = wheelHalfWidth;
    const float rim = 0.66f * R;
    ShapePart& part = shape.parts[shape.addPart("wheel", material)];
    WheelUv uv{R};
    // Profiles run so the faces point outward: z rising along the tread,
    // radius falling on the outer face, rising on the inner face.
    revolve(part, {{R - 0.05f, -hw}, {R - 0.012f, -hw + 0.025f}, {R, -hw + 0.07f}, {R, hw - 0.07f},
                   {R - 0.012f, hw - 0.025f}, {R - 0.05f, hw}},
            treadUv, nullptr);
    revolve(part, {{R - 0.05f, hw}, {0.5f * (R + rim), hw + 0.005f}, {rim + 0.02f, hw - 0.005f}, {rim, hw - 0.015f},
                   {rim - 0.03f, hw - 0.04f}, {0.3f * rim, hw - 0.06f}, {0.16f * rim, hw - 0.03f},
                   {0.0f, hw - 0.025f}},
            outerFaceUv, &uv);
    revolve(part, {{0.0f, -hw + 0.03f}, {rim, -hw + 0.03f}, {0.5f * (R + rim), -hw - 0.005f}, {R - 0.05f, -hw}},
            innerFaceUv, &uv);
}

Image paintWheelTexture(int carNumber) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTexSize, kTexSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.07, 0.07, 0.075);
    cairo_paint(cr);

    const double q = kTexSize / 2.0;
    const double discR = 0.49 * q * 2;  // the face mapping's 0.245 of the atlas per radius
    const double rimR = discR * 0.66;
    // Rim colour and spoke count differ from car to car.
    static const float rimColours[4][3] = {{0.78f, 0.79f, 0.82f}, {0.85f, 0.7f, 0.3f}, {0.36f, 0.37f, 0.4f},
                                           {0.9f, 0.9f, 0.92f}};
    const float* rc = rimColours[carNumber % 4];
    const int spokes = 5 + carNumber % 4;

    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? q / 2 : q + q / 2, cy = q / 2;
        // Tyre wall with a lighter lettering band.
        cairo_arc(cr, cx, cy, discR / 2 * 1.0, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.09, 0.09, 0.09);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, discR / 2 * 0.86, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.16);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const double r = rimR / 2;
        if (side == 1) {  // inner face: plain dark steel
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.21);
            cairo_fill(cr);
            continue;
        }
        // Rim barrel, dark behind the spokes, then the spokes and hub.
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_source_rgb(cr, rc[0], rc[1], rc[2]);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r * 0.88, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.04, 0.04, 0.045);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, rc[0] * 0.9, rc[1] * 0.9, rc[2] * 0.9);
        for (int k = 0; k < spokes; ++k) {
            const double a = 2 * kPi * k / spokes;
            const double wdt = (spokes > 6 ? 0.16 : 0.24);
            cairo_move_to(cr, cx + std::cos(a - wdt * 0.5) * r * 0.2, cy + std::sin(a - wdt * 0.5) * r * 0.2);
            cairo_line_to(cr, cx + std::cos(a - wdt * 0.35) * r * 0.9, cy + std::sin(a - wdt * 0.35) * r * 0.9);
            cairo_line_to(cr, cx + std::cos(a + wdt * 0.35) * r * 0.9, cy + std::sin(a + wdt * 0.35) * r * 0.9);
            cairo_line_to(cr, cx + std::cos(a + wdt * 0.5) * r * 0.2, cy + std::sin(a + wdt * 0.5) * r * 0.2);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * kPi);
        cairo_set_source_rgb(cr, rc[0], rc[1], rc[2]);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r * 0.1, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_fill(cr);
    }

    // Tread: dark rubber with blocks between two grooves.
    cairo_rectangle(cr, 0, q, kTexSize, q);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
    for (double y : {q + q * 0.33, q + q * 0.63}) {
        cairo_rectangle(cr, 0, y, kTexSize, q * 0.05);
        cairo_fill(cr);
    }
    for (int k = 0; k < 48; ++k) {
        const double x = kTexSize * k / 48.0;
        cairo_rectangle(cr, x, q + q * 0.12, 1.5, q * 0.76);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    Image img = cairoToImage(surface);
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace cars
}  // namespace basegen
