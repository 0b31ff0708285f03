/*
 * Implements the vector, matrix, pose and quaternion arithmetic, with no state outside the objects
 * themselves. Vectors are the base: a matrix is three column vectors and multiplies through
 * mulVec, and a pose joins such a matrix to a position. Quaternions reach the matrix form through
 * toMat3. Functions that return a new vector leave its w at 0, so a pose from compose or inverse
 * needs setHomogeneousWords before its floats can serve as an OpenGL matrix.
 */
#include "math/phys_types.h"

#include <cmath>

// The comparison is negated so that NaN counts as near zero, since NaN >= 1e-6 is false.
bool isNearZero(float f) { return !(floatAbs(f) >= 1e-6f); }
float floatAbs(float f) { return static_cast<float>(std::fabs(static_cast<double>(f))); }
float floatSqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
float floatSin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float floatCos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float floatAcos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }

// ---- PhysVec ----

PhysVec& PhysVec::set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

void PhysVec::setZero() { x = y = z = 0.0f; }

void PhysVec::assign(const PhysVec& other) { *this = other; }

// An index other than 0 or 1 selects z.
float& PhysVec::at(int i) { return i == 0 ? x : (i == 1 ? y : z); }

float PhysVec::component(int i) const { return i == 0 ? x : (i == 1 ? y : z); }

float PhysVec::dot(const PhysVec& b) const { return x * b.x + y * b.y + z * b.z; }

float PhysVec::length() const {
    const float d = dot(*this);
    // The threshold applies to the square, so a vector shorter than about 0.001 has length 0.
    return isNearZero(d) ? 0.0f : floatSqrt(d);
}

void PhysVec::normalize() {
    // The zero test keeps the reciprocal below from dividing by zero.
    if (length() == 0.0f)
        setZero();
    else
        scaleBy(1.0f / length());
}

void PhysVec::scaleBy(float s) {
    x *= s;
    y *= s;
    z *= s;
}

void PhysVec::add(const PhysVec& b) {
    x += b.x;
    y += b.y;
    z += b.z;
}

void PhysVec::removeComponent(const PhysVec& axis) {
    // Taken before x, y and z change. For (3, 4, 0) and axis (0, 1, 0), d is 4 and the result is
    // (3, 0, 0).
    const float d = dot(axis);
    x -= axis.x * d;
    y -= axis.y * d;
    z -= axis.z * d;
}

// The axis must be unit length because its length enters twice: (3, 4, 0) on (2, 0, 0) gives (12,
// 0, 0), on (1, 0, 0) it gives (3, 0, 0).
PhysVec PhysVec::projectOnto(const PhysVec& axis) const { return scaled(axis, dot(axis)); }

PhysVec PhysVec::cross(const PhysVec& b) const {
    return PhysVec{y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
}

PhysVec PhysVec::difference(const PhysVec& a, const PhysVec& b) { return PhysVec{a.x - b.x, a.y - b.y, a.z - b.z}; }
PhysVec PhysVec::sum(const PhysVec& a, const PhysVec& b) { return PhysVec{a.x + b.x, a.y + b.y, a.z + b.z}; }
PhysVec PhysVec::scaled(const PhysVec& v, float s) { return PhysVec{v.x * s, v.y * s, v.z * s}; }
PhysVec PhysVec::scalarTimes(float s, const PhysVec& v) { return PhysVec{s * v.x, s * v.y, s * v.z}; }
PhysVec PhysVec::negated(const PhysVec& v) { return PhysVec{-v.x, -v.y, -v.z}; }

// ---- PhysMat3 ----

void PhysMat3::setIdentity() {
    columns[0].set(1, 0, 0);
    columns[1].set(0, 1, 0);
    columns[2].set(0, 0, 1);
}

void PhysMat3::getColumns(PhysVec& c0, PhysVec& c1, PhysVec& c2) const {
    c0.set(columns[0].x, columns[0].y, columns[0].z);
    c1.set(columns[1].x, columns[1].y, columns[1].z);
    c2.set(columns[2].x, columns[2].y, columns[2].z);
}

PhysVec PhysMat3::mulVec(const PhysMat3& m, const PhysVec& v) {
    const PhysVec* c = m.columns;
    return PhysVec{c[0].x * v.x + c[1].x * v.y + c[2].x * v.z,
                   c[0].y * v.x + c[1].y * v.y + c[2].y * v.z,
                   c[0].z * v.x + c[1].z * v.y + c[2].z * v.z};
}

PhysMat3 PhysMat3::mulMat(const PhysMat3& a, const PhysMat3& b) {
    PhysMat3 r;
    // Each column of b is carried through a, so the product applies b first and then a.
    for (int j = 0; j < 3; ++j) r.columns[j] = mulVec(a, b.columns[j]);
    return r;
}

// Multiplies three axis rotations so that x acts first, then y, then z. With only angles.z = pi/2,
// the first column becomes about (0, 1, 0), turning +x to +y. The final assignment also zeroes the
// fourth words.
void PhysMat3::setFromEuler(const PhysVec& angles) {
    const float sx = floatSin(angles.x), cx = floatCos(angles.x);
    const float sy = floatSin(angles.y), cy = floatCos(angles.y);
    const float sz = floatSin(angles.z), cz = floatCos(angles.z);
    PhysMat3 rx, ry, rz;
    rx.columns[0] = PhysVec{1, 0, 0};
    rx.columns[1] = PhysVec{0, cx, sx};
    rx.columns[2] = PhysVec{0, -sx, cx};
    ry.columns[0] = PhysVec{cy, 0, -sy};
    ry.columns[1] = PhysVec{0, 1, 0};
    ry.columns[2] = PhysVec{sy, 0, cy};
    rz.columns[0] = PhysVec{cz, sz, 0};
    rz.columns[1] = PhysVec{-sz, cz, 0};
    rz.columns[2] = PhysVec{0, 0, 1};
    *this = mulMat(mulMat(rz, ry), rx);
}

void PhysMat3::setTransposeOf(const PhysMat3& m) {
    // Without the copy, setting the first column would overwrite components that the later columns
    // still read.
    const PhysMat3 src = m;  // m may be this matrix
    for (int c = 0; c < 3; ++c)
        columns[c].set(src.columns[0].component(c), src.columns[1].component(c), src.columns[2].component(c));
}

// ---- PhysTransform ----

void PhysTransform::setIdentity() {
    rot.setIdentity();
    pos.setZero();
    setHomogeneousWords();
}

void PhysTransform::setHomogeneousWords() {
    rot.columns[0].w = 0;
    rot.columns[1].w = 0;
    rot.columns[2].w = 0;
    pos.w = 1;
}

PhysVec PhysTransform::transformPoint(const PhysVec& v) const {
    return PhysVec::sum(PhysMat3::mulVec(rot, v), pos);
}

// Expands R (Rb v + pb) + p, which gives the rotation R Rb and the position R pb + p.
PhysTransform PhysTransform::compose(const PhysTransform& b) const {
    PhysTransform r;
    r.rot = PhysMat3::mulMat(rot, b.rot);
    r.pos = PhysVec::sum(PhysMat3::mulVec(rot, b.pos), pos);
    return r;
}

PhysTransform PhysTransform::inverse() const {
    PhysTransform r;
    r.rot.setTransposeOf(rot);
    // Uses the transposed rotation just stored, so the order matters: undoing R v + p leaves -(R^T
    // p) as the position. A scaled or sheared rot would not be undone by its transpose.
    r.pos = PhysVec::negated(PhysMat3::mulVec(r.rot, pos));
    return r;
}

// ---- PhysQuat ----

PhysQuat::PhysQuat() { setIdentity(); }

void PhysQuat::setIdentity() {
    x = y = z = 0.0f;
    w = 1.0f;
}

PhysQuat& PhysQuat::set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
    return *this;
}

