#pragma once
// A circuit's centre-line: straights joined by circular corners, built from a
// polygon of corner points each rounded with its own radius. Positions are in
// the horizontal plane (x, z); y is the road height.
#include <string>
#include <vector>

#include "models/level_ai_writer.h"
#include "models/mesh_builder.h"

namespace basegen {

// One corner of a circuit polygon, relative to the start point: dx along the
// start straight (+x), dz to its right (+z); radius of the rounding.
struct CornerSpec {
    float dx, dz, radius;
};

// A rise of the road: a smooth bump of the given height (units) and length
// (units of arc), centred `at` units of arc after the start point.
struct HillSpec {
    float at, length, height;
};

struct CenterSegment {
    float start = 0;      // arc length where it begins
    float length = 0;
    float x = 0, z = 0;   // start point
    float heading = 0;    // radians; direction (cos, sin) in (x, z); grows turning right
    float curvature = 0;  // 1 / radius, > 0 turning right, 0 on a straight
};

struct CenterSample {
    Vec3 p;           // on the road surface
    Vec3 forward;     // unit, horizontal
    Vec3 right;       // unit, horizontal
    float s = 0;      // arc length
    float curvature = 0;
};

class Centerline {
public:
    // Builds the loop; the first straight runs from the last corner to the
    // first and passes through the start point (x0, zc) in +x. False with a
    // reason when corners overlap or the polygon is degenerate.
    bool build(float x0, float zc, float roadY, const std::vector<CornerSpec>& corners, std::string* error);

    // Raises the road along the given hills; false when one reaches into the
    // flat stretch from flatBefore units behind the start point to flatAfter
    // units ahead of it, or overlaps another.
    bool setHills(const std::vector<HillSpec>& hills, float flatBefore, float flatAfter, std::string* error);
    float heightAt(float s) const;  // above the start height, >= 0

    float length() const { return length_; }
    float gridS() const { return gridS_; }  // arc length of the start point
    const std::vector<CenterSegment>& segments() const { return segments_; }
    CenterSample at(float s) const;  // s wraps around the loop

    // Samples for sweeping: every corner cut into steps of at most maxAngle
    // radians and maxCornerStep units, straights into steps of at most
    // maxStraightStep; the loop's end is not repeated.
    std::vector<CenterSample> sweepSamples(float maxAngle, float maxCornerStep, float maxStraightStep) const;

    // The route points: point 0 lies ahead of the start point by `ahead`,
    // then along the loop, corners cut so that each step turns at most
    // maxAngle; straights in steps of at most maxStraight. Heights are the
    // road height plus bodyHeight, rounded up to whole numbers; legs over a
    // hill are cut until the road stays close to the straight between points.
    std::vector<RoutePointRecord> routePoints(float ahead, float maxAngle, float maxStraight, float bodyHeight) const;

    // Shortest horizontal distance from (x, z) to the centre-line, and the arc
    // length where it is reached.
    float distanceTo(float x, float z, float* sAt = nullptr) const;

    // The smallest horizontal distance between two parts of the loop that lie
    // more than minArc apart along it (how close the circuit comes to itself).
    float selfClearance(float minArc) const;

    float minRadius() const;

private:
    std::vector<CenterSegment> segments_;
    std::vector<CenterSample> dense_;  // every ~2 units, for distance queries
    float length_ = 0;
    float gridS_ = 0;
    float roadY_ = 0;
    std::vector<HillSpec> hills_;
};

}  // namespace basegen
