/*
 * Geometry is gathered as loose triangles, each with its own corners and a material index, and
 * becomes indexed .ms3d records only at the end. The shape functions go through Mesh::triangle,
 * which stamps the current material, so the material must be chosen before a shape is added.
 * Placement rewrites corners through a Transform and repairs the winding when it mirrors.
 * smoothNormals sees only the triangles already in the mesh it is given. writeMesh converts with
 * toMs3d, which welds corners by the exact bits of their position, and checks the counts before
 * writing.
 */
#include "models/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace basegen {

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(Vec3 a) { return std::sqrt(dot(a, a)); }
Vec3 normalized(Vec3 a) {
    const float l = length(a);
    // The test avoids dividing by zero. Callers rely on the zero result to recognise a direction
    // that does not exist, as smoothNormals does.
    return l > 0.0f ? a * (1.0f / l) : Vec3{};
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// --- Transform -------------------------------------------------------------

Transform Transform::translation(Vec3 t) {
    Transform r;
    r.origin = t;
    return r;
}

// Positive angles turn +y towards +z, so a quarter turn sends (0, 1, 0) to (0, 0, 1). The columns
// ay and az are the images of those axes; ax keeps its default.
Transform Transform::rotationX(float a) {
    Transform r;
    const float c = std::cos(a), s = std::sin(a);
    r.ay = {0, c, s};
    r.az = {0, -s, c};
    return r;
}

// Positive angles turn +z towards +x.
Transform Transform::rotationY(float a) {
    Transform r;
    const float c = std::cos(a), s = std::sin(a);
    r.ax = {c, 0, -s};
    r.az = {s, 0, c};
    return r;
}

// Positive angles turn +x towards +y.
Transform Transform::rotationZ(float a) {
    Transform r;
    const float c = std::cos(a), s = std::sin(a);
    r.ax = {c, s, 0};
    r.ay = {-s, c, 0};
    return r;
}

Transform Transform::scale(Vec3 s) {
    Transform r;
    r.ax = {s.x, 0, 0};
    r.ay = {0, s.y, 0};
    r.az = {0, 0, s.z};
    return r;
}

Transform Transform::basis(Vec3 ax, Vec3 ay, Vec3 az, Vec3 origin) {
    Transform r;
    r.ax = ax;
    r.ay = ay;
    r.az = az;
    r.origin = origin;
    return r;
}

// Maps this transform's axes as directions and its origin as a point, so outer's translation
// enters once. Order matters: translation (1, 0, 0) followed by a quarter turn about z puts the
// origin at (0, 1, 0), while the turn followed by the translation puts it at (1, 0, 0).
Transform Transform::then(const Transform& outer) const {
    return basis(outer.direction(ax), outer.direction(ay), outer.direction(az), outer.point(origin));
}

Vec3 Transform::point(Vec3 p) const { return origin + ax * p.x + ay * p.y + az * p.z; }
Vec3 Transform::direction(Vec3 d) const { return ax * d.x + ay * d.y + az * d.z; }

// The triple product of the axes is the determinant of the linear part. It is zero for a
// flattening transform, which does not count as mirroring.
bool Transform::mirrors() const { return dot(ax, cross(ay, az)) < 0.0f; }

// The cross products form the cofactor matrix, which is the inverse transpose times the
// determinant, so nothing is divided. A negative determinant would turn the result inside out,
// hence the negation. Under scale (2, 1, 1), a normal along (1, 1, 0) becomes one along (1, 2, 0),
// still perpendicular to the stretched surface.
Vec3 Transform::normal(Vec3 n) const {
    const Vec3 r = cross(ay, az) * n.x + cross(az, ax) * n.y + cross(ax, ay) * n.z;
    return normalized(mirrors() ? -r : r);
}

// --- Mesh ------------------------------------------------------------------

int Mesh::material(const std::string& name, const std::string& texture) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) {
            current_ = static_cast<int>(i);
            return current_;
        }
    MeshMaterial m;
    m.name = name;
    m.texture = texture;
    materials.push_back(m);
    current_ = static_cast<int>(materials.size()) - 1;
    return current_;
}

int Mesh::lampMaterial(const std::string& name, float r, float g, float b) {
    const int index = material(name, "");
    // Set after the lookup, so calling this with an existing name recolours that material for all
    // triangles already using it.
    materials[index].emissive[0] = r;
    materials[index].emissive[1] = g;
    materials[index].emissive[2] = b;
    return index;
}