void PhysQuat::setVecW(const PhysVec& v, float nw) { set(v.x, v.y, v.z, nw); }

void PhysQuat::setAxisAngle(float angle, const PhysVec& axis) {
    // A quaternion holds half the angle: a half turn about y has h = pi/2 and gives about (0, 1,
    // 0, 0).
    const float h = angle * 0.5f;
    const float s = floatSin(h);
    set(axis.x * s, axis.y * s, axis.z * s, floatCos(h));
}

PhysQuat PhysQuat::multiply(const PhysQuat& a, const PhysQuat& b) {
    // Eight products instead of sixteen; the same value as the Hamilton product.
    const float A = (a.w + a.x) * (b.w + b.x);
    const float B = (a.z - a.y) * (b.y - b.z);
    const float C = (a.w - a.x) * (b.y + b.z);
    const float D = (a.y + a.z) * (b.w - b.x);
    const float E = (a.z + a.x) * (b.x + b.y);
    const float F = (a.z - a.x) * (b.x - b.y);
    const float G = (a.w + a.y) * (b.w - b.z);
    const float H = (a.w - a.y) * (b.w + b.z);
    // S and T gather the shared products, and each component adds T and removes what it does not
    // need. For a = (1, 0, 0, 0) and b = (0, 1, 0, 0), C = -1, E = F = 1 and the rest are 0, so S
    // = T = 1 and the result is (0, 0, 1, 0).
    const float S = E + G + H;
    const float T = (F + S) * 0.5f;
    PhysQuat r;
    r.set(A + T - S, C + T - H, D + T - G, B + T - E);
    return r;
}

// Nothing is normalised here, so a non-unit quaternion gives a matrix that is not a rotation. For
// z = w = 0.7071, zz and wz are about 1 and the first column is (0, 1, 0), a quarter turn about z.
PhysMat3 PhysQuat::toMat3() const {
    const float x2 = 2 * x, y2 = 2 * y, z2 = 2 * z;
    const float xx = x2 * x, yy = y2 * y, zz = z2 * z;
    const float xy = y2 * x, xz = z2 * x, yz = z2 * y;
    const float wx = x2 * w, wy = y2 * w, wz = z2 * w;
    PhysMat3 m;
    m.columns[0] = PhysVec{1 - (yy + zz), xy + wz, xz - wy};
    m.columns[1] = PhysVec{xy - wz, 1 - (xx + zz), yz + wx};
    m.columns[2] = PhysVec{xz + wy, yz - wx, 1 - (xx + yy)};
    return m;
}

void PhysQuat::toAxisAngle(PhysVec& axis, float& angle) const {
    const float d = x * x + y * y + z * z;
    // Without a vector part there is no direction to normalise, so the x axis stands in with angle
    // 0.
    if (isNearZero(d)) {
        angle = 0.0f;
        axis.set(1, 0, 0);
        return;
    }
    const float inv = 1.0f / floatSqrt(d);
    axis.set(x * inv, y * inv, z * inv);
    // The test also catches a w rounded slightly above 1, for which acos would give NaN.
    angle = isNearZero(w - 1.0f) ? 0.0f : 2.0f * floatAcos(w);
}

// ---- interface records ----

PhysTerrainTriangle::PhysTerrainTriangle() : vertexIndices{-1, -1, -1}, material(0), flag(0), userData(0) {}
