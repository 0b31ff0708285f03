// Menu art: button frames, screen panels, the logo, cursor, stat bar and lock.
#include <cmath>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pictures.h"

namespace basegen {

namespace {

// A box with cut corners, the shape of buttons and panels.
void cutBox(cairo_t* cr, double x, double y, double w, double h, double cut) {
    cairo_move_to(cr, x + cut, y);
    cairo_line_to(cr, x + w - cut, y);
    cairo_line_to(cr, x + w, y + cut);
    cairo_line_to(cr, x + w, y + h - cut);
    cairo_line_to(cr, x + w - cut, y + h);
    cairo_line_to(cr, x + cut, y + h);
    cairo_line_to(cr, x, y + h - cut);
    cairo_line_to(cr, x, y + cut);
    cairo_close_path(cr);
}

// Panels are designed in overlay units with y from the bottom, as the menu
// code places its texts; cairo's y runs down.
double fromBottom(double y) { return 600 - y; }

// A dark glass box for a multiply panel, with a soft edge.
void glassBox(cairo_t* cr, double left, double bottom, double right, double top, double darkness = 1.0) {
    const double x = left, y = fromBottom(top), w = right - left, h = top - bottom;
    for (int i = 4; i >= 1; --i) {
        cutBox(cr, x - i * 2.5, y - i * 2.5, w + i * 5, h + i * 5, 14 + i * 2.5);
        setRgb(cr, kBlack, 0.07 * darkness);
        cairo_fill(cr);
    }
    cutBox(cr, x, y, w, h, 14);
    setRgb(cr, mix(kWhite, kGlass, darkness));
    cairo_fill(cr);
}

void vignette(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_radial(400, 300, 150, 400, 300, 560);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.03, 0.08, 0.55);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// The dark band behind the bottom row of buttons (y 0..74).
void bottomBand(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, fromBottom(90), 0, 600);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.06, 0.12, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0.05, 0.06, 0.12, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.06, 0.12, 0.7);
    cairo_rectangle(cr, 0, fromBottom(90), 800, 90);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The dark band behind the top row of buttons (y 530..600).
void topBand(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 80);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.06, 0.12, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.05, 0.06, 0.12, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.06, 0.12, 0.0);
    cairo_rectangle(cr, 0, 0, 800, 80);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A soft dark pool behind a caption, fading out on every side.
void captionStrip(cairo_t* cr, double bottom, double top, double strength) {
    const double cy = fromBottom((bottom + top) / 2), ry = (top - bottom) / 2;
    cairo_save(cr);
    cairo_translate(cr, 400, cy);
    cairo_scale(cr, 340 / ry, 1.0);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, ry * 1.25);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.06, 0.12, strength);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.05, 0.06, 0.12, strength * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.06, 0.12, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, ry * 1.25, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// White slot in a multiply panel where something drawn beneath must show.
void slot(cairo_t* cr, double left, double bottom, double right, double top) {
    cairo_rectangle(cr, left - 2, fromBottom(top) - 2, right - left + 4, top - bottom + 4);
    setRgb(cr, kBlack, 0.8);
    cairo_fill(cr);
    cairo_rectangle(cr, left, fromBottom(top), right - left, top - bottom);
    setRgb(cr, kWhite);
    cairo_fill(cr);
}

}  // namespace