void Mesh::triangle(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c) {
    MeshTriangle t;
    t.c[0] = a;
    t.c[1] = b;
    t.c[2] = c;
    t.material = current_;
    triangles.push_back(t);
}

void Mesh::quad(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c, const MeshCorner& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void Mesh::flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc) {
    const Vec3 n = normalized(cross(b - a, c - a));
    triangle({a, n, ta.x, ta.y}, {b, n, tb.x, tb.y}, {c, n, tc.x, tc.y});
}

void Mesh::flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td) {
    // The sum of both halves' cross products weights each half by its area. A bent quad thus gets
    // one shared normal, and a quad with one collapsed half still gets the normal of the other.
    const Vec3 n = normalized(cross(b - a, c - a) + cross(c - a, d - a));
    triangle({a, n, ta.x, ta.y}, {b, n, tb.x, tb.y}, {c, n, tc.x, tc.y});
    triangle({a, n, ta.x, ta.y}, {c, n, tc.x, tc.y}, {d, n, td.x, td.y});
}

void Mesh::append(const Mesh& other) { append(other, Transform{}); }

void Mesh::append(const Mesh& other, const Transform& place) {
    // Maps material indices of other to indices here, since the same name may sit at a different
    // position in each mesh.
    std::vector<int> remap(other.materials.size());
    const int saved = current_;
    for (size_t i = 0; i < other.materials.size(); ++i) {
        const MeshMaterial& m = other.materials[i];
        remap[i] = material(m.name, m.texture);
        // Copied even when the name was already known, so the appended mesh's emissive colour wins
        // while the existing texture stays.
        std::memcpy(materials[remap[i]].emissive, m.emissive, sizeof m.emissive);
    }
    // material() changed the current material on each pass; restoring it keeps append from
    // altering what the caller adds next.
    current_ = saved;
    const bool flip = place.mirrors();
    for (MeshTriangle t : other.triangles) {
        for (MeshCorner& c : t.c) {
            c.p = place.point(c.p);
            c.n = place.normal(c.n);
        }
        // Mirroring reverses the corner order and would make the front face the wrong way.
        // Swapping two corners, with their normals and texture coordinates, turns it back.
        if (flip) std::swap(t.c[1], t.c[2]);
        // An index outside other's material list falls back to material 0, the same fallback
        // toMs3d uses.
        t.material = (t.material >= 0 && t.material < static_cast<int>(remap.size())) ? remap[t.material] : 0;
        triangles.push_back(t);
    }
}

void Mesh::transform(const Transform& place) {
    const bool flip = place.mirrors();
    for (MeshTriangle& t : triangles) {
        for (MeshCorner& c : t.c) {
            c.p = place.point(c.p);
            c.n = place.normal(c.n);
        }
        if (flip) std::swap(t.c[1], t.c[2]);
    }
}

void Mesh::bounds(Vec3* lo, Vec3* hi) const {
    // The box starts inverted so that the first corner replaces both ends. Without the reset
    // below, an empty mesh would return these huge values instead of zeros.
    Vec3 a{1e30f, 1e30f, 1e30f}, b{-1e30f, -1e30f, -1e30f};
    for (const MeshTriangle& t : triangles)
        for (const MeshCorner& c : t.c) {
            a = {std::min(a.x, c.p.x), std::min(a.y, c.p.y), std::min(a.z, c.p.z)};
            b = {std::max(b.x, c.p.x), std::max(b.y, c.p.y), std::max(b.z, c.p.z)};
        }
    if (triangles.empty()) a = b = Vec3{};
    *lo = a;
    *hi = b;
}

namespace {

// A position compared by its bits, with no tolerance: corners that differ in the last float digit
// stay separate vertices. Shapes that should join must therefore compute the shared point
// identically.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& o) const {
        return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2];
    }
};

struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return (static_cast<size_t>(k.bits[0]) * 73856093u) ^ (static_cast<size_t>(k.bits[1]) * 19349663u) ^
               (static_cast<size_t>(k.bits[2]) * 83492791u);
    }
};

