#pragma once
// Signed angle from the heading of a to that of b about the up axis, radians,
// positive counter-clockwise seen from above (from +x toward -z). A heading is
// taken from x over the full 3-D length, so a vertical part changes it.
#include "math/phys_types.h"

// Wrapped into [-3.14159, 3.14159]; 0 for a non-number (a zero vector).
double headingDifference(PhysVec a, PhysVec b);
// The same, wrapped with single-precision pi.
double headingDifferenceExact(PhysVec a, PhysVec b);
// Folded into about [-pi/2, pi/2]: a direction and its opposite count alike.
double headingDifferenceFolded(PhysVec a, PhysVec b);
