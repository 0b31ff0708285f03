/*
 * Turns a polygon of corner points into straights and arcs, and answers questions about the
 * resulting loop. build must succeed first: it sets the segments, the lap length and the start
 * point's arc length, on which setHills and the queries rely. Position, direction and height at an
 * arc length come from at, which both samplers go through. Arc length counts from the end of the
 * last corner but hills count from the start point, and gridS_ is the offset between the two.
 * distanceTo and selfClearance work on the dense_ samples, horizontally, as hills set later don't
 * change the heights stored there.
 */
#include "tracks/centerline.h"

#include <algorithm>
#include <cmath>

namespace basegen {

bool Centerline::build(float x0, float zc, float roadY, const std::vector<CornerSpec>& corners, std::string* error) {
    segments_.clear();
    dense_.clear();
    roadY_ = roadY;
    const size_t n = corners.size();
    auto failWith = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (n < 3) return failWith("fewer than three corners");
    if (corners.back().dz != 0 || corners.front().dz != 0 || corners.back().dx >= 0 || corners.front().dx <= 0)
        return failWith("the start straight must run from the last corner to the first along +x");
    struct Fillet {
        float px, pz, ax, az, bx, bz, turn, t, r;
    };
    std::vector<Fillet> f(n);
    for (size_t i = 0; i < n; ++i) {
        const CornerSpec& prev = corners[(i + n - 1) % n];
        const CornerSpec& cur = corners[i];
        const CornerSpec& next = corners[(i + 1) % n];
        float ax = cur.dx - prev.dx, az = cur.dz - prev.dz;
        float bx = next.dx - cur.dx, bz = next.dz - cur.dz;
        const float la = std::hypot(ax, az), lb = std::hypot(bx, bz);
        if (la <= 0 || lb <= 0) return failWith("two corners at one place");
        ax /= la;
        az /= la;
        bx /= lb;
        bz /= lb;
        // Positive for a right turn: from +x to +z the cross product is 1 and the dot product 0,
        // giving +pi/2. The limit keeps the turn away from pi, where the tangent below grows
        // without bound.
        const float turn = std::atan2(ax * bz - az * bx, ax * bx + az * bz);
        if (std::fabs(turn) > 2.6f) return failWith("corner " + std::to_string(i) + " turns back on itself");
        // t is how far from the corner point the arc touches each edge: radius 60 on a right angle
        // gives 60 * tan(pi/4) = 60.
        f[i] = {x0 + cur.dx, zc + cur.dz, ax, az, bx, bz, turn, cur.radius * std::tan(std::fabs(turn) / 2), cur.radius};
    }
    for (size_t i = 0; i < n; ++i) {
        const Fillet& a = f[i];
        const Fillet& b = f[(i + 1) % n];
        const float edge = std::hypot(b.px - a.px, b.pz - a.pz);
        // Both roundings must fit on the edge they share: 380 units between two corners with t =
        // 60 leave a straight of 260.
        if (a.t + b.t > edge + 1e-3f)
            return failWith("corners " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " overlap");
    }
    // From the end of the last corner: straight, corner 0, straight, corner 1 ...
    float s = 0;
    const Fillet& last = f[n - 1];
    // Beginning here makes the start straight segment 0 at arc length 0, which the start point
    // check and gridS_ below depend on.
    float cx = last.px + last.bx * last.t, cz = last.pz + last.bz * last.t;
    for (size_t i = 0; i < n; ++i) {
        const Fillet& c = f[i];
        const float sx = c.px - c.ax * c.t, sz = c.pz - c.az * c.t;
        const float straight = std::hypot(sx - cx, sz - cz);
        if (straight > 1e-3f) {
            segments_.push_back({s, straight, cx, cz, std::atan2(c.az, c.ax), 0.0f});
            s += straight;
        }
        // A corner in line with its neighbours, or of radius 0, gets no arc; this also keeps the
        // division by r valid.
        if (c.t > 0) {
            const float len = c.r * std::fabs(c.turn);
            segments_.push_back({s, len, sx, sz, std::atan2(c.az, c.ax), (c.turn > 0 ? 1.0f : -1.0f) / c.r});
            s += len;
        }
        cx = c.px + c.bx * c.t;
        cz = c.pz + c.bz * c.t;
    }
    length_ = s;
    // The start point lies on the first straight.
    const CenterSegment& first = segments_.front();
    // The roundings may have used up the start straight, leaving an arc in front, or may reach
    // past x0.
    if (first.curvature != 0 || x0 < first.x || x0 > first.x + first.length)
        return failWith("the start point is not on the start straight");
    gridS_ = x0 - first.x;
    // Sampling goes through at, so segments_ and length_ must be complete by now.
    for (float d = 0; d < length_; d += 2.0f) dense_.push_back(at(d));
    return true;
}

bool Centerline::setHills(const std::vector<HillSpec>& hills, float flatBefore, float flatAfter, std::string* error) {
    hills_.clear();
    // Arc intervals relative to the start point, in [0, length).
    std::vector<std::pair<float, float>> used = {{length_ - flatBefore, length_}, {0, flatAfter}};
    for (const HillSpec& h : hills) {
        const float a = h.at - h.length / 2, b = h.at + h.length / 2;
        if (h.height < 0 || h.length <= 0 || a < 0 || b > length_) {
            if (error) *error = "a hill leaves the loop";
            return false;
        }
        // Touching is allowed: a hill at 400 of length 300 covers 250 to 550 and passes beside a
        // flatAfter of 250.
        for (const auto& u : used)
            if (a < u.second && b > u.first) {
                if (error) *error = "a hill overlaps the flat start or another hill";
                return false;
            }
        used.push_back({a, b});
    }
    // Stored only once every hill has passed, so a refused list leaves the road level.
    hills_ = hills;
    return true;
}

float Centerline::heightAt(float s) const {
    float rel = std::fmod(s - gridS_, length_);
    if (rel < 0) rel += length_;
    float h = 0;
    for (const HillSpec& hill : hills_) {
        const float d = rel - hill.at;
        // A raised cosine, level at its top and at both feet, so the road has no kink. With height
        // 5 and length 300, 75 units from the middle gives 2.5.
        if (std::fabs(d) < hill.length / 2) h += hill.height * 0.5f * (1 + std::cos(6.2831853f * d / hill.length));
    }
    return h;
}

CenterSample Centerline::at(float s) const {
    CenterSample out;
    if (segments_.empty()) return out;
    s = std::fmod(s, length_);
    if (s < 0) s += length_;
    size_t lo = 0, hi = segments_.size();
    // Segment lo always starts at or before s, and segment hi, if there is one, after it.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (segments_[mid].start <= s) lo = mid; else hi = mid;
    }
    const CenterSegment& g = segments_[lo];
    // Rounding may put s a hair past the segment's end; the clamp keeps the sample on it.
    const float u = std::min(s - g.start, g.length);
    float x, z, h = g.heading;
    if (g.curvature == 0) {
        x = g.x + std::cos(h) * u;
        z = g.z + std::sin(h) * u;
    } else {
        // Integrates the direction along the arc, and the sign of the curvature covers both ways
        // of turning. From heading 0 with radius 60 to the right, u = 94.25 ends at heading pi/2,
        // 60 further in x and in z.
        h = g.heading + g.curvature * u;
        x = g.x + (std::sin(h) - std::sin(g.heading)) / g.curvature;
        z = g.z - (std::cos(h) - std::cos(g.heading)) / g.curvature;
    }
    out.p = {x, roadY_ + heightAt(s), z};
    out.forward = {std::cos(h), 0, std::sin(h)};
    out.right = {-std::sin(h), 0, std::cos(h)};
    out.s = s;
    out.curvature = g.curvature;
    return out;
}

