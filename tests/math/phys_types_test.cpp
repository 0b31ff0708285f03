/*
 * Checks the physics vectors, matrices, transforms and quaternions against results that can be
 * worked out by hand, or against a second way of computing the same value. The cases build on one
 * another: the near-zero rule decides vector lengths, Euler rotations feed the transforms, and
 * axis-angle quaternions are turned into matrices and compared with the same rotations. Several
 * tests also pin the memory layout and the fate of the fourth word, which callers can depend on.
 * The tests share no state, so their order does not matter.
 */
#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "math/phys_types.h"

namespace {

// The fourth word is not compared; tests that care about w check it themselves.
void expectVec(const PhysVec& v, float x, float y, float z, float tol = 1e-6f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(IsNearZero, Table) {
    // The limit itself, 1e-6, is no longer near zero, while NAN counts as near zero.
    struct Case { float f; bool nearZero; } cases[] = {
        {0.0f, true}, {9e-7f, true}, {-9e-7f, true}, {NAN, true},
        {2e-6f, false}, {-2e-6f, false}, {1e-6f, false}, {1.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isNearZero(c.f), c.nearZero) << c.f;
}

TEST(PhysVecLength, NearZeroRuleAndNormalize) {
    // The near-zero limit applies to the squared length: 0.0005 squared is 2.5e-7, below 1e-6, so
    // the length is 0 and normalize() yields the zero vector. 0.002 squared is 4e-6 and is kept.
    struct Case { PhysVec in; float length; PhysVec normal; } cases[] = {
        {{0.0005f, 0, 0}, 0.0f, {0, 0, 0}},
        {{3, 0, 4}, 5.0f, {0.6f, 0, 0.8f}},
        {{0.002f, 0, 0}, 0.002f, {1, 0, 0}},
        {{NAN, 0, 0}, 0.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.in.length(), c.length, 1e-6f);
        PhysVec v = c.in;
        v.normalize();
        expectVec(v, c.normal.x, c.normal.y, c.normal.z);
    }
}

TEST(PhysVec, FourthWordRules) {
    // Component operations leave w alone, while assign() copies all four words.
    PhysVec v{1, 2, 3, 7};
    v.set(4, 5, 6);
    EXPECT_EQ(v.w, 7);
    v.setZero();
    EXPECT_EQ(v.w, 7);
    v.add(PhysVec{1, 1, 1, 9});
    EXPECT_EQ(v.w, 7);
    PhysVec u;
    u.assign(PhysVec{1, 2, 3, 9});
    EXPECT_EQ(u.w, 9);
}

TEST(PhysVec, Products) {
    expectVec(PhysVec{1, 0, 0}.cross(PhysVec{0, 1, 0}), 0, 0, 1);
    PhysVec v{1, 2, 3};
    expectVec(v.projectOnto(PhysVec{0, 1, 0}), 0, 2, 0);
    // Subtracts the projection onto the axis: (1, 2, 3) minus (0, 2, 0) leaves (1, 0, 3).
    v.removeComponent(PhysVec{0, 1, 0});
    expectVec(v, 1, 0, 3);
    PhysVec a{1, 2, 3};
    a.at(1) = 9;
    EXPECT_EQ(a.component(1), 9);
    // at() gave write access to y, so the sum is 1 + 9 + 3 = 13.
    EXPECT_EQ(a.dot(PhysVec{1, 1, 1}), 13);
    expectVec(PhysVec::scalarTimes(2, PhysVec{1, 2, 3}), 2, 4, 6);
    expectVec(PhysVec::negated(PhysVec{1, -2, 3}), -1, 2, -3);
}

TEST(PhysMat3, GetColumnsOfIdentity) {
    PhysMat3 m;
    m.setIdentity();
    PhysVec c0{9, 9, 9, 5}, c1, c2;
    m.getColumns(c0, c1, c2);
    expectVec(c0, 1, 0, 0);
    expectVec(c1, 0, 1, 0);
    expectVec(c2, 0, 0, 1);
    EXPECT_EQ(c0.w, 5);  // the outputs' fourth words stay
    expectVec(m.column(0), 1, 0, 0);
}

TEST(PhysMat3, EulerOrderIsXThenYThenZ) {
    // Angles are in radians. The single-axis rows fix the sign of each rotation, the combined rows
    // the order in which they apply.
    struct Case { PhysVec angles, in, out; } cases[] = {
        {{float(M_PI / 2), 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, float(M_PI / 2)}, {1, 0, 0}, {0, 1, 0}},
        {{0, float(M_PI / 2), 0}, {0, 0, 1}, {1, 0, 0}},
        // x first then z: y -> z (about x), z stays under z.
        {{float(M_PI / 2), 0, float(M_PI / 2)}, {0, 1, 0}, {0, 0, 1}},
        // z first would send x to y then x-rotation to z; x first leaves x, then z sends it to y.
        {{float(M_PI / 2), 0, float(M_PI / 2)}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        PhysMat3 m;
        m.setFromEuler(c.angles);
        const PhysVec r = PhysMat3::mulVec(m, c.in);
        expectVec(r, c.out.x, c.out.y, c.out.z, 1e-6f);
    }
}

TEST(PhysMat3, TransposeInPlace) {
    PhysMat3 m;
    m.columns[0] = PhysVec{1, 2, 3};
    m.columns[1] = PhysVec{4, 5, 6};
    m.columns[2] = PhysVec{7, 8, 9};
    // Source and destination are the same matrix, so the off-diagonal values must be exchanged
    // without losing one. The first column then collects the x of each old column: 1, 4, 7.
    m.setTransposeOf(m);
    expectVec(m.columns[0], 1, 4, 7);
    expectVec(m.columns[1], 2, 5, 8);
    expectVec(m.columns[2], 3, 6, 9);
}

PhysTransform someTransform() {
    PhysTransform t;
    // Three different non-zero angles make a wrong axis order or sign show up in the tests that
    // use this transform.
    t.rot.setFromEuler(PhysVec{0.3f, -1.1f, 2.0f});
    t.pos = PhysVec{5, -2, 7};
    return t;
}

TEST(PhysTransform, ComposeWithIdentityFromBothSides) {
    PhysTransform id;
    id.setIdentity();
    const PhysTransform t = someTransform();
    for (const PhysTransform& r : {t.compose(id), id.compose(t)}) {
        for (int c = 0; c < 3; ++c)
            expectVec(r.rot.columns[c], t.rot.columns[c].x, t.rot.columns[c].y, t.rot.columns[c].z);
        expectVec(r.pos, 5, -2, 7);
    }
}

TEST(PhysTransform, ComposeAppliesArgumentFirst) {
    PhysTransform t = someTransform(), b;
    b.rot.setFromEuler(PhysVec{1, 0.5f, -0.2f});
    b.pos = PhysVec{1, 2, 3};
    const PhysVec p{0.5f, -4, 2};
    // The reference applies b, then t; t.compose(b) has to give the same point in one step.
    const PhysVec direct = t.transformPoint(b.transformPoint(p));
    const PhysVec composed = t.compose(b).transformPoint(p);
    expectVec(composed, direct.x, direct.y, direct.z, 1e-5f);
}

TEST(PhysTransform, InverseUndoesRigidTransform) {
    const PhysTransform t = someTransform();
    const PhysTransform r = t.compose(t.inverse());
    const float id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int c = 0; c < 3; ++c) expectVec(r.rot.columns[c], id[c][0], id[c][1], id[c][2], 1e-6f);
    // The position gets a wider tolerance because rotated translations have to cancel in float
    // arithmetic.
    expectVec(r.pos, 0, 0, 0, 1e-5f);
}

TEST(PhysTransform, IdentityIsTheOpenGlIdentity) {
    PhysTransform t;
    // Filling every word with 7 first exposes one that setIdentity() leaves unwritten, the fourth
    // words included.
    for (PhysVec* v : {&t.rot.columns[0], &t.rot.columns[1], &t.rot.columns[2], &t.pos}) *v = PhysVec{7, 7, 7, 7};
    t.setIdentity();
    float f[16];
    // Relies on the transform being 16 consecutive floats, three columns and then the position.
    // The ones sit at 0, 5, 10 and 15, so pos.w must be 1.
    std::memcpy(f, &t, sizeof f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

// Reference product a * b written out term by term. The order of the operands matters, since
// quaternion products do not commute.
PhysQuat hamilton(const PhysQuat& a, const PhysQuat& b) {
    PhysQuat r;
    r.set(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    return r;
}

TEST(PhysQuat, MultiplyMatchesHamilton) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> d(-2, 2);
    for (int i = 0; i < 20; ++i) {
        PhysQuat a, b;
        // The components need not form unit quaternions, so multiply() is checked as a general
        // product. The order in which the arguments are drawn is irrelevant, as both products use
        // the same a and b.
        a.set(d(rng), d(rng), d(rng), d(rng));
        b.set(d(rng), d(rng), d(rng), d(rng));
        const PhysQuat fast = PhysQuat::multiply(a, b), ref = hamilton(a, b);
        EXPECT_NEAR(fast.x, ref.x, 1e-4f);
        EXPECT_NEAR(fast.y, ref.y, 1e-4f);
        EXPECT_NEAR(fast.z, ref.z, 1e-4f);
        EXPECT_NEAR(fast.w, ref.w, 1e-4f);
    }
}

TEST(PhysQuat, AxisAngleRoundTripAndMatrix) {
    PhysQuat q;
    EXPECT_EQ(q.w, 1);
    // Starts from values that are wrong in every output, so the check proves that the identity,
    // which has no axis of its own, still writes the x axis and angle 0.
    PhysVec axis{9, 9, 9};
    float angle = 9;
    q.toAxisAngle(axis, angle);
    expectVec(axis, 1, 0, 0);
    EXPECT_EQ(angle, 0);

    q.setAxisAngle(1.2f, PhysVec{0, 1, 0});
    q.toAxisAngle(axis, angle);
    expectVec(axis, 0, 1, 0);
    EXPECT_NEAR(angle, 1.2f, 1e-5f);

    // A quarter turn about z takes x to y, as the Euler rotation does.
    q.setAxisAngle(float(M_PI / 2), PhysVec{0, 0, 1});
    expectVec(PhysMat3::mulVec(q.toMat3(), PhysVec{1, 0, 0}), 0, 1, 0, 1e-6f);
}

TEST(InterfaceRecords, Construction) {
    PhysTerrainTriangle t;
    EXPECT_EQ(t.vertexIndices[0], -1);
    EXPECT_EQ(t.vertexIndices[2], -1);
    EXPECT_EQ(t.material, 0);
    EXPECT_EQ(t.flag, 0);
    EXPECT_EQ(t.userData, 0u);
    PhysPoolSizes p;
    const int32_t expected[12] = {50, 50, 50, 50, 1225, 50, 100, 100, 2000, 100, 200, -1};
    int32_t words[12];
    // Reads the record as 12 consecutive 32-bit words, which pins the order of its fields as well
    // as their defaults.
    std::memcpy(words, &p, sizeof words);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(words[i], expected[i]) << i;
}

}  // namespace
