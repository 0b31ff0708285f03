/*
 * Turns a built track's display model into two PNG pictures, a map and a perspective view. Both
 * plots project each triangle to pixels, give it its material's colour and a shade, and collect it
 * as a Painted; paint then sorts the list and draws far triangles first, so nearer ones cover them
 * without a depth buffer. The map also passes paint a callback that draws its marks over the
 * finished triangles. Both return false when the picture could not be written.
 */
#include "tracks/track_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "writers/image.h"

namespace basegen {

void plotColorOf(const std::string& name, float rgb[3]) {
    struct Entry {
        const char* prefix;
        float r, g, b;
    };
    static const Entry kEntries[] = {
        {"asphalt", 0.25f, 0.25f, 0.27f}, {"kerb", 0.85f, 0.15f, 0.12f},    {"grass", 0.2f, 0.45f, 0.15f},
        {"concrete", 0.55f, 0.55f, 0.52f}, {"wall", 0.95f, 0.95f, 0.9f},     {"metal", 0.6f, 0.6f, 0.65f},
        {"lamphead", 1.0f, 0.9f, 0.3f},    {"facade", 0.55f, 0.4f, 0.3f},    {"roof", 0.35f, 0.3f, 0.3f},
        {"foliage", 0.1f, 0.35f, 0.1f},    {"bark", 0.35f, 0.2f, 0.1f},      {"startline", 1.0f, 1.0f, 1.0f},
        {"stand", 0.3f, 0.35f, 0.7f},      {"ground_park", 0.12f, 0.26f, 0.1f}, {"ground_docks", 0.3f, 0.3f, 0.3f},
        {"ground_city", 0.38f, 0.38f, 0.38f}, {"container", 0.6f, 0.25f, 0.15f},
    };
    // The first matching prefix wins, so one row serves a family: wall_park, wall_docks and
    // wall_city all match "wall". A prefix that begins a longer one must stand after it.
    for (const Entry& e : kEntries)
        if (name.compare(0, std::strlen(e.prefix), e.prefix) == 0) {
            rgb[0] = e.r;
            rgb[1] = e.g;
            rgb[2] = e.b;
            return;
        }
    // A name that matches no row comes out magenta, which stands out in the picture.
    rgb[0] = 1;
    rgb[1] = 0;
    rgb[2] = 1;
}

namespace {

// A triangle ready to draw, with its corners already in pixels. A larger depth means further away;
// only the order counts, so the map can use negative values.
struct Painted {
    float x[3], y[3];
    float depth;
    float rgb[3];
};

bool paint(std::vector<Painted>& tris, int w, int h, const std::string& path,
           void (*extra)(cairo_t*, const void*), const void* ctx) {
    // Sorts the caller's list in place, furthest first.
    std::sort(tris.begin(), tris.end(), [](const Painted& a, const Painted& b) { return a.depth > b.depth; });
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_paint(cr);
    cairo_set_line_width(cr, 0.6);
    for (const Painted& t : tris) {
        cairo_move_to(cr, t.x[0], t.y[0]);
        cairo_line_to(cr, t.x[1], t.y[1]);
        cairo_line_to(cr, t.x[2], t.y[2]);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, t.rgb[0], t.rgb[1], t.rgb[2]);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);  // closes hairline gaps between neighbours
    }
    if (extra) extra(cr, ctx);
    // The surface holds its own reference, so it outlives the context and can still be written
    // below.
    cairo_destroy(cr);
    const bool dirOk = makeParentDirs(path);
    const bool ok = dirOk && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// What aboveMarks needs, passed through paint's untyped pointer. It only borrows the layout and
// models, which must live until paint returns.
struct AboveCtx {
    const TrackLayout* layout;
    const TrackModels* models;
    float x0, z0, scale;
};

void aboveMarks(cairo_t* cr, const void* p) {
    const AboveCtx& c = *static_cast<const AboveCtx*>(p);
    auto X = [&](float x) { return (x - c.x0) * c.scale; };
    auto Y = [&](float z) { return (z - c.z0) * c.scale; };
    const auto& route = c.models->route;
    cairo_set_source_rgb(cr, 1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.0);
    for (size_t i = 0; i < route.size(); ++i) {
        const auto& a = route[i];
        // The modulo joins the last point back to the first, closing the loop.
        const auto& b = route[(i + 1) % route.size()];
        cairo_move_to(cr, X(a.x), Y(a.z));
        cairo_line_to(cr, X(b.x), Y(b.z));
    }
    cairo_stroke(cr);
    for (size_t i = 0; i < route.size(); ++i) {
        // The larger dot shows where the route starts.
        cairo_arc(cr, X(route[i].x), Y(route[i].z), i == 0 ? 4.0 : 2.0, 0, 6.283);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 1, 0.95, 0.2);
    for (const Vec3& l : c.models->lampPositions) {
        cairo_arc(cr, X(l.x), Y(l.z), 1.5, 0, 6.283);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.2, 0.5, 1);
    for (int i = 0; i < 4; ++i) {
        const float x = c.layout->startX, z = c.layout->startZ + kGridSpacing * i;
        cairo_rectangle(cr, X(x - 3), Y(z - 1.3f), 6 * c.scale, 2.6 * c.scale);
        cairo_fill(cr);
    }
}

// Ranges from 0.55 for a face edge-on to the light to 1.0 for one square to it. The absolute value
// makes the winding of the triangle irrelevant.
float shadeOf(const MeshTriangle& t) {
    const Vec3 n = normalized(cross(t.c[1].p - t.c[0].p, t.c[2].p - t.c[0].p));
    return 0.55f + 0.45f * std::fabs(dot(n, normalized(Vec3{0.4f, 1.0f, 0.25f})));
}

}  // namespace

