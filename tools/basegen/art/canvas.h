#pragma once
// Drawing with cairo for the picture generators: a canvas that turns into a
// basegen::Image, and the DejaVu faces loaded straight from their files so
// that no font configuration of the machine changes a pixel.
#include <cairo.h>

#include "writers/image.h"

namespace basegen {

enum class Font { Sans, SansBold, Mono, MonoBold };

class Canvas {
public:
    // A transparent canvas of width x height pixels whose user space runs
    // designWidth x designHeight units, y down.
    Canvas(int width, int height, double designWidth = 0, double designHeight = 0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Straight RGBA copy of the pixels.
    Image toImage() const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
};

// Selects a face at a size in user units, greyscale antialiasing, no hinting.
void setFont(cairo_t* cr, Font font, double size);
// Text with its left edge at x (or centred on it) and its baseline at y.
void showText(cairo_t* cr, const char* text, double x, double y);
void showTextCentred(cairo_t* cr, const char* text, double cx, double y);
// Path of the text at the current point, for outlines and glows.
void textPathCentred(cairo_t* cr, const char* text, double cx, double y);

// Colours as 0..1 triples.
struct Rgb {
    double r, g, b;
};
void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);

// Rounded rectangle path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// A soft-edged glow: the current path stroked several times, wider and fainter.
void strokeGlow(cairo_t* cr, Rgb c, double width, double spread, double alpha);

// Fills an opaque image with one colour.
Image solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b);

}  // namespace basegen
