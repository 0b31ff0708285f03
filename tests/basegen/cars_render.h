/*
 * Loads MS3D models and BMP textures into a list of placed triangles and draws them in software
 * into a frame of colour, depth and tag for each pixel. Scene::add reads a model, moves it by a
 * Place and appends its triangles, whose texture pointers lead into the scene's own deque, so
 * those triangles must not outlive the scene. render only reads the scene and returns a new Frame,
 * which writeFrame can save. All models share one depth buffer, so the order of the add calls
 * matters only where surfaces lie at equal depth.
 */
#pragma once
// A small software renderer for the model tests: z-buffered, textured,
// lit by one directional light, so a test can look at a car the way the
// garage shows it and check what is visible where. It reads the files
// through the tests' own readers, not through the generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "basegen/ms3d_reader.h"
#include "support/paths.h"

namespace carrender {

struct Texture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // rows from the top
};

// 24-bit uncompressed BMP; false for anything else.
inline bool loadBmp(const std::string& path, Texture* tex) {
    const std::string b = testsupport::readFile(path);
    // 54 bytes are the 14-byte file header plus the 40-byte info header; the check keeps the fixed
    // offsets read below inside the string.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    int32_t w, h;
    uint16_t bpp;
    uint32_t offset;
    // The fields are copied because they need not be aligned in the string; this takes the host to
    // be little-endian, like the file.
    std::memcpy(&offset, &b[10], 4);
    std::memcpy(&w, &b[18], 4);
    std::memcpy(&h, &b[22], 4);
    std::memcpy(&bpp, &b[28], 2);
    // A negative height marks a BMP stored from the top down, which is refused here, so the flip
    // below holds for whatever is accepted.
    if (bpp != 24 || w <= 0 || h <= 0) return false;
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    if (offset + row * h > b.size()) return false;
    tex->w = w;
    tex->h = h;
    tex->rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // The file starts with the bottom row, so picture row 0 comes from the last stored one.
        // Pixels are stored blue, green, red, hence the 2 - k.
        const char* src = &b[offset + row * (h - 1 - y)];
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) tex->rgb[(y * w + x) * 3 + k] = static_cast<uint8_t>(src[x * 3 + 2 - k]);
    }
    return true;
}

