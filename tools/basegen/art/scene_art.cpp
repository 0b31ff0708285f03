// The splash and loading pictures: a lamp-lit road at night, in fog.
#include <cmath>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pictures.h"
#include "random.h"

namespace basegen {

namespace {

// Paints a night road in one-point perspective and uses it as the backdrop of two pictures, each
// finished with the slanted title and a cyan line. Road, lamps and tail lights are placed in world
// units and pass through one projection, while sky, hills and fog are laid out directly in picture
// units around the same horizon. There is no depth test: later paint covers earlier paint, so the
// order of the steps decides what stands in front.
constexpr double kHorizon = 330;  // design units, y down, of the 800 x 600 picture
// Picture units per world unit at distance 1; the scale at distance z is 420 / z.
constexpr double kFocal = 420;
// A point at this height lands on the horizon at every distance, lower ones below it and higher
// ones above.
constexpr double kEyeHeight = 2.4;

// The scale is kept beside the position so that callers can size strokes and glows by distance.
struct Projected {
    double x, y, scale;
};

// Takes x from the road's centre, height above the road and z ahead of the eye, which must be
// above zero. At z = 6 the scale is 70, so a road point at x = 3.5 lands at (645, 498).
Projected project(double x, double height, double z) {
    const double s = kFocal / z;
    return {400 + x * s, kHorizon + (kEyeHeight - height) * s, s};
}

// Fades from a white core through c to nothing at radius. An arc joins onto an open path, so the
// path must be empty on entry; the fill leaves it empty again, with the context's source replaced.
void glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.12, c.r, c.g, c.b, alpha * 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, alpha * 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Fills the whole 800 x 600 area from back to front. All scatter comes from one random stream, so
// adding, removing or reordering a draw shifts everything drawn from it afterwards.
void nightRoad(cairo_t* cr, uint64_t seed, Rgb skyLow, Rgb lampColour) {
    Random random(seed);
    // Sky.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.01, 0.015, 0.05);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.04, 0.06, 0.14);
    cairo_pattern_add_color_stop_rgb(sky, 1, skyLow.r, skyLow.g, skyLow.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 260; ++i) {
        const double x = random.range(0, 800), y = random.range(0, kHorizon - 40);
        // Stars dim towards the horizon: at y = 290, the lowest they reach, the factor is about
        // 0.12.
        const double b = random.range(0.2, 0.9) * (1 - y / kHorizon);
        cairo_arc(cr, x, y, random.range(0.4, 1.1), 0, 2 * M_PI);
        setRgb(cr, kIce, b);
        cairo_fill(cr);
    }
    // Hills, then a ground plane.
    const double p1 = random.range(0, 6), p2 = random.range(0, 6);
    cairo_move_to(cr, 0, kHorizon + 5);
    for (int x = 0; x <= 800; x += 4) {
        // The waves sum to between -3 and 47 units, so the outline can dip just under the horizon;
        // the base at +5 still lies below it.
        const double h = 22 + 14 * std::sin(x * 0.011 + p1) + 8 * std::sin(x * 0.031 + p2) + 3 * std::sin(x * 0.09);
        cairo_line_to(cr, x, kHorizon - h);
    }
    cairo_line_to(cr, 800, kHorizon + 5);
    cairo_close_path(cr);
    setRgb(cr, {0.02, 0.025, 0.05});
    cairo_fill(cr);
    for (int i = 0; i < 90; ++i) {
        const double x = random.range(0, 800), y = kHorizon - random.range(0, 10);
        cairo_arc(cr, x, y, random.range(0.4, 1.0), 0, 2 * M_PI);
        setRgb(cr, kAmber, random.range(0.3, 0.8));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, kHorizon, 800, 600 - kHorizon);
    setRgb(cr, {0.015, 0.02, 0.03});
    cairo_fill(cr);
    // Road surface.
    const double halfWidth = 5.0;
    // At z = 1.2 the corners fall far below the picture (y = 1170), so the road runs off the
    // bottom edge. The apex is the vanishing point, where all lines parallel to the road meet.
    const Projected nearLeft = project(-halfWidth, 0, 1.2), nearRight = project(halfWidth, 0, 1.2);
    cairo_move_to(cr, nearLeft.x, nearLeft.y);
    cairo_line_to(cr, 400, kHorizon);
    cairo_line_to(cr, nearRight.x, nearRight.y);
    cairo_close_path(cr);
    cairo_pattern_t* road = cairo_pattern_create_linear(0, kHorizon, 0, 600);
    cairo_pattern_add_color_stop_rgb(road, 0, 0.06, 0.065, 0.08);
    cairo_pattern_add_color_stop_rgb(road, 1, 0.10, 0.10, 0.11);
    cairo_set_source(cr, road);
    cairo_fill(cr);
    cairo_pattern_destroy(road);
    // Grain of the asphalt, finer with distance.
    for (int i = 0; i < 2500; ++i) {
        // Squaring the random number crowds the grains towards the viewer: half of them lie nearer
        // than z = 16.5.
        const double z = 1.5 + std::pow(random.uniform(), 2.0) * 60, x = random.range(-halfWidth, halfWidth);
        const Projected g = project(x, 0, z);
        cairo_rectangle(cr, g.x, g.y, std::fmax(0.5, 0.03 * g.scale), std::fmax(0.5, 0.015 * g.scale));
        setRgb(cr, random.chance(0.5) ? kWhite : kBlack, 0.06);
        cairo_fill(cr);
    }
    // Pools of lamp light on the road, far ones first.
    for (double z = 200; z >= 6; z -= 14) {
        for (int side = -1; side <= 1; side += 2) {
            const Projected p = project(side * 3.5, 0, z);
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_scale(cr, 1, 0.3);
            glow(cr, 0, 0, 6 * p.scale, lampColour, 0.4 * std::fmin(1.0, 40 / z));
            cairo_restore(cr);
        }
    }
    // Edge lines and the dashed centre line.
    for (int side = -1; side <= 1; side += 2) {
        const Projected a = project(side * (halfWidth - 0.4), 0, 1.2);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, 400, kHorizon);
        cairo_set_line_width(cr, 3);
        setRgb(cr, kWhite, 0.55);
        cairo_stroke(cr);
    }
    // Each dash is 4.5 long in a step of 9, so gaps equal dashes.
    for (double z = 7; z < 220; z += 9) {
        const Projected a = project(-0.09, 0, z), b = project(0.09, 0, z), c = project(0.09, 0, z + 4.5),
                        d = project(-0.09, 0, z + 4.5);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, c.x, c.y);
        cairo_line_to(cr, d.x, d.y);
        cairo_close_path(cr);
        setRgb(cr, kAmber, 0.7 * std::fmin(1.0, 60 / z));
        cairo_fill(cr);
    }
    // Lamp posts, far to near.
    for (double z = 200; z >= 6; z -= 14) {
        for (int side = -1; side <= 1; side += 2) {
            const Projected base = project(side * 6.5, 0, z), top = project(side * 6.5, 8.5, z);
            const Projected head = project(side * 4.2, 8.3, z);
            // Falls with distance, from 1 up to z = 50 to 0.25 at z = 200, so a small value means
            // a hazier lamp.
            const double fog = std::fmin(1.0, 50 / z);
            // Its reflection on the damp road, a streak below the lamp.
            const Projected ground = project(side * 4.2, 0, z), mirror = project(side * 4.2, -6, z);
            cairo_save(cr);
            cairo_translate(cr, ground.x, (ground.y + mirror.y) / 2);
            cairo_scale(cr, 0.18, 1.0);
            glow(cr, 0, 0, (mirror.y - ground.y) / 2 + 2, lampColour, 0.22 * fog);
            cairo_restore(cr);
            cairo_move_to(cr, base.x, base.y);
            cairo_line_to(cr, top.x, top.y);
            cairo_line_to(cr, head.x, head.y);
            cairo_set_line_width(cr, std::fmax(0.8, 0.22 * base.scale));
            setRgb(cr, {0.16, 0.17, 0.21}, 0.5 + 0.5 * fog);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, head.x, head.y);
            cairo_scale(cr, 1.0, 0.35);
            cairo_arc(cr, 0, 0, 0.6 * head.scale, 0, 2 * M_PI);
            // The path is not part of the saved state, so the flattened ellipse survives the
            // restore and is filled below.
            cairo_restore(cr);
            setRgb(cr, mix(lampColour, kWhite, 0.7), 0.9);
            cairo_fill(cr);
            glow(cr, head.x, head.y + 0.15 * head.scale, 1.6 * head.scale + 3, lampColour, 0.5 + 0.45 * fog);
        }
    }
    // Tail lights of a car ahead.
    for (int side = -1; side <= 1; side += 2) {
        const Projected p = project(side * 0.8 - 1.8, 0.8, 34);
        glow(cr, p.x, p.y, 16, kRed, 0.9);
    }
    // Fog along the horizon.
    cairo_pattern_t* fog = cairo_pattern_create_linear(0, kHorizon - 70, 0, kHorizon + 90);
    cairo_pattern_add_color_stop_rgba(fog, 0, 0.35, 0.40, 0.55, 0.0);
    cairo_pattern_add_color_stop_rgba(fog, 0.45, 0.35, 0.40, 0.55, 0.28);
    cairo_pattern_add_color_stop_rgba(fog, 1, 0.35, 0.40, 0.55, 0.0);
    cairo_set_source(cr, fog);
    cairo_paint(cr);
    cairo_pattern_destroy(fog);
}


}  // namespace

