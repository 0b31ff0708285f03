/*
 * Tests the column-major 4x4 matrix, the float and double vector helpers, and the routine that
 * inverts a modelview matrix. Matrix operations are checked through the points they move or by
 * comparing two ways of building the same rotation. The inversion tests share one global result
 * array, inverseModelview, which each call to invertModelview() overwrites, so it has to be read
 * before the next call. A default-constructed Mat4 serves as the identity throughout.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/modelview_inverse.h"
#include "math/vec_functions.h"
#include "math/vector3.h"

namespace {

void expectVec3(const Vector3& v, float x, float y, float z, float tol = 1e-6f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

void expectMatNear(const float* a, const float* b, float tol) {
    // A tolerance of 0 demands equal values, although 0 and -0 still match.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

TEST(Mat4, FromRowsLayout) {
    // Arguments come row by row but are stored column by column: 2, the second value of the first
    // row, lands in m[4], and 5, the start of the second row, in m[1].
    const Mat4 m = Mat4::fromRows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[0], 1);
    EXPECT_EQ(m.m[4], 2);
    EXPECT_EQ(m.m[8], 3);
    EXPECT_EQ(m.m[12], 4);
    EXPECT_EQ(m.m[1], 5);
    EXPECT_EQ(m.m[3], 13);
    EXPECT_EQ(m.m[15], 16);
}

TEST(Mat4, TranslationMovesPointsNotDirections) {
    Mat4 m;
    m.setTranslation(Vector3(10, 20, 30));
    expectVec3(m.transformPoint(Vector3(1, 2, 3)), 11, 22, 33);
    expectVec3(m.transformDirection(Vector3(1, 2, 3)), 1, 2, 3);
}

TEST(Mat4, RotationsAgree) {
    Mat4 z, axisZ;
    z.setRotationZ(90);
    expectVec3(z.transformPoint(Vector3(1, 0, 0)), 0, 1, 0);
    // The axis is deliberately not of unit length; setRotation() scales it in place, so it needs a
    // variable it may change. Angles are in degrees.
    Vector3 axis(0, 0, 5);
    axisZ.setRotation(90, axis);
    expectMatNear(z.m, axisZ.m, 1e-6f);
    expectVec3(axis, 0, 0, 1);  // the caller's axis is normalised

    for (float angle : {-75.0f, 30.0f, 90.0f, 200.0f}) {
        Mat4 x, ax, y, ay;
        Vector3 ux(1, 0, 0), uy(0, 1, 0);
        x.setRotationX(angle);
        ax.setRotation(angle, ux);
        y.setRotationY(angle);
        ay.setRotation(angle, uy);
        expectMatNear(x.m, ax.m, 1e-6f);
        expectMatNear(y.m, ay.m, 1e-6f);
    }
}

TEST(Mat4, MultiplyTranslationAfterRotation) {
    Mat4 t, r;
    t.setTranslationX(10);
    r.setRotationZ(90);
    // The right operand acts first: (1, 0, 0) turns to (0, 1, 0) and then moves to (10, 1, 0). The
    // opposite order would give (0, 11, 0).
    expectVec3(t.multiply(r).transformPoint(Vector3(1, 0, 0)), 10, 1, 0, 1e-5f);
    // Operands stay unchanged.
    EXPECT_EQ(t.m[12], 10);
}

TEST(Mat4, ElementwiseOperations) {
    Mat4 a, b;
    b.setScale(Vector3(2, 3, 4));
    // a is the identity, so the sum has 1 + 2 = 3 in m[0] and 1 + 1 = 2 in m[15]. These operations
    // treat the last row and column like the others.
    const Mat4 s = a.sum(b), d = b.difference(a), k = b.scaled(0.5f);
    EXPECT_EQ(s.m[0], 3);
    EXPECT_EQ(s.m[15], 2);
    EXPECT_EQ(d.m[5], 2);
    EXPECT_EQ(d.m[15], 0);
    EXPECT_EQ(k.m[10], 2);
}

TEST(Vector3, Operations) {
    Vector3 v(1, 2, 3);
    expectVec3(v.sum(Vector3(1, 1, 1)), 2, 3, 4);
    expectVec3(v.difference(Vector3(1, 1, 1)), 0, 1, 2);
    expectVec3(v.componentProduct(Vector3(2, 3, 4)), 2, 6, 12);
    expectVec3(v.componentQuotient(Vector3(2, 4, 6)), 0.5f, 0.5f, 0.5f);
    expectVec3(Vector3::scalarTimes(2, v), 2, 4, 6);
    expectVec3(v.negated(), -1, -2, -3);
    // Unlike the calls above, add() and subtract() change v itself and can be chained: (2, 3, 4)
    // less (0, 0, 4) is (2, 3, 0).
    v.add(Vector3(1, 1, 1)).subtract(Vector3(0, 0, 4));
    expectVec3(v, 2, 3, 0);
    Vector3 n(0, 3, 4);
    n.normalize();
    expectVec3(n, 0, 0.6f, 0.8f);
}

TEST(ScalarHelpers, TruncateAndAbs) {
    // Fractions are cut towards zero. Values outside the int32_t range stick at its ends and NAN
    // gives 0, cases in which a plain cast is undefined in C++.
    struct Case { float in; int32_t out; } cases[] = {
        {2.7f, 2}, {-2.7f, -2}, {-0.5f, 0}, {3.99f, 3}, {0.0f, 0},
        {1e10f, INT32_MAX}, {-1e10f, INT32_MIN}, {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(truncateToInt(c.in), c.out) << c.in;
    EXPECT_EQ(absValue(-2.5f), 2.5f);
    EXPECT_EQ(absValue(2.5f), 2.5f);
}

TEST(VecFunctions, LengthsAndAngles) {
    EXPECT_NEAR(vecLength(PhysVec{0.0005f, 0, 0}), 0.0005f, 1e-9f);  // no near-zero rule
    EXPECT_NEAR(vecDistance(PhysVec{1, 1, 1}, PhysVec{4, 5, 1}), 5, 1e-6f);
    // A zero vector has no direction; the result is defined as 0 instead of the NaN a division by
    // its length would give.
    EXPECT_EQ(vecAngleBetween(PhysVec{1, 0, 0}, PhysVec{0, 0, 0}), 0.0);
    EXPECT_NEAR(vecAngleBetween(PhysVec{1, 0, 0}, PhysVec{0, 1, 0}), M_PI / 2, 1e-6);
    const PhysVec n = vecNormalized(PhysVec{0, 0, 2, 5});
    EXPECT_EQ(n.z, 1);
    EXPECT_EQ(n.w, 5);
    // Corners counter-clockwise seen from +y give... the cross of (r - p) and (q - p).
    const PhysVec tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Here r - p is (0, 0, 1) and q - p is (1, 0, 0), so their cross product points to +y;
    // swapping the corners q and r flips the normal.
    const PhysVec tn = triangleNormal(tri);
    EXPECT_NEAR(tn.y, 1, 1e-6f);
}

TEST(DVec3Functions, Basics) {
    const DVec3 c = dvecCross(DVec3{1, 0, 0}, DVec3{0, 1, 0});
    EXPECT_EQ(c.z, 1);
    const DVec3 n = dvecNormalized(DVec3{0, 3, 4});
    EXPECT_DOUBLE_EQ(n.y, 0.6);
    const DVec3 d = dvecDifference(DVec3{1, 2, 3}, DVec3{1, 1, 1});
    EXPECT_EQ(d.z, 2);
    EXPECT_DOUBLE_EQ(dvecLength(DVec3{0, 3, 4}), 5);
}

// ---- modelview inversion ----

struct InversionCase {
    const char* name;
    float in[16];
    float out[16];
    float tol;
};

TEST(InvertModelview, Table) {
    // For a rotation the inverse is the transpose, so the expected matrix differs only in the
    // signs of the two sine terms.
    const float c = std::cos(30 * float(M_PI) / 180), s = std::sin(30 * float(M_PI) / 180);
    const InversionCase cases[] = {
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
        {"translation", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, -20, -30, 1}, 1e-5f},
        {"rotation about y", {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1},
         {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1}, 1e-6f},
        {"scale", {0.6f, 0, 0, 0, 0, 0.6f, 0, 0, 0, 0, 0.6f, 0, 0, 0, 0, 1},
         {1.6666666f, 0, 0, 0, 0, 1.6666666f, 0, 0, 0, 0, 1.6666666f, 0, 0, 0, 0, 1}, 1e-6f},
        {"quarter turn about z needs a row exchange", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The result goes to the global inverseModelview.
        invertModelview(k.in);
        expectMatNear(inverseModelview, k.out, k.tol);
    }
}

TEST(InvertModelview, CarMatrixTimesInverseIsIdentity) {
    Mat4 rot, trans;
    Vector3 axis(0.3f, 1, -0.2f);
    rot.setRotation(47, axis);
    trans.setTranslation(Vector3(120.5f, 3.2f, -87));
    // Rotates about the model's own origin first and then places it, so the inverse has to undo
    // both parts in the opposite order.
    const Mat4 model = trans.multiply(rot);
    invertModelview(model.m);
    Mat4 inv;
    for (int i = 0; i < 16; ++i) inv.m[i] = inverseModelview[i];
    const Mat4 product = model.multiply(inv);
    const Mat4 id;
    // The tolerance allows for float rounding where offsets of up to 120.5 cancel.
    expectMatNear(product.m, id.m, 2e-5f);
}

TEST(InvertModelview, InPlace) {
    Mat4 t;
    t.setTranslation(Vector3(1, 2, 3));
    for (int i = 0; i < 16; ++i) inverseModelview[i] = t.m[i];
    // Input and output are the same array, so the routine must not read an element after
    // overwriting it with a result.
    invertModelview(inverseModelview);
    EXPECT_NEAR(inverseModelview[12], -1, 1e-6f);
    EXPECT_NEAR(inverseModelview[13], -2, 1e-6f);
    EXPECT_NEAR(inverseModelview[14], -3, 1e-6f);
    EXPECT_EQ(inverseModelview[0], 1);
}

TEST(InvertModelview, SingularGivesIdentity) {
    const float zero[16] = {};
    // A zero matrix has no inverse; the result must then be exactly the identity, not a matrix of
    // infinities.
    invertModelview(zero);
    const Mat4 id;
    expectMatNear(inverseModelview, id.m, 0);
}

}  // namespace
