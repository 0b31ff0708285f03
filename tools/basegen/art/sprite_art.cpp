// Race sprites: checkpoint marker, lamp glow, particles, countdown pictures
// and the placeholders of unused indices.
#include <cmath>
#include <cstdio>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pictures.h"

namespace basegen {

namespace {

uint8_t toByte(double v) {
    const double c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(c * 255));
}

// A square image whose pixels depend only on the distance r from the centre,
// in units of the half width (r = 1 at the middle of each edge). These sprites
// are drawn as squares standing on a corner, so only a radial picture looks
// the same at every angle; shade returns colour and alpha.
template <typename Shade>
Image radialImage(int size, Shade shade) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
            double rgba[4];
            shade(std::sqrt(dx * dx + dy * dy), rgba);
            uint8_t* p = image.pixel(x, y);
            for (int c = 0; c < 4; ++c) p[c] = toByte(rgba[c]);
        }
    return image;
}

double smooth(double e0, double e1, double x) {
    const double t = std::fmin(1.0, std::fmax(0.0, (x - e0) / (e1 - e0)));
    return t * t * (3 - 2 * t);
}

double bump(double r, double centre, double width) {
    const double d = (r - centre) / width;
    return std::exp(-d * d);
}

}  // namespace

Image checkpointMarker() {
    // Tinted yellow and added, so brightness is all that matters.
    return radialImage(256, [](double r, double* out) {
        const double v = bump(r, 0.78, 0.07) * 1.0 + bump(r, 0.78, 0.2) * 0.35 + bump(r, 0.52, 0.045) * 0.7 +
                         std::exp(-r * r / 0.03) * 0.5;
        const double fade = 1 - smooth(0.88, 0.99, r);
        out[0] = out[1] = out[2] = v * fade;
        out[3] = 1;
    });
}

Image lampGlow() {
    return radialImage(128, [](double r, double* out) {
        const double core = std::exp(-r * r / 0.018);
        const double halo = std::exp(-r * r / 0.12) * 0.45;
        const double v = (core + halo) * (1 - smooth(0.75, 0.98, r));
        out[0] = v;
        out[1] = v * 0.97;
        out[2] = v * 0.92;
        out[3] = 1;
    });
}

Image smokeSprite() {
    // Shared by the exhaust smoke and the wheel dust, both alpha blended: a
    // light grey at a tenth of full cover, so that the exhaust's few puffs
    // stay a thin haze over the night road and the dust's many wide ones
    // build up a cloud.
    return radialImage(64, [](double r, double* out) {
        const double a = std::pow(1 - smooth(0.0, 0.97, r), 1.3) * 0.1;
        out[0] = 0.78;
        out[1] = 0.79;
        out[2] = 0.82;
        out[3] = a;
    });
}

Image fireSprite() {
    // Added over the scene, so colour times alpha is the light it gives: a
    // yellow core, orange round it and a faint blue rim. The exhaust stacks
    // a few dozen of these at each pipe, so each gives little light. The core
    // keeps green enough for the nitro tint (0, 1, 0).
    return radialImage(64, [](double r, double* out) {
        const double core = 0.16 * std::exp(-r * r / 0.06);
        const double flame = 0.18 * std::exp(-r * r / 0.2);
        const double rim = 0.12 * bump(r, 0.68, 0.11);
        const double fade = 1 - smooth(0.8, 0.97, r);
        const double light[3] = {(core + flame + 0.15 * rim) * fade, (0.8 * core + 0.3 * flame + 0.35 * rim) * fade,
                                 (0.2 * core + 0.02 * flame + rim) * fade};
        const double a = std::fmin(1.0, std::fmax(light[0], std::fmax(light[1], light[2])));
        for (int c = 0; c < 3; ++c) out[c] = a > 0 ? std::fmin(1.0, light[c] / a) : 0;
        out[3] = a;
    });
}

Image countdownDigit(int digit) {
    Canvas canvas(128, 128, 128, 128);
    cairo_t* cr = canvas.cr();
    setRgb(cr, kBlack);
    cairo_paint(cr);
    const Rgb colour = digit == 3 ? kRed : (digit == 2 ? kOrange : kAmber);
    char text[2] = {static_cast<char>('0' + digit), 0};
    cairo_arc(cr, 64, 64, 56, 0, 2 * M_PI);
    strokeGlow(cr, colour, 3, 10, 0.8);
    setFont(cr, Font::SansBold, 84);
    textPathCentred(cr, text, 64, 94);
    strokeGlow(cr, colour, 2, 12, 0.7);
    setFont(cr, Font::SansBold, 84);
    setRgb(cr, mix(colour, kWhite, 0.55));
    showTextCentred(cr, text, 64, 94);
    return canvas.toImage();
}

Image startPicture() {
    Canvas canvas(256, 128, 256, 128);
    cairo_t* cr = canvas.cr();
    setRgb(cr, kBlack);
    cairo_paint(cr);
    const Rgb green = {0.25, 1.0, 0.35};
    roundedRect(cr, 14, 10, 228, 108, 20);
    strokeGlow(cr, green, 3, 10, 0.8);
    setFont(cr, Font::SansBold, 86);
    textPathCentred(cr, "GO!", 128, 96);
    strokeGlow(cr, green, 2, 12, 0.7);
    setFont(cr, Font::SansBold, 86);
    setRgb(cr, mix(green, kWhite, 0.55));
    showTextCentred(cr, "GO!", 128, 96);
    return canvas.toImage();
}

Image placeholder(int index) {
    // Loaded but shown nowhere: a quiet flat grey with a rim, power-of-two sized.
    (void)index;
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = image.pixel(x, y);
            const bool rim = x == 0 || y == 0 || x == 63 || y == 63;
            p[0] = rim ? 96 : 52;
            p[1] = rim ? 98 : 54;
            p[2] = rim ? 106 : 60;
            p[3] = 255;
        }
    return image;
}

}  // namespace basegen