void drawTitleName(cairo_t* cr, double cx, double baseline, double size, double alpha) {
    cairo_save(cr);
    // Shifts x by 0.22 for each unit above the baseline and by nothing on it: 50 units up moves 11
    // to the right. Without the last term the name would slide sideways as baseline changes.
    cairo_matrix_t skew = {1, 0, -0.22, 1, 0.22 * baseline, 0};
    cairo_transform(cr, &skew);
    setFont(cr, Font::SansBold, size);
    textPathCentred(cr, "Korvessa", cx, baseline);
    cairo_restore(cr);
    // Copied after the restore, so the outline is already slanted and is appended under the same
    // matrix; this lets it be filled over its glow without setting the text again. The copy must
    // be freed with cairo_path_destroy.
    cairo_path_t* path = cairo_copy_path(cr);
    strokeGlow(cr, kOrange, size * 0.02, size * 0.14, 0.45 * alpha);
    cairo_append_path(cr, path);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.97, 0.85, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1.0, 0.72, 0.25, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.95, 0.25, 0.06, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_path_destroy(path);
}

Image splashPicture() {
    Canvas canvas(1024, 768, 800, 600);
    cairo_t* cr = canvas.cr();
    nightRoad(cr, 42, {0.10, 0.12, 0.24}, {1.0, 0.72, 0.38});
    drawTitleName(cr, 400, 175, 118, 1.0);
    cairo_move_to(cr, 150, 200);
    cairo_line_to(cr, 660, 194);
    strokeGlow(cr, kCyan, 2.5, 8, 0.9);
    setFont(cr, Font::SansBold, 20);
    setRgb(cr, kIce, 0.9);
    showTextCentred(cr, "N I G H T    C I R C U I T    R A C I N G", 400, 236);
    return canvas.toImage();
}

Image loadingPicture() {
    Canvas canvas(1024, 768, 800, 600);
    cairo_t* cr = canvas.cr();
    nightRoad(cr, 41, {0.16, 0.10, 0.20}, {0.75, 0.88, 1.0});
    drawTitleName(cr, 400, 120, 80, 0.95);
    // A dark band at the bottom for the "Loading, please wait..." line.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 540, 0, 600);
    // Starts transparent so that the band has no hard upper edge; it reaches 0.8 at y = 564.
    cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.4, 0, 0, 0, 0.8);
    cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0.9);
    cairo_rectangle(cr, 0, 540, 800, 60);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_move_to(cr, 230, 560);
    cairo_line_to(cr, 570, 560);
    strokeGlow(cr, kCyan, 1.2, 5, 0.7);
    return canvas.toImage();
}

}  // namespace basegen
