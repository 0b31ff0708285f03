/*
 * Paints the car's 512 by 512 texture with cairo, band by band. paintCarTexture fills the sheet
 * with the body colour, then draws the two sides, the top, both ends and the swatch strip. A
 * Painter carries the cairo context, the profile and the current view, and its px turns model
 * coordinates into pixels through the mapping that the lens faces use too, so paint and shape line
 * up. Path helpers lay down an outline for the caller to fill, and later layers cover earlier
 * ones. cairoToImage then copies the finished surface into an Image.
 */
#include "cars/car_paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "cars/car_lamps.h"
#include "cars/car_profile.h"
#include "cars/stroke_text.h"

namespace basegen {
namespace cars {

namespace {

const int kSize = 512;

struct Rgb {
    float r, g, b;
};

// Scales a colour and caps each channel at 1, so a bright paint flattens out instead of
// overflowing: 0.9 by 1.3 gives 1, not 1.17.
Rgb shade(const float* c, float k) {
    return {std::min(1.0f, c[0] * k), std::min(1.0f, c[1] * k), std::min(1.0f, c[2] * k)};
}

void setRgb(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

enum class View { Right, Left, Top, Front, Back };

// Model coordinates on a view to pixels of the atlas.
struct Painter {
    // Borrowed, like d: the context and the design must outlive the painter. view decides what a
    // pair of coordinates means, so it has to be set before drawing.
    cairo_t* cr;
    CarProfile prof;
    const CarDesign& d;
    View view = View::Right;

    Painter(cairo_t* c, const CarDesign& design) : cr(c), prof(design), d(design) {}

    // a, b: (x, y) on the sides, (x, z) on top, (z, y) on the ends.
    void px(float a, float b, double* X, double* Y) const {
        float s = 0, t = 0;
        switch (view) {
            case View::Right: sideUv(prof, a, b, false, &s, &t); break;
            case View::Left: sideUv(prof, a, b, true, &s, &t); break;
            case View::Top: topUv(prof, a, b, &s, &t); break;
            case View::Front: frontUv(prof, a, b, &s, &t); break;
            case View::Back: backUv(prof, a, b, &s, &t); break;
        }
        *X = s * kSize;
        *Y = t * kSize;
    }
    void moveTo(float a, float b) {
        double X, Y;
        px(a, b, &X, &Y);
        cairo_move_to(cr, X, Y);
    }
    void lineTo(float a, float b) {
        double X, Y;
        px(a, b, &X, &Y);
        cairo_line_to(cr, X, Y);
    }
    // Adds a closed rectangle to the current path without filling it, so several can share one
    // fill. The corners may come in either order.
    void rect(float a0, float b0, float a1, float b1) {
        moveTo(a0, b0);
        lineTo(a1, b0);
        lineTo(a1, b1);
        lineTo(a0, b1);
        cairo_close_path(cr);
    }
    // Pixels per model unit along the view's first axis.
    double scale() const {
        double x0, y0, x1, y1;
        px(0, 0, &x0, &y0);
        px(1, 0, &x1, &y1);
        return std::fabs(x1 - x0);
    }
    // top and rows are fractions of the sheet. The old clip is dropped first because cairo_clip
    // intersects with it; without the reset, moving on to a separate band would leave nothing to
    // draw in.
    void clipBand(double top, double rows) {
        cairo_reset_clip(cr);
        cairo_rectangle(cr, 0, top * kSize, kSize, rows * kSize);
        cairo_clip(cr);
    }
};

// y0 and y1 are the gradient's ends in pixels. The fill keeps the path so that the frame can be
// stroked along it, and the stroke then clears it.
void fillGlass(Painter& p, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.36, 0.44);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.08, 0.10, 0.14);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.04, 0.05, 0.07);
    cairo_set_source(p.cr, g);
    cairo_fill_preserve(p.cr);
    cairo_pattern_destroy(g);
    // Dark frame round the glass.
    cairo_set_source_rgb(p.cr, 0.02, 0.02, 0.02);
    cairo_set_line_width(p.cr, 2.0);
    cairo_stroke(p.cr);
}

const Rgb kHeadCore{1.0f, 1.0f, 0.96f}, kHeadEdge{0.78f, 0.82f, 0.86f};
const Rgb kTailCore{1.0f, 0.32f, 0.2f}, kTailEdge{0.85f, 0.02f, 0.02f};
const Rgb kIndicator{1.0f, 0.62f, 0.1f};

// Fills the current path as a lit lens: a dark bezel, then the lens brightest
// at its middle, so that it reads as light at night whatever the lamps do.
void fillLens(cairo_t* cr, Rgb core, Rgb edge) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
    cairo_set_line_width(cr, 2.5);
    // Half of the 2.5 pixel line falls inside the lens and is covered by the fill, so about 1.25
    // pixels of bezel remain.
    cairo_stroke_preserve(cr);
    const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
    // Half the longer side: a lens of 40 by 16 pixels gets r = 20, with the full core colour out
    // to 9 pixels and the edge colour at its ends.
    const double r = 0.5 * std::max(x1 - x0, y1 - y0);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, core.r, core.g, core.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, core.r, core.g, core.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Unlike rect and quad, this throws away the path so far, so each ellipse has to be filled before
// the next. The radii are measured through px on each axis separately, which keeps the shape right
// when the axes differ in scale.
void ellipse(Painter& p, float a, float b, float ra, float rb) {
    double X, Y, X1, Y1;
    p.px(a, b, &X, &Y);
    p.px(a + ra, b + rb, &X1, &Y1);
    cairo_save(p.cr);
    cairo_translate(p.cr, X, Y);
    // A zero scale would put the context into an error state, so a tiny ellipse keeps at least
    // half a pixel.
    cairo_scale(p.cr, std::max(0.5, std::fabs(X1 - X)), std::max(0.5, std::fabs(Y1 - Y)));
    cairo_new_path(p.cr);
    cairo_arc(p.cr, 0, 0, 1, 0, 6.2831853);
    // The path keeps its shape after the restore, while a later stroke gets an even width instead
    // of one stretched with the ellipse.
    cairo_restore(p.cr);
}

// Four corners in view coordinates, as a closed path.
void quad(Painter& p, float a0, float b0, float a1, float b1, float a2, float b2, float a3, float b3) {
    p.moveTo(a0, b0);
    p.lineTo(a1, b1);
    p.lineTo(a2, b2);
    p.lineTo(a3, b3);
    cairo_close_path(p.cr);
}

enum class RearStyle { Hatch, Notch, Fastback };

// Sorts the tail by two lengths, roof end to deck and deck to tail. The slope is tested first, so
// it wins over a long deck: with roofRearX -0.6, deckX -1.9 and rear -2.7, the slope of 1.3 gives
// Fastback although the deck is 0.8 long.
RearStyle rearStyle(const CarDesign& d) {
    if (d.roofRearX - d.deckX >= 1.2f) return RearStyle::Fastback;
    if (d.deckX - d.rear > 0.6f) return RearStyle::Notch;
    return RearStyle::Hatch;
}

// Paints one side from the bottom layer up: body colour, stripes, crease, sills, intake, windows
// and doors, wheel wells, corner lamps. Both sides run the same code; the view used by px and the
// clip band are what differ.
void paintSide(Painter& p, bool left) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    p.view = left ? View::Left : View::Right;
    p.clipBand(left ? kLeftTop : kRightTop, kSideRows);
    // Measured along x, but used for the radius of circles, which cairo_arc applies in both
    // directions.
    const double u = p.scale();

