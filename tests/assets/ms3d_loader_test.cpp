/*
 * Feeds encoded models to the .ms3d parser and checks what it stores, accepts and rejects. Many
 * tests take twoTriangleSquare, change one thing and parse the bytes in memory; loadFromFile is
 * used where the file itself matters. A failed parse must leave the model with zero counts and
 * null arrays, which expectEmpty checks. The texture tests run without a GL context and so cover
 * only cases that end without a texture.
 */
#include "assets/mesh_model.h"
#include "assets/ms3d_fixture.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ms3dfixture;

namespace {

// Used after failed parses, after releaseData and after loading a model that has no content.
void expectEmpty(const MeshModel& m) {
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_EQ(m.triangleCount, 0);
    EXPECT_EQ(m.meshCount, 0);
    EXPECT_EQ(m.materialCount, 0);
    EXPECT_EQ(m.vertices, nullptr);
    EXPECT_EQ(m.triangles, nullptr);
    EXPECT_EQ(m.meshes, nullptr);
    EXPECT_EQ(m.materials, nullptr);
}

// An empty vector may hand over a null pointer with size 0, which the parser has to refuse like
// other short input.
bool parse(MeshModel& model, const std::vector<uint8_t>& bytes) {
    return parseMs3dModel(model, bytes.data(), bytes.size());
}

}  // namespace

TEST(Ms3dLoader, TwoTriangleModelLoadsEveryField) {
    testsupport::ScopedWorkDir dir("ms3d");
    Model src = twoTriangleSquare("textures\\skin.bmp");
    // s and t of the same corner get the same value, so flipping the wrong one shows: t becomes
    // 0.75 and s stays 0.25.
    src.triangles[0].t[0] = 0.25f;
    src.triangles[0].s[0] = 0.25f;
    // Changes one component of the last corner of the last triangle, so a slip in the order of the
    // normals would be noticed.
    src.triangles[1].normals[2][1] = -0.5f;
    const std::vector<uint8_t> bytes = encode(src);
    ASSERT_TRUE(testsupport::writeFile("base/model.ms3d", bytes.data(), bytes.size()));

    auto model = std::make_unique<Ms3dModel>();
    ASSERT_TRUE(model->loadFromFile("base/model.ms3d"));
    ASSERT_EQ(model->vertexCount, 4);
    EXPECT_EQ(model->vertices[0].boneId, 3);
    EXPECT_FLOAT_EQ(model->vertices[2].x, 1);
    EXPECT_FLOAT_EQ(model->vertices[2].y, 1);
    EXPECT_FLOAT_EQ(model->vertices[3].x, -1);
    ASSERT_EQ(model->triangleCount, 2);
    EXPECT_EQ(model->triangles[1].vertexIndices[0], 0);
    EXPECT_EQ(model->triangles[1].vertexIndices[1], 2);
    EXPECT_EQ(model->triangles[1].vertexIndices[2], 3);
    EXPECT_FLOAT_EQ(model->triangles[0].t[0], 0.75f);  // stored as 1 - t
    EXPECT_FLOAT_EQ(model->triangles[0].s[0], 0.25f);  // s unchanged
    // The fixture's t of 1 becomes 1 - 1 = 0.
    EXPECT_FLOAT_EQ(model->triangles[0].t[2], 0.0f);
    EXPECT_FLOAT_EQ(model->triangles[1].vertexNormals[2][1], -0.5f);
    ASSERT_EQ(model->meshCount, 1);
    EXPECT_EQ(model->meshes[0].materialIndex, 0);
    ASSERT_EQ(model->meshes[0].triangleCount, 2);
    EXPECT_EQ(model->meshes[0].triangleIndices[1], 1);
    ASSERT_EQ(model->materialCount, 1);
    const ModelMaterial& mat = model->materials[0];
    EXPECT_FLOAT_EQ(mat.ambient[2], 0.3f);
    EXPECT_FLOAT_EQ(mat.diffuse[1], 0.5f);
    EXPECT_FLOAT_EQ(mat.specular[0], 0.7f);
    EXPECT_FLOAT_EQ(mat.emissive[2], 0.25f);
    EXPECT_FLOAT_EQ(mat.shininess, 12);
    EXPECT_FLOAT_EQ(mat.transparency, 1);
    EXPECT_EQ(mat.texture, 0u);
    EXPECT_STREQ(mat.textureFile, "textures\\skin.bmp");
}

