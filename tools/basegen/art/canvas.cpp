/*
 * Wraps a cairo image surface in a canvas and supplies the text, colour and path helpers drawn
 * with it. Callers take the context from a Canvas, draw through it, and then copy the result out
 * with toImage. The FreeType library and the font faces are shared by the whole process and are
 * opened on first use. The path helpers only append to the current path, so a fill or stroke has
 * to follow them.
 */
#include "art/canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>

namespace basegen {

namespace {

// In the order of the Font enum, whose value is the index here and in faces.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
};

FT_Library freetype = nullptr;
cairo_font_face_t* faces[4] = {nullptr, nullptr, nullptr, nullptr};

// Opens a face once and hands out the stored one afterwards. A failure is not stored, so the next
// call tries the file again.
cairo_font_face_t* faceFor(Font font) {
    const int i = static_cast<int>(font);
    if (faces[i]) return faces[i];
    if (!freetype && FT_Init_FreeType(&freetype) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype, kFontFiles[i], 0, &face) != 0) {
        std::fprintf(stderr, "basegen: cannot open font %s\n", kFontFiles[i]);
        return nullptr;
    }
    // The faces live until the process ends, like the library.
    faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    return faces[i];
}

}  // namespace

Canvas::Canvas(int width, int height, double designWidth, double designHeight)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height) {
    // A 256 pixel canvas of 200 units gets 1.28 pixels per unit. With the default sizes of 0 a
    // unit stays one pixel.
    if (designWidth > 0 && designHeight > 0) cairo_scale(cr_, width / designWidth, height / designHeight);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::toImage() const {
    cairo_surface_flush(surface_);
    Image image(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are found by the stride, which may be longer than width * 4 bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t v = row[x];
            const uint32_t a = v >> 24;
            uint8_t* p = image.pixel(x, y);
            // Premultiplied 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128.
            uint32_t rgb[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
            for (int c = 0; c < 3; ++c) {
                // cairo keeps colour premultiplied by alpha; the files want it straight.
                const uint32_t s = a ? (rgb[c] * 255 + a / 2) / a : 0;
                p[c] = static_cast<uint8_t>(s > 255 ? 255 : s);
            }
            p[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

void setFont(cairo_t* cr, Font font, double size) {
    cairo_font_face_t* face = faceFor(font);
    // Without a face the context keeps the one it had, and the size still applies.
    if (face) cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Unrounded metrics let advances scale evenly, which the centring relies on.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void showText(cairo_t* cr, const char* text, double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

// The advance counts spaces too, so centred text is balanced by its pen travel, not by its ink. It
// depends on the font set beforehand.
static double textAdvance(cairo_t* cr, const char* text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    return e.x_advance;
}

void showTextCentred(cairo_t* cr, const char* text, double cx, double y) {
    showText(cr, text, cx - textAdvance(cr, text) / 2, y);
}

void textPathCentred(cairo_t* cr, const char* text, double cx, double y) {
    cairo_move_to(cr, cx - textAdvance(cr, text) / 2, y);
    cairo_text_path(cr, text);
}

void setRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Corners cannot exceed half the shorter side: a 20 x 2 box asked for radius 6 gets 1.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    // Keeps the first arc from being joined to an earlier point. After that, cairo_arc itself
    // draws the straight sides between corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void strokeGlow(cairo_t* cr, Rgb c, double width, double spread, double alpha) {
    const int steps = 6;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Goes from widest to narrowest, so the light builds up towards the middle. At alpha 0.9 the
    // outermost pass has 0.02 and the innermost about 0.395.
    for (int i = steps; i >= 1; --i) {
        const double t = static_cast<double>(i) / steps;
        cairo_set_line_width(cr, width + spread * t);
        setRgb(cr, c, alpha * (1 - t) * (1 - t) * 0.6 + 0.02);
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, width);
    setRgb(cr, c, alpha);
    // Consumes the path. The round caps and joins and the line width stay set on the context.
    cairo_stroke(cr);
}

Image solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    return image;
}

}  // namespace basegen