    // Paint, lighter toward the shoulder.
    double gx, gy0, gy1;
    p.px(0, d.beltY, &gx, &gy0);
    p.px(0, d.bottom, &gx, &gy1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, gy0, 0, gy1);
    const Rgb hi = shade(d.paint, 1.12f), lo = shade(d.paint, 0.62f);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);

    // Stripes.
    const Rgb accent{d.accent[0], d.accent[1], d.accent[2]};
    if (d.stripes == Stripes::Side) {
        p.rect(d.rear, d.beltY - 0.24f, d.front, d.beltY - 0.15f);
        setRgb(cr, accent);
        cairo_fill(cr);
    } else if (d.stripes == Stripes::Livery) {
        // The band is 0.2 deep at the nose and rises to just above the belt at the tail. Its
        // bends, at 0.45 and 0.4 of the length, are measured from the rear.
        const float len = d.front - d.rear;
        p.moveTo(d.front, d.bottom + 0.35f);
        p.lineTo(d.front, d.bottom + 0.55f);
        p.lineTo(d.rear + 0.45f * len, d.beltY + 0.02f);
        p.lineTo(d.rear, d.beltY + 0.02f);
        p.lineTo(d.rear, d.beltY - 0.2f);
        p.lineTo(d.rear + 0.4f * len, d.beltY - 0.28f);
        cairo_close_path(cr);
        setRgb(cr, accent);
        cairo_fill(cr);
    } else if (d.stripes == Stripes::Twin) {
        p.rect(d.rear, d.beltY - 0.08f, d.front, d.beltY - 0.04f);
        setRgb(cr, accent);
        cairo_fill(cr);
    }

    // Shoulder crease: a highlight over a shadow line.
    p.rect(d.rear, d.beltY + 0.005f, d.front, d.beltY - 0.015f);
    setRgb(cr, shade(d.paint, 1.3f));
    cairo_fill(cr);
    p.rect(d.rear, d.beltY - 0.015f, d.front, d.beltY - 0.03f);
    setRgb(cr, shade(d.paint, 0.5f));
    cairo_fill(cr);

    // Sills in dark trim.
    p.rect(d.rear, d.bottom - 0.1f, d.front, d.bottom + 0.13f);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_fill(cr);

    // The front edge of the rear wheel well, with the same 0.09 margin as the wells drawn further
    // down. Keep the two in step, or the intake drifts away from the arch.
    const float rearArch = rearAxleX(d) + wheelRadius(d) + 0.09f;
    if (d.has(kSideIntakes)) {
        // A scoop into the rear wing ahead of the rear wheel, deepest at the back.
        const float x1 = rearArch + 0.04f, x0 = x1 + 0.9f;
        const float y0 = d.bottom + 0.24f, y1 = d.beltY - 0.06f;
        p.moveTo(x0, y1);
        p.lineTo(x1, y1);
        p.lineTo(x1, y0);
        p.lineTo(x1 + 0.25f, y0);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.14, 0.14, 0.14);
        cairo_set_line_width(cr, 1.2);
        for (int k = 1; k < 3; ++k) {
            const float y = y1 - (y1 - y0) * k / 3;
            p.moveTo(x1 + (x0 - x1) * k / 3 * 0.9f, y);
            p.lineTo(x1, y);
            cairo_stroke(cr);
        }
    }

    // Side windows follow the roof line above the sill.
    const RearStyle style = rearStyle(d);
    // x falls toward the tail, so xs is the window's front end and xe its back end. A fastback's
    // window reaches 0.45 of the way down the slope, a hatch's 0.35, and a notch's stops 0.1
    // behind the roof's end.
    const float xs = d.screenX + 0.25f * (d.roofFrontX - d.screenX);
    float xe = d.roofRearX - 0.1f;
    if (style == RearStyle::Fastback) xe = d.roofRearX + 0.45f * (d.deckX - d.roofRearX);
    if (style == RearStyle::Hatch) xe = d.roofRearX + 0.35f * (d.deckX - d.roofRearX);
    const float sill = d.beltY + 0.04f;
    std::vector<std::pair<float, float>> topEdge;
    // Walks forward from xe, so the first sample is the rearmost. The 1e-4 allows for rounding in
    // the repeated steps. Samples no more than 0.04 above the sill are dropped, or the glass would
    // end in a thin sliver.
    for (float x = xe; x <= xs + 1e-4f; x += 0.02f) {
        const float t = p.prof.top(x) - 0.08f;
        if (t > sill + 0.04f) topEdge.push_back({x, t});
    }
    // With fewer than three samples there is no glass, and the pillar, door seams, handle and race
    // number inside this block go with it.
    if (topEdge.size() > 2) {
        p.moveTo(topEdge.front().first, sill);
        for (const auto& e : topEdge) p.lineTo(e.first, e.second);
        p.lineTo(topEdge.back().first, sill);
        cairo_close_path(cr);
        double x0, y0, x1, y1;
        p.px(0, d.roofY, &x0, &y0);
        p.px(0, sill, &x1, &y1);
        fillGlass(p, y0, y1);
        // Door pillar.
        const float xb = d.roofFrontX + 0.42f * (d.roofRearX - d.roofFrontX);
        p.rect(xb - 0.06f, sill - 0.02f, xb + 0.06f, p.prof.top(xb) - 0.07f);
        cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
        cairo_fill(cr);
        // Door seams and handle.
        cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
        cairo_set_line_width(cr, 1.4);
        for (float x : {xs + 0.05f, xb + 0.07f}) {
            p.moveTo(x, d.bottom + 0.13f);
            p.lineTo(x, sill);
            cairo_stroke(cr);
        }
        // A further seam behind the pillar, if more than 0.5 of window lies behind the door's own.
        // With xb -0.2 and xe -1.0 the difference is -0.87, and the seam falls at x = -0.8.
        if (style == RearStyle::Notch && xe - (xb + 0.07f) < -0.5f) {
            const float x = 0.5f * (xb + xe) - 0.2f;
            p.moveTo(x, d.bottom + 0.13f);
            p.lineTo(x, sill);
            cairo_stroke(cr);
        }
        p.rect(xb - 0.28f, d.beltY - 0.09f, xb - 0.1f, d.beltY - 0.05f);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_fill(cr);

        // A number of 0 or less means no race number.
        if (d.number > 0) {
            const float cx = 0.5f * (xs + xb), cy = 0.5f * (d.bottom + 0.13f + d.beltY);
            double X, Y;
            p.px(cx, cy, &X, &Y);
            const double r = 0.22 * u;
            cairo_arc(cr, X, Y, r, 0, 6.2831853);
            cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // Room for seven characters and the terminator; snprintf cuts off anything longer.
            char text[8];
            std::snprintf(text, sizeof text, "%d", d.number);
            strokeText(cr, text, X, Y, r * 0.95, r * 0.2);
        }
    }

    // Wheel wells: dark inside the arches, with a trim ring.
    const float radius = wheelRadius(d) + 0.09f;
    // Drawn after the sills and the intake, so that the wells cut into both.
    for (float ax : {frontAxleX(d), rearAxleX(d)}) {
        double X, Y;
        p.px(ax, wheelCentreY(d), &X, &Y);
        cairo_arc(cr, X, Y, (radius + 0.05) * u, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.06, 0.06, 0.06);
        cairo_fill(cr);
        cairo_arc(cr, X, Y, radius * u, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.01, 0.01, 0.01);
        cairo_fill(cr);
    }

    // Lamps wrapping round the corners, seen from the side.
    const float noseLamp = d.noseY - 0.1f;
    // These corner lamps look the same for each lamp style: they hang on noseY and tailY, not on
    // the outlines from car_lamps.
    quad(p, d.front, noseLamp + 0.06f, d.front - 0.34f, noseLamp + 0.02f, d.front - 0.3f, noseLamp - 0.05f, d.front,
         noseLamp - 0.06f);
    fillLens(cr, kHeadCore, kHeadEdge);
    p.rect(d.front - 0.12f, d.bottom + 0.22f, d.front, d.bottom + 0.29f);
    fillLens(cr, kIndicator, kIndicator);
    const float tailLamp = d.tailY - 0.1f;
    quad(p, d.rear, tailLamp + 0.07f, d.rear + 0.3f, tailLamp + 0.05f, d.rear + 0.26f, tailLamp - 0.06f, d.rear,
         tailLamp - 0.08f);
    fillLens(cr, kTailCore, kTailEdge);
    cairo_reset_clip(cr);
}