TEST(Ms3dLoader, AllCountsZeroLoads) {
    auto model = std::make_unique<Ms3dModel>();
    // A valid header followed by four zero counts, 22 bytes in all. This success leaves the same
    // state as a failure, so only the return value tells them apart.
    EXPECT_TRUE(parse(*model, encode(Model{})));
    expectEmpty(*model);
}

TEST(Ms3dLoader, HeaderChecks) {
    // Versions 3 and 4 load, while the neighbours 2 and 5 do not. The id is compared in full and
    // by case: a changed last digit or lower-case letters are refused.
    struct Case {
        const char* id;
        int32_t version;
        bool loads;
    } cases[] = {
        {"MS3D000000", 2, false}, {"MS3D000000", 3, true},  {"MS3D000000", 4, true},
        {"MS3D000000", 5, false}, {"MS3D000000", -1, false}, {"MS3D000001", 4, false},
        {"ms3d000000", 4, false},
    };
    for (const Case& c : cases) {
        Model m = twoTriangleSquare();
        // Each id has exactly ten characters, which fill m.id without the terminator.
        std::memcpy(m.id, c.id, 10);
        m.version = c.version;
        auto model = std::make_unique<Ms3dModel>();
        EXPECT_EQ(parse(*model, encode(m)), c.loads) << c.id << " version " << c.version;
        if (c.loads)
            EXPECT_EQ(model->triangleCount, 2);
        else
            expectEmpty(*model);
    }
}

TEST(Ms3dLoader, MissingFileFails) {
    testsupport::ScopedWorkDir dir("ms3d");
    auto model = std::make_unique<Ms3dModel>();
    EXPECT_FALSE(model->loadFromFile("base/none.ms3d"));
    // A null path fails in the same way as a missing file.
    EXPECT_FALSE(model->loadFromFile(nullptr));
    expectEmpty(*model);
}

TEST(Ms3dLoader, EveryTruncationIsRejectedAndLeavesTheModelEmpty) {
    Model m = twoTriangleSquare("a.bmp");
    // The second group has a different length from the first, so cuts also fall inside a second
    // group record and its list.
    m.groups.push_back(Group{{1}, 0xFF});
    const std::vector<uint8_t> full = encode(m);
    // One model serves all lengths, so a failed parse must also leave it fit for the next; the
    // full file loads into it at the end.
    auto model = std::make_unique<Ms3dModel>();
    for (size_t n = 0; n < full.size(); ++n) {
        // A separate vector of n bytes, so that a read past the cut leaves its storage and does
        // not quietly find the rest of the full file.
        const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
        EXPECT_FALSE(parse(*model, cut)) << "length " << n;
        expectEmpty(*model);
    }
    EXPECT_TRUE(parse(*model, full));
}

TEST(Ms3dLoader, DataAfterTheMaterialsIsIgnored) {
    std::vector<uint8_t> bytes = encode(twoTriangleSquare());
    // Bytes after the last material must neither fail the load nor be taken for a further record.
    for (int k = 0; k < 14; ++k) bytes.push_back(0xAB);
    auto model = std::make_unique<Ms3dModel>();
    EXPECT_TRUE(parse(*model, bytes));
    EXPECT_EQ(model->materialCount, 1);
}

