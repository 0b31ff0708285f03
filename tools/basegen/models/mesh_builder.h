#pragma once
// A small toolkit for building the game's models: a triangle soup sorted by
// material, basic shapes (boxes, prisms, lathes, sweeps along a path),
// smooth normals, transforms, and the conversion to an .ms3d file.
//
// Conventions: y is up. A triangle's front is the side that (b - a) x (c - a)
// points to, i.e. its corners run counter-clockwise seen from the front.
// Collision geometry turns its front to the cars: a road faces up, a wall
// faces the road. Texture coordinates
// are (u, v) with u = 0 at the left and v = 0 at the top row of the image;
// the .ms3d t is that v.
#include <string>
#include <vector>

#include "models/ms3d_writer.h"

namespace basegen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float nx, float ny, float nz) : x(nx), y(ny), z(nz) {}
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float length(Vec3 a);
Vec3 normalized(Vec3 a);  // a zero vector stays zero
Vec3 lerp(Vec3 a, Vec3 b, float t);

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float nx, float ny) : x(nx), y(ny) {}
};

// One corner of a triangle.
struct MeshCorner {
    Vec3 p;          // position
    Vec3 n;          // normal (unit length)
    float u = 0, v = 0;  // texture coordinate, v = 0 at the top of the image
};

struct MeshTriangle {
    MeshCorner c[3];
    int material = 0;
};

struct MeshMaterial {
    std::string name;
    std::string texture;                    // path relative to the game's working directory, "" = none
    float emissive[3] = {0.0f, 0.0f, 0.0f};  // lamp colour in lamp models
};

// An affine map p -> origin + ax * p.x + ay * p.y + az * p.z.
struct Transform {
    Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
    Vec3 origin;

    static Transform translation(Vec3 t);
    static Transform rotationX(float radians);
    static Transform rotationY(float radians);
    static Transform rotationZ(float radians);
    static Transform scale(Vec3 s);
    // Axes given directly (need not be orthogonal or of unit length).
    static Transform basis(Vec3 ax, Vec3 ay, Vec3 az, Vec3 origin);
    Transform then(const Transform& outer) const;  // outer applied after this
    Vec3 point(Vec3 p) const;
    Vec3 direction(Vec3 d) const;
    Vec3 normal(Vec3 n) const;  // inverse transpose, renormalised
    bool mirrors() const;       // negative determinant: windings flip
};

class Mesh {
public:
    std::vector<MeshMaterial> materials;
    std::vector<MeshTriangle> triangles;

    // Finds the material of that name or adds it; makes it the current one and
    // returns its index.
    int material(const std::string& name, const std::string& texture);
    // A material with an emissive colour and no texture (lamp models).
    int lampMaterial(const std::string& name, float r, float g, float b);
    void use(int materialIndex) { current_ = materialIndex; }
    int current() const { return current_; }

    // Adds triangles with the current material.
    void triangle(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c);
    // a, b, c, d counter-clockwise seen from the front; split along a-c.
    void quad(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c, const MeshCorner& d);
    // Flat-shaded: the face normal goes to every corner. uv given per corner.
    void flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc);
    void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td);

    // Adds other's triangles, its materials matched by name (added when new).
    void append(const Mesh& other);
    void append(const Mesh& other, const Transform& transform);
    void transform(const Transform& transform);

    size_t triangleCount() const { return triangles.size(); }
    void bounds(Vec3* lo, Vec3* hi) const;

    // The .ms3d records: corners at the same position share one vertex, one
    // group per material that has triangles, triangles sorted by material.
    // Unused materials are kept so indices stay as given.
    Ms3dFile toMs3d() const;

private:
    int current_ = 0;
};

// Writes mesh.toMs3d() to path; false when it does not fit the format.
bool writeMesh(const std::string& path, const Mesh& mesh);

// Recomputes every corner normal as the angle-weighted mean of the face normals
// of the triangles that share its position and whose faces lie within
// creaseDegrees of its own face. 0 gives flat shading.
void smoothNormals(Mesh& mesh, float creaseDegrees);

// --- shapes; each adds to mesh with its current material -----------------

// Axis-aligned box, faces outward. uvPerUnit > 0 repeats the texture once per
// 1 / uvPerUnit units; 0 maps each face to the whole image.
void addBox(Mesh& mesh, Vec3 lo, Vec3 hi, float uvPerUnit);
// The same box placed by a transform (e.g. rotated about y).
void addBox(Mesh& mesh, Vec3 lo, Vec3 hi, float uvPerUnit, const Transform& place);

// A prism: the closed outline (counter-clockwise in x-y, simple polygon) swept
// from z0 to z1 > z0. Sides flat per edge (smooth within creaseDegrees); caps
// triangulated when caps is true. Side u runs along the outline, cap uv is
// the x-y position; both scaled by uvPerUnit (0: 1 / extent).
void addPrism(Mesh& mesh, const std::vector<Vec2>& outline, float z0, float z1, bool caps, float uvPerUnit,
              float creaseDegrees = 30.0f);

// Triangulates a simple polygon (counter-clockwise) by ear clipping; returns
// index triples into outline.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& outline);

// Surface of revolution about the y axis: profile points are (radius, y),
// listed from bottom to top so the surface faces outward. segments around;
// u runs around (0..uRepeat), v along the profile (0 at the first point).
// A point of radius 0 closes the surface there.
void addLathe(Mesh& mesh, const std::vector<Vec2>& profile, int segments, float uRepeat = 1.0f);

// A frame along a path for sweeps.
struct SweepFrame {
    Vec3 origin;
    Vec3 right;  // unit, across the path
    Vec3 up;     // unit
    float v = 0;  // texture v at this frame
};

// A point of a sweep cross-section, in the frame's coordinates.
struct SectionPoint {
    float across = 0;  // along the frame's right
    float up = 0;      // along the frame's up
    float u = 0;       // texture u
};

// Sweeps the section along the frames. The surface faces the side that
// (next section point - this point) x (direction of travel) points to: a
// section from left (-across) to right (+across) at constant height faces
// up; a wall on the right that faces the road runs bottom to top; one on the
// left runs top to bottom. closedLoop joins the last frame to the first.
// Normals are flat per quad; call smoothNormals to soften them.
void addSweep(Mesh& mesh, const std::vector<SweepFrame>& frames, const std::vector<SectionPoint>& section,
              bool closedLoop);

}  // namespace basegen
