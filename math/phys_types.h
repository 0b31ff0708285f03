#pragma once
// Value types shared with the physics layer. The engine reads and writes these
// records in place, so field order and widths are fixed.
#include <cstdint>

// Single-precision helpers; each computes through the C library's double function.
bool isNearZero(float f);  // true below 1e-6 in magnitude, and for a non-number
float floatAbs(float f);
float floatSqrt(float f);
float floatSin(float radians);
float floatCos(float radians);
float floatAcos(float f);  // radians

// 3-vector; w is not part of the value and only some operations define it.
struct PhysVec {
    float x = 0, y = 0, z = 0;
    float w = 0;

    PhysVec& set(float nx, float ny, float nz);  // w unchanged
    void setZero();                               // w unchanged
    void assign(const PhysVec& other);            // copies all four words
    float& at(int i);                             // component i, 0..2
    float component(int i) const;
    float dot(const PhysVec& b) const;
    float length() const;                         // 0 when the squared length is near zero
    void normalize();                             // a near-zero vector becomes (0, 0, 0)
    void scaleBy(float s);
    void add(const PhysVec& b);                   // w unchanged
    void removeComponent(const PhysVec& axis);    // axis taken as unit length
    PhysVec projectOnto(const PhysVec& axis) const;
    PhysVec cross(const PhysVec& b) const;

    static PhysVec difference(const PhysVec& a, const PhysVec& b);
    static PhysVec sum(const PhysVec& a, const PhysVec& b);
    static PhysVec scaled(const PhysVec& v, float s);
    static PhysVec scalarTimes(float s, const PhysVec& v);
    static PhysVec negated(const PhysVec& v);
};

// 3 x 3 rotation as three columns; for a body, its x, y and z axes in world space.
struct PhysMat3 {
    PhysVec columns[3];

    PhysVec& column(int i) { return columns[i]; }
    const PhysVec& column(int i) const { return columns[i]; }
    void setIdentity();  // fourth words unchanged
    void getColumns(PhysVec& c0, PhysVec& c1, PhysVec& c2) const;
    void setFromEuler(const PhysVec& angles);  // Rz(z) Ry(y) Rx(x), radians
    void setTransposeOf(const PhysMat3& m);    // m may be this matrix

    static PhysVec mulVec(const PhysMat3& m, const PhysVec& v);
    static PhysMat3 mulMat(const PhysMat3& a, const PhysMat3& b);
};

// Rigid pose; with setHomogeneousWords its 16 floats are an OpenGL matrix.
struct PhysTransform {
    PhysMat3 rot;
    PhysVec pos;

    void setIdentity();
    void setHomogeneousWords();
    PhysVec transformPoint(const PhysVec& v) const;
    PhysTransform compose(const PhysTransform& b) const;  // b first, then this
    PhysTransform inverse() const;                         // exact for a pure rotation
};

struct PhysQuat {
    float x, y, z, w;  // w is the scalar part

    PhysQuat();  // identity
    void setIdentity();
    PhysQuat& set(float nx, float ny, float nz, float nw);
    void setVecW(const PhysVec& v, float nw);
    void setAxisAngle(float angle, const PhysVec& axis);  // radians, unit axis
    PhysMat3 toMat3() const;                               // unit quaternion
    void toAxisAngle(PhysVec& axis, float& angle) const;

    static PhysQuat multiply(const PhysQuat& a, const PhysQuat& b);  // Hamilton product a b
};

struct PhysTerrainTriangle {
    int32_t vertexIndices[3];  // into the terrain vertex array
    int32_t material;          // index into the simulator's material table
    int32_t flag;              // always 0
    uint32_t userData;

    PhysTerrainTriangle();
};

// Capacities of a new simulator's pools.
struct PhysPoolSizes {
    int32_t rigidBodiesCount = 50;
    int32_t animatedBodiesCount = 50;
    int32_t rigidParticleCount = 50;
    int32_t controllersCount = 50;
    int32_t overlapPairsCount = 1225;  // 50 * 49 / 2 pairs
    int32_t geometriesCount = 50;
    int32_t constraintsCount = 100;
    int32_t constraintSetsCount = 100;
    int32_t poolSize9 = 2000;
    int32_t sensorsCount = 100;
    int32_t poolSize11 = 200;
    int32_t poolSize12 = -1;
};

static_assert(sizeof(PhysVec) == 16, "PhysVec is read in place");
static_assert(sizeof(PhysMat3) == 48, "PhysMat3 is read in place");
static_assert(sizeof(PhysTransform) == 64, "PhysTransform is read in place");
static_assert(sizeof(PhysQuat) == 16, "PhysQuat is read in place");
static_assert(sizeof(PhysTerrainTriangle) == 24, "PhysTerrainTriangle is read in place");
static_assert(sizeof(PhysPoolSizes) == 48, "PhysPoolSizes is read in place");