// Body colour and stripes come first, so that cockpit, glass, panel gaps and lamps lie over them.
// roofAccent colours the roof only on a closed car; with an open top it picks the seat colour
// instead.
void paintTop(Painter& p) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    p.view = View::Top;
    p.clipBand(kTopTop, kTopRows);
    setRgb(cr, shade(d.paint, 1.08f));
    cairo_paint(cr);
    const Rgb accent{d.accent[0], d.accent[1], d.accent[2]};
    if (d.stripes == Stripes::Twin) {
        for (float zs : {-1.0f, 1.0f}) p.rect(d.rear, zs * 0.12f, d.front, zs * 0.34f);
        setRgb(cr, accent);
        cairo_fill(cr);
    } else if (d.stripes == Stripes::Livery) {
        p.rect(d.rear, -0.3f, d.front, 0.3f);
        setRgb(cr, accent);
        cairo_fill(cr);
    }
    if (d.has(kOpenTop)) {
        // The cockpit from above: the tub, two seats and the wheel.
        const float x0 = d.screenX - 0.3f, x1 = d.roofRearX + 0.05f;
        const float cw = 0.8f * p.prof.halfWidth(0.5f * (x0 + x1));
        p.rect(x1, -cw, x0, cw);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.055);
        cairo_fill(cr);
        for (float zs : {-1.0f, 1.0f}) {
            p.rect(x1 + 0.05f, zs * 0.12f, x1 + 0.75f, zs * 0.5f);
            setRgb(cr, d.roofAccent ? Rgb{0.3f, 0.06f, 0.05f} : Rgb{0.16f, 0.16f, 0.17f});
            cairo_fill(cr);
        }
        ellipse(p, x1 + 1.0f, 0.31f, 0.05f, 0.16f);
        cairo_set_source_rgb(cr, 0.01, 0.01, 0.01);
        cairo_fill(cr);
    } else if (d.roofAccent) {
        p.rect(d.roofFrontX + 0.05f, -1.4f, d.roofRearX - 0.05f, 1.4f);
        setRgb(cr, accent);
        cairo_fill(cr);
    }
    // Windscreen and rear glass, inset from the roof edges.
    auto glassBand = [&](float x0, float x1, bool louvres) {
        // x0 is the front end and x1 the rear. Glass shorter than 0.1 is left out, which also
        // guarantees that edge has entries when front() is called below.
        if (x0 - x1 < 0.1f) return;
        std::vector<std::pair<float, float>> edge;
        for (float x = x1; x <= x0 + 1e-4f; x += 0.02f) edge.push_back({x, p.prof.roofHalfWidth(x) - 0.06f});
        // Forward along the negative side, then back along the positive side: one closed outline
        // that follows the roof's width.
        p.moveTo(edge.front().first, -edge.front().second);
        for (const auto& e : edge) p.lineTo(e.first, -e.second);
        for (auto it = edge.rbegin(); it != edge.rend(); ++it) p.lineTo(it->first, it->second);
        cairo_close_path(cr);
        double X0, Y0, X1, Y1;
        p.px(x0, 0, &X0, &Y0);
        p.px(x1, 0, &X1, &Y1);
        cairo_pattern_t* g = cairo_pattern_create_linear(X0, 0, X1, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.06, 0.09);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.22, 0.27, 0.34);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.07, 0.1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (!louvres) return;
        // Slats across the glass in the body colour.
        setRgb(cr, shade(d.paint, 0.8f));
        // A slat of 0.05 every 0.11, each reaching 0.03 past the glass on both sides so that it
        // covers the edge.
        for (float x = x1 + 0.05f; x < x0 - 0.02f; x += 0.11f) {
            const float w = p.prof.roofHalfWidth(x) - 0.03f;
            p.rect(x, -w, x + 0.05f, w);
            cairo_fill(cr);
        }
    };
    if (!d.has(kOpenTop)) {
        glassBand(d.screenX - 0.04f, d.roofFrontX + 0.05f, false);
        glassBand(d.roofRearX - 0.05f, d.deckX + 0.06f, d.has(kLouvres));
    }
    // Panel gaps: bonnet and boot.
    cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
    cairo_set_line_width(cr, 1.2);
    const float w = d.halfWidth * 0.8f;
    p.moveTo(d.screenX - 0.1f, -w);
    p.lineTo(d.screenX - 0.1f, w);
    cairo_stroke(cr);
    if (d.deckX - d.rear > 0.4f) {
        p.moveTo(d.deckX - 0.08f, -w);
        p.lineTo(d.deckX - 0.08f, w);
        cairo_stroke(cr);
    }
    // Lamps where the nose and tail curve over, following the plan's edge.
    const float xa = d.front - 0.5f, xb = d.front - 0.04f;
    const float ea = p.prof.halfWidth(xa) - 0.05f, eb = p.prof.halfWidth(xb) - 0.12f;
    for (float zs : {-1.0f, 1.0f}) {
        switch (d.headLamps) {
            case HeadLamps::Slim:
                quad(p, xa, zs * ea, xb, zs * eb, xb, zs * (eb - 0.42f), xa + 0.15f, zs * (ea - 0.12f));
                break;
            case HeadLamps::Wide:
                quad(p, xa + 0.2f, zs * ea, xb, zs * eb, xb, zs * (eb - 0.45f), xa + 0.2f, zs * (ea - 0.4f));
                break;
            case HeadLamps::Round:
                ellipse(p, d.front - 0.22f, zs * (eb - 0.22f), 0.15f, 0.17f);
                break;
            case HeadLamps::Twin:
                ellipse(p, d.front - 0.16f, zs * (eb - 0.12f), 0.1f, 0.12f);
                // The first of the two lamps is filled here because the next ellipse call clears
                // the path; the fill after the switch takes the second.
                fillLens(cr, kHeadCore, kHeadEdge);
                ellipse(p, d.front - 0.16f, zs * (eb - 0.42f), 0.1f, 0.12f);
                break;
        }
        fillLens(cr, kHeadCore, kHeadEdge);
        const float z0 = zs * 0.5f * d.halfWidth, z1 = zs * 0.86f * d.halfWidth;
        p.rect(d.rear, z0, d.rear + 0.14f, z1);
        fillLens(cr, kTailCore, kTailEdge);
    }
    cairo_reset_clip(cr);
}

