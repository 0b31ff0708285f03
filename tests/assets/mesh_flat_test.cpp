/*
 * Exercises the flat triangle list that a model builds from its meshes: order and contents, the
 * limit of 5000 entries, sorting by distance, the global centroid list and the transparency bands.
 * manyTriangles makes a model whose triangles can be told apart by z, and load encodes and parses
 * it, so the loader's conversions apply too. buildFlatTriangles fills the array before
 * sortFlatTriangles reorders it, while collectCentroids also works on a model that was only
 * parsed.
 */
#include "assets/mesh_model.h"
#include "assets/ms3d_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace ms3dfixture;

namespace {

// EXPECT_TRUE records a failed parse but does not stop, so the model is returned in either case.
std::unique_ptr<Ms3dModel> load(const Model& m) {
    auto model = std::make_unique<Ms3dModel>();
    const std::vector<uint8_t> bytes = encode(m);
    EXPECT_TRUE(parseMs3dModel(*model, bytes.data(), bytes.size()));
    return model;
}

// n triangles, each its own copy of (0,0,0) (3,0,0) (0,3,0) shifted by i along z.
Model manyTriangles(int n, int groups) {
    Model m;
    for (int i = 0; i < n; ++i) {
        // The centroid of triangle i is (1, 1, i), since (0 + 3 + 0) / 3 = 1 in x and y. Its z
        // therefore identifies the triangle in the tests.
        m.vertices.push_back({0, 0, float(i)});
        m.vertices.push_back({3, 0, float(i)});
        m.vertices.push_back({0, 3, float(i)});
    }
    for (int i = 0; i < n; ++i) {
        Triangle t;
        // Indices are 16 bits wide, which limits n to 21845; 6000 triangles reach index 17999.
        t.v[0] = uint16_t(3 * i);
        t.v[1] = uint16_t(3 * i + 1);
        t.v[2] = uint16_t(3 * i + 2);
        t.s[1] = 0.5f;
        // The loader stores 1 - t, so this 0.25 is read back as 0.75.
        t.t[1] = 0.25f;
        // Only x changes, which makes the normal (1, 0, 1). It is not of unit length, so a
        // normalising step on the way would show.
        t.normals[2][0] = 1;
        m.triangles.push_back(t);
    }
    for (int g = 0; g < groups; ++g) {
        Group group;
        // Deals the triangles out in turn: n = 3 with two groups gives {0, 2} and {1}. Mesh order
        // then differs from triangle order.
        for (int i = g; i < n; i += groups) group.triangles.push_back(uint16_t(i));
        // Odd groups get 0xFF, which the loader turns into material index -1.
        group.material = uint8_t(g % 2 ? 0xFF : 0);
        m.groups.push_back(group);
    }
    m.materials.push_back(Material{});
    return m;
}

}  // namespace

TEST(FlatTriangles, EntriesCopyCornersAndCentroid) {
    auto model = load(manyTriangles(4, 2));
    model->buildFlatTriangles();
    // Mesh order: group 0 holds triangles 0 and 2, group 1 triangles 1 and 3.
    const int expectedTriangle[4] = {0, 2, 1, 3};
    for (int e = 0; e < 4; ++e) {
        const FlatTriangle& f = model->flatTriangles[e];
        const float z = float(expectedTriangle[e]);
        EXPECT_EQ(f.materialIndex, e < 2 ? 0 : -1) << e;
        EXPECT_FLOAT_EQ(f.centroid[0], 1);
        EXPECT_FLOAT_EQ(f.centroid[1], 1);
        EXPECT_FLOAT_EQ(f.centroid[2], z);
        EXPECT_FLOAT_EQ(f.corners[1].x, 3);
        EXPECT_FLOAT_EQ(f.corners[2].y, 3);
        EXPECT_FLOAT_EQ(f.corners[0].z, z);
        EXPECT_FLOAT_EQ(f.corners[1].s, 0.5f);
        EXPECT_FLOAT_EQ(f.corners[1].t, 0.75f);
        EXPECT_FLOAT_EQ(f.corners[2].nx, 1);
        EXPECT_FLOAT_EQ(f.corners[2].nz, 1);
        EXPECT_FLOAT_EQ(f.corners[0].nx, 0);
    }
    // Rebuilding gives the same entries.
    const FlatTriangle first = model->flatTriangles[1];
    model->buildFlatTriangles();
    EXPECT_EQ(std::memcmp(&first.corners, &model->flatTriangles[1].corners, sizeof first.corners), 0);
}

