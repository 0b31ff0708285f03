/*
 * Compares three ways of taking the signed turn from one direction to another in the x-z plane,
 * positive from +x towards -z. A table gives each pair of vectors its expected result from all
 * three functions, and a sweep over the full circle checks the limits of the plain one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/heading.h"

namespace {

struct HeadingCase {
    const char* name;
    PhysVec a, b;
    double plain, exact, folded;
    // Allowed error for all three results. 0 demands an exact match, which the zero-length and
    // equal vectors must give.
    double tol;
};

TEST(HeadingDifference, Table) {
    // The three differ in how they wrap. In "below minus a half turn" the vectors stand at 3
    // radians either side of +x, a raw difference of -6: adding 6.28318, two pi or 6.28 gives
    // 0.28318, 0.2831855 within the tolerance, and 0.28. The folded result also turns back for
    // large angles: a quarter turn becomes 3.14 - 1.5707963 = 1.5692037.
    const HeadingCase cases[] = {
        {"quarter turn left", {1, 0, 0}, {0, 0, -1}, 1.5707963, 1.5707963, 1.5692037, 1e-6},
        {"quarter turn right", {1, 0, 0}, {0, 0, 1}, -1.5707963, -1.5707963, -1.5692037, 1e-6},
        // Single-precision lengths put these about 1e-5 off the exact values.
        {"across the seam behind +x", {-1, 0, 0.01f}, {-1, 0, -0.01f}, -0.0199940, -0.0199940, -0.0168147, 2e-5},
        {"across the seam, swapped", {-1, 0, -0.01f}, {-1, 0, 0.01f}, 0.0199940, 0.0199940, 0.0168147, 2e-5},
        {"opposite", {1, 0, 0}, {-1, 0, 0}, -3.1415873, 3.1415927, -0.0015927, 1e-6},
        {"opposite, swapped", {-1, 0, 0}, {1, 0, 0}, 3.1415873, -3.1415927, 0.0015927, 1e-6},
        {"3-D length counts", {1, 0, 0}, {1, 1, 0}, 0.7853982, 0.7853982, 0.7853982, 1e-6},
        {"zero first", {0, 0, 0}, {1, 0, 0}, 0, 0, 0, 0},
        {"zero second", {1, 0, 0}, {0, 0, 0}, 0, 0, 0, 0},
        {"equal", {0.3f, 0, 0.7f}, {0.3f, 0, 0.7f}, 0, 0, 0, 0},
        {"below minus a half turn", {-0.9899925f, 0, -0.14112f}, {-0.9899925f, 0, 0.14112f}, 0.28318,
         0.2831855, 0.28, 2e-5},
        {"folded near opposite", {1, 0, 0}, {-1, 0, -0.01f}, 3.1315929, 3.1315929, 0.0084070, 2e-5},
        {"folded near opposite, other side", {1, 0, 0}, {-1, 0, 0.01f}, -3.1315929, -3.1315929, -0.0084070, 2e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(headingDifference(c.a, c.b), c.plain, c.tol);
        EXPECT_NEAR(headingDifferenceExact(c.a, c.b), c.exact, c.tol);
        EXPECT_NEAR(headingDifferenceFolded(c.a, c.b), c.folded, c.tol);
    }
}

TEST(HeadingDifference, StaysWithinWrapConstants) {
    for (int i = 0; i < 360; ++i) {
        for (int j = 0; j < 360; j += 7) {
            // 0.0174533 is one degree in radians, so a takes every whole degree and b every
            // seventh.
            const float ai = i * 0.0174533f, aj = j * 0.0174533f;
            const PhysVec a{std::cos(ai), 0, std::sin(ai)}, b{std::cos(aj), 0, std::sin(aj)};
            const double r = headingDifference(a, b);
            // The limits are the rounded 3.14159, not pi. A NaN would fail both comparisons.
            EXPECT_LE(r, 3.14159);
            EXPECT_GE(r, -3.14159);
        }
    }
}

}  // namespace