std::vector<CenterSample> Centerline::sweepSamples(float maxAngle, float maxCornerStep, float maxStraightStep) const {
    std::vector<CenterSample> out;
    for (const CenterSegment& g : segments_) {
        int steps;
        if (g.curvature == 0) {
            steps = static_cast<int>(std::ceil(g.length / maxStraightStep));
        } else {
            // The larger count meets both limits: a 94.25 long quarter turn needs 16 steps for 0.1
            // radians but 19 for 5 units, so 19.
            steps = static_cast<int>(std::ceil(std::max(std::fabs(g.curvature) * g.length / maxAngle, g.length / maxCornerStep)));
        }
        steps = std::max(steps, 1);
        for (int j = 0; j < steps; ++j) {
            CenterSample c = at(g.start + g.length * j / steps);
            c.curvature = g.curvature;  // the segment's own, also at its first sample
            out.push_back(c);
        }
    }
    return out;
}

std::vector<RoutePointRecord> Centerline::routePoints(float ahead, float maxAngle, float maxStraight, float bodyHeight) const {
    struct Piece {
        float s, len, curvature;
    };
    std::vector<Piece> pieces;
    // Not wrapped here, so `ahead` must leave s0 within the loop.
    const float s0 = gridS_ + ahead;
    // Segments in order from the one holding s0, cut at s0 on both ends.
    size_t k = 0;
    while (k + 1 < segments_.size() && segments_[k + 1].start <= s0) ++k;
    const CenterSegment& g0 = segments_[k];
    // The segment holding s0 gives two pieces: the part after s0 opens the list, the part before
    // it closes the lap.
    pieces.push_back({s0, g0.start + g0.length - s0, g0.curvature});
    for (size_t i = 1; i < segments_.size(); ++i) {
        const CenterSegment& g = segments_[(k + i) % segments_.size()];
        pieces.push_back({g.start, g.length, g.curvature});
    }
    if (s0 > g0.start) pieces.push_back({g0.start, s0 - g0.start, g0.curvature});
    std::vector<RoutePointRecord> out;
    float lastS = -1e9f;
    // How far the road strays from the straight between two points.
    auto sag = [&](float a, float b) {
        float worst = 0;
        for (int k = 1; k < 8; ++k) {
            const float f = k / 8.0f;
            worst = std::max(worst, std::fabs(heightAt(a + (b - a) * f) - (heightAt(a) + (heightAt(b) - heightAt(a)) * f)));
        }
        return worst;
    };
    for (const Piece& p : pieces) {
        int steps;
        if (p.curvature == 0) {
            steps = static_cast<int>(std::ceil(p.len / maxStraight));
        } else {
            // A quarter turn with maxAngle 0.6 needs 3 steps and is evened up to 4.
            steps = static_cast<int>(std::ceil(std::fabs(p.curvature) * p.len / maxAngle));
            steps += steps % 2;  // a point at the apex
        }
        steps = std::max(steps, 1);
        // Adds one step at a time until no leg strays over 0.3 in height, giving up at 64 so the
        // loop ends.
        for (bool bent = true; bent && steps < 64;) {
            bent = false;
            for (int j = 0; j < steps && !bent; ++j)
                bent = sag(p.s + p.len * j / steps, p.s + p.len * (j + 1) / steps) > 0.3f;
            if (bent) ++steps;
        }
        for (int j = 0; j < steps; ++j) {
            const float s = p.s + p.len * j / steps;
            // Points behind s0 come at the end of the lap; adding the length keeps the spacing
            // test going forward.
            const float unwrapped = s < s0 ? s + length_ : s;
            if (!out.empty() && unwrapped - lastS < 6.0f) continue;  // a sliver piece
            const CenterSample c = at(s);
            // Rounded up, so the straight to the next point stays above the road.
            const int y = static_cast<int>(std::ceil(c.p.y + bodyHeight - 1e-3f));
            out.push_back({static_cast<int>(std::lround(c.p.x)), y, static_cast<int>(std::lround(c.p.z)), 0, 0});
            lastS = unwrapped;
        }
    }
    return out;
}

