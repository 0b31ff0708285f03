// The glyph sheet of both bitmap fonts: 16 x 16 cells of 32 pixels, white
// glyphs whose alpha is their coverage. Each glyph quad maps a whole cell, and
// the pen advances by about 52% of the quad's width, so the ink keeps to the
// left part of its cell.
#include <cmath>

#include "art/canvas.h"
#include "art/pictures.h"

namespace basegen {

namespace {

constexpr int kCell = 32;
constexpr double kInkWidth = 16.0;  // 52% of the cell, less a margin
constexpr double kBaseline = 24.5;

void drawGlyph(cairo_t* cr, int glyph, char c, double size, double slant) {
    const double cellX = (glyph % 16) * kCell, cellY = (glyph / 16) * kCell;
    const char text[2] = {c, 0};
    setFont(cr, Font::MonoBold, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    if (e.width <= 0) return;
    // Slanted ink leans right by slant x its height above the baseline.
    const double lean = slant * std::fmax(0.0, -e.y_bearing);
    const double inkWidth = e.width + lean;
    const double squeeze = inkWidth > kInkWidth ? kInkWidth / inkWidth : 1.0;
    cairo_save(cr);
    cairo_rectangle(cr, cellX, cellY, kCell, kCell);
    cairo_clip(cr);
    cairo_translate(cr, cellX + 1.0, cellY + kBaseline);
    cairo_scale(cr, squeeze, 1.0);
    cairo_matrix_t skew = {1, 0, -slant, 1, 0, 0};
    cairo_transform(cr, &skew);
    // Centre narrow glyphs in the advance; wide ones start at the left.
    const double free = kInkWidth / squeeze - inkWidth;
    const double x = (free > 0 ? free / 2 : 0) - e.x_bearing;
    cairo_move_to(cr, x, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

}  // namespace

Image glyphSheet() {
    Canvas canvas(16 * kCell, 16 * kCell);
    cairo_t* cr = canvas.cr();
    for (int c = 33; c <= 126; ++c) {
        // Set 0 (HUD numbers, the new-car line) leans like a speedometer face;
        // set 1 (everything else) stands upright.
        drawGlyph(cr, c - 32, static_cast<char>(c), 25, 0.16);
        drawGlyph(cr, 128 + c - 32, static_cast<char>(c), 24, 0.0);
    }
    Image image = canvas.toImage();
    // White everywhere; only alpha carries the shapes, so any text colour works.
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    return image;
}

}  // namespace basegen
