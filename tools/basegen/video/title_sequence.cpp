/*
 * Draws a looping night drive frame by frame with cairo and has it written as a Motion JPEG AVI.
 * introFrame turns a frame number into seconds and paints back to front: sky and hills, road with
 * lamps, title, then a black overlay for the fades. Everything on the road goes through project,
 * which maps world positions to the 800 x 500 design picture. No state passes from one frame to
 * the next, so a frame depends on its number alone. generateVideo hands introFrame to writeAvi as
 * the callback.
 */
#include "video/title_sequence.h"

#include <cmath>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pictures.h"
#include "random.h"
#include "video/avi_writer.h"

namespace basegen {

namespace {

// Design units of the 800 x 500 picture, y down.
constexpr double kWide = 800, kTall = 500;
constexpr double kHorizon = 270;
constexpr double kFocal = 380;
constexpr double kEyeHeight = 2.2;
constexpr double kLampSpacing = 16;        // world units between lamp posts
constexpr double kSpeed = 30;              // world units per second the camera runs
constexpr Rgb kLamp = {1.0, 0.70, 0.36};

struct Projected {
    double x, y, scale;
};

// World x to the right, height up, z ahead of the camera; the road bends a
// little with distance so the circuit reads as a circuit, not a runway.
Projected project(double x, double height, double z, double bend) {
    // The scale is design units per world unit at depth z, which must be above 0. At z = 38 it is
    // 10, so a road point 5 to the right with no bend lands at x = 450, y = 292. Anything at eye
    // height falls on the horizon at every depth. The bend shift grows linearly on screen, as z
    // squared is divided by z: with bend 0.35 it is about 117 units at z = 220.
    const double s = kFocal / z;
    return {kWide / 2 + (x + bend * z * z * 0.004) * s, kHorizon + (kEyeHeight - height) * s, s};
}

// A white core turns to the given colour by 15% of the radius, and alpha reaches 0 at the rim so
// no edge shows. It expects an empty current path, since cairo_arc would otherwise join on to it.
void glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.15, c.r, c.g, c.b, alpha * 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, alpha * 0.2);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this only gives up ours.
    cairo_pattern_destroy(g);
}

void skyAndHills(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.01, 0.015, 0.05);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.04, 0.06, 0.15);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.12, 0.12, 0.26);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The fixed seed puts the same stars in every frame; a changing one would make them flicker.
    // Adding or reordering random calls in the loop moves the whole field.
    Random random(1010);
    for (int i = 0; i < 140; ++i) {
        const double x = random.range(0, kWide), y = random.range(0, kHorizon - 40);
        cairo_arc(cr, x, y, random.range(0.6, 1.4), 0, 2 * M_PI);
        // Stars dim towards the horizon: halfway down, at y = 135, the random alpha is halved.
        setRgb(cr, kIce, random.range(0.2, 0.8) * (1 - y / kHorizon));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0, kHorizon + 4);
    for (int x = 0; x <= kWide; x += 5) {
        // The waves keep h between -2 and 42, so the ridge stays above the outline's base at
        // kHorizon + 4.
        const double h = 20 + 12 * std::sin(x * 0.012 + 1.3) + 7 * std::sin(x * 0.034 + 4.1) + 3 * std::sin(x * 0.1);
        cairo_line_to(cr, x, kHorizon - h);
    }
    cairo_line_to(cr, kWide, kHorizon + 4);
    cairo_close_path(cr);
    setRgb(cr, {0.02, 0.025, 0.05});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kHorizon, kWide, kTall - kHorizon);
    setRgb(cr, {0.015, 0.02, 0.03});
    cairo_fill(cr);
}