float Centerline::distanceTo(float x, float z, float* sAt) const {
    float best = 1e30f, bestS = 0;
    const size_t n = dense_.size();
    for (size_t i = 0; i < n; ++i) {
        // The last chord runs back to sample 0 and closes the loop. Chords cut corners only
        // slightly: 2 units on a radius of 50 stray by 2 * 2 / (8 * 50) = 0.01.
        const Vec3 a = dense_[i].p, b = dense_[(i + 1) % n].p;
        const float ex = b.x - a.x, ez = b.z - a.z;
        const float l2 = ex * ex + ez * ez;
        float t = l2 > 0 ? ((x - a.x) * ex + (z - a.z) * ez) / l2 : 0;
        // Beyond either end of the chord the nearest point is that end.
        t = std::max(0.0f, std::min(1.0f, t));
        const float d = std::hypot(a.x + ex * t - x, a.z + ez * t - z);
        if (d < best) {
            best = d;
            bestS = dense_[i].s + t * std::sqrt(l2);
        }
    }
    if (sAt) *sAt = bestS;
    return best;
}

float Centerline::selfClearance(float minArc) const {
    float best = 1e30f;
    const size_t n = dense_.size();
    for (size_t i = 0; i < n; i += 2)
        for (size_t j = i + 2; j < n; j += 2) {
            float arc = dense_[j].s - dense_[i].s;
            // The shorter way round: on a lap of 1000, samples at 10 and 980 are 30 apart, not
            // 970.
            arc = std::min(arc, length_ - arc);
            if (arc <= minArc) continue;
            best = std::min(best, std::hypot(dense_[i].p.x - dense_[j].p.x, dense_[i].p.z - dense_[j].p.z));
        }
    // Stays 1e30 when no two samples are more than minArc apart.
    return best;
}

float Centerline::minRadius() const {
    float r = 1e30f;
    for (const CenterSegment& g : segments_)
        if (g.curvature != 0) r = std::min(r, 1.0f / std::fabs(g.curvature));
    return r;
}

}  // namespace basegen
