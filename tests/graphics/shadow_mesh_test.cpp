/*
 * Checks how a model becomes a shadow mesh and how a light then divides its faces into lit and
 * unlit. The mesh tests build a small model with makeModel or cube and load it with
 * copyModelToShadowMesh, which also fills in the face planes and neighbours. markLitFaces has to
 * run next, once per light, before visible and isSilhouetteEdge answer for that light. These tests
 * share one static mesh, so each loads a model before it reads anything. The transform test stands
 * apart: it needs no mesh and checks a global light position instead.
 */
#include "assets/mesh_model.h"
#include "graphics/stencil_shadows.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

using P3 = std::array<float, 3>;

// A model whose arrays the test fills; the model frees them.
std::unique_ptr<Ms3dModel> makeModel(const std::vector<P3>& vertices, const std::vector<std::array<int, 3>>& tris) {
    auto m = std::make_unique<Ms3dModel>();
    m->vertexCount = int32_t(vertices.size());
    // The arrays come from new[], with the trailing () so that fields not filled here start out
    // zeroed. An empty list gives a null pointer and a count of 0.
    m->vertices = vertices.empty() ? nullptr : new ModelVertex[vertices.size()]();
    for (size_t i = 0; i < vertices.size(); ++i) {
        m->vertices[i].x = vertices[i][0];
        m->vertices[i].y = vertices[i][1];
        m->vertices[i].z = vertices[i][2];
    }
    m->triangleCount = int32_t(tris.size());
    m->triangles = tris.empty() ? nullptr : new ModelTriangle[tris.size()]();
    for (size_t t = 0; t < tris.size(); ++t)
        for (int c = 0; c < 3; ++c) {
            m->triangles[t].vertexIndices[c] = tris[t][c];
            // Marker values, not real normals: c * 3 + k runs from 0 to 8 and triangles are 10
            // apart, so no two components are equal and a mixed-up copy shows. Triangle 2, corner
            // 1, component 2 gets 20 + 3 + 2 = 25.
            for (int k = 0; k < 3; ++k) m->triangles[t].vertexNormals[c][k] = float(t * 10 + c * 3 + k);
        }
    return m;
}

// Unit cube around the origin, every face wound counter-clockwise seen from
// outside. split: four vertices of its own per face, as a model with per-face
// normals has them.
std::unique_ptr<Ms3dModel> cube(bool split) {
    std::vector<P3> vertices;
    std::vector<std::array<int, 3>> tris;
    std::map<P3, int> shared;
    // Returns the index of a corner. Split adds a new vertex on each call, 24 in all; otherwise a
    // position seen before gives its old index, which leaves 8. Exact float keys work because each
    // coordinate is exactly 0.5 or -0.5.
    auto vertex = [&](P3 p) {
        if (split) {
            vertices.push_back(p);
            return int(vertices.size() - 1);
        }
        auto it = shared.find(p);
        if (it != shared.end()) return it->second;
        vertices.push_back(p);
        return shared[p] = int(vertices.size() - 1);
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // u x v points along sign times the axis, so (-,-), (+,-), (+,+), (-,+) runs counter-clockwise.
            const int u = sign > 0 ? (axis + 1) % 3 : (axis + 2) % 3;
            // For the top face, axis 1 and sign 1, u is z and v is x, and z x x points along +y.
            // For the bottom face the two swap and the product points along -y.
            const int v = sign > 0 ? (axis + 2) % 3 : (axis + 1) % 3;
            int corner[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                P3 p{};
                p[axis] = 0.5f * sign;
                p[u] = 0.5f * su[k];
                p[v] = 0.5f * sv[k];
                corner[k] = vertex(p);
            }
            // The two triangles run along their common diagonal in opposite directions, 2 to 0
            // here and 0 to 2 in the next, as neighbours with the same winding do.
            tris.push_back({corner[0], corner[1], corner[2]});
            tris.push_back({corner[0], corner[2], corner[3]});
        }
    return makeModel(vertices, tris);
}

// Positive in front of the face, zero in its plane, negative behind it. With w = 0 the plane's
// offset drops out and x, y, z count as a direction.
float planeValue(const ShadowFace& f, float x, float y, float z, float w = 1) {
    return f.plane[0] * x + f.plane[1] * y + f.plane[2] * z + f.plane[3] * w;
}

int litFaces(const ShadowMesh& mesh) {
    int n = 0;
    // The sum is a count of faces only while visible holds 0 or 1.
    for (uint32_t i = 0; i < mesh.faceCount; ++i) n += mesh.faces[i].visible;
    return n;
}

int silhouetteEdges(const ShadowMesh& mesh) {
    int n = 0;
    for (uint32_t i = 0; i < mesh.faceCount; ++i)
        for (int j = 0; j < 3; ++j) n += isSilhouetteEdge(mesh, i, j);
    return n;
}

// Too big for the stack.
ShadowMesh& scratchMesh() {
    // Keeps its contents from one test to the next, including the visible flags and neighbours of
    // faces a smaller model does not use.
    static ShadowMesh mesh;
    return mesh;
}

