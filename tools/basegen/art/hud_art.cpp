// The race HUD: tachometer, needle, turn arrow, top bar and nitro gauge.
#include <cmath>
#include <cstdio>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pictures.h"

namespace basegen {

namespace {

// Direction of the dial mark for rpm in image space (y down): the needle stands
// at 152.5 degrees counter-clockwise from up at 1000 rpm and turns clockwise by
// 0.035 degrees per rpm.
void dialDirection(double rpm, double* dx, double* dy) {
    // 1000 rpm points to the lower left, and 8000 gives -92.5 degrees, just below the horizontal
    // on the right. Both the scale and its marks come from here, so a change has to match the
    // needle rotation used when the HUD is put together.
    const double degrees = 152.5 - (rpm - 1000) * 0.035;
    const double a = degrees * M_PI / 180;
    *dx = -std::sin(a);
    *dy = -std::cos(a);
}

// Only appends the arc to the path; the caller sets width and colour and strokes it. The centre is
// fixed at (100, 100), the middle of the dial's 200 unit space.
void dialArc(cairo_t* cr, double radius, double rpmFrom, double rpmTo) {
    // cairo measures from +x clockwise (y down); convert the dial angle.
    auto cairoAngle = [](double rpm) {
        double dx, dy;
        dialDirection(rpm, &dx, &dy);
        return std::atan2(dy, dx);
    };
    cairo_new_sub_path(cr);
    const double a0 = cairoAngle(rpmFrom);
    // atan2 stays within half a turn either way, so the end can come out below the start. From
    // 1000 to 8000 rpm the angles are 117.5 and 2.5 degrees; adding a turn gives 362.5 and the
    // full sweep of 245.
    double a1 = cairoAngle(rpmTo);
    while (a1 < a0) a1 += 2 * M_PI;
    cairo_arc(cr, 100, 100, radius, a0, a1);
}

}  // namespace

// Returns one of two layers for the same quad. The base layer is multiplied onto the scene and so
// starts white, while the add layer starts black; those backgrounds vanish when the layers are
// combined.
Image tachometerDial(bool addLayer) {
    Canvas canvas(256, 256, 200, 200);
    cairo_t* cr = canvas.cr();
    const double cx = 100, cy = 100;
    if (!addLayer) {
        setRgb(cr, kWhite);
        cairo_paint(cr);
        // Soft shadow ring, then the dark glass face.
        for (int i = 0; i < 6; ++i) {
            // Six discs shrink from radius 99.5 to 95.5. Their 10% shades pile up inwards to about
            // 47% black, which gives the ring its soft outer edge.
            cairo_arc(cr, cx, cy, 99.5 - i * 0.8, 0, 2 * M_PI);
            setRgb(cr, kBlack, 0.10);
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy, 94, 0, 2 * M_PI);
        cairo_pattern_t* face = cairo_pattern_create_radial(cx, cy - 30, 10, cx, cy, 94);
        cairo_pattern_add_color_stop_rgb(face, 0, 0.34, 0.37, 0.45);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.14, 0.15, 0.20);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        // The scale band darker still, so the marks stand out.
        cairo_set_line_width(cr, 20);
        // Radius 80 with a width of 20 covers 70 to 90, the band in which the marks lie.
        dialArc(cr, 80, 1000, 8000);
        setRgb(cr, kBlack, 0.55);
        cairo_stroke(cr);
        return canvas.toImage();
    }

    setRgb(cr, kBlack);
    cairo_paint(cr);
    // Rim.
    cairo_arc(cr, cx, cy, 93, 0, 2 * M_PI);
    strokeGlow(cr, kCyan, 1.6, 6, 0.85);
    cairo_arc(cr, cx, cy, 70, 0, 2 * M_PI);
    setRgb(cr, kCyan, 0.18);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Red zone from 6500 rpm.
    cairo_set_line_width(cr, 7);
    // strokeGlow left round caps behind, which would carry the coloured zones past their rpm
    // limits.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Width 7 around 86.5 reaches from 83 to 90, flush with the outer end of the marks.
    dialArc(cr, 86.5, 6500, 8000);
    setRgb(cr, kRed, 0.85);
    cairo_stroke(cr);
    dialArc(cr, 86.5, 5500, 6500);
    setRgb(cr, kOrange, 0.45);
    cairo_stroke(cr);
    // Marks every 250 rpm, numbers every 1000.
    for (int rpm = 1000; rpm <= 8000; rpm += 250) {
        double dx, dy;
        dialDirection(rpm, &dx, &dy);
        const bool major = rpm % 1000 == 0;
        const bool half = rpm % 500 == 0;
        // Marks share their outer end at 90 and differ inwards: 3000 starts at 72, 3500 at 78 and
        // 3250 at 82.
        const double inner = major ? 72 : (half ? 78 : 82);
        cairo_move_to(cr, cx + dx * inner, cy + dy * inner);
        cairo_line_to(cr, cx + dx * 90, cy + dy * 90);
        cairo_set_line_width(cr, major ? 3.2 : 1.6);
        setRgb(cr, rpm >= 6500 ? mix(kRed, kWhite, 0.35) : kWhite, major ? 1.0 : 0.75);
        cairo_stroke(cr);
        if (major) {
            char number[4];
            std::snprintf(number, sizeof number, "%d", rpm / 1000);
            setFont(cr, Font::SansBold, 17);
            setRgb(cr, rpm >= 7000 ? mix(kRed, kWhite, 0.3) : kIce);
            // y is the baseline, so 6 units are added to bring the middle of the digit near the
            // radius.
            showTextCentred(cr, number, cx + dx * 58, cy + dy * 58 + 6);
        }
    }
    setFont(cr, Font::Sans, 8.5);
    setRgb(cr, kCyan, 0.8);
    showTextCentred(cr, "x1000 rpm", cx, cy - 26);
    return canvas.toImage();
}

