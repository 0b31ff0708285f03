/*
 * Draws the body texture of one car with cairo and returns it as a straight-alpha picture.
 * paintCarTexture fills the square with the paint colour, then paints the two sides, the top, the
 * two ends and the swatches, each clipped or confined to its own atlas band. The drawing code
 * works in model units: Painter turns them into pixels through the same CarProfile mappings that
 * define the atlas, so its view must be set before any shape is drawn. Within a band the later
 * shapes cover the earlier ones, so the order of the steps decides what stays visible.
 */
#include "cars/car_paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "cars/car_profile.h"
#include "cars/stroke_text.h"

namespace basegen {
namespace cars {

namespace {

// The atlas is square, and its s and t fractions are multiplied by this to give pixels. A side
// band of 0.30 is 153.6 rows high and the swatch band of 0.03 about 15, so band edges need not
// fall on whole pixels.
const int kSize = 512;

struct Rgb {
    float r, g, b;
};

Rgb shade(const float* c, float k) {
    return {std::min(1.0f, c[0] * k), std::min(1.0f, c[1] * k), std::min(1.0f, c[2] * k)};
}

void setRgb(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

enum class View { Right, Left, Top, Front, Back };

// Model coordinates on a view to pixels of the atlas.
struct Painter {
    // Borrowed: paintCarTexture creates and destroys the context. The design is held by reference
    // here and by pointer inside prof, so it has to outlive the Painter.
    cairo_t* cr;
    CarProfile prof;
    const CarDesign& d;
    // State shared by the drawing helpers: px reads it on every call, so the same pair of numbers
    // lands elsewhere once it changes. clipBand does not set it, and the two have to be kept in
    // step by the caller.
    View view = View::Right;

    Painter(cairo_t* c, const CarDesign& design) : cr(c), prof(design), d(design) {}

    // a, b: (x, y) on the sides, (x, z) on top, (z, y) on the ends.
    void px(float a, float b, double* X, double* Y) const {
        // t grows downward like cairo's Y, so a higher point on the body gets a smaller Y. On the
        // right side x = front gives s = 0.99, which is pixel 506.88.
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
    // Only adds a closed outline to the current path, so several can be gathered and filled
    // together. The corners may come in either order, which mirrored lamps and the flipped left
    // view rely on.
    void rect(float a0, float b0, float a1, float b1) {
        moveTo(a0, b0);
        lineTo(a1, b0);
        lineTo(a1, b1);
        lineTo(a0, b1);
        cairo_close_path(cr);
    }
    // Pixels per model unit along the view's first axis.
    double scale() const {
        // Measured by projecting two points one unit apart; the absolute value is needed because s
        // falls as x grows on the left side. A car 7.44 long gives 0.98 * 512 / 7.44, about 67
        // pixels per unit. The vertical scale is separate and depends on yMin and yMax.
        double x0, y0, x1, y1;
        px(0, 0, &x0, &y0);
        px(1, 0, &x1, &y1);
        return std::fabs(x1 - x0);
    }
    // Cairo intersects a new clip with the old one, so the reset must come first or a second band
    // would leave nothing to draw on. With the clip in place cairo_paint floods just this band.
    // The rectangle joins the current path, so no unfinished path may be left over.
    void clipBand(double top, double rows) {
        cairo_reset_clip(cr);
        cairo_rectangle(cr, 0, top * kSize, kSize, rows * kSize);
        cairo_clip(cr);
    }
};

// Expects the window outline as the current path and uses it up. y0 and y1 are pixel rows, top and
// bottom, between which the glass darkens.
void fillGlass(Painter& p, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.36, 0.44);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.08, 0.10, 0.14);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.04, 0.05, 0.07);
    cairo_set_source(p.cr, g);
    // Preserving the path lets the frame be stroked along the same outline. The pattern can be
    // destroyed before that because cairo holds its own reference while it is the source.
    cairo_fill_preserve(p.cr);
    cairo_pattern_destroy(g);
    // Dark frame round the glass.
    cairo_set_source_rgb(p.cr, 0.02, 0.02, 0.02);
    cairo_set_line_width(p.cr, 2.0);
    cairo_stroke(p.cr);
}

// The core is inset by a quarter of the size on each edge, so it covers the middle half both ways.
// The insets keep their sign, so reversed corners work: from -0.5 to -0.9 the inset is -0.1 and
// the core runs from -0.6 to -0.8.
void lamp(Painter& p, float a0, float b0, float a1, float b1, Rgb core, Rgb rim) {
    p.rect(a0, b0, a1, b1);
    setRgb(p.cr, rim);
    cairo_fill(p.cr);
    const float ia = 0.25f * (a1 - a0), ib = 0.25f * (b1 - b0);
    p.rect(a0 + ia, b0 + ib, a1 - ia, b1 - ib);
    setRgb(p.cr, core);
    cairo_fill(p.cr);
}

enum class RearStyle { Hatch, Notch, Fastback };

// Chosen from the length of the rear glass, then of the deck behind it. Car 5 has 1.75 of glass
// and is a Fastback; its deck of 0.77 would make it a Notch if the tests were swapped. Car 7 has
// 1.10 and 0.95 and is a Notch, while car 1 has 0.50 and 0.09 and is a Hatch.
RearStyle rearStyle(const CarDesign& d) {
    if (d.roofRearX - d.deckX >= 1.2f) return RearStyle::Fastback;
    if (d.deckX - d.rear > 0.6f) return RearStyle::Notch;
    return RearStyle::Hatch;
}

void paintSide(Painter& p, bool left) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    p.view = left ? View::Left : View::Right;
    p.clipBand(left ? kLeftTop : kRightTop, kSideRows);
    const double u = p.scale();