TEST(ShadowMesh, TransformVector4IsColumnMajorAndRemembered) {
    // v is transformed in place, and the same result must land in shadowLightPosition. The last
    // row shows that w is scaled like the rest and nothing is divided by it: (1, 1, 1, 1) becomes
    // (2, 3, 4, 5).
    struct Case {
        float m[16];
        float v[4];
        float expected[4];
    } cases[] = {
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // Translation by (10, 20, 30) moves a point, not a direction.
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}, {1, 2, 3, 1}, {11, 22, 33, 1}},
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}, {1, 2, 3, 0}, {1, 2, 3, 0}},
        // Element (r, c) at 4c + r: column 0 is (0, 1, 0, 0), so x goes to y.
        {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5}, {1, 1, 1, 1}, {2, 3, 4, 5}},
    };
    for (auto& c : cases) {
        transformVector4(c.m, c.v);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(c.v[i], c.expected[i]) << i;
            EXPECT_FLOAT_EQ(shadowLightPosition[i], c.expected[i]) << i;
        }
    }
}

TEST(ShadowMesh, CopyTakesVerticesCornersAndNormals) {
    auto model = cube(false);
    ShadowMesh& mesh = scratchMesh();
    ASSERT_TRUE(copyModelToShadowMesh(*model, mesh));
    // The counts are asserted first because the loops below run to 8 and 12. Copying involves no
    // arithmetic, so the floats are compared exactly.
    ASSERT_EQ(mesh.vertexCount, 8u);
    ASSERT_EQ(mesh.faceCount, 12u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(mesh.vertices[i][0], model->vertices[i].x);
        EXPECT_EQ(mesh.vertices[i][1], model->vertices[i].y);
        EXPECT_EQ(mesh.vertices[i][2], model->vertices[i].z);
    }
    for (int t = 0; t < 12; ++t)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(mesh.faces[t].vertexIndices[c], model->triangles[t].vertexIndices[c]);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh.faces[t].normals[c][k], model->triangles[t].vertexNormals[c][k]);
        }
}

TEST(ShadowMesh, ClosedCubeGetsOutwardPlanesAndMutualNeighbours) {
    // In the split cube, triangles on different sides have no vertex index in common, so
    // neighbours can be found there only by comparing positions. Both forms must give the same
    // closed result.
    for (bool split : {false, true}) {
        SCOPED_TRACE(split ? "split vertices" : "shared vertices");
        auto model = cube(split);
        ShadowMesh& mesh = scratchMesh();
        ASSERT_TRUE(copyModelToShadowMesh(*model, mesh));
        ASSERT_EQ(mesh.faceCount, 12u);
        for (uint32_t i = 0; i < mesh.faceCount; ++i) {
            const ShadowFace& f = mesh.faces[i];
            // At the origin only plane[3] is left. The top face, for one, has the plane (0, 1, 0,
            // -0.5).
            EXPECT_FLOAT_EQ(planeValue(f, 0, 0, 0), -0.5f) << "the centre lies inside every face";
            // The plane passes through the face's own corners.
            for (int c = 0; c < 3; ++c) {
                const float* p = mesh.vertices[f.vertexIndices[c]];
                EXPECT_NEAR(planeValue(f, p[0], p[1], p[2]), 0, 1e-6);
            }
            for (int j = 0; j < 3; ++j) {
                const uint32_t n = f.neighbours[j];
                // Neighbours are numbered from 1, and 0 means an open edge. These checks must stop
                // the test before n - 1 is used as an index, since 0 - 1 would wrap round to a
                // huge unsigned number.
                ASSERT_GE(n, 1u) << "face " << i << " edge " << j << " is open";
                ASSERT_LE(n, mesh.faceCount);
                ASSERT_NE(n - 1, i);
                const ShadowFace& g = mesh.faces[n - 1];
                int back = 0;
                for (int k = 0; k < 3; ++k) back += g.neighbours[k] == i + 1;
                EXPECT_EQ(back, 1) << "face " << n - 1 << " names face " << i << " back once";
            }
        }
    }
}