// Adding the same zero sign to each coordinate matters because the key holds raw bits. A lathe's
// pole, for example, multiplies radius 0 by sines and cosines of either sign and would otherwise
// split into several vertices.
PositionKey keyOf(Vec3 p) {
    // -0 and +0 are the same place.
    if (p.x == 0.0f) p.x = 0.0f;
    if (p.y == 0.0f) p.y = 0.0f;
    if (p.z == 0.0f) p.z = 0.0f;
    PositionKey k;
    std::memcpy(&k.bits[0], &p.x, 4);
    std::memcpy(&k.bits[1], &p.y, 4);
    std::memcpy(&k.bits[2], &p.z, 4);
    return k;
}

}  // namespace

Ms3dFile Mesh::toMs3d() const {
    Ms3dFile file;
    // One table serves all materials, so a vertex is shared across material borders. Normals and
    // texture coordinates are stored per triangle corner and do not prevent sharing.
    std::unordered_map<PositionKey, uint32_t, PositionHash> index;
    index.reserve(triangles.size() * 2);
    for (size_t m = 0; m < materials.size(); ++m) {
        Ms3dMaterial mat;
        mat.name = materials[m].name;
        mat.texture = materials[m].texture;
        for (int i = 0; i < 3; ++i) mat.emissive[i] = materials[m].emissive[i];
        file.materials.push_back(mat);
    }
    const size_t materialCount = std::max<size_t>(materials.size(), 1);
    // A mesh without materials still gets one, so that its triangles have a group and a valid
    // material index to refer to.
    if (materials.empty()) {
        Ms3dMaterial mat;
        mat.name = "default";
        file.materials.push_back(mat);
    }
    // Goes through all triangles once per material, which sorts them by material while keeping
    // their order within each one. It also makes every group's triangle indices consecutive.
    for (size_t m = 0; m < materialCount; ++m) {
        Ms3dGroup group;
        group.name = file.materials[m].name;
        group.materialIndex = static_cast<int>(m);
        for (const MeshTriangle& t : triangles) {
            const size_t tm = (t.material >= 0 && static_cast<size_t>(t.material) < materialCount) ? t.material : 0;
            if (tm != m) continue;
            Ms3dTriangle out;
            PositionKey keys[3];
            // Tested before any vertex is added, so a dropped triangle leaves no unused vertex
            // behind.
            for (int c = 0; c < 3; ++c) keys[c] = keyOf(t.c[c].p);
            // Corners on one spot make a triangle of no area.
            if (keys[0] == keys[1] || keys[1] == keys[2] || keys[0] == keys[2]) continue;
            for (int c = 0; c < 3; ++c) {
                auto it = index.find(keys[c]);
                uint32_t vi;
                if (it == index.end()) {
                    vi = static_cast<uint32_t>(file.vertices.size());
                    index.emplace(keys[c], vi);
                    Ms3dVertex v;
                    v.x = t.c[c].p.x;
                    v.y = t.c[c].p.y;
                    v.z = t.c[c].p.z;
                    file.vertices.push_back(v);
                } else {
                    vi = it->second;
                }
                // The clamp only keeps the narrow index from wrapping. The vertex and triangle
                // lists keep their true sizes, which is how writeMesh detects a mesh that is too
                // large.
                out.vertexIndices[c] = static_cast<uint16_t>(std::min<uint32_t>(vi, 65535));
                out.normals[c][0] = t.c[c].n.x;
                out.normals[c][1] = t.c[c].n.y;
                out.normals[c][2] = t.c[c].n.z;
                out.s[c] = t.c[c].u;
                out.t[c] = t.c[c].v;
            }
            // The group is pushed after its triangles, so the current group count is its index. It
            // can differ from the material index: with materials 0, 1 and 2 and nothing using 1,
            // material 2 gets group 1.
            out.groupIndex = static_cast<uint8_t>(file.groups.size());
            group.triangles.push_back(static_cast<uint16_t>(std::min<size_t>(file.triangles.size(), 65535)));
            file.triangles.push_back(out);
        }
        if (!group.triangles.empty()) file.groups.push_back(group);
    }
    return file;
}

bool writeMesh(const std::string& path, const Mesh& mesh) {
    const Ms3dFile file = mesh.toMs3d();
    // Must run on the converted file, because welding and dropped triangles make its counts differ
    // from those of the mesh.
    if (file.vertices.size() > 65535 || file.triangles.size() > 65535) {
        std::fprintf(stderr, "basegen: %s: %zu vertices, %zu triangles do not fit the format\n", path.c_str(),
                     file.vertices.size(), file.triangles.size());
        return false;
    }
    return writeMs3d(path, file);
}