    // Paint, lighter toward the shoulder.
    double gx, gy0, gy1;
    // Just the rows matter, as the gradient is vertical; gx is there to satisfy px.
    p.px(0, d.beltY, &gx, &gy0);
    p.px(0, d.bottom, &gx, &gy1);
    // Cairo extends a gradient's end colours by default, so everything above the belt, pillars and
    // roof edge included, takes the light shade, and everything below bottom the dark one.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, gy0, 0, gy1);
    const Rgb hi = shade(d.paint, 1.12f), lo = shade(d.paint, 0.62f);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);

    // Stripes.
    if (d.stripes == Stripes::Side) {
        p.rect(d.rear, d.beltY - 0.24f, d.front, d.beltY - 0.15f);
        setRgb(cr, {d.accent[0], d.accent[1], d.accent[2]});
        cairo_fill(cr);
    } else if (d.stripes == Stripes::Livery) {
        // The livery is a band that climbs from low on the nose and levels out along the belt, its
        // upper edge reaching the belt 45% of the length from the tail.
        const float len = d.front - d.rear;
        p.moveTo(d.front, d.bottom + 0.35f);
        p.lineTo(d.front, d.bottom + 0.55f);
        p.lineTo(d.rear + 0.45f * len, d.beltY + 0.02f);
        p.lineTo(d.rear, d.beltY + 0.02f);
        p.lineTo(d.rear, d.beltY - 0.2f);
        p.lineTo(d.rear + 0.4f * len, d.beltY - 0.28f);
        cairo_close_path(cr);
        setRgb(cr, {d.accent[0], d.accent[1], d.accent[2]});
        cairo_fill(cr);
    } else if (d.stripes == Stripes::Twin) {
        p.rect(d.rear, d.beltY - 0.08f, d.front, d.beltY - 0.04f);
        setRgb(cr, {d.accent[0], d.accent[1], d.accent[2]});
        cairo_fill(cr);
    }

    // Sills in dark trim.
    p.rect(d.rear, d.bottom - 0.1f, d.front, d.bottom + 0.13f);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_fill(cr);