struct V3 {
    float x, y, z;
};
inline V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross3(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged instead of being divided by zero, and later dot products with
// it are simply 0.
inline V3 unit3(V3 a) {
    const float l = std::sqrt(dot3(a, a));
    return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : a;
}

// Rigid placement: p' = R p + t, R given as three rows.
struct Place {
    float r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 t{0, 0, 0};
    V3 point(const float* p) const {
        return {r[0][0] * p[0] + r[0][1] * p[1] + r[0][2] * p[2] + t.x,
                r[1][0] * p[0] + r[1][1] * p[1] + r[1][2] * p[2] + t.y,
                r[2][0] * p[0] + r[2][1] * p[1] + r[2][2] * p[2] + t.z};
    }
    // Leaves out t, because a normal turns with the model but does not move. R being a pure
    // rotation, lengths and right angles survive and normals need no matrix of their own.
    V3 dir(const float* p) const {
        return {r[0][0] * p[0] + r[0][1] * p[1] + r[0][2] * p[2], r[1][0] * p[0] + r[1][1] * p[1] + r[1][2] * p[2],
                r[2][0] * p[0] + r[2][1] * p[1] + r[2][2] * p[2]};
    }
    // The game's 180 degree turn of the left wheels about x.
    static Place flippedAboutX(V3 at) {
        // Negating both y and z is a rotation, not a mirror image, so the winding is kept: (1, 2,
        // 3) becomes (1, -2, -3) before at is added.
        Place p;
        p.r[1][1] = -1;
        p.r[2][2] = -1;
        p.t = at;
        return p;
    }
    static Place at(V3 t) {
        Place p;
        p.t = t;
        return p;
    }
};

// a after b: p -> a(b(p)).
inline Place compose(const Place& a, const Place& b) {
    Place out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.r[i][j] = a.r[i][0] * b.r[0][j] + a.r[i][1] * b.r[1][j] + a.r[i][2] * b.r[2][j];
    // a(b(p)) expands to Ra Rb p + Ra tb + ta, so the new translation is b's translation sent
    // through a as a point.
    const float bt[3] = {b.t.x, b.t.y, b.t.z};
    out.t = a.point(bt);
    return out;
}

struct Tri {
    V3 p[3], n[3];
    float s[3], t[3];
    const Texture* tex;
    int tag;  // which model drew it
};

// A lamp of the lamp model, already placed like the geometry.
struct Lamp {
    V3 p;
    float colour[3];
};

struct Scene {
    std::vector<Tri> tris;
    std::vector<Lamp> lamps;  // none: one directional light instead
    // Read only when there are lamps; the directional light has its own floor of 0.35 in render.
    float ambient = 0.06f;
    std::deque<Texture> textures;  // keeps the pictures alive at fixed addresses

    // Adds a model file; textures are read relative to baseParent (the folder
    // that holds base/). False when the model or a texture cannot be read.
    bool add(const std::string& modelPath, const std::string& baseParent, const Place& place, int tag) {
        // All textures are loaded before the first triangle is stored, so a failed add leaves tris
        // as it was, though pictures already read stay in the deque.
        ms3dtest::Model m;
        if (!ms3dtest::parse(testsupport::readFile(modelPath), &m)) return false;
        std::vector<const Texture*> byMaterial;
        for (const auto& mat : m.materials) {
            Texture tex;
            if (!loadBmp(baseParent + "/" + mat.texture, &tex)) return false;
            textures.push_back(tex);
            // push_back on a deque leaves references to its elements valid; in a vector, growth
            // would break the pointers held by earlier triangles.
            byMaterial.push_back(&textures.back());
        }
        // Drawing goes by group: a triangle in no group is left out, and one listed twice is added
        // twice.
        for (const auto& g : m.groups) {
            for (uint16_t ti : g.triangles) {
                const auto& src = m.triangles[ti];
                Tri t;
                for (int k = 0; k < 3; ++k) {
                    t.p[k] = place.point(m.vertices[src.v[k]].p);
                    t.n[k] = place.dir(src.n[k]);
                    t.s[k] = src.s[k];
                    t.t[k] = src.t[k];
                }
                // A negative material means none; render then uses a flat colour.
                t.tex = g.material >= 0 ? byMaterial[g.material] : nullptr;
                t.tag = tag;
                tris.push_back(t);
            }
        }
        return true;
    }
};

// The arrays share the index y * w + x, times 3 for rgb, with row 0 at the top.
struct Frame {
    int w, h;
    std::vector<uint8_t> rgb;
    std::vector<float> depth;
    std::vector<int> tag;  // -1 = background
};

// Perspective view from eye toward target, vertical field of view in degrees.
inline Frame render(const Scene& scene, V3 eye, V3 target, float fovDeg, int w, int h, V3 light) {
    Frame f{w, h, std::vector<uint8_t>(w * h * 3, 40), std::vector<float>(w * h, 1e30f), std::vector<int>(w * h, -1)};
    const V3 fwd = unit3(sub(target, eye));
    // Looking along (0, 0, -1) gives right = (1, 0, 0) and up = (0, 1, 0). The view must not be
    // straight up or down, where this cross product vanishes.
    const V3 right = unit3(cross3(fwd, {0, 1, 0}));
    const V3 up = cross3(right, fwd);
    // Focal length in pixels; dividing by 360 halves the angle as well as turning it into radians.
    // 35 degrees at a height of 300 gives about 476.
    const float focal = 0.5f * h / std::tan(fovDeg * 3.1415927f / 360);
    light = unit3(light);
    for (const Tri& t : scene.tris) {
        float sx[3], sy[3], sz[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            const V3 d = sub(t.p[k], eye);
            sz[k] = dot3(d, fwd);
            // There is no clipping: one corner nearer than 0.05 drops the whole triangle, which
            // also discards any division by a zero depth just below.
            if (sz[k] < 0.05f) behind = true;
            sx[k] = 0.5f * w + focal * dot3(d, right) / sz[k];
            sy[k] = 0.5f * h - focal * dot3(d, up) / sz[k];
        }
        if (behind) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        // Twice the signed area. Dividing by it makes the weights positive inside for either
        // winding, so both faces are drawn.
        const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-9f) continue;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float b[3];
                b[0] = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                b[1] = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                b[2] = 1 - b[0] - b[1];
                if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
                // Perspective-correct weights.
                float wsum = 0, pw[3];
                // With b = (0.5, 0.5, 0) and depths 1 and 3 the weights become 0.75 and 0.25 and z
                // is 1.5: the nearer corner counts for more than it does on screen.
                for (int k = 0; k < 3; ++k) wsum += pw[k] = b[k] / sz[k];
                for (float& v : pw) v /= wsum;
                const float z = 1 / wsum;
                const int i = y * w + x;
                // At equal depth the triangle drawn first stays.
                if (z >= f.depth[i]) continue;
                f.depth[i] = z;
                f.tag[i] = t.tag;
                const float s = pw[0] * t.s[0] + pw[1] * t.s[1] + pw[2] * t.s[2];
                const float tt = pw[0] * t.t[0] + pw[1] * t.t[1] + pw[2] * t.t[2];
                V3 n{0, 0, 0};
                for (int k = 0; k < 3; ++k) n = {n.x + pw[k] * t.n[k].x, n.y + pw[k] * t.n[k].y, n.z + pw[k] * t.n[k].z};
                n = unit3(n);
                // Lit from both sides like the game (no culling): face the viewer.
                const V3 view = unit3(sub(eye, {t.p[0].x, t.p[0].y, t.p[0].z}));
                if (dot3(n, view) < 0) n = {-n.x, -n.y, -n.z};
                float lit[3];
                for (float& l : lit) l = 0.35f + 0.65f * std::max(0.0f, dot3(n, light));
                if (!scene.lamps.empty()) {
                    // Lamps shining straight down, fading with distance.
                    V3 pos{0, 0, 0};
                    for (int k = 0; k < 3; ++k)
                        pos = {pos.x + pw[k] * t.p[k].x, pos.y + pw[k] * t.p[k].y, pos.z + pw[k] * t.p[k].z};
                    // Lamps replace the directional light altogether, so the light argument then
                    // has no effect.
                    for (float& l : lit) l = scene.ambient;
                    for (const Lamp& lamp : scene.lamps) {
                        const V3 d = sub(lamp.p, pos);
                        const float dist2 = dot3(d, d);
                        const V3 L = unit3(d);
                        const float spot = std::pow(std::max(0.0f, L.y), 1.5f);
                        // L.y is the cosine from the vertical, so a lamp below the surface adds
                        // nothing. One 5 units straight above an upward face gives 40 / 35, about
                        // 1.14 times its colour.
                        const float k = std::max(0.0f, dot3(n, L)) * spot * 40 / (10 + dist2);
                        for (int c = 0; c < 3; ++c) lit[c] += k * lamp.colour[c];
                    }
                }
                uint8_t c[3] = {200, 0, 200};
                if (t.tex) {
                    // Coordinates are clamped, not repeated: s = 1 would index column w and is
                    // held at w - 1.
                    const int tx = std::min(t.tex->w - 1, std::max(0, static_cast<int>(s * t.tex->w)));
                    const int ty = std::min(t.tex->h - 1, std::max(0, static_cast<int>(tt * t.tex->h)));
                    std::memcpy(c, &t.tex->rgb[(ty * t.tex->w + tx) * 3], 3);
                }
                // Several lamps can push the light above 1, so the product is capped before the
                // cast to a byte.
                for (int k = 0; k < 3; ++k) f.rgb[i * 3 + k] = static_cast<uint8_t>(std::min(255.0f, c[k] * lit[k]));
            }
        }
    }
    return f;
}

// Writes the frame as a 24-bit BMP.
inline bool writeFrame(const std::string& path, const Frame& f) {
    const uint32_t row = (f.w * 3 + 3) & ~3u;
    // Starting from zeros leaves the row padding and the header fields not set below at 0, among
    // them the compression field.
    std::string out(54 + row * f.h, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, f.w);
    put32(22, f.h);
    out[26] = 1;
    out[28] = 24;
    // The reverse of loadBmp: rows go out bottom first and red and blue change places.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            for (int k = 0; k < 3; ++k) out[54 + row * (f.h - 1 - y) + x * 3 + k] = f.rgb[(y * f.w + x) * 3 + 2 - k];
    return testsupport::writeFile(path, out.data(), out.size());
}

}  // namespace carrender