TEST(Ms3dLoader, IndicesOutOfRangeAreRejected) {
    // The cases sit at the edges of each range. With 4 vertices, index 3 loads and 4 does not;
    // with 2 triangles, index 2 is missing; with 1 material, index 1 is too high. Of the negative
    // values only 0xFF, read as -1, means none; 0xFE is refused.
    struct Case {
        const char* what;
        void (*edit)(Model&);
        bool loads;
    } cases[] = {
        {"vertex index equal to the count", [](Model& m) { m.triangles[1].v[2] = 4; }, false},
        {"last vertex index", [](Model& m) { m.triangles[1].v[2] = 3; }, true},
        {"group names a missing triangle", [](Model& m) { m.groups[0].triangles.push_back(2); }, false},
        {"material index equal to the count", [](Model& m) { m.groups[0].material = 1; }, false},
        {"material index -2", [](Model& m) { m.groups[0].material = 0xFE; }, false},
        {"material index 0xFF is none", [](Model& m) { m.groups[0].material = 0xFF; }, true},
        {"no materials, group with none", [](Model& m) { m.materials.clear(); m.groups[0].material = 0xFF; }, true},
        {"no materials, group with 0", [](Model& m) { m.materials.clear(); }, false},
    };
    for (const Case& c : cases) {
        Model m = twoTriangleSquare();
        // The edit comes before encoding, so the counts in the file match the edited lists and
        // only the index is at fault.
        c.edit(m);
        auto model = std::make_unique<Ms3dModel>();
        EXPECT_EQ(parse(*model, encode(m)), c.loads) << c.what;
        if (!c.loads) expectEmpty(*model);
    }
}

TEST(Ms3dLoader, MaterialIndexFFBecomesMinusOne) {
    Model m = twoTriangleSquare();
    m.groups[0].material = 0xFF;
    auto model = std::make_unique<Ms3dModel>();
    ASSERT_TRUE(parse(*model, encode(m)));
    EXPECT_EQ(model->meshes[0].materialIndex, -1);
}

TEST(Ms3dLoader, UnterminatedTexturePathEndsWithItsField) {
    Model m = twoTriangleSquare();
    std::vector<uint8_t> bytes = encode(m);
    // The texture field is the material record's bytes 105..232, the last
    // material ends 128 bytes (the alpha map) before the file's end.
    const size_t field = bytes.size() - 128 - 128;
    for (size_t k = 0; k < 128; ++k) bytes[field + k] = 'x';
    auto model = std::make_unique<Ms3dModel>();
    ASSERT_TRUE(parse(*model, bytes));
    // The loader has to add its own terminator behind the 128 characters, so textureFile needs
    // room for at least 129.
    EXPECT_EQ(std::strlen(model->materials[0].textureFile), 128u);
}

TEST(Ms3dLoader, ReleaseTwiceAndReload) {
    auto model = std::make_unique<Ms3dModel>();
    ASSERT_TRUE(parse(*model, encode(twoTriangleSquare())));
    model->releaseData();
    expectEmpty(*model);
    // The second call starts from null arrays and zero counts and must leave them so. The same
    // object can then be loaded again.
    model->releaseData();
    expectEmpty(*model);
    ASSERT_TRUE(parse(*model, encode(twoTriangleSquare())));
    EXPECT_EQ(model->triangleCount, 2);
}

TEST(Ms3dLoader, EmptyTexturePathGivesNoTextureWithoutGl) {
    // No GL context here: an empty path must not reach any texture code.
    auto model = std::make_unique<Ms3dModel>();
    ASSERT_TRUE(parse(*model, encode(twoTriangleSquare(""))));
    model->loadMaterialTextures();
    EXPECT_EQ(model->materials[0].texture, 0u);
}

TEST(Ms3dLoader, MissingTextureFileGivesNoTexture) {
    testsupport::ScopedWorkDir dir("ms3d");
    // One path for each picture extension; neither file exists in the work directory, so the
    // texture name stays 0.
    for (const char* path : {"base/none.tga", "base/none.bmp"}) {
        auto model = std::make_unique<Ms3dModel>();
        ASSERT_TRUE(parse(*model, encode(twoTriangleSquare(path))));
        model->loadMaterialTextures();
        EXPECT_EQ(model->materials[0].texture, 0u) << path;
    }
}