Image buttonFrame(bool addLayer) {
    // 148 x 74 units; top buttons show the same image upside down, so the
    // shape is symmetric top to bottom.
    Canvas canvas(256, 128, 148, 74);
    cairo_t* cr = canvas.cr();
    const double x = 3, y = 13, w = 142, h = 48, cut = 10;
    if (!addLayer) {
        setRgb(cr, kWhite);
        cairo_paint(cr);
        for (int i = 3; i >= 1; --i) {
            cutBox(cr, x - i * 1.5, y - i * 1.5, w + i * 3, h + i * 3, cut + i * 1.5);
            setRgb(cr, kBlack, 0.12);
            cairo_fill(cr);
        }
        cutBox(cr, x, y, w, h, cut);
        setRgb(cr, {0.22, 0.25, 0.33});
        cairo_fill(cr);
        return canvas.toImage();
    }
    setRgb(cr, kBlack);
    cairo_paint(cr);
    cutBox(cr, x, y, w, h, cut);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.06, 0.12, 0.20);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.02, 0.04, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.12, 0.20);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeGlow(cr, kCyan, 1.1, 4, 0.9);
    // Orange accents on the cut corners.
    cairo_set_line_width(cr, 2.2);
    setRgb(cr, kOrange, 0.95);
    cairo_move_to(cr, x, y + cut + 8);
    cairo_line_to(cr, x, y + cut);
    cairo_line_to(cr, x + cut, y);
    cairo_line_to(cr, x + cut + 8, y);
    cairo_stroke(cr);
    cairo_move_to(cr, x + w, y + h - cut - 8);
    cairo_line_to(cr, x + w, y + h - cut);
    cairo_line_to(cr, x + w - cut, y + h);
    cairo_line_to(cr, x + w - cut - 8, y + h);
    cairo_stroke(cr);
    return canvas.toImage();
}

Image menuPanel(int index) {
    Canvas canvas(1024, 768, 800, 600);
    cairo_t* cr = canvas.cr();
    setRgb(cr, kWhite);
    cairo_paint(cr);
    vignette(cr);
    bottomBand(cr);
    switch (index) {
    case 15:  // main menu, quit, career, pause: one caption line at y 350
        captionStrip(cr, 325, 395, 0.6);
        break;
    case 16:  // options and information: one large sheet
        glassBox(cr, 6, 92, 794, 588);
        break;
    case 18:  // tuning: package texts, stats, money
        topBand(cr);
        glassBox(cr, 0, 364, 800, 522);
        glassBox(cr, 325, 150, 735, 290);
        captionStrip(cr, 8, 54, 0.5);
        break;
    case 19:  // garage: the stat bars and the lock mark lie beneath
        glassBox(cr, 290, 546, 510, 592);
        glassBox(cr, 340, 402, 748, 540);
        slot(cr, 364, 492, 724, 502);
        slot(cr, 364, 452, 724, 462);
        slot(cr, 364, 412, 724, 422);
        break;
    case 20:  // choice of race: competitions left, races right
        topBand(cr);
        glassBox(cr, 250, 458, 550, 508);
        glassBox(cr, 40, 185, 292, 440);
        glassBox(cr, 520, 235, 712, 392);
        break;
    default:
        break;
    }
    return canvas.toImage();
}

Image logo(bool addLayer) {
    Canvas canvas(512, 256, 450, 225);
    cairo_t* cr = canvas.cr();
    const char* name = "Korvessa";
    const double size = 84, baseline = 138;
    auto namePath = [&]() {
        cairo_save(cr);
        // Slanted forward, like a car in motion.
        cairo_matrix_t skew = {1, 0, -0.22, 1, 0.22 * baseline, 0};
        cairo_transform(cr, &skew);
        setFont(cr, Font::SansBold, size);
        textPathCentred(cr, name, 225, baseline);
        cairo_restore(cr);
    };
    auto streak = [&](double grow) {
        cairo_move_to(cr, 30, 158 - grow);
        cairo_line_to(cr, 420, 152 - grow);
        cairo_line_to(cr, 414, 158 + grow);
        cairo_line_to(cr, 24, 163 + grow);
        cairo_close_path(cr);
    };
    if (!addLayer) {
        setRgb(cr, kWhite);
        cairo_paint(cr);
        namePath();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int i = 6; i >= 1; --i) {
            cairo_set_line_width(cr, i * 4.0);
            setRgb(cr, kBlack, 0.10);
            cairo_stroke_preserve(cr);
        }
        setRgb(cr, kBlack, 0.9);
        cairo_fill(cr);
        streak(3);
        setRgb(cr, kBlack, 0.6);
        cairo_fill(cr);
        setFont(cr, Font::SansBold, 15);
        textPathCentred(cr, "N I G H T    C I R C U I T", 225, 194);
        cairo_set_line_width(cr, 5);
        setRgb(cr, kBlack, 0.35);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        return canvas.toImage();
    }
    setRgb(cr, kBlack);
    cairo_paint(cr);
    namePath();
    strokeGlow(cr, kOrange, 1.5, 10, 0.55);
    namePath();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - 62, 0, baseline);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.97, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 1.0, 0.72, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.25, 0.06);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    streak(0);
    cairo_pattern_t* s = cairo_pattern_create_linear(24, 0, 420, 0);
    cairo_pattern_add_color_stop_rgba(s, 0, kCyan.r, kCyan.g, kCyan.b, 0.0);
    cairo_pattern_add_color_stop_rgba(s, 0.5, kCyan.r, kCyan.g, kCyan.b, 0.9);
    cairo_pattern_add_color_stop_rgba(s, 1, 0.9, 1.0, 1.0, 1.0);
    cairo_set_source(cr, s);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
    setFont(cr, Font::SansBold, 15);
    setRgb(cr, kIce, 0.9);
    showTextCentred(cr, "N I G H T    C I R C U I T", 225, 194);
    return canvas.toImage();
}