    // Side windows follow the roof line above the sill.
    const RearStyle style = rearStyle(d);
    // The window starts a quarter of the way along the windscreen. For car 2 that is 0.80 - 0.25 *
    // 0.85 = 0.5875.
    const float xs = d.screenX + 0.25f * (d.roofFrontX - d.screenX);
    // A Notch ends its window 0.1 behind the roof; the other styles run on down the rear glass.
    // Car 5, a Fastback, ends at -1.20 - 0.45 * 1.75 = -1.9875.
    float xe = d.roofRearX - 0.1f;
    if (style == RearStyle::Fastback) xe = d.roofRearX + 0.45f * (d.deckX - d.roofRearX);
    if (style == RearStyle::Hatch) xe = d.roofRearX + 0.35f * (d.deckX - d.roofRearX);
    const float sill = d.beltY + 0.04f;
    std::vector<std::pair<float, float>> topEdge;
    // Runs from tail to nose, so front() is the rear end of the window and back() the forward end.
    // The small slack lets a last sample through when repeated adding of 0.02 overshoots by
    // rounding.
    for (float x = xe; x <= xs + 1e-4f; x += 0.02f) {
        const float t = p.prof.top(x) - 0.08f;
        // Keeps points where top(x) is more than 0.16 above the belt, the same limit as
        // CarProfile::greenhouse. Change one and the painted windows and that test no longer
        // agree.
        if (t > sill + 0.04f) topEdge.push_back({x, t});
    }
    // Fewer than three points make no usable window, and front() and back() need a filled list.
    // The pillar, seams, handle and number are placed from the window, so they are left out with
    // it.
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
        // A rear door seam needs more than 0.5 of window behind the front one. On car 2 xb is
        // -0.659 and xe is -1.6, a gap of 1.011, so the seam is drawn at about -1.33.
        if (style == RearStyle::Notch && xe - (xb + 0.07f) < -0.5f) {
            const float x = 0.5f * (xb + xe) - 0.2f;
            p.moveTo(x, d.bottom + 0.13f);
            p.lineTo(x, sill);
            cairo_stroke(cr);
        }
        p.rect(xb - 0.28f, d.beltY - 0.09f, xb - 0.1f, d.beltY - 0.05f);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_fill(cr);

        if (d.number > 0) {
            const float cx = 0.5f * (xs + xb), cy = 0.5f * (d.bottom + 0.13f + d.beltY);
            double X, Y;
            // Only the centre goes through px; the disc and digits are then drawn in pixels, so
            // the number is not mirrored on the left side.
            p.px(cx, cy, &X, &Y);
            const double r = 0.22 * u;
            cairo_arc(cr, X, Y, r, 0, 6.2831853);
            cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            char text[8];
            std::snprintf(text, sizeof text, "%d", d.number);
            strokeText(cr, text, X, Y, r * 0.95, r * 0.2);
        }
    }

    // Wheel wells: dark inside the arches, with a trim ring.
    const float radius = wheelRadius(d) + 0.09f;
    for (float ax : {frontAxleX(d), rearAxleX(d)}) {
        double X, Y;
        p.px(ax, wheelCentreY(d), &X, &Y);
        // The larger disc goes first and the darker one over it, leaving a ring 0.05 wide. Coming
        // after stripes, sills and seams, the wells cover whatever crosses the wheels.
        cairo_arc(cr, X, Y, (radius + 0.05) * u, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.06, 0.06, 0.06);
        cairo_fill(cr);
        cairo_arc(cr, X, Y, radius * u, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.01, 0.01, 0.01);
        cairo_fill(cr);
    }

    // Corner lamps seen from the side.
    const float noseLamp = d.noseY - 0.12f;
    lamp(p, d.front - 0.3f, noseLamp + 0.05f, d.front, noseLamp - 0.07f, {1.0f, 0.75f, 0.2f}, {0.7f, 0.4f, 0.05f});
    const float tailLamp = d.tailY - 0.12f;
    lamp(p, d.rear, tailLamp + 0.06f, d.rear + 0.25f, tailLamp - 0.08f, {1.0f, 0.2f, 0.15f}, {0.55f, 0.03f, 0.03f});
    cairo_reset_clip(cr);
}