// The end view's lamps, each filled as a lit lens.
void paintLamps(Painter& p, const std::vector<Lamp>& lamps) {
    for (const Lamp& l : lamps) {
        // Needs at least one corner; the outlines from car_lamps have four or twelve.
        p.moveTo(l.outline[0].first, l.outline[0].second);
        for (size_t i = 1; i < l.outline.size(); ++i) p.lineTo(l.outline[i].first, l.outline[i].second);
        cairo_close_path(p.cr);
        switch (l.kind) {
            case LampKind::Head: fillLens(p.cr, kHeadCore, kHeadEdge); break;
            case LampKind::Tail: fillLens(p.cr, kTailCore, kTailEdge); break;
            case LampKind::Indicator: fillLens(p.cr, kIndicator, kIndicator); break;
            case LampKind::Reverse: fillLens(p.cr, kHeadCore, kHeadEdge); break;
        }
    }
}

void paintGrille(Painter& p, float w, float top, float bottom) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    const float h = top - bottom;
    auto slats = [&](float z0, float z1, float y0, float y1, bool mesh) {
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.26);
        cairo_set_line_width(cr, 1.0);
        for (float y = y0 + 0.03f; y < y1; y += mesh ? 0.035f : 0.05f) {
            p.moveTo(z0, y);
            p.lineTo(z1, y);
            cairo_stroke(cr);
        }
        if (!mesh) return;
        for (float z = std::min(z0, z1) + 0.03f; z < std::max(z0, z1); z += 0.035f) {
            p.moveTo(z, y0);
            p.lineTo(z, y1);
            cairo_stroke(cr);
        }
    };
    switch (d.grille) {
        case Grille::Bars:
        case Grille::Mesh:
            p.rect(-0.4f * w, bottom, 0.4f * w, top);
            cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
            cairo_fill_preserve(cr);
            // A chrome surround for the bars, a plain one for the mesh.
            if (d.grille == Grille::Bars)
                cairo_set_source_rgb(cr, 0.7, 0.7, 0.72);
            else
                cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
            cairo_set_line_width(cr, 2.0);
            cairo_stroke(cr);
            slats(-0.38f * w, 0.38f * w, bottom, top, d.grille == Grille::Mesh);
            break;
        case Grille::Split:
            for (float zs : {-1.0f, 1.0f}) {
                quad(p, zs * 0.05f, bottom, zs * 0.3f * w, bottom, zs * 0.3f * w, top, zs * 0.05f, top - 0.02f);
                cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
                cairo_set_line_width(cr, 2.0);
                cairo_stroke(cr);
                slats(zs * 0.06f, zs * 0.29f * w, bottom, top, false);
            }
            break;
        case Grille::Intakes:
            // No grille up top: a badge, and the air goes in low.
            ellipse(p, 0, bottom + 0.7f * h, 0.06f, 0.04f);
            cairo_set_source_rgb(cr, 0.8, 0.75, 0.3);
            cairo_fill(cr);
            break;
    }
}