void smoothNormals(Mesh& mesh, float creaseDegrees) {
    const size_t n = mesh.triangles.size();
    // Face normals are computed up front from positions, so the corner normals overwritten below
    // never feed back into the result and triangle order does not matter.
    std::vector<Vec3> face(n), unit(n);
    for (size_t i = 0; i < n; ++i) {
        const MeshTriangle& t = mesh.triangles[i];
        face[i] = cross(t.c[1].p - t.c[0].p, t.c[2].p - t.c[0].p);
        unit[i] = normalized(face[i]);
    }
    // Lists the triangles touching each position, so a corner looks only at its neighbours rather
    // than at the whole mesh.
    std::unordered_map<PositionKey, std::vector<uint32_t>, PositionHash> users;
    users.reserve(n * 2);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) users[keyOf(mesh.triangles[i].c[c].p)].push_back(static_cast<uint32_t>(i));
    // Comparing cosines avoids an acos per pair; a smaller cosine means a wider angle. The small
    // margin keeps faces that meet at exactly the crease angle smooth despite rounding: 30 degrees
    // gives about 0.8659 rather than 0.8660.
    const float limit = std::cos(creaseDegrees * 3.14159265f / 180.0f) - 1e-4f;
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            MeshCorner& corner = mesh.triangles[i].c[c];
            Vec3 sum;
            if (creaseDegrees > 0.0f) {
                const PositionKey key = keyOf(corner.p);
                for (uint32_t j : users[key]) {
                    if (dot(unit[i], unit[j]) < limit) continue;
                    // Weighted by the triangle's angle at this corner, so a face
                    // counts the same however it is split.
                    const MeshTriangle& o = mesh.triangles[j];
                    for (int k = 0; k < 3; ++k) {
                        if (!(keyOf(o.c[k].p) == key)) continue;
                        const Vec3 e1 = normalized(o.c[(k + 1) % 3].p - o.c[k].p);
                        const Vec3 e2 = normalized(o.c[(k + 2) % 3].p - o.c[k].p);
                        // Rounding can push the dot product just past 1, where acos returns NaN,
                        // hence the clamp. As an example of the weighting, a square cut along its
                        // diagonal adds 45 + 45 degrees at a cut corner and 90 at an uncut one.
                        const float angle = std::acos(std::max(-1.0f, std::min(1.0f, dot(e1, e2))));
                        sum = sum + unit[j] * angle;
                        break;
                    }
                }
            }
            const Vec3 nn = normalized(sum);
            // Falls back to the face's own normal when nothing was summed, as with a crease of 0,
            // or when opposing faces cancel out.
            corner.n = (length(nn) > 0.0f) ? nn : unit[i];
        }
    }
}

// --- shapes ----------------------------------------------------------------

void addBox(Mesh& mesh, Vec3 lo, Vec3 hi, float uvPerUnit) {
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Each face counter-clockwise seen from outside: corners and the face's
    // width and height for the texture.
    struct Face {
        int a, b, c, d;
        float w, h;
    };
    const float sx = hi.x - lo.x, sy = hi.y - lo.y, sz = hi.z - lo.z;
    // Each face starts at a corner, goes along its height first and then along its width. This
    // matches the texture corners passed below, where the first point is the image's bottom left.
    const Face faces[6] = {
        {1, 2, 6, 5, sz, sy},  // +x
        {4, 7, 3, 0, sz, sy},  // -x
        {3, 7, 6, 2, sx, sz},  // +y
        {0, 1, 5, 4, sz, sx},  // -y
        {5, 6, 7, 4, sx, sy},  // +z
        {0, 3, 2, 1, sx, sy},  // -z
    };
    for (const Face& f : faces) {
        const float uw = uvPerUnit > 0 ? f.w * uvPerUnit : 1.0f;
        const float vh = uvPerUnit > 0 ? f.h * uvPerUnit : 1.0f;
        mesh.flatQuad(p[f.a], p[f.b], p[f.c], p[f.d], {0, vh}, {0, 0}, {uw, 0}, {uw, vh});
    }
}