void paintTop(Painter& p) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    p.view = View::Top;
    p.clipBand(kTopTop, kTopRows);
    setRgb(cr, shade(d.paint, 1.08f));
    cairo_paint(cr);
    const Rgb accent{d.accent[0], d.accent[1], d.accent[2]};
    if (d.stripes == Stripes::Twin) {
        // Both stripes go into one path and are filled once, leaving 0.24 of paint between them.
        for (float zs : {-1.0f, 1.0f}) p.rect(d.rear, zs * 0.12f, d.front, zs * 0.34f);
        setRgb(cr, accent);
        cairo_fill(cr);
    } else if (d.stripes == Stripes::Livery) {
        p.rect(d.rear, -0.3f, d.front, 0.3f);
        setRgb(cr, accent);
        cairo_fill(cr);
    }
    if (d.roofAccent) {
        // 1.4 is wider than the widest body in the table (1.37) yet inside zRange, so the accent
        // reaches the roof edges.
        p.rect(d.roofFrontX + 0.05f, -1.4f, d.roofRearX - 0.05f, 1.4f);
        setRgb(cr, accent);
        cairo_fill(cr);
    }
    // Windscreen and rear glass, inset from the roof edges.
    auto glassBand = [&](float x0, float x1) {
        // x0 is the forward end and x1 the rear one. Short panes are dropped: the van's rear pane
        // would run from -3.55 to -3.58, just 0.03. This also keeps edge from being empty below.
        if (x0 - x1 < 0.1f) return;
        std::vector<std::pair<float, float>> edge;
        for (float x = x1; x <= x0 + 1e-4f; x += 0.02f) edge.push_back({x, p.prof.roofHalfWidth(x) - 0.1f});
        p.moveTo(edge.front().first, -edge.front().second);
        for (const auto& e : edge) p.lineTo(e.first, -e.second);
        // Going back along +z in reverse order closes the outline without crossing itself.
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
    };
    glassBand(d.screenX - 0.04f, d.roofFrontX + 0.05f);
    glassBand(d.roofRearX - 0.05f, d.deckX + 0.06f);
    // Panel gaps: bonnet and boot.
    cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
    cairo_set_line_width(cr, 1.2);
    const float w = d.halfWidth * 0.85f;
    p.moveTo(d.screenX - 0.1f, -w);
    p.lineTo(d.screenX - 0.1f, w);
    cairo_stroke(cr);
    // Cars whose tail drops almost straight from the rear glass get no boot gap; car 1 has a deck
    // of only 0.09.
    if (d.deckX - d.rear > 0.4f) {
        p.moveTo(d.deckX - 0.08f, -w);
        p.lineTo(d.deckX - 0.08f, w);
        cairo_stroke(cr);
    }
    // Lamps where the nose and tail curve over.
    for (float zs : {-1.0f, 1.0f}) {
        const float z0 = zs * 0.5f * d.halfWidth, z1 = zs * 0.86f * d.halfWidth;
        lamp(p, d.front - 0.22f, z0, d.front, z1, {1.0f, 0.98f, 0.88f}, {0.55f, 0.55f, 0.5f});
        lamp(p, d.rear, z0, d.rear + 0.16f, z1, {1.0f, 0.2f, 0.15f}, {0.55f, 0.03f, 0.03f});
    }
    cairo_reset_clip(cr);
}

