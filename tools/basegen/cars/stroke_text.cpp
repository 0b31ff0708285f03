/*
 * Draws a string with cairo by looking up each character in a table of pen strokes, scaling its
 * points to the wanted height and stroking one glyph at a time. Characters without a glyph still
 * take up their advance, so they appear as gaps.
 */
#include "cars/stroke_text.h"

#include <cstring>

namespace basegen {
namespace cars {

namespace {

// Glyph box 0.6 wide, 1 tall, y down. Strokes separated by a pen lift (-1).
struct Glyph {
    char c;
    // The end mark is required: unused entries are zero and would otherwise be drawn as lines to
    // the glyph's top-left corner.
    float pts[24];  // x, y pairs; (-1, -1) lifts the pen; (-2, -2) ends
};

const Glyph kGlyphs[] = {
    {'0', {0, 0, 0.6f, 0, 0.6f, 1, 0, 1, 0, 0, -2, -2}},
    {'1', {0.1f, 0.2f, 0.3f, 0, 0.3f, 1, -1, -1, 0.1f, 1, 0.5f, 1, -2, -2}},
    {'2', {0, 0, 0.6f, 0, 0.6f, 0.5f, 0, 0.5f, 0, 1, 0.6f, 1, -2, -2}},
    {'3', {0, 0, 0.6f, 0, 0.6f, 1, 0, 1, -1, -1, 0.25f, 0.5f, 0.6f, 0.5f, -2, -2}},
    {'4', {0, 0, 0, 0.55f, 0.6f, 0.55f, -1, -1, 0.6f, 0, 0.6f, 1, -2, -2}},
    {'5', {0.6f, 0, 0, 0, 0, 0.5f, 0.6f, 0.5f, 0.6f, 1, 0, 1, -2, -2}},
    {'6', {0.6f, 0, 0, 0, 0, 1, 0.6f, 1, 0.6f, 0.5f, 0, 0.5f, -2, -2}},
    {'7', {0, 0, 0.6f, 0, 0.6f, 1, -2, -2}},
    {'8', {0, 0, 0.6f, 0, 0.6f, 1, 0, 1, 0, 0, -1, -1, 0, 0.5f, 0.6f, 0.5f, -2, -2}},
    {'9', {0.6f, 0.5f, 0, 0.5f, 0, 0, 0.6f, 0, 0.6f, 1, 0, 1, -2, -2}},
    {'A', {0, 1, 0.3f, 0, 0.6f, 1, -1, -1, 0.12f, 0.62f, 0.48f, 0.62f, -2, -2}},
    {'E', {0.6f, 0, 0, 0, 0, 1, 0.6f, 1, -1, -1, 0, 0.5f, 0.45f, 0.5f, -2, -2}},
    {'K', {0, 0, 0, 1, -1, -1, 0.6f, 0, 0, 0.58f, -1, -1, 0.2f, 0.45f, 0.6f, 1, -2, -2}},
    {'O', {0, 0, 0.6f, 0, 0.6f, 1, 0, 1, 0, 0, -2, -2}},
    {'R', {0, 1, 0, 0, 0.6f, 0, 0.6f, 0.5f, 0, 0.5f, -1, -1, 0.25f, 0.5f, 0.6f, 1, -2, -2}},
    {'S', {0.6f, 0, 0, 0, 0, 0.5f, 0.6f, 0.5f, 0.6f, 1, 0, 1, -2, -2}},
    {'V', {0, 0, 0.3f, 1, 0.6f, 0, -2, -2}},
};

const Glyph* find(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

void strokeText(cairo_t* cr, const char* text, double cx, double cy, double height, double lineWidth,
                double slant) {
    const size_t n = std::strlen(text);
    const double advance = 0.9 * height;
    // The last glyph adds its own width rather than a full advance. Eight letters at height 58
    // give 7 * 52.2 + 34.8 = 400.2 pixels. The test for n keeps the unsigned n - 1 from wrapping
    // on empty text.
    const double width = n > 0 ? (n - 1) * advance + 0.6 * height : 0;
    double x0 = cx - width / 2;
    const double y0 = cy - height / 2;
    cairo_save(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (size_t i = 0; i < n; ++i, x0 += advance) {
        const Glyph* g = find(text[i]);
        if (!g) continue;
        bool penDown = false;
        for (int k = 0; k + 1 < 24; k += 2) {
            const float x = g->pts[k], y = g->pts[k + 1];
            if (x == -2) break;
            if (x == -1) {
                penDown = false;
                continue;
            }
            // The lean is greatest at the top and nil at the baseline: slant 0.2 at height 58
            // moves the top 11.6 pixels right. Centring ignores this shift.
            const double px = x0 + x * height + slant * (1 - y) * height, py = y0 + y * height;
            if (penDown) cairo_line_to(cr, px, py);
            else cairo_move_to(cr, px, py);
            penDown = true;
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace cars
}  // namespace basegen
