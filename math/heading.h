#pragma once
// Signed angle from the heading of a to that of b about the up axis, radians,
// positive counter-clockwise seen from above (from +x toward -z). A heading is
// taken from x over the full 3-D length, so a vertical part changes it.
#include "math/phys_types.h"

// A quarter turn in radians, as the game has always written it.
constexpr double kQuarterTurn = 1.570796;
// Half pi in single precision, for the angles of tables and joint limits.
constexpr float kHalfPi = 1.5707964f;

// True for a heading difference of less than a quarter turn either way: the
// second direction lies ahead of the first, not behind it.
inline bool pointsAhead(double difference) { return difference < kQuarterTurn && difference > -kQuarterTurn; }

// Wrapped into [-3.14159, 3.14159]; 0 for a non-number (a zero vector).
double headingDifference(PhysVec a, PhysVec b);
// The same, wrapped with single-precision pi.
double headingDifferenceExact(PhysVec a, PhysVec b);
// Folded into about [-pi/2, pi/2]: a direction and its opposite count alike.
double headingDifferenceFolded(PhysVec a, PhysVec b);