void paintEnds(Painter& p) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    // One clip serves both end views, so it does not keep the shapes of one out of the other's
    // area.
    p.clipBand(kEndTop, kEndRows);
    setRgb(cr, shade(d.paint, 0.95f));
    cairo_paint(cr);
    const float w = d.halfWidth;

    // Front: bumper and intakes, grille, headlamps, plate; the glass where a screen is steep.
    p.view = View::Front;
    const float nh = d.noseY - d.bottom;
    p.rect(-1.5f, d.bottom - 0.2f, 1.5f, d.bottom + 0.14f);
    cairo_set_source_rgb(cr, 0.07, 0.07, 0.07);
    cairo_fill(cr);
    if (d.grille == Grille::Intakes) {
        for (float zs : {-1.0f, 1.0f}) {
            quad(p, zs * 0.45f * w, d.bottom + 0.12f, zs * 0.92f * w, d.bottom + 0.12f, zs * 0.92f * w,
                 d.bottom + 0.42f * nh, zs * 0.5f * w, d.bottom + 0.32f * nh);
            cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
            cairo_fill(cr);
        }
        p.rect(-0.3f * w, d.bottom + 0.1f, 0.3f * w, d.bottom + 0.3f * nh);
        cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
        cairo_fill(cr);
    }
    paintGrille(p, w, d.noseY - 0.3f * nh, d.bottom + 0.2f);
    paintLamps(p, frontLamps(d));
    p.rect(-0.24f, d.bottom + 0.02f, 0.24f, d.bottom + 0.13f);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.88);
    cairo_fill(cr);
    p.rect(-d.roofHalfWidth + 0.1f, d.roofY - 0.08f, d.roofHalfWidth - 0.1f, d.hoodY + 0.06f);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.16);
    cairo_fill(cr);

    // Back: rear glass, tail lamps, plate, bumper or diffuser.
    p.view = View::Back;
    if (!d.has(kOpenTop)) {
        // The glass ends above the belt or the tail, whichever is higher, so it stays off a tall
        // boot.
        p.rect(-d.roofHalfWidth + 0.12f, d.roofY - 0.08f, d.roofHalfWidth - 0.12f, std::max(d.beltY, d.tailY) + 0.1f);
        cairo_set_source_rgb(cr, 0.08, 0.1, 0.13);
        cairo_fill(cr);
    }
    if (d.has(kLouvres)) {
        setRgb(cr, shade(d.paint, 0.8f));
        for (float y = std::max(d.beltY, d.tailY) + 0.14f; y < d.roofY - 0.08f; y += 0.08f) {
            p.rect(-d.roofHalfWidth + 0.1f, y, d.roofHalfWidth - 0.1f, y + 0.035f);
            cairo_fill(cr);
        }
    }
    // The dark lower band grows to 0.3 for a diffuser, enough to surround the rain lamp at 0.18 to
    // 0.26. The plate moves up with it, from 0.2 to 0.34 above the floor.
    const float lower = d.has(kDiffuser) ? 0.3f : 0.16f;
    p.rect(-1.5f, d.bottom - 0.2f, 1.5f, d.bottom + lower);
    cairo_set_source_rgb(cr, 0.06, 0.06, 0.06);
    cairo_fill(cr);
    paintLamps(p, rearLamps(d));
    p.rect(-0.24f, d.bottom + lower + 0.04f, 0.24f, d.bottom + lower + 0.16f);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.88);
    cairo_fill(cr);
    cairo_reset_clip(cr);
}