void addBox(Mesh& mesh, Vec3 lo, Vec3 hi, float uvPerUnit, const Transform& place) {
    // Built in a separate mesh so that the transform moves only this box. Copying the material
    // list and current index keeps the triangles' indices valid when they are inserted directly.
    Mesh box;
    box.materials = mesh.materials;
    box.use(mesh.current());
    addBox(box, lo, hi, uvPerUnit);
    box.transform(place);
    mesh.triangles.insert(mesh.triangles.end(), box.triangles.begin(), box.triangles.end());
}

// Cuts off one convex corner at a time until three points remain, giving n - 2 triples for a
// simple polygon. The square (0,0), (1,0), (1,1), (0,1) yields 3,0,1 and then 1,2,3. Fewer than
// three points give an empty result.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& outline) {
    std::vector<int> result;
    std::vector<int> idx;
    for (int i = 0; i < static_cast<int>(outline.size()); ++i) idx.push_back(i);
    // Twice the signed area of o, a, b: positive for a left turn, which is a convex corner in a
    // counter-clockwise outline.
    auto crossZ = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    int guard = 0;
    while (idx.size() > 3 && guard < 100000) {
        ++guard;
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            if (crossZ(a, b, c) <= 0.0f) continue;  // reflex or flat
            bool inside = false;
            for (int j = 0; j < m && !inside; ++j) {
                const int ip = idx[j];
                if (ip == ia || ip == ib || ip == ic) continue;
                const Vec2 p = outline[ip];
                // Points on the candidate's border count as inside, so a corner whose cut would
                // touch another outline point is passed over.
                inside = crossZ(a, b, p) >= 0 && crossZ(b, c, p) >= 0 && crossZ(c, a, p) >= 0;
            }
            if (inside) continue;
            result.insert(result.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on the rest
    }
    // Skipped when the loop gave up with more than three points left, so the result then covers
    // only the part already cut.
    if (idx.size() == 3) result.insert(result.end(), {idx[0], idx[1], idx[2]});
    return result;
}

void addPrism(Mesh& mesh, const std::vector<Vec2>& outline, float z0, float z1, bool caps, float uvPerUnit,
              float creaseDegrees) {
    const size_t n = outline.size();
    if (n < 3) return;
    float perimeter = 0;
    Vec2 lo = outline[0], hi = outline[0];
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, a.x), std::max(hi.y, a.y)};
    }
    const float depth = z1 - z0;
    // The sides get their own mesh so that smoothing neither rounds them into the caps nor touches
    // geometry already in the target.
    Mesh sides;
    sides.materials = mesh.materials;
    sides.use(mesh.current());
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // With uvPerUnit 0 the texture wraps the outline once: on a unit square, perimeter 4, the
        // second edge runs from u 0.25 to 0.5.
        const float u0 = uvPerUnit > 0 ? run * uvPerUnit : run / perimeter;
        const float u1 = uvPerUnit > 0 ? (run + len) * uvPerUnit : (run + len) / perimeter;
        const float vz = uvPerUnit > 0 ? depth * uvPerUnit : 1.0f;
        sides.flatQuad({a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}, {u0, vz}, {u1, vz}, {u1, 0},
                       {u0, 0});
        run += len;
    }
    smoothNormals(sides, creaseDegrees);
    mesh.triangles.insert(mesh.triangles.end(), sides.triangles.begin(), sides.triangles.end());
    if (!caps) return;
    const std::vector<int> tri = triangulatePolygon(outline);
    // The lower bound prevents a division by zero for an outline with no width or height.
    const float ex = std::max(hi.x - lo.x, 1e-6f), ey = std::max(hi.y - lo.y, 1e-6f);
    auto uv = [&](Vec2 p) {
        return uvPerUnit > 0 ? Vec2{(p.x - lo.x) * uvPerUnit, (hi.y - p.y) * uvPerUnit}
                             : Vec2{(p.x - lo.x) / ex, (hi.y - p.y) / ey};
    };
    for (size_t k = 0; k + 2 < tri.size(); k += 3) {
        const Vec2 a = outline[tri[k]], b = outline[tri[k + 1]], c = outline[tri[k + 2]];
        mesh.flatTriangle({a.x, a.y, z1}, {b.x, b.y, z1}, {c.x, c.y, z1}, uv(a), uv(b), uv(c));
        // The last two corners are swapped, with their texture coordinates, so the cap at z0 faces
        // -z while the one at z1 faces +z.
        mesh.flatTriangle({a.x, a.y, z0}, {c.x, c.y, z0}, {b.x, b.y, z0}, uv(a), uv(c), uv(b));
    }
}