// Both layers use the same needlePath, so the add layer's colours fall on the area that the
// multiply layer has blackened.
Image tachometerNeedle(bool addLayer) {
    // 22 x 110 units; the pivot is at (11, 104).
    Canvas canvas(32, 160, 22, 110);
    cairo_t* cr = canvas.cr();
    const double px = 11, py = 104;
    // Blade and hub as one path; grow widens both for the soft border.
    auto needlePath = [&](double grow) {
        cairo_move_to(cr, px - 1.0 - grow, 3 - grow);
        cairo_line_to(cr, px + 1.0 + grow, 3 - grow);
        cairo_line_to(cr, px + 3.2 + grow, py);
        cairo_line_to(cr, px - 3.2 - grow, py);
        cairo_close_path(cr);
        // Without a new sub-path a line would run from the blade to the start of the circle.
        cairo_new_sub_path(cr);
        // The circle runs the same way round as the blade, so their overlap is filled and not cut
        // out.
        cairo_arc(cr, px, py, 6.5 + grow, 0, 2 * M_PI);
    };
    if (!addLayer) {
        setRgb(cr, kWhite);
        cairo_paint(cr);
        // The wider shape at 35% goes down first, leaving a faint rim around the solid black one.
        needlePath(1.2);
        setRgb(cr, kBlack, 0.35);
        cairo_fill(cr);
        needlePath(0);
        setRgb(cr, kBlack);
        cairo_fill(cr);
        return canvas.toImage();
    }
    setRgb(cr, kBlack);
    cairo_paint(cr);
    needlePath(0);
    // Runs from the tip at y 3 to the pivot, pale at the tip and deep red at the hub.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, py);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.35, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.12, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Hub cap.
    cairo_arc(cr, px, py, 5.2, 0, 2 * M_PI);
    cairo_pattern_t* hub = cairo_pattern_create_radial(px - 1.5, py - 1.5, 0.5, px, py, 5.2);
    cairo_pattern_add_color_stop_rgb(hub, 0, 0.75, 0.78, 0.85);
    cairo_pattern_add_color_stop_rgb(hub, 1, 0.18, 0.2, 0.25);
    cairo_set_source(cr, hub);
    cairo_fill(cr);
    cairo_pattern_destroy(hub);
    return canvas.toImage();
}

// The arrow points up on black, so that adding it brings in only light. Whoever draws it does the
// rotation.
Image turnArrow() {
    Canvas canvas(128, 128, 128, 128);
    cairo_t* cr = canvas.cr();
    setRgb(cr, kBlack);
    cairo_paint(cr);
    auto arrow = [&]() {
        cairo_move_to(cr, 64, 14);
        cairo_line_to(cr, 108, 62);
        cairo_line_to(cr, 82, 62);
        cairo_line_to(cr, 82, 110);
        cairo_line_to(cr, 46, 110);
        cairo_line_to(cr, 46, 62);
        cairo_line_to(cr, 20, 62);
        cairo_close_path(cr);
    };
    arrow();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 5; i >= 1; --i) {
        cairo_set_line_width(cr, i * 3.0);
        setRgb(cr, kWhite, 0.07);
        // The path is kept for the next pass and for the fill. Widths go from 15 down to 3, and
        // where all five overlap beside the outline the glow reaches about 30%.
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 14, 0, 110);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.55, 0.55);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return canvas.toImage();
}