void paintSwatches(cairo_t* cr, const CarDesign& d) {
    const int n = static_cast<int>(Swatch::Count);
    // Indexed by Swatch, so the rows must follow the order of the enum. The assertion below checks
    // the count alone; two swapped rows would still compile.
    const Rgb colours[] = {
        {0.05f, 0.05f, 0.05f},                       // underside
        {0.78f, 0.78f, 0.8f},                        // chrome
        {0.03f, 0.03f, 0.03f},                       // black trim
        {d.accent[0], d.accent[1], d.accent[2]},     // accent
        {d.paint[0], d.paint[1], d.paint[2]},        // paint
        {0.1f, 0.12f, 0.16f},                        // glass
        kHeadCore,                                   // head lamp lens
        kTailCore,                                   // tail lamp lens
    };
    static_assert(sizeof colours / sizeof colours[0] == static_cast<size_t>(Swatch::Count), "a colour per swatch");
    for (int i = 0; i < n; ++i) {
        // With eight swatches a strip starts every 64 pixels and is drawn 65 wide. The next one
        // covers the extra column, so rounding cannot leave a gap between them.
        cairo_rectangle(cr, kSize * i / static_cast<double>(n), kSwatchTop * kSize, kSize / static_cast<double>(n) + 1,
                        (1 - kSwatchTop) * kSize + 1);
        setRgb(cr, colours[i]);
        cairo_fill(cr);
    }
}

}  // namespace