// Both ends share one band and one clip, front in the left half and back in the right, so the base
// coat is painted once and only the view changes between them. The clamps in frontUv and backUv
// keep each end in its own half.
void paintEnds(Painter& p) {
    const CarDesign& d = p.d;
    cairo_t* cr = p.cr;
    p.clipBand(kEndTop, kEndRows);
    setRgb(cr, shade(d.paint, 0.95f));
    cairo_paint(cr);
    const float w = d.halfWidth;

    // Front: bumper, grille, headlamps, plate; the glass where a screen is steep.
    p.view = View::Front;
    const float nh = d.noseY - d.bottom;
    // 1.5 is the profile's zRange, so the bumper spans the full half of the band.
    p.rect(-1.5f, d.bottom - 0.2f, 1.5f, d.bottom + 0.16f);
    cairo_set_source_rgb(cr, 0.07, 0.07, 0.07);
    cairo_fill(cr);
    p.rect(-0.42f * w, d.bottom + 0.2f, 0.42f * w, d.noseY - 0.28f * nh);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.0);
    for (float y = d.bottom + 0.24f; y < d.noseY - 0.3f * nh; y += 0.06f) {
        p.moveTo(-0.4f * w, y);
        p.lineTo(0.4f * w, y);
        cairo_stroke(cr);
    }
    for (float zs : {-1.0f, 1.0f}) {
        lamp(p, zs * 0.5f * w, d.noseY - 0.05f * nh, zs * 0.9f * w, d.noseY - 0.3f * nh, {1.0f, 1.0f, 0.9f},
             {0.6f, 0.6f, 0.55f});
    }
    p.rect(-0.24f, d.bottom + 0.02f, 0.24f, d.bottom + 0.14f);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.88);
    cairo_fill(cr);
    p.rect(-d.roofHalfWidth + 0.1f, d.roofY - 0.08f, d.roofHalfWidth - 0.1f, d.hoodY + 0.06f);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.16);
    cairo_fill(cr);

    // Back: tail lamps, plate, bumper, rear glass.
    p.view = View::Back;
    const float th = d.tailY - d.bottom;
    p.rect(-1.5f, d.bottom - 0.2f, 1.5f, d.bottom + 0.16f);
    cairo_set_source_rgb(cr, 0.07, 0.07, 0.07);
    cairo_fill(cr);
    for (float zs : {-1.0f, 1.0f}) {
        lamp(p, zs * 0.45f * w, d.tailY - 0.06f * th, zs * 0.92f * w, d.tailY - 0.3f * th, {1.0f, 0.18f, 0.12f},
             {0.5f, 0.02f, 0.02f});
    }
    p.rect(-0.24f, d.bottom + 0.2f, 0.24f, d.bottom + 0.32f);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.88);
    cairo_fill(cr);
    // The pane starts above whichever is higher, belt or tail: 0.85 on the van, whose tail is at
    // 0.75, and 0.62 on the pickup, whose tail is far below the belt.
    p.rect(-d.roofHalfWidth + 0.12f, d.roofY - 0.08f, d.roofHalfWidth - 0.12f, std::max(d.beltY, d.tailY) + 0.1f);
    cairo_set_source_rgb(cr, 0.08, 0.1, 0.13);
    cairo_fill(cr);
    cairo_reset_clip(cr);
}

void paintSwatches(cairo_t* cr, const CarDesign& d) {
    const int n = static_cast<int>(Swatch::Count);
    // One entry for each Swatch value before Count, in the order of the enum, since the loop
    // indexes by it. A new swatch needs a colour here as well.
    const Rgb colours[] = {
        {0.05f, 0.05f, 0.05f},                       // underside
        {0.78f, 0.78f, 0.8f},                        // chrome
        {0.03f, 0.03f, 0.03f},                       // black trim
        {d.accent[0], d.accent[1], d.accent[2]},     // accent
        {d.paint[0], d.paint[1], d.paint[2]},        // paint
        {0.1f, 0.12f, 0.16f},                        // glass
    };
    for (int i = 0; i < n; ++i) {
        // A cell is 85.33 pixels wide; the extra pixel overlaps the next cell, which is then
        // painted over it, so no seam shows at the fractional edge.
        cairo_rectangle(cr, kSize * i / static_cast<double>(n), kSwatchTop * kSize, kSize / static_cast<double>(n) + 1,
                        (1 - kSwatchTop) * kSize + 1);
        setRgb(cr, colours[i]);
        cairo_fill(cr);
    }
}

}  // namespace

Image cairoToImage(cairo_surface_t* surface) {
    // Pending drawing has to be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Rows may be padded, so they are stepped by the stride and not by four times the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* s = data + y * stride + x * 4;  // B, G, R, A premultiplied
            uint8_t* o = img.pixel(x, y);
            const int a = s[3];
            for (int k = 0; k < 3; ++k) {
                // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. Alpha 0 would divide by zero, so it yields black. The index 2 -
                // k turns B, G, R into R, G, B.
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
    // A base coat over the whole square, so the fractional edges between bands blend with the
    // paint colour and not with empty pixels.
    setRgb(cr, {d.paint[0], d.paint[1], d.paint[2]});
    cairo_paint(cr);
    paintSide(p, false);
    paintSide(p, true);
    paintTop(p);
    paintEnds(p);
    paintSwatches(cr, d);
    cairo_destroy(cr);
    // The pixels are copied out, so the surface can be destroyed right after.
    Image img = cairoToImage(surface);
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace cars
}  // namespace basegen