// The road from the camera to the horizon, with the lamps passing by at
// travelled world units along it.
void road(cairo_t* cr, double travelled, double bend) {
    const double halfWidth = 5.0, nearZ = 1.4, farZ = 220;
    cairo_move_to(cr, project(-halfWidth, 0, nearZ, bend).x, project(-halfWidth, 0, nearZ, bend).y);
    // Depth grows by 15% a step, which packs points closely near the camera. The outline runs out
    // along the left edge and back along the right. Its near end lies below the picture, because
    // the road already crosses the bottom edge at about z = 3.6.
    for (double z = nearZ; z <= farZ; z *= 1.15) cairo_line_to(cr, project(-halfWidth, 0, z, bend).x, project(-halfWidth, 0, z, bend).y);
    for (double z = farZ; z >= nearZ; z /= 1.15) cairo_line_to(cr, project(halfWidth, 0, z, bend).x, project(halfWidth, 0, z, bend).y);
    cairo_close_path(cr);
    cairo_pattern_t* asphalt = cairo_pattern_create_linear(0, kHorizon, 0, kTall);
    cairo_pattern_add_color_stop_rgb(asphalt, 0, 0.06, 0.065, 0.08);
    cairo_pattern_add_color_stop_rgb(asphalt, 1, 0.11, 0.11, 0.12);
    cairo_set_source(cr, asphalt);
    cairo_fill(cr);
    cairo_pattern_destroy(asphalt);

    // Kerb stripes and centre dashes move with the camera.
    const double phase = std::fmod(travelled, 8.0);
    // Marks sit at fixed multiples of 8 along the track. After 30 units the phase is 6, so the
    // first ones are at z = 2, 10 and 18. Those nearer than nearZ are skipped, as z can come close
    // to 0, where the projection blows up.
    for (double z = 8 - phase; z < farZ; z += 8) {
        if (z < nearZ) continue;
        const double fade = std::fmin(1.0, 70 / z);
        for (int side = -1; side <= 1; side += 2) {
            const Projected a = project(side * halfWidth, 0, z, bend), b = project(side * halfWidth, 0, z + 4, bend);
            const Projected c = project(side * (halfWidth - 0.5), 0, z + 4, bend), d = project(side * (halfWidth - 0.5), 0, z, bend);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_line_to(cr, c.x, c.y);
            cairo_line_to(cr, d.x, d.y);
            cairo_close_path(cr);
            setRgb(cr, kRed, 0.55 * fade);
            cairo_fill(cr);
        }
        const Projected a = project(-0.1, 0, z, bend), b = project(0.1, 0, z, bend);
        const Projected c = project(0.1, 0, z + 3, bend), d = project(-0.1, 0, z + 3, bend);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, c.x, c.y);
        cairo_line_to(cr, d.x, d.y);
        cairo_close_path(cr);
        setRgb(cr, kAmber, 0.75 * fade);
        cairo_fill(cr);
    }

    // Lamp posts, far to near, with their pools of light on the damp road.
    const double lampPhase = std::fmod(travelled, kLampSpacing);
    // Starts at the last multiple of 16 within farZ, 208, less the phase: after 30 units that is
    // 194, then 178 and so on. Going far to near lets closer lamps cover distant ones. When the
    // phase wraps, a new lamp enters at 208 and the rest carry on without a jump.
    for (double z = farZ - std::fmod(farZ, kLampSpacing) - lampPhase; z >= 3; z -= kLampSpacing) {
        const double fog = std::fmin(1.0, 45 / z);
        for (int side = -1; side <= 1; side += 2) {
            const Projected pool = project(side * 3.2, 0, z, bend);
            cairo_save(cr);
            // Moving the origin to the pool before scaling flattens the round glow about its own
            // centre, making it lie on the road.
            cairo_translate(cr, pool.x, pool.y);
            cairo_scale(cr, 1, 0.3);
            glow(cr, 0, 0, 5.5 * pool.scale, kLamp, 0.35 * fog);
            cairo_restore(cr);
            const Projected base = project(side * 6.4, 0, z, bend), top = project(side * 6.4, 8.0, z, bend);
            const Projected head = project(side * 4.3, 7.8, z, bend);
            cairo_move_to(cr, base.x, base.y);
            cairo_line_to(cr, top.x, top.y);
            cairo_line_to(cr, head.x, head.y);
            cairo_set_line_width(cr, std::fmax(0.8, 0.2 * base.scale));
            setRgb(cr, {0.17, 0.18, 0.22}, 0.5 + 0.5 * fog);
            cairo_stroke(cr);
            glow(cr, head.x, head.y, 1.5 * head.scale + 4, kLamp, 0.5 + 0.45 * fog);
        }
    }
    // Tail lights of a car far ahead, weaving a little.
    for (int side = -1; side <= 1; side += 2) {
        const Projected p = project(side * 0.8 + 1.2 * std::sin(travelled * 0.05), 0.8, 38, bend);
        glow(cr, p.x, p.y, 12, kRed, 0.9);
    }
    // Fog on the horizon.
    cairo_pattern_t* fog = cairo_pattern_create_linear(0, kHorizon - 60, 0, kHorizon + 80);
    // Alpha is 0 at both ends, so painting the whole picture changes only the band from y = 210 to
    // 350, strongest at 273.
    cairo_pattern_add_color_stop_rgba(fog, 0, 0.35, 0.40, 0.55, 0.0);
    cairo_pattern_add_color_stop_rgba(fog, 0.45, 0.35, 0.40, 0.55, 0.3);
    cairo_pattern_add_color_stop_rgba(fog, 1, 0.35, 0.40, 0.55, 0.0);
    cairo_set_source(cr, fog);
    cairo_paint(cr);
    cairo_pattern_destroy(fog);
}

void title(cairo_t* cr, double alpha, double sweep) {
    drawTitleName(cr, kWide / 2, 150, 120, alpha);
    // A cyan streak drawn out under the name from the left.
    if (sweep > 0) {
        cairo_move_to(cr, 150, 176);
        cairo_line_to(cr, 150 + 510 * sweep, 176 - 6 * sweep);
        strokeGlow(cr, kCyan, 2.5, 8, 0.9 * alpha);
    }
}

// Clamps to 0..1 and eases with zero slope at both ends, so callers may pass times before or after
// their fade. An input of 0.25 gives about 0.16.
double smooth(double t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

}  // namespace

Image introFrame(int n) {
    const double seconds = double(n) / kIntroFramesPerSecond;
    const double length = double(kIntroFrames) / kIntroFramesPerSecond;
    Canvas canvas(kIntroWidth, kIntroHeight, kWide, kTall);
    cairo_t* cr = canvas.cr();
    skyAndHills(cr);
    road(cr, seconds * kSpeed, 0.35 * std::sin(seconds * 0.9));
    // The name fades in from 0.6 to 1.6 s and the streak grows from 1.4 to 2.3 s, starting before
    // the name is fully opaque.
    title(cr, smooth((seconds - 0.6) / 1.0), smooth((seconds - 1.4) / 0.9));
    // From black and back to black, so the loop joins without a jump.
    const double light = smooth(seconds / 0.5) * smooth((length - seconds) / 0.5);
    if (light < 1) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1 - light);
        cairo_paint(cr);
    }
    return canvas.toImage();
}

bool generateVideo(const std::string& baseDir) {
    AviSettings settings;
    // The size must match what introFrame returns, since the writer rejects an image of any other
    // size.
    settings.width = kIntroWidth;
    settings.height = kIntroHeight;
    settings.framesPerSecond = kIntroFramesPerSecond;
    settings.codec = AviCodec::MotionJpeg;
    settings.quality = 8;
    return writeAvi(baseDir + "/video/intro.avi", settings, kIntroFrames, introFrame);
}

}  // namespace basegen