TEST(FlatTriangles, SixThousandTrianglesFillFiveThousandAndStop) {
    auto model = load(manyTriangles(6000, 1));
    ModelMesh* meshes = model->meshes;
    model->buildFlatTriangles();
    // With one group, entry e is triangle e, so the last entry has z 4999 and triangles 5000 to
    // 5999 get none.
    EXPECT_FLOAT_EQ(model->flatTriangles[4999].centroid[2], 4999);
    // The fields right behind the array are untouched.
    EXPECT_EQ(model->meshCount, 1);
    EXPECT_EQ(model->meshes, meshes);
    EXPECT_EQ(model->triangleCount, 6000);
    model->collectCentroids();
    EXPECT_EQ(triangleCentroidCount, 5000);
    EXPECT_FLOAT_EQ(triangleCentroids[4999].z, 4999);
}

TEST(FlatTriangles, SortRunsFarToNearAndKeepsKeys) {
    Model m = manyTriangles(3, 1);
    // Centroids at z 1, 3, 2 from the point (1, 1, 0).
    for (int i = 0; i < 3; ++i) {
        const float z[3] = {1, 3, 2};
        // All three corners of triangle i move to the same z, so its centroid becomes (1, 1,
        // z[i]).
        for (int k = 0; k < 3; ++k) m.vertices[3 * i + k].z = z[i];
    }
    auto model = load(m);
    model->buildFlatTriangles();
    // The point lies straight below the centroids in z, so each distance is just z: 3, 2, 1.
    // Squared distances would give keys 9, 4, 1 and fail.
    model->sortFlatTriangles(1, 1, 0);
    const float expected[3] = {3, 2, 1};
    for (int e = 0; e < 3; ++e) {
        EXPECT_FLOAT_EQ(model->flatTriangles[e].sortKey, expected[e]);
        EXPECT_FLOAT_EQ(model->flatTriangles[e].centroid[2], expected[e]);
    }
}

TEST(FlatTriangles, CollectCentroids) {
    auto model = load(manyTriangles(3, 2));
    // A leftover count must be replaced and not added to.
    triangleCentroidCount = 77;
    model->collectCentroids();
    ASSERT_EQ(triangleCentroidCount, 3);
    EXPECT_FLOAT_EQ(triangleCentroids[0].x, 1);
    EXPECT_FLOAT_EQ(triangleCentroids[0].y, 1);
    EXPECT_FLOAT_EQ(triangleCentroids[0].z, 0);
    EXPECT_EQ(triangleCentroids[0].material, 0);
    EXPECT_FLOAT_EQ(triangleCentroids[1].z, 2);  // group 0 holds 0 and 2
    // The order is triangle 0, 2, 1, so the last entry comes from group 1, which has no material.
    EXPECT_EQ(triangleCentroids[2].material, -1);
}

TEST(FlatTriangles, TransparencyBands) {
    // Of these values 0.1 and 0.2 give band 1, 0.333 and 0.5 band 2, 0.666 and 1 band 3. Values
    // outside, such as 0.05, 1.2 and -1, give band 0.
    struct Case {
        float transparency;
        int band;
    } cases[] = {{0.1f, 1}, {0.2f, 1}, {0.333f, 2}, {0.5f, 2}, {0.666f, 3},
                 {1.0f, 3},  {0.05f, 0}, {1.2f, 0},  {-1.0f, 0}};
    for (const Case& c : cases) {
        Model m = manyTriangles(2, 2);
        m.materials[0].transparency = c.transparency;
        auto model = load(m);
        model->assignTransparencyBands();
        EXPECT_EQ(model->triangles[0].transparencyBand, c.band) << c.transparency;
        // Triangle 1 belongs to the mesh without a material.
        EXPECT_EQ(model->triangles[1].transparencyBand, 0);
    }
}
