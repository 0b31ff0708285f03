/*
 * Answers two questions about a model's triangles: which surfaces a vertical line crosses, and
 * whether a segment meets one. The constructor files each triangle under every square x-z cell its
 * bounding box touches, and puts very wide ones in a separate list. Both queries collect
 * candidates from the cells they need, add that list, and run the exact test on each.
 */
#pragma once
// Geometry queries on a model read back by the test reader: vertical rays
// and segment hits through a grid over x and z.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ms3d_reader.h"

namespace trackstest {

struct P3 {
    double x = 0, y = 0, z = 0;
};
inline P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The order of the arguments sets the sign: +z crossed with +x gives +y, which is how a floor's
// winding is told from a ceiling's.
inline P3 crs(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double dt(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Hit {
    double y;        // height of the surface
    double normalY;  // y of the winding normal (b - a) x (c - a), normalised
    int triangle;
    int group;
};

// Keeps a reference to the model, so the model must outlive the index and its triangles must not
// change after construction.
class TriangleIndex {
public:
    explicit TriangleIndex(const ms3dtest::Model& m, double cell = 16.0) : model_(m), cell_(cell) {
        // A triangle that no group lists stays at -1, and callers have to check for that before
        // using it as an index.
        groupOf_.assign(m.triangles.size(), -1);
        for (size_t g = 0; g < m.groups.size(); ++g)
            for (uint16_t t : m.groups[g].triangles) groupOf_[t] = static_cast<int>(g);
        for (size_t i = 0; i < m.triangles.size(); ++i) {
            P3 a = corner(i, 0), b = corner(i, 1), c = corner(i, 2);
            const double x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
            const double z0 = std::min({a.z, b.z, c.z}), z1 = std::max({a.z, b.z, c.z});
            // Huge triangles (the land) are kept apart instead of filling every cell.
            if ((x1 - x0) > 40 * cell_ || (z1 - z0) > 40 * cell_) {
                big_.push_back(static_cast<int>(i));
                continue;
            }
            // Both ends are included. With cells of 16, a triangle from x = -3 to x = 20 goes into
            // columns -1, 0 and 1.
            for (long cx = key(x0); cx <= key(x1); ++cx)
                for (long cz = key(z0); cz <= key(z1); ++cz) cells_[pack(cx, cz)].push_back(static_cast<int>(i));
        }
    }

    P3 corner(size_t t, int k) const {
        const auto& v = model_.vertices[model_.triangles[t].v[k]].p;
        return {v[0], v[1], v[2]};
    }

    // Every surface crossed by the vertical line through (x, z).
    std::vector<Hit> vertical(double x, double z) const {
        std::vector<Hit> hits;
        auto test = [&](int t) {
            const P3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
            // Twice the signed area of the triangle seen from above. It is near zero for upright
            // walls, which a vertical line can't cross at a single height, so they give no hit.
            const double d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::fabs(d) < 1e-12) return;
            const double l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const double l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            const double l3 = 1 - l1 - l2;
            // The small slack keeps a point on a shared edge from slipping between two triangles;
            // it may be reported by both. Hits come back in no order of height.
            const double e = -1e-9;
            if (l1 < e || l2 < e || l3 < e) return;
            const P3 n = crs(sub(b, a), sub(c, a));
            const double len = std::sqrt(dt(n, n));
            hits.push_back({l1 * a.y + l2 * b.y + l3 * c.y, len > 0 ? n.y / len : 0, t, groupOf_[t]});
        };
        forCell(key(x), key(z), test);
        for (int t : big_) test(t);
        return hits;
    }

    // True when the segment from p to q passes through any triangle.
    bool segmentHits(P3 p, P3 q) const {
        // Möller-Trumbore test, with d left unnormalised so that tt runs from 0 at p to 1 at q.
        // The sign of det is ignored, so both faces count; a segment parallel to a triangle
        // doesn't.
        const P3 d = sub(q, p);
        bool hit = false;
        auto test = [&](int t) {
            if (hit) return;
            const P3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
            const P3 e1 = sub(b, a), e2 = sub(c, a);
            const P3 h = crs(d, e2);
            const double det = dt(e1, h);
            if (std::fabs(det) < 1e-12) return;
            const P3 s = sub(p, a);
            const double u = dt(s, h) / det;
            if (u < 0 || u > 1) return;
            const P3 qv = crs(s, e1);
            const double v = dt(d, qv) / det;
            if (v < 0 || u + v > 1) return;
            const double tt = dt(e2, qv) / det;
            if (tt >= 0 && tt <= 1) hit = true;
        };
        const long x0 = key(std::min(p.x, q.x)), x1 = key(std::max(p.x, q.x));
        const long z0 = key(std::min(p.z, q.z)), z1 = key(std::max(p.z, q.z));
        // One triangle can sit in several of the visited cells, so the candidates are sorted and
        // made unique before the exact test.
        std::vector<int> seen;
        for (long cx = x0; cx <= x1; ++cx)
            for (long cz = z0; cz <= z1; ++cz) forCell(cx, cz, [&](int t) { seen.push_back(t); });
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        for (int t : seen) test(t);
        for (int t : big_) test(t);
        return hit;
    }

    int groupOf(int triangle) const { return groupOf_[triangle]; }

private:
    // Floor rather than a plain cast, so that -1 falls in cell -1 and not together with +1 in cell
    // 0.
    long key(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    static unsigned long long pack(long a, long b) {
        // Going through uint32_t stops a negative b from being sign-extended over the upper half
        // that holds a.
        return (static_cast<unsigned long long>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    }
    template <typename F>
    void forCell(long cx, long cz, F f) const {
        const auto it = cells_.find(pack(cx, cz));
        if (it == cells_.end()) return;
        for (int t : it->second) f(t);
    }

    const ms3dtest::Model& model_;
    double cell_;
    std::unordered_map<unsigned long long, std::vector<int>> cells_;
    std::vector<int> big_;
    std::vector<int> groupOf_;
};

}  // namespace trackstest