// The pair follows the multiply and add scheme of the dial. The middle between the two blocks
// stays almost clear, so the road remains visible there.
Image topBar(bool addLayer) {
    // Designed in overlay units: 800 x 64, y down from the top of the screen.
    Canvas canvas(1024, 128, 800, 64);
    cairo_t* cr = canvas.cr();
    auto leftBlock = [&]() {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 215, 0);
        cairo_line_to(cr, 185, 62);
        cairo_line_to(cr, 0, 62);
        cairo_close_path(cr);
    };
    auto rightBlock = [&]() {
        cairo_move_to(cr, 555, 0);
        cairo_line_to(cr, 800, 0);
        cairo_line_to(cr, 800, 62);
        cairo_line_to(cr, 585, 62);
        cairo_close_path(cr);
    };
    if (!addLayer) {
        setRgb(cr, kWhite);
        cairo_paint(cr);
        // A shadow under the top edge of the screen, from half black to nothing at y 20.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 20);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.0);
        cairo_rectangle(cr, 0, 0, 800, 20);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        leftBlock();
        setRgb(cr, kGlass);
        cairo_fill(cr);
        rightBlock();
        setRgb(cr, kGlass);
        cairo_fill(cr);
        return canvas.toImage();
    }
    setRgb(cr, kBlack);
    cairo_paint(cr);
    // Edge light along the lower edges, bright at the outer ends.
    auto edge = [&](double x0, double x1, double x2, double y) {
        // Starts at the outer end of a block, follows its lower edge and climbs the slanted side
        // to the top. The right block uses the same steps with x running backwards.
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        cairo_line_to(cr, x2, 0);
    };
    edge(0, 185, 215, 62);
    strokeGlow(cr, kCyan, 1.2, 5, 0.8);
    edge(800, 585, 555, 62);
    strokeGlow(cr, kCyan, 1.2, 5, 0.8);
    // Joins the tops of the two slanted sides, with a weaker light.
    cairo_move_to(cr, 215, 1);
    cairo_line_to(cr, 555, 1);
    strokeGlow(cr, kCyan, 0.8, 3, 0.35);
    // Small orange marks beside the text lines.
    setRgb(cr, kOrange, 0.9);
    cairo_rectangle(cr, 3, 6, 3, 20);
    cairo_fill(cr);
    cairo_rectangle(cr, 3, 34, 3, 20);
    cairo_fill(cr);
    setRgb(cr, kOrange, 0.6);
    for (int i = 0; i < 3; ++i) {
        // The marks repeat every 18 units, the line spacing of the three times printed to their
        // right.
        cairo_rectangle(cr, 574, 5 + i * 18, 4, 12);
        cairo_fill(cr);
    }
    return canvas.toImage();
}

// Unlike the other HUD pictures this one keeps a transparent background, because fill and frame
// are laid over the scene by alpha. Both use the same bar limits, so the lamps stay inside the
// frame while the fill is cut to the level.
Image nitroGauge(bool fill) {
    // 200 x 200 units over the quad at (-30, -5); x below 30 is off screen.
    Canvas canvas(256, 256, 200, 200);
    cairo_t* cr = canvas.cr();
    const double x0 = 42, x1 = 68, top = 8, bottom = 194;
    if (fill) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, bottom, 0, top);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.10, 0.25, 1.0, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 0.25, 0.80, 1.0, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 1.0, 1.0, 1.0);
        // Segments with gaps, like a bar of lamps.
        const int segments = 20;
        // 182 units over 20 lamps make a step of 9.1, of which 7.5 is lit and 1.6 is gap.
        const double step = (bottom - top - 4) / segments;
        for (int i = 0; i < segments; ++i) {
            const double yb = bottom - 2 - i * step;
            // The lamps gather in one path and are filled together, so a single gradient runs over
            // the whole bar.
            roundedRect(cr, x0 + 3, yb - step + 1.6, x1 - x0 - 6, step - 1.6, 1.2);
        }
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        return canvas.toImage();
    }
    // The frame stands 2 units beyond the bar at top and bottom, from y 6 to 196.
    roundedRect(cr, x0, top - 2, x1 - x0, bottom - top + 4, 6);
    strokeGlow(cr, kCyan, 1.6, 6, 0.9);
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks 18.6 units apart; those at empty, half and full are longer and thicker.
        const double y = bottom - i * (bottom - top) / 10;
        cairo_move_to(cr, x1 + 4, y);
        cairo_line_to(cr, x1 + (i % 5 == 0 ? 14 : 9), y);
        cairo_set_line_width(cr, i % 5 == 0 ? 2.0 : 1.2);
        setRgb(cr, kIce, 0.85);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x1 + 28, 100);
    // A quarter turn counter-clockwise makes the word read from bottom to top.
    cairo_rotate(cr, -M_PI / 2);
    setFont(cr, Font::SansBold, 15);
    // The outline is stroked as a glow first, which uses up the path, and the solid letters are
    // then drawn over it.
    textPathCentred(cr, "NITRO", 0, 0);
    strokeGlow(cr, kCyan, 0.6, 4, 0.6);
    setFont(cr, Font::SansBold, 15);
    setRgb(cr, kIce);
    showTextCentred(cr, "NITRO", 0, 0);
    cairo_restore(cr);
    return canvas.toImage();
}

}  // namespace basegen