// Reads four bytes a pixel, so it needs an ARGB32 image surface. The surface stays the caller's to
// destroy.
Image cairoToImage(cairo_surface_t* surface) {
    // Cairo may still be holding drawing back; the flush brings it into memory before the bytes
    // are read.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are stride bytes apart, which can be more than w * 4. Cairo stores each pixel
            // as a native 32-bit word, so this byte order holds on little-endian machines.
            const unsigned char* s = data + y * stride + x * 4;  // B, G, R, A premultiplied
            uint8_t* o = img.pixel(x, y);
            const int a = s[3];
            for (int k = 0; k < 3; ++k) {
                // Undoes the premultiplying, with a / 2 added to round: alpha 128 and a stored 64
                // give 16384 / 128 = 128. Alpha 0 has no colour to recover and would divide by
                // zero.
                const int v = a ? (s[2 - k] * 255 + a / 2) / a : 0;
                o[k] = static_cast<uint8_t>(std::min(255, v));
            }
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return img;
}

Image paintCarTexture(const CarDesign& d) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    Painter p(cr, d);
    setRgb(cr, {d.paint[0], d.paint[1], d.paint[2]});
    // Body colour goes over the whole sheet first, so that areas no view paints do not stay
    // transparent.
    cairo_paint(cr);
    paintSide(p, false);
    paintSide(p, true);
    paintTop(p);
    paintEnds(p);
    // Sets no clip of its own, so it relies on paintEnds having reset the one it used.
    paintSwatches(cr, d);
    cairo_destroy(cr);
    Image img = cairoToImage(surface);
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace cars
}  // namespace basegen