TEST(ShadowMesh, LitFacesAndSilhouetteOfACube) {
    // lit counts triangles, two to a side. From above, the top plane gives 10 - 0.5 = 9.5 and the
    // sides -0.5, so 2 are lit; of their 6 edges the diagonal takes 2, which leaves 4. From the
    // corner, 6 triangles have 18 edges: 6 go to diagonals, 6 to cube edges between lit sides, and
    // 6 remain. A plane value of exactly 0 is unlit, as the light level with the top face shows.
    struct Case {
        const char* what;
        float light[4];
        int lit;
        int silhouette;
    } cases[] = {
        {"above: the top face, its four outer edges", {0, 10, 0, 1}, 2, 4},
        {"corner: three faces, a hexagon", {10, 10, 10, 1}, 6, 6},
        {"in the top face's plane: only the +x face", {2, 0.5f, 0, 1}, 2, 4},
        {"inside: nothing lit", {0, 0, 0, 1}, 0, 0},
        {"far away along -z (w = 0)", {0, 0, -1, 0}, 2, 4},
    };
    auto model = cube(true);
    ShadowMesh& mesh = scratchMesh();
    ASSERT_TRUE(copyModelToShadowMesh(*model, mesh));
    for (const Case& c : cases) {
        // Only the light changes between rows; the planes and neighbours from the single copy
        // above are used again.
        markLitFaces(mesh, c.light);
        EXPECT_EQ(litFaces(mesh), c.lit) << c.what;
        EXPECT_EQ(silhouetteEdges(mesh), c.silhouette) << c.what;
        // Every silhouette edge borders an unlit face.
        for (uint32_t i = 0; i < mesh.faceCount; ++i)
            for (int j = 0; j < 3; ++j)
                if (isSilhouetteEdge(mesh, i, j)) {
                    EXPECT_TRUE(mesh.faces[i].visible);
                    // The cube is closed, so a neighbour number is never 0 here and the
                    // subtraction stays in range.
                    EXPECT_FALSE(mesh.faces[mesh.faces[i].neighbours[j] - 1].visible) << c.what;
                }
    }
}

TEST(ShadowMesh, OpenEdgesOfALitFaceAreSilhouette) {
    // One triangle facing +y: lit from above, every edge open.
    auto model = makeModel({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 1, 2}});
    ShadowMesh& mesh = scratchMesh();
    ASSERT_TRUE(copyModelToShadowMesh(*model, mesh));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(mesh.faces[0].neighbours[j], 0u);
    const float above[4] = {0, 5, 0, 1}, below[4] = {0, -5, 0, 1};
    markLitFaces(mesh, above);
    EXPECT_EQ(silhouetteEdges(mesh), 3);
    // From below the plane value is -5. An unlit face has no silhouette edges, even where they are
    // open.
    markLitFaces(mesh, below);
    EXPECT_EQ(silhouetteEdges(mesh), 0);

    // A neighbour number past the faces in use (left from a bigger mesh) counts as open.
    markLitFaces(mesh, above);
    // The face has to be lit again first, as the light from below left it unlit and no edge of it
    // would count. With one face in use, 7 lies past the end.
    mesh.faces[0].neighbours[1] = 7;
    EXPECT_TRUE(isSilhouetteEdge(mesh, 0, 1));
    EXPECT_FALSE(isSilhouetteEdge(mesh, 1, 0)) << "a face past faceCount";
}

TEST(ShadowMesh, ModelsThatDoNotFitLeaveTheMeshEmpty) {
    ShadowMesh& mesh = scratchMesh();
    struct Case {
        const char* what;
        std::unique_ptr<Ms3dModel> model;
        bool fits;
    };
    std::vector<P3> manyVertices(kShadowVertexCapacity + 1, P3{0, 0, 0});
    // All vertices lie on one point, which is enough here: only the counts and corner indices
    // decide whether a model fits.
    std::vector<P3> fullVertices(kShadowVertexCapacity, P3{0, 0, 0});
    std::vector<std::array<int, 3>> manyTris(kShadowFaceCapacity + 1, {0, 1, 2});
    std::vector<std::array<int, 3>> fullTris(kShadowFaceCapacity, {0, 1, 2});
    Case cases[] = {
        {"5001 vertices", makeModel(manyVertices, {{0, 1, 2}}), false},
        {"10001 triangles", makeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, manyTris), false},
        {"exactly full", makeModel(fullVertices, fullTris), true},
        {"corner past the vertices", makeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}), false},
        {"negative corner", makeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}}), false},
        {"empty model", makeModel({}, {}), true},
    };
    for (Case& c : cases) {
        // Loads 8 vertices and 12 faces before each row, so zero counts after a refusal prove that
        // the mesh was cleared and not merely empty already.
        auto filler = cube(false);
        ASSERT_TRUE(copyModelToShadowMesh(*filler, mesh));
        EXPECT_EQ(copyModelToShadowMesh(*c.model, mesh), c.fits) << c.what;
        if (!c.fits) {
            EXPECT_EQ(mesh.faceCount, 0u) << c.what;
            EXPECT_EQ(mesh.vertexCount, 0u) << c.what;
        } else {
            EXPECT_EQ(mesh.faceCount, uint32_t(c.model->triangleCount)) << c.what;
        }
    }
}

TEST(ShadowMesh, DegenerateFacesAreNeverLit) {
    // All three corners on one point: no plane, no edges to pair.
    auto model = makeModel({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}});
    ShadowMesh& mesh = scratchMesh();
    ASSERT_TRUE(copyModelToShadowMesh(*model, mesh));
    const float light[4] = {5, 5, 5, 1};
    markLitFaces(mesh, light);
    // An earlier test may have left face 0 of the shared mesh lit, so the 0 has to come from this
    // copy or this marking.
    EXPECT_EQ(mesh.faces[0].visible, 0);
    EXPECT_EQ(silhouetteEdges(mesh), 0);
}

}  // namespace
