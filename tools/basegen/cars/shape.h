#pragma once
// Triangle soup in the making for the car, wheel, garage and pedestrian
// models: every corner carries its own normal and texture coordinate, and
// every triangle belongs to one part, which names one material. The shared
// model writer turns a finished shape into a file.
#include <cmath>
#include <string>
#include <vector>

namespace basegen {
namespace cars {

struct P3 {
    float x = 0, y = 0, z = 0;
    P3() = default;
    P3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    P3 operator+(const P3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    P3 operator-(const P3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    P3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float dot(const P3& o) const { return x * o.x + y * o.y + z * o.z; }
    P3 cross(const P3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float length() const { return std::sqrt(dot(*this)); }
    P3 unit() const;  // zero stays zero
};

struct ShapeCorner {
    P3 p;
    P3 n;          // unit normal
    float s = 0;   // texture column 0..1, left to right
    float t = 0;   // texture row 0..1, top row of the picture at 0
};

struct ShapeTriangle {
    ShapeCorner c[3];
};

// Material as the file stores it; only the texture path is used by the game's
// drawing, the colours are there for model viewers and the uncalled draw paths.
struct ShapeMaterial {
    std::string name;
    std::string texture;  // path relative to the game's working folder
    float ambient[4] = {0.5f, 0.5f, 0.5f, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {0, 0, 0, 1};
    float emissive[4] = {0, 0, 0, 1};
    float shininess = 0;     // 0..128
    float transparency = 1;  // 1 = opaque
};

struct ShapePart {
    std::string name;
    int material = 0;
    std::vector<ShapeTriangle> triangles;
};

struct Shape {
    std::vector<ShapeMaterial> materials;
    std::vector<ShapePart> parts;

    int addMaterial(const ShapeMaterial& m);
    int addPart(const std::string& name, int material);  // returns the part index
    size_t triangleCount() const;
};

// Texture coordinate rule for triangles that get their s, t from position.
typedef void (*UvFunction)(const P3& p, const P3& faceNormal, const void* user, float* s, float* t);

// One triangle with the given corner normals; skipped when its area is nil.
void addTriangle(ShapePart& part, const ShapeCorner& a, const ShapeCorner& b, const ShapeCorner& c);

// A flat-shaded triangle whose corners take their texture coordinates from uv.
void addFlatTriangle(ShapePart& part, const P3& a, const P3& b, const P3& c, UvFunction uv, const void* user);

// Axis-aligned box with flat faces, texture coordinates from uv.
void addBox(ShapePart& part, const P3& lo, const P3& hi, UvFunction uv, const void* user);

// A prism: the convex outline of (x, y) points, counter-clockwise seen from
// +z, swept from z0 to z1 (z0 < z1), with flat faces and both ends closed.
void addPrismZ(ShapePart& part, const std::vector<P3>& outline, float z0, float z1, UvFunction uv, const void* user);

// A closed grid of points, rows x cols, wrapped around along the columns when
// wrapCols is set; corner normals are the area-weighted mean of the faces
// around each grid point. Texture coordinates come from uv per face.
void addSmoothGrid(ShapePart& part, const std::vector<P3>& points, int rows, int cols, bool wrapCols,
                   UvFunction uv, const void* user);

}  // namespace cars
}  // namespace basegen

namespace basegen {
namespace cars {

// Writes the shape through the shared model writer, one group per material,
// with the materials' colours; false when it does not fit the format.
bool writeShape(const std::string& path, const Shape& shape);

}  // namespace cars
}  // namespace basegen
