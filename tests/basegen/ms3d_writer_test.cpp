// The .ms3d and level.ai writers and the mesh toolkit, read back through the
// test's own reader.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "models/level_ai_writer.h"
#include "models/mesh_builder.h"
#include "models/ms3d_writer.h"
#include "ms3d_reader.h"

using namespace basegen;

namespace {

std::string bytesOf(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// EXPECT is used because gtest's ASSERT macros need a void function; after a failed parse the test
// goes on with whatever was filled in.
ms3dtest::Model readBack(const Mesh& mesh) {
    ms3dtest::Model m;
    EXPECT_TRUE(ms3dtest::parse(bytesOf(encodeMs3d(mesh.toMs3d())), &m));
    return m;
}

// Every directed edge of a closed, consistently wound surface appears once,
// and its reverse once.
void expectClosed(const ms3dtest::Model& m) {
    // Edges are keyed by vertex index, not position, so two vertices at the same place would show
    // up as open edges. Neighbouring triangles must run their shared edge in opposite directions,
    // one as 0-1 and the other as 1-0.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : m.triangles)
        for (int k = 0; k < 3; ++k) edges[{t.v[k], t.v[(k + 1) % 3]}]++;
    for (const auto& e : edges) {
        EXPECT_EQ(e.second, 1) << "edge " << e.first.first << "-" << e.first.second << " used twice one way";
        const auto rev = edges.find({e.first.second, e.first.first});
        EXPECT_TRUE(rev != edges.end()) << "open edge " << e.first.first << "-" << e.first.second;
    }
}

// Winding normal (b - a) x (c - a) points away from centre, and the stored
// corner normals agree with it.
void expectOutward(const ms3dtest::Model& m, Vec3 centre) {
    for (const auto& t : m.triangles) {
        float a[3], b[3], c[3];
        ms3dtest::corner(m, t, 0, a);
        ms3dtest::corner(m, t, 1, b);
        ms3dtest::corner(m, t, 2, c);
        const Vec3 A{a[0], a[1], a[2]}, B{b[0], b[1], b[2]}, C{c[0], c[1], c[2]};
        const Vec3 n = cross(B - A, C - A);
        // The centre has to lie behind the plane of each face, which an inner point of a convex
        // shape does. A triangle without area has n = 0 and fails the strict comparison too.
        const Vec3 mid = (A + B + C) * (1.0f / 3.0f);
        EXPECT_GT(dot(n, mid - centre), 0.0f);
        for (int k = 0; k < 3; ++k) EXPECT_GT(dot(n, Vec3{t.n[k][0], t.n[k][1], t.n[k][2]}), 0.0f);
    }
}

}  // namespace

TEST(Ms3dWriter, LayoutMatchesTheFormatByteForByte) {
    Ms3dFile f;
    f.vertices = {{1, 2, 3, -1}, {4, 5, 6, 2}, {7, 8, 9, -1}};
    Ms3dTriangle t;
    t.vertexIndices[0] = 0;
    t.vertexIndices[1] = 1;
    t.vertexIndices[2] = 2;
    t.t[0] = 0.25f;
    t.s[1] = 0.5f;
    f.triangles = {t};
    Ms3dGroup g1{"first", {0}, 0}, g2{"none", {0}, -1};
    f.groups = {g1, g2};
    Ms3dMaterial m;
    m.name = "lamp";
    m.emissive[0] = 0.9f;
    m.texture = "base/maps/1/asphalt.bmp";
    f.materials = {m};
    const std::string bytes = bytesOf(encodeMs3d(f));
    ms3dtest::Model r;
    ASSERT_TRUE(ms3dtest::parse(bytes, &r));
    EXPECT_EQ(r.version, 4);
    // One group with one triangle takes 1 + 32 + 2 + 2 + 1 = 38 bytes, the two together 76.
    const size_t groups = (1 + 32 + 2 + 2 + 1) * 2;
    // 14 is the 10-byte id plus the version, and each 2 is a count. A vertex takes 15 bytes, a
    // triangle 70 and a material 361, so the sum is 574 and the whole file 588.
    EXPECT_EQ(r.endOfMaterials, 14u + 2 + 3 * 15 + 2 + 70 + 2 + groups + 2 + 361);
    // fps, current time, frame count, joint count 0
    EXPECT_EQ(r.size, r.endOfMaterials + 14);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_FLOAT_EQ(r.vertices[1].p[2], 6.0f);
    EXPECT_EQ(r.vertices[1].bone, 2);
    EXPECT_FLOAT_EQ(r.triangles[0].t[0], 0.25f);  // the file holds t as given; the game flips it
    EXPECT_FLOAT_EQ(r.triangles[0].s[1], 0.5f);
    EXPECT_EQ(r.groups[0].name, "first");
    EXPECT_EQ(r.groups[1].material, -1);
    // Group 0 starts at byte 135 and its material is the last of its 38 bytes, at 172. Reading it
    // straight from the bytes checks the position without the reader.
    EXPECT_EQ(static_cast<uint8_t>(bytes[14 + 2 + 45 + 2 + 70 + 2 + 1 + 32 + 2 + 2]), 0u);  // group 0's material
    EXPECT_FLOAT_EQ(r.materials[0].emissive[0], 0.9f);
    EXPECT_EQ(r.materials[0].texture, "base/maps/1/asphalt.bmp");
}

TEST(Ms3dWriter, EmptyModelIsValid) {
    ms3dtest::Model r;
    ASSERT_TRUE(ms3dtest::parse(bytesOf(encodeMs3d(Ms3dFile{})), &r));
    EXPECT_TRUE(r.vertices.empty());
    EXPECT_TRUE(r.materials.empty());
}

TEST(Ms3dWriter, RejectsWhatTheGameWouldRefuse) {
    struct Case {
        const char* what;
        void (*spoil)(Ms3dFile&);
    };
    // The bad values sit right at the limits: index 3 with three vertices, index 1 with one
    // triangle or one material, and 65536 elements where a 16-bit count ends at 65535. A path of
    // 128 characters fills its 128-byte field and leaves no room for a terminating NUL.
    const Case cases[] = {
        {"vertex index", [](Ms3dFile& f) { f.triangles[0].vertexIndices[2] = 3; }},
        {"triangle index", [](Ms3dFile& f) { f.groups[0].triangles.push_back(1); }},
        {"material index", [](Ms3dFile& f) { f.groups[0].materialIndex = 1; }},
        {"material below -1", [](Ms3dFile& f) { f.groups[0].materialIndex = -2; }},
        {"long texture path", [](Ms3dFile& f) { f.materials[0].texture = std::string(128, 'a'); }},
        {"too many vertices", [](Ms3dFile& f) { f.vertices.resize(65536); }},
        {"too many triangles", [](Ms3dFile& f) { f.triangles.resize(65536, f.triangles[0]); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh model that is shown to encode first, so the later refusal
        // can only come from the one change made by spoil. The 127-character path is the longest
        // that fits with its NUL.
        Ms3dFile f;
        f.vertices.resize(3);
        f.triangles.resize(1);
        f.triangles[0].vertexIndices[1] = 1;
        f.triangles[0].vertexIndices[2] = 2;
        f.groups = {Ms3dGroup{"g", {0}, 0}};
        f.materials.resize(1);
        f.materials[0].texture = std::string(127, 'a');
        ASSERT_FALSE(encodeMs3d(f).empty()) << c.what;
        c.spoil(f);
        std::string why;
        EXPECT_TRUE(encodeMs3d(f, &why).empty()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(MeshBuilder, SharedPositionsBecomeOneVertexAndEachMaterialOneGroup) {
    Mesh mesh;
    const int road = mesh.material("road", "road.bmp");
    mesh.material("grass", "grass.bmp");
    mesh.use(road);
    mesh.flatQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    // Naming a known material selects it again. Its picture must stay grass.bmp although the name
    // given here is empty, as checked below.
    mesh.material("grass", "");
    mesh.flatQuad({1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    mesh.flatTriangle({5, 0, 5}, {5, 0, 5}, {6, 0, 5}, {}, {}, {});  // no area: dropped
    const ms3dtest::Model m = readBack(mesh);
    // Two quads have eight corners, and the two on the shared edge x = 1 merge, leaving six. They
    // merge even though their texture coordinates differ, because the format stores those per
    // triangle corner and not per vertex.
    EXPECT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.triangles.size(), 4u);
    ASSERT_EQ(m.groups.size(), 2u);
    EXPECT_EQ(m.groups[0].material, 0);
    EXPECT_EQ(m.groups[1].material, 1);
    EXPECT_EQ(m.groups[0].triangles.size(), 2u);
    EXPECT_EQ(m.materials[1].texture, "grass.bmp");
    for (const auto& t : m.triangles) EXPECT_FLOAT_EQ(t.n[0][1], 1.0f);
}

TEST(MeshBuilder, ShapesAreClosedAndFaceOutward) {
    struct Case {
        const char* what;
        void (*build)(Mesh&);
        Vec3 centre;
    };
    // Each centre is a point inside its shape, after any transform. The rotated box turns about
    // the origin before it moves to x = 5; in the other order its centre would swing off the x
    // axis. Scaling x by -1 turns the winding inside out, so the mirrored box passes only if the
    // builder reverses its triangles. The lathe profile starts and ends at radius 0, which closes
    // it at both ends.
    const Case cases[] = {
        {"box", [](Mesh& m) { addBox(m, {-1, 0, -2}, {3, 1, 2}, 0.5f); }, {1, 0.5f, 0}},
        {"rotated box",
         [](Mesh& m) { addBox(m, {-1, -1, -1}, {1, 1, 1}, 0, Transform::rotationY(0.7f).then(Transform::translation({5, 0, 0}))); },
         {5, 0, 0}},
        {"mirrored box", [](Mesh& m) { addBox(m, {-1, -1, -1}, {1, 1, 1}, 0, Transform::scale({-1, 1, 1})); }, {0, 0, 0}},
        {"prism",
         [](Mesh& m) { addPrism(m, {{0, 0}, {4, 0}, {4, 1}, {2, 1.5f}, {0, 1}}, -1, 1, true, 0); },
         {2, 0.7f, 0}},
        {"lathe",
         [](Mesh& m) { addLathe(m, {{0, 0}, {1, 0}, {1, 2}, {0.5f, 2.5f}, {0, 2.5f}}, 12); },
         {0, 1.2f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh;
        mesh.material("m", "m.bmp");
        c.build(mesh);
        const ms3dtest::Model m = readBack(mesh);
        // Without this an empty mesh would pass, since both checks loop over triangles.
        ASSERT_GT(m.triangles.size(), 0u);
        expectClosed(m);
        expectOutward(m, c.centre);
    }
}

TEST(MeshBuilder, SweepFacesAsDocumented) {
    std::vector<SweepFrame> frames;
    // The frames run along +x at 0, 5, 10 and 15, with +z to the right and +y up. A section
    // point's first number goes to the right and its second goes up, so the order of the points
    // decides which side the surface faces.
    for (int i = 0; i < 4; ++i) frames.push_back({{float(i) * 5, 0, 0}, {0, 0, 1}, {0, 1, 0}, float(i)});
    struct Case {
        std::vector<SectionPoint> section;
        Vec3 facing;
    };
    const Case cases[] = {
        {{{-6, 0, 0}, {6, 0, 1}}, {0, 1, 0}},    // road, left to right: up
        {{{7, 0, 0}, {7, 1, 1}}, {0, 0, -1}},    // right wall, bottom to top: towards the road
        {{{-7, 1, 0}, {-7, 0, 1}}, {0, 0, 1}},   // left wall, top to bottom: towards the road
    };
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.material("m", "m.bmp");
        addSweep(mesh, frames, c.section, false);
        // Four frames leave three gaps, and a section of two points gives one quad, or two
        // triangles, in each.
        ASSERT_EQ(mesh.triangleCount(), 6u);
        for (const MeshTriangle& t : mesh.triangles) {
            // The normal is taken from the winding and not from the stored corner normals, so this
            // tests the order of the corners.
            const Vec3 n = normalized(cross(t.c[1].p - t.c[0].p, t.c[2].p - t.c[0].p));
            EXPECT_NEAR(dot(n, c.facing), 1.0f, 1e-5f);
        }
    }
}

TEST(MeshBuilder, SmoothNormalsRespectTheCrease) {
    Mesh mesh;
    mesh.material("m", "m.bmp");
    addBox(mesh, {0, 0, 0}, {1, 1, 1}, 0);
    smoothNormals(mesh, 30.0f);  // box edges are 90 degrees: stay flat
    for (const MeshTriangle& t : mesh.triangles) {
        const Vec3 face = normalized(cross(t.c[1].p - t.c[0].p, t.c[2].p - t.c[0].p));
        for (const MeshCorner& c : t.c) EXPECT_NEAR(dot(c.n, face), 1.0f, 1e-5f);
    }
    // 100 degrees is above the 90 between box faces, so each corner blends three unit normals at
    // right angles, and every component becomes 1 / sqrt(3) = 0.57735 in size. A face can meet a
    // corner with one or two triangles, so the faces must weigh the same however they are split.
    smoothNormals(mesh, 100.0f);  // corners now average three faces
    for (const MeshTriangle& t : mesh.triangles)
        for (const MeshCorner& c : t.c) {
            EXPECT_NEAR(std::fabs(c.n.x), 0.57735f, 1e-4f);
            EXPECT_NEAR(length(c.n), 1.0f, 1e-5f);
        }
}

TEST(MeshBuilder, AppendMatchesMaterialsByName) {
    Mesh a, b;
    a.material("x", "x.bmp");
    a.flatTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {}, {}, {});
    b.material("y", "y.bmp");
    // Added last, so x is the current material for the triangle below. It has index 1 in b but 0
    // in a, and append must translate the index.
    b.material("x", "x.bmp");
    b.flatTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {}, {}, {});
    a.append(b, Transform::translation({0, 2, 0}));
    // y is carried over although no triangle uses it, and x is not added twice.
    ASSERT_EQ(a.materials.size(), 2u);
    EXPECT_EQ(a.triangles[1].material, 0);
    EXPECT_FLOAT_EQ(a.triangles[1].c[0].p.y, 2.0f);
}

TEST(LevelAiWriter, WordsAsTheGameReadsThem) {
    const std::vector<RoutePointRecord> points = {{10, 0, 20, 0, 7}, {30, 1, 40, 0, 0}, {-5, 2, 0, 1, 0}};
    const std::vector<uint8_t> bytes = encodeLevelAi(points);
    ASSERT_EQ(bytes.size(), 4u + 20 * 3);
    // Word i starts at byte 4 * i. Word 0 is the count, and field j of record k is word 1 + 5 * k
    // + j, so word 14 is field 3 of record 2, which is 1.
    auto word = [&](size_t i) {
        int32_t v;
        std::memcpy(&v, bytes.data() + 4 * i, 4);
        return v;
    };
    EXPECT_EQ(word(0), 3);
    EXPECT_EQ(word(1), 10);
    EXPECT_EQ(word(5), 7);
    EXPECT_EQ(word(11), -5);
    EXPECT_EQ(word(14), 1);
    EXPECT_FALSE(writeLevelAi("/nonexistent-dir/x/level.ai", {points[0]}));  // one point is not a loop
    // The path names no missing directory, unlike the one above; 151 records are expected to be
    // refused.
    EXPECT_FALSE(writeLevelAi("unused.ai", std::vector<RoutePointRecord>(151)));
}
