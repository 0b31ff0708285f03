/*
 * Compares the headings of two vectors by subtracting one heading from the other, wrapping the
 * result with each variant's own constants and turning NaN into 0.
 */
#include "math/heading.h"

#include <cmath>

#include "math/vec_functions.h"

static double heading(PhysVec v) {
    const double h = std::acos(static_cast<double>(v.x) / static_cast<double>(vecLength(v)));
    // acos covers only 0 to pi, so z supplies the side: (0, 0, -1) gives +pi/2.
    return v.z > 0 ? -h : h;
}

double headingDifference(PhysVec a, PhysVec b) {
    double r = heading(b) - heading(a);
    // The wrap constants are 3.14159 and 6.28318, not pi: results stay within them.
    if (r > 3.14159) r = -absValue(static_cast<float>(6.28318 - r));
    // Headings 3.0 and -3.0 give r = -6.0, which becomes 0.28318.
    if (r < -3.14159) r = absValue(static_cast<float>(r + 6.28318));
    return std::isnan(r) ? 0.0 : r;
}

double headingDifferenceExact(PhysVec a, PhysVec b) {
    double r = heading(b) - heading(a);
    if (r > 3.1415927410125732) r = -absValue(static_cast<float>(6.2831854820251465 - r));
    if (r < -3.1415927410125732) r = absValue(6.2831855f - absValue(static_cast<float>(r)));
    return std::isnan(r) ? 0.0 : r;
}

double headingDifferenceFolded(PhysVec a, PhysVec b) {
    double r = heading(b) - heading(a);
    if (r >= 3.14159) r = -absValue(static_cast<float>(6.28 - r));
    if (r <= -3.14159) r = absValue(static_cast<float>(r + 6.28));
    // Mirrors obtuse differences about a quarter turn: 2.0 becomes 1.14 and -2.0 becomes -1.14.
    if (r >= 1.570795) r = 3.14 - r;
    if (r <= -1.570795) r = -3.14 - r;
    return std::isnan(r) ? 0.0 : r;
}
