/*
 * Turns points, boxes, outlines and grids into triangles appended to a part the caller owns. The
 * flat builders all go through addFlatTriangle, which works out one face normal, asks the caller's
 * uv function for each corner and hands the result to addTriangle; addSmoothGrid makes its own
 * corners and calls addTriangle directly. Winding decides which way a face looks, because every
 * normal comes from the order of the corners.
 */
#include "cars/shape.h"

namespace basegen {
namespace cars {

P3 P3::unit() const {
    const float l = length();
    if (l < 1e-12f) return {0, 0, 0};
    return {x / l, y / l, z / l};
}

int Shape::addMaterial(const ShapeMaterial& m) {
    materials.push_back(m);
    return static_cast<int>(materials.size()) - 1;
}

// The material is an index from addMaterial and is not checked here. Keep the returned index
// rather than a reference to the part, since a later addPart may move the vector's elements.
int Shape::addPart(const std::string& name, int material) {
    ShapePart p;
    p.name = name;
    p.material = material;
    parts.push_back(p);
    return static_cast<int>(parts.size()) - 1;
}

size_t Shape::triangleCount() const {
    size_t n = 0;
    for (const ShapePart& p : parts) n += p.triangles.size();
    return n;
}

// Points to the side from which a, b, c run counter-clockwise; its length is twice the triangle's
// area.
static P3 faceNormalOf(const P3& a, const P3& b, const P3& c) { return (b - a).cross(c - a); }

void addTriangle(ShapePart& part, const ShapeCorner& a, const ShapeCorner& b, const ShapeCorner& c) {
    // The limit applies to twice the area: legs of 0.0003 at a right angle give 9e-8, so that
    // triangle is dropped.
    if (faceNormalOf(a.p, b.p, c.p).length() < 1e-7f) return;
    ShapeTriangle t;
    t.c[0] = a;
    t.c[1] = b;
    t.c[2] = c;
    part.triangles.push_back(t);
}

void addFlatTriangle(ShapePart& part, const P3& a, const P3& b, const P3& c, UvFunction uv, const void* user) {
    const P3 n = faceNormalOf(a, b, c).unit();
    if (n.length() == 0) return;
    ShapeCorner k[3];
    const P3* ps[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        k[i].p = *ps[i];
        k[i].n = n;
        uv(*ps[i], n, user, &k[i].s, &k[i].t);
    }
    addTriangle(part, k[0], k[1], k[2]);
}

// Each coordinate of lo must be below that of hi; swapping one axis turns the faces inside out.
void addBox(ShapePart& part, const P3& lo, const P3& hi, UvFunction uv, const void* user) {
    const P3 v[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
    };
    // Each face wound counter-clockwise seen from outside.
    static const int faces[6][4] = {
        {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2},
    };
    for (const auto& f : faces) {
        addFlatTriangle(part, v[f[0]], v[f[1]], v[f[2]], uv, user);
        addFlatTriangle(part, v[f[0]], v[f[2]], v[f[3]], uv, user);
    }
}

void addPrismZ(ShapePart& part, const std::vector<P3>& outline, float z0, float z1, UvFunction uv, const void* user) {
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const P3& a = outline[i];
        const P3& b = outline[(i + 1) % n];
        const P3 a0(a.x, a.y, z0), b0(b.x, b.y, z0), b1(b.x, b.y, z1), a1(a.x, a.y, z1);
        addFlatTriangle(part, a0, b0, b1, uv, user);
        addFlatTriangle(part, a0, b1, a1, uv, user);
    }
    // Both ends are fans from the first point, hence the convex outline; five points give three
    // triangles per end. The z0 end swaps b and c so that it faces -z.
    for (size_t i = 1; i + 1 < n; ++i) {
        const P3& a = outline[0];
        const P3& b = outline[i];
        const P3& c = outline[i + 1];
        addFlatTriangle(part, {a.x, a.y, z1}, {b.x, b.y, z1}, {c.x, c.y, z1}, uv, user);
        addFlatTriangle(part, {a.x, a.y, z0}, {c.x, c.y, z0}, {b.x, b.y, z0}, uv, user);
    }
}

// Points are stored row by row, rows * cols of them. Faces look along the row step crossed with
// the column step.
void addSmoothGrid(ShapePart& part, const std::vector<P3>& points, int rows, int cols, bool wrapCols,
                   UvFunction uv, const void* user) {
    const int quadCols = wrapCols ? cols : cols - 1;
    std::vector<P3> normals(points.size(), P3());
    // With 8 wrapped columns, column 8 becomes column 0 and closes the ring.
    auto at = [&](int r, int c) { return r * cols + (c % cols); };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < quadCols; ++c) {
            const int i00 = at(r, c), i01 = at(r, c + 1), i10 = at(r + 1, c), i11 = at(r + 1, c + 1);
            const P3 n1 = faceNormalOf(points[i00], points[i10], points[i11]);
            const P3 n2 = faceNormalOf(points[i00], points[i11], points[i01]);
            // The face normals are summed unscaled, so larger faces weigh more.
            normals[i00] = normals[i00] + n1 + n2;
            normals[i10] = normals[i10] + n1;
            normals[i11] = normals[i11] + n1 + n2;
            normals[i01] = normals[i01] + n2;
        }
    }
    for (P3& n : normals) n = n.unit();
    auto corner = [&](int i, const P3& face) {
        ShapeCorner k;
        k.p = points[i];
        // Where the surrounding faces cancel out, the face's own normal stands in.
        k.n = normals[i].length() > 0 ? normals[i] : face;
        uv(points[i], face, user, &k.s, &k.t);
        return k;
    };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < quadCols; ++c) {
            const int i00 = at(r, c), i01 = at(r, c + 1), i10 = at(r + 1, c), i11 = at(r + 1, c + 1);
            const P3 f1 = faceNormalOf(points[i00], points[i10], points[i11]).unit();
            const P3 f2 = faceNormalOf(points[i00], points[i11], points[i01]).unit();
            if (f1.length() > 0) addTriangle(part, corner(i00, f1), corner(i10, f1), corner(i11, f1));
            if (f2.length() > 0) addTriangle(part, corner(i00, f2), corner(i11, f2), corner(i01, f2));
        }
    }
}

}  // namespace cars
}  // namespace basegen
