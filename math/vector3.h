#pragma once
// The game's own 3-vector and 4 x 4 matrix for the OpenGL side.

struct Vector3 {
    float x, y, z;

    Vector3() : x(0), y(0), z(0) {}
    Vector3(float nx, float ny, float nz) : x(nx), y(ny), z(nz) {}

    void set(float nx, float ny, float nz);
    Vector3& assign(const Vector3& other);
    float length() const;
    void normalize();  // no zero test
    Vector3 sum(const Vector3& other) const;
    Vector3 difference(const Vector3& other) const;
    Vector3 negated() const;
    Vector3 copy() const;
    Vector3 componentProduct(const Vector3& other) const;
    Vector3 componentQuotient(const Vector3& other) const;
    Vector3 scaled(float s) const;
    Vector3& add(const Vector3& other);
    Vector3& subtract(const Vector3& other);

    static Vector3 scalarTimes(float s, const Vector3& v);
};

// Column-major in the OpenGL layout: element (r, c) is m[4c + r].
struct Mat4 {
    float m[16];

    Mat4();  // identity
    void setIdentity();
    // Elements given row by row: a0..a3 are row 0 (m[0], m[4], m[8], m[12]) and so on.
    static Mat4 fromRows(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3,
                         float c0, float c1, float c2, float c3, float d0, float d1, float d2, float d3);
    Vector3 transformPoint(const Vector3& v) const;      // w = 1, no division
    Vector3 transformDirection(const Vector3& v) const;  // upper-left 3 x 3 only
    void setTranslation(const Vector3& t);
    void setTranslationX(float t);
    void setTranslationY(float t);
    void setTranslationZ(float t);
    void setScale(const Vector3& s);
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    void setRotationZ(float degrees);
    void setRotation(float degrees, Vector3& axis);  // normalises the caller's axis in place
    Mat4 sum(const Mat4& other) const;
    Mat4 difference(const Mat4& other) const;
    Mat4 scaled(float s) const;
    Mat4 multiply(const Mat4& other) const;  // this * other
};

static_assert(sizeof(Vector3) == 12, "Vector3 is three floats");
static_assert(sizeof(Mat4) == 64, "Mat4 goes to OpenGL as sixteen floats");