void addLathe(Mesh& mesh, const std::vector<Vec2>& profile, int segments, float uRepeat) {
    if (profile.size() < 2 || segments < 3) return;
    float total = 0;
    // Distance along the profile up to each point. Dividing it by the total spaces v by length,
    // not by point count.
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t j = 1; j < profile.size(); ++j) {
        total += std::hypot(profile[j].x - profile[j - 1].x, profile[j].y - profile[j - 1].y);
        along[j] = total;
    }
    if (total <= 0) return;
    const float step = 6.28318531f / segments;
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
        const Vec2 p0 = profile[j], p1 = profile[j + 1];
        // Outward normal of this profile segment in the (radius, y) plane.
        float nr = p1.y - p0.y, ny = -(p1.x - p0.x);
        const float nl = std::hypot(nr, ny);
        // Two equal neighbouring points have no direction and no surface, so the segment is
        // skipped before the division.
        if (nl <= 0) continue;
        nr /= nl;
        ny /= nl;
        const float v0 = along[j] / total, v1 = along[j + 1] / total;
        for (int i = 0; i < segments; ++i) {
            // The last slice wraps its angle back to exactly 0 so its corners weld to the first
            // slice, while u below still runs on to uRepeat instead of jumping back to 0.
            const float a0 = step * i, a1 = step * ((i + 1) % segments);  // the seam meets exactly
            auto corner = [&](Vec2 p, float ang, float u, float v) {
                // The negated sine makes the surface face outward for the corner order used below.
                // The normal uses the same angle, so shading is smooth around the axis but has an
                // edge between profile segments.
                const float c = std::cos(ang), s = -std::sin(ang);
                return MeshCorner{{p.x * c, p.y, p.x * s}, normalized(Vec3{nr * c, ny, nr * s}), u, v};
            };
            const float u0 = uRepeat * i / segments, u1 = uRepeat * (i + 1) / segments;
            const MeshCorner a = corner(p0, a0, u0, v0), b = corner(p0, a1, u1, v0);
            const MeshCorner c = corner(p1, a1, u1, v1), d = corner(p1, a0, u0, v1);
            // At radius 0 the two corners of that end coincide, so one triangle replaces the quad:
            // a equals b at the start, c equals d at the end.
            if (p0.x <= 0.0f) {
                mesh.triangle(a, c, d);
            } else if (p1.x <= 0.0f) {
                mesh.triangle(a, b, c);
            } else {
                mesh.quad(a, b, c, d);
            }
        }
    }
}

void addSweep(Mesh& mesh, const std::vector<SweepFrame>& frames, const std::vector<SectionPoint>& section,
              bool closedLoop) {
    const size_t nf = frames.size(), ns = section.size();
    if (nf < 2 || ns < 2) return;
    auto at = [&](const SweepFrame& f, const SectionPoint& s) { return f.origin + f.right * s.across + f.up * s.up; };
    // A closed path has one leg more than an open one: 4 frames give 4 legs instead of 3, the last
    // running from frame 3 to frame 0.
    const size_t legs = closedLoop ? nf : nf - 1;
    for (size_t i = 0; i < legs; ++i) {
        const SweepFrame& f0 = frames[i];
        const SweepFrame& f1 = frames[(i + 1) % nf];
        // On the closing leg the texture continues past the last frame's v.
        const float v1 = (closedLoop && i + 1 == nf) ? f0.v + (f0.v - frames[i > 0 ? i - 1 : 0].v) : f1.v;
        for (size_t j = 0; j + 1 < ns; ++j) {
            const SectionPoint& s0 = section[j];
            const SectionPoint& s1 = section[j + 1];
            const Vec3 a = at(f0, s0), b = at(f0, s1), c = at(f1, s1), d = at(f1, s0);
            // (b - a) x (c - a): section step x travel, as documented.
            mesh.flatQuad(a, b, c, d, {s0.u, f0.v}, {s1.u, f0.v}, {s1.u, v1}, {s0.u, v1});
        }
    }
}

}  // namespace basegen
