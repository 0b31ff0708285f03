/*
 * Provides the vector and matrix arithmetic for the OpenGL side. Vector methods either return a
 * new value or change the object, and some of the latter return it for chaining. Each matrix
 * setter starts from the identity and so discards what the matrix held; transforms are therefore
 * combined with multiply, not by calling setters in turn. The finished matrix is applied with
 * transformPoint or transformDirection.
 */
#include "math/vector3.h"

#include "math/phys_types.h"

// pi / 180 in single precision; the rotation setters take degrees while floatSin and floatCos take
// radians.
static const float kDegreesToRadians = 0.017453292f;

void Vector3::set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
}

Vector3& Vector3::assign(const Vector3& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

float Vector3::length() const { return floatSqrt(x * x + y * y + z * z); }

void Vector3::normalize() {
    // The length is read once, before x changes, so all three components are divided by the same
    // value. A zero vector becomes NaN.
    const float l = length();
    x /= l;
    y /= l;
    z /= l;
}

Vector3 Vector3::sum(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
Vector3 Vector3::difference(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
Vector3 Vector3::negated() const { return Vector3(-x, -y, -z); }
Vector3 Vector3::copy() const { return *this; }
Vector3 Vector3::componentProduct(const Vector3& o) const { return Vector3(x * o.x, y * o.y, z * o.z); }
// A zero component in o gives an infinity or NaN in that component only.
Vector3 Vector3::componentQuotient(const Vector3& o) const { return Vector3(x / o.x, y / o.y, z / o.z); }
Vector3 Vector3::scaled(float s) const { return Vector3(x * s, y * s, z * s); }

Vector3& Vector3::add(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

Vector3& Vector3::subtract(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

Vector3 Vector3::scalarTimes(float s, const Vector3& v) { return Vector3(s * v.x, s * v.y, s * v.z); }

// ---- Mat4 ----

Mat4::Mat4() { setIdentity(); }

void Mat4::setIdentity() {
    for (float& e : m) e = 0.0f;
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

Mat4 Mat4::fromRows(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3, float c0,
                    float c1, float c2, float c3, float d0, float d1, float d2, float d3) {
    Mat4 r;
    // Arguments come by row but storage runs by column, so neighbours in a row lie four apart; a3,
    // the x translation, lands in m[12].
    r.m[0] = a0, r.m[4] = a1, r.m[8] = a2, r.m[12] = a3;
    r.m[1] = b0, r.m[5] = b1, r.m[9] = b2, r.m[13] = b3;
    r.m[2] = c0, r.m[6] = c1, r.m[10] = c2, r.m[14] = c3;
    r.m[3] = d0, r.m[7] = d1, r.m[11] = d2, r.m[15] = d3;
    return r;
}

// Adds the translation in m[12..14]; the bottom row is ignored, so a projection matrix would lack
// its perspective division.
Vector3 Mat4::transformPoint(const Vector3& v) const {
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                   m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
}

// Leaves the translation out, so moving an object does not alter its directions. Scale still
// applies, and a unit vector may not stay unit.
Vector3 Mat4::transformDirection(const Vector3& v) const {
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

void Mat4::setTranslation(const Vector3& t) {
    setIdentity();
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

void Mat4::setTranslationX(float t) {
    setIdentity();
    m[12] = t;
}

void Mat4::setTranslationY(float t) {
    setIdentity();
    m[13] = t;
}

void Mat4::setTranslationZ(float t) {
    setIdentity();
    m[14] = t;
}

void Mat4::setScale(const Vector3& s) {
    setIdentity();
    m[0] = s.x;
    m[5] = s.y;
    m[10] = s.z;
}

// At 90 degrees m[6] is 1 and m[9] is -1, so +y turns to +z and +z to -y.
void Mat4::setRotationX(float degrees) {
    const float s = floatSin(degrees * kDegreesToRadians), c = floatCos(degrees * kDegreesToRadians);
    setIdentity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

// The sine signs sit opposite to those of the x and z rotations: at 90 degrees +z turns to +x and
// +x to -z.
void Mat4::setRotationY(float degrees) {
    const float s = floatSin(degrees * kDegreesToRadians), c = floatCos(degrees * kDegreesToRadians);
    setIdentity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void Mat4::setRotationZ(float degrees) {
    const float s = floatSin(degrees * kDegreesToRadians), c = floatCos(degrees * kDegreesToRadians);
    setIdentity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void Mat4::setRotation(float degrees, Vector3& axis) {
    const float s = floatSin(degrees * kDegreesToRadians), c = floatCos(degrees * kDegreesToRadians);
    // Must come before the components are copied, since the formula below holds only for a unit
    // axis. A zero axis fills the upper-left 3 x 3 with NaN.
    axis.normalize();
    const float x = axis.x, y = axis.y, z = axis.z, t = 1.0f - c;
    setIdentity();
    // Rotation about a unit axis. For 90 degrees and axis (0, 0, 2), z is 1, t is 1 and c is 0, so
    // m[1] = 1 and m[4] = -1, the same as setRotationZ(90).
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
}

// Adds element by element, m[15] included, so two affine matrices give m[15] = 2; this does not
// chain transforms.
Mat4 Mat4::sum(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] + o.m[i];
    return r;
}

Mat4 Mat4::difference(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] - o.m[i];
    return r;
}

// Scales all sixteen elements, translation and m[15] too, unlike the matrix that setScale builds.
Mat4 Mat4::scaled(float s) const {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] * s;
    return r;
}

Mat4 Mat4::multiply(const Mat4& o) const {
    const float* a = m;
    const float* b = o.m;
    // Results go to a separate matrix, so o may be this same matrix. The product applies o first:
    // a translation by 5 in x times a scale of 2 takes x = 1 to 7, while the reverse order gives
    // 12.
    Mat4 r;
    // Element (row, col) at [4 col + row]: row of this times column of other.
    r.m[0] = a[0] * b[0] + a[4] * b[1] + a[8] * b[2] + a[12] * b[3];
    r.m[1] = a[1] * b[0] + a[5] * b[1] + a[9] * b[2] + a[13] * b[3];
    r.m[2] = a[2] * b[0] + a[6] * b[1] + a[10] * b[2] + a[14] * b[3];
    r.m[3] = a[3] * b[0] + a[7] * b[1] + a[11] * b[2] + a[15] * b[3];
    r.m[4] = a[0] * b[4] + a[4] * b[5] + a[8] * b[6] + a[12] * b[7];
    r.m[5] = a[1] * b[4] + a[5] * b[5] + a[9] * b[6] + a[13] * b[7];
    r.m[6] = a[2] * b[4] + a[6] * b[5] + a[10] * b[6] + a[14] * b[7];
    r.m[7] = a[3] * b[4] + a[7] * b[5] + a[11] * b[6] + a[15] * b[7];
    r.m[8] = a[0] * b[8] + a[4] * b[9] + a[8] * b[10] + a[12] * b[11];
    r.m[9] = a[1] * b[8] + a[5] * b[9] + a[9] * b[10] + a[13] * b[11];
    r.m[10] = a[2] * b[8] + a[6] * b[9] + a[10] * b[10] + a[14] * b[11];
    r.m[11] = a[3] * b[8] + a[7] * b[9] + a[11] * b[10] + a[15] * b[11];
    r.m[12] = a[0] * b[12] + a[4] * b[13] + a[8] * b[14] + a[12] * b[15];
    r.m[13] = a[1] * b[12] + a[5] * b[13] + a[9] * b[14] + a[13] * b[15];
    r.m[14] = a[2] * b[12] + a[6] * b[13] + a[10] * b[14] + a[14] * b[15];
    r.m[15] = a[3] * b[12] + a[7] * b[13] + a[11] * b[14] + a[15] * b[15];
    return r;
}