bool plotTrackFromAbove(const TrackLayout& layout, const TrackModels& models, const std::string& pngPath, int size) {
    // Frame the circuit by its walls, not by the land around it.
    Vec3 lo{1e30f, 0, 1e30f}, hi{-1e30f, 0, -1e30f};
    // The lamp heads follow the whole loop, so their bounds give its extent; the margin leaves
    // room for what lies outside them.
    for (const Vec3& l : models.lampPositions) {
        lo = {std::min(lo.x, l.x), 0, std::min(lo.z, l.z)};
        hi = {std::max(hi.x, l.x), 0, std::max(hi.z, l.z)};
    }
    const float margin = 60;
    // The longer side sets one scale for both axes, so the shape is not stretched. Lamps spread
    // over 480 by 300 units give a span of 600, and a 1200 pixel picture then draws 2 pixels per
    // unit.
    const float span = std::max(hi.x - lo.x, hi.z - lo.z) + 2 * margin;
    AboveCtx ctx{&layout, &models, lo.x - margin, lo.z - margin, size / span};
    std::vector<Painted> tris;
    for (const MeshTriangle& t : models.visual.triangles) {
        Painted p;
        float maxY = -1e30f;
        for (int k = 0; k < 3; ++k) {
            p.x[k] = (t.c[k].p.x - ctx.x0) * ctx.scale;
            p.y[k] = (t.c[k].p.z - ctx.z0) * ctx.scale;
            maxY = std::max(maxY, t.c[k].p.y);
        }
        // Height stands in for nearness: a roof at y = 20 gets depth -20 and is painted after the
        // road at y = 0, whose depth is 0.
        p.depth = -maxY;
        plotColorOf(models.visual.materials[t.material].name, p.rgb);
        const float s = shadeOf(t);
        for (float& c : p.rgb) c *= s;
        tris.push_back(p);
    }
    return paint(tris, size, size, pngPath, aboveMarks, &ctx);
}

bool plotTrackFromGrid(const TrackLayout& layout, const TrackModels& models, const std::string& pngPath, int width,
                       int height) {
    // The eye sits 30 units behind the first slot and 6 above it, looking slightly down along +x;
    // right then comes out as +z.
    const Vec3 eye{layout.startX - 30, layout.startY + 6, layout.startZ + 6.75f};
    const Vec3 fwd = normalized(Vec3{1, -0.12f, 0}), right = normalized(cross(fwd, {0, 1, 0}));
    const Vec3 up = cross(right, fwd);
    // Half the width over 0.6 of the width gives a horizontal view of about 80 degrees.
    const float focal = width * 0.6f, nearZ = 0.5f;
    std::vector<Painted> tris;
    for (const MeshTriangle& t : models.visual.triangles) {
        Painted p;
        bool visible = true;
        float depth = 0;
        for (int k = 0; k < 3 && visible; ++k) {
            const Vec3 d = t.c[k].p - eye;
            const float z = dot(d, fwd);
            // A triangle with a corner nearer than nearZ is dropped whole, not clipped. The pixel
            // values computed from that corner are never used.
            if (z < nearZ) visible = false;
            p.x[k] = width / 2 + focal * dot(d, right) / z;
            p.y[k] = height / 2 - focal * dot(d, up) / z;
            depth += z;
        }
        if (!visible) continue;
        p.depth = depth / 3;
        plotColorOf(models.visual.materials[t.material].name, p.rgb);
        // Night: lit near the lamps, dark in between; fog far away.
        float light = 0.12f;
        const Vec3 mid = (t.c[0].p + t.c[1].p + t.c[2].p) * (1.0f / 3.0f);
        // Each lamp within 40 units adds light that falls off with the square: at 20 units it adds
        // 0.9 * 0.25 = 0.225 to the base 0.12.
        for (const Vec3& l : models.lampPositions) {
            const float d = length(l - mid);
            if (d < 40) light += 0.9f * (1 - d / 40) * (1 - d / 40);
        }
        light = std::min(light, 1.2f) * shadeOf(t);
        // Fog mixes in linearly with depth: half at 350 units, and nothing but dark grey from 700
        // on.
        const float fog = std::min(1.0f, p.depth / 700.0f);
        for (float& c : p.rgb) c = c * light * (1 - fog) + 0.07f * fog;
        tris.push_back(p);
    }
    return paint(tris, width, height, pngPath, nullptr, nullptr);
}

}  // namespace basegen