Image cursorArrow() {
    // Shown as the triangle from the top centre to the bottom corners.
    Canvas canvas(64, 64, 64, 64);
    cairo_t* cr = canvas.cr();
    setRgb(cr, kBlack);
    cairo_paint(cr);
    cairo_move_to(cr, 32, 0);
    cairo_line_to(cr, 64, 64);
    cairo_line_to(cr, 0, 64);
    cairo_close_path(cr);
    setRgb(cr, {0.05, 0.10, 0.18});
    cairo_fill(cr);
    cairo_move_to(cr, 32, 11);
    cairo_line_to(cr, 55, 58);
    cairo_line_to(cr, 9, 58);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 11, 0, 58);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, kCyan.r, kCyan.g, kCyan.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return canvas.toImage();
}

Image statBar() {
    // The bar is cut, not squeezed: s = 0.99 at a full stat.
    Canvas canvas(256, 16, 256, 16);
    cairo_t* cr = canvas.cr();
    setRgb(cr, {0.02, 0.03, 0.06});
    cairo_paint(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 254, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.35, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0.6, kCyan.r, kCyan.g, kCyan.b);
    cairo_pattern_add_color_stop_rgb(g, 0.85, kAmber.r, kAmber.g, kAmber.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kOrange.r, kOrange.g, kOrange.b);
    for (int i = 0; i < 20; ++i) {
        cairo_rectangle(cr, i * 12.8 + 0.8, 2, 11.2, 12);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Light from above.
    cairo_rectangle(cr, 0, 2, 256, 4);
    setRgb(cr, kWhite, 0.25);
    cairo_fill(cr);
    return canvas.toImage();
}

Image lockedMark() {
    // Added twice over the car, so it is drawn at half strength.
    Canvas canvas(256, 256, 256, 256);
    cairo_t* cr = canvas.cr();
    setRgb(cr, kBlack);
    cairo_paint(cr);
    const Rgb c = mix(kRed, kOrange, 0.25);
    cairo_arc(cr, 128, 128, 112, 0, 2 * M_PI);
    strokeGlow(cr, c, 5, 14, 0.45);
    // Padlock.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 128, 100, 28, M_PI, 2 * M_PI);
    cairo_line_to(cr, 156, 116);
    cairo_move_to(cr, 100, 116);
    cairo_line_to(cr, 100, 100);
    cairo_set_line_width(cr, 11);
    setRgb(cr, c, 0.5);
    cairo_stroke(cr);
    roundedRect(cr, 86, 112, 84, 62, 9);
    setRgb(cr, c, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, 128, 136, 8, 0, 2 * M_PI);
    cairo_move_to(cr, 124, 138);
    cairo_line_to(cr, 132, 138);
    cairo_line_to(cr, 134, 158);
    cairo_line_to(cr, 122, 158);
    cairo_close_path(cr);
    setRgb(cr, kBlack);
    cairo_fill(cr);
    setFont(cr, Font::SansBold, 24);
    setRgb(cr, c, 0.5);
    showTextCentred(cr, "LOCKED", 128, 208);
    return canvas.toImage();
}

}  // namespace basegen
