/*
 * Draws small models into a 64 x 64 GL window and reads single pixels back to see which meshes
 * appeared and in what colour. A model description is encoded to bytes, parsed into an Ms3dModel,
 * given textures where the case needs them, then drawn and probed. The view spans -1 to 1 on both
 * axes with an identity modelview, so a model x lands on column (x + 1) * 32 and expected pixels
 * can be worked out by hand. The tests also compare GL switches and stack depths after a draw with
 * what the caller is meant to find.
 */
#include "assets/mesh_model.h"
#include "assets/ms3d_fixture.h"
#include "assets/texture_generation.h"
#include "platform/gl_entry_points.h"
#include "graphics/render_targets.h"
#include "race/chase_camera.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "tools/basegen/writers/image.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ms3dfixture;

namespace {

constexpr int kSize = 64;

struct Pixel {
    int r, g, b;
};

// Rows count from the bottom of the window. The back buffer is read because the tests probe what
// they have just drawn without swapping.
Pixel readPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// Leaves the new texture bound. A row is 4 * 3 = 12 bytes, a multiple of 4, so the default unpack
// alignment reads the tightly packed array correctly.
GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b) {
    uint8_t pixels[4 * 4 * 3];
    for (int i = 0; i < 16; ++i) {
        pixels[3 * i] = r;
        pixels[3 * i + 1] = g;
        pixels[3 * i + 2] = b;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is uploaded; with GL's default mipmapping filter the texture would be
    // incomplete and the mesh would draw as if untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return name;
}

// Vertical strips x0..x1 over the whole height, one mesh each.
Model strips(const std::vector<std::pair<float, float>>& xs, const std::vector<uint8_t>& materials, int materialCount) {
    Model m;
    for (size_t i = 0; i < xs.size(); ++i) {
        const float x0 = xs[i].first, x1 = xs[i].second;
        // Strips share no vertices, so strip i starts at vertex 4 * i. Strip 1 has base 4,
        // triangles (4, 5, 6) and (4, 6, 7), and its group lists triangles 2 and 3.
        const uint16_t base = uint16_t(m.vertices.size());
        m.vertices.push_back({x0, -1, 0});
        m.vertices.push_back({x1, -1, 0});
        m.vertices.push_back({x1, 1, 0});
        m.vertices.push_back({x0, 1, 0});
        Triangle a;
        a.v[0] = base; a.v[1] = uint16_t(base + 1); a.v[2] = uint16_t(base + 2);
        Triangle b;
        b.v[0] = base; b.v[1] = uint16_t(base + 2); b.v[2] = uint16_t(base + 3);
        m.triangles.push_back(a);
        m.triangles.push_back(b);
        Group g;
        g.triangles = {uint16_t(2 * i), uint16_t(2 * i + 1)};
        // There must be one entry in materials per strip. 0xFF stands for no material; other
        // values index the materialCount default materials added below.
        g.material = materials[i];
        m.groups.push_back(g);
    }
    for (int k = 0; k < materialCount; ++k) m.materials.push_back(Material{});
    return m;
}

// Goes through the real parser rather than filling the model by hand. The check is an EXPECT
// because a fatal ASSERT cannot be used in a function that returns a value, so after a failed
// parse the caller still gets a model.
std::unique_ptr<Ms3dModel> load(const Model& m) {
    auto model = std::make_unique<Ms3dModel>();
    const std::vector<uint8_t> bytes = encode(m);
    EXPECT_TRUE(parseMs3dModel(*model, bytes.data(), bytes.size()));
    return model;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own context and no GL
// state carries over from the test before.
class AssetDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test draws without a
        // context.
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        testsupport::fetchMultitextureEntryPoints();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        // viewerPosition is a global that outlives the context, so it has to be reset by hand.
        viewerPosition.set(0, 0, 0);
    }
    // The entry points were fetched under this test's context, which is destroyed with the fixture
    // right after; clearing them keeps a later test from finding them still set.
    void TearDown() override { multitexture = MultitextureState(); }
    testsupport::GlContext gl{kSize, kSize};
};

}  // namespace

TEST_F(AssetDrawing, TexturedModelFromFileDraws) {
    testsupport::ScopedWorkDir dir("gldraw");
    basegen::Image red(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            red.pixel(x, y)[0] = 255;
            red.pixel(x, y)[3] = 255;
        }
    ASSERT_TRUE(basegen::writeBmp("base/cars/1/skin.bmp", red));
    // The model names its texture with backslashes while the file was written under forward
    // slashes, so a nonzero texture name below also proves that the path was converted.
    const std::vector<uint8_t> bytes = encode(twoTriangleSquare("base\\cars\\1\\skin.bmp"));
    ASSERT_TRUE(testsupport::writeFile("base/cars/1/car.ms3d", bytes.data(), bytes.size()));
    auto model = std::make_unique<Ms3dModel>();
    ASSERT_TRUE(model->loadFromFile("base/cars/1/car.ms3d"));
    model->loadMaterialTextures();
    ASSERT_NE(model->materials[0].texture, 0u);

    // Both switches are set opposite to what the draw needs or leaves: culling must end up off,
    // while texturing, needed for the red skin, must be off again afterwards.
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    model->drawMeshes(false);
    const Pixel p = readPixel(kSize / 2, kSize / 2);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing comes back as it was";
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Draws the strips twice, in green and then in white. Green times red or blue gives black, which
// looks the same as a strip that was not drawn; the white pass settles that by showing the texture
// colours themselves.
TEST_F(AssetDrawing, UntexturedMeshesDisableTexturingAndTheNextEnablesIt) {
    // Three strips: red texture, no material, blue texture; then a material with texture 0.
    auto model = load(strips({{-1, -0.5f}, {-0.5f, 0}, {0, 0.5f}, {0.5f, 1}}, {0, 0xFF, 1, 2}, 3));
    model->materials[0].texture = solidTexture(255, 0, 0);
    model->materials[1].texture = solidTexture(0, 0, 255);
    glColor4f(0, 1, 0, 1);
    glEnable(GL_TEXTURE_2D);
    model->drawMeshes(false);
    glColor4f(1, 1, 1, 1);
    const int y = kSize / 2;
    const Pixel a = readPixel(kSize / 8, y), b = readPixel(3 * kSize / 8, y), c = readPixel(5 * kSize / 8, y),
                d = readPixel(7 * kSize / 8, y);
    EXPECT_EQ(a.r, 0) << "modulated by the green colour";
    EXPECT_EQ(b.g, 255);
    EXPECT_EQ(b.r, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(d.g, 255);
    // The last strip has texture 0 and draws untextured, so texturing must be switched back on
    // after it to match the caller's state.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    glClear(GL_COLOR_BUFFER_BIT);
    model->drawMeshes(false);  // white now: the textures show
    EXPECT_EQ(readPixel(kSize / 8, y).r, 255);
    EXPECT_EQ(readPixel(kSize / 8, y).g, 0);
    EXPECT_EQ(readPixel(3 * kSize / 8, y).g, 255);
    EXPECT_EQ(readPixel(3 * kSize / 8, y).r, 255);
    EXPECT_EQ(readPixel(5 * kSize / 8, y).b, 255);
    EXPECT_EQ(readPixel(5 * kSize / 8, y).r, 0);
}

// Even with no meshes the draw turns face culling off and keeps the caller's texturing, so callers
// can rely on the same state whatever the model holds.
TEST_F(AssetDrawing, EmptyModelDrawsNothing) {
    auto model = std::make_unique<Ms3dModel>();
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    model->drawMeshes(false);
    model->drawMeshes(true);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    const Pixel p = readPixel(kSize / 2, kSize / 2);
    EXPECT_EQ(p.r + p.g + p.b, 0);
}

TEST_F(AssetDrawing, FarCullingLooksAtTheFirstCornerHorizontally) {
    // One triangle covering the centre; its first corner sits at (-1, -1, 0).
    auto model = load(strips({{-1, 1}}, {0xFF}, 0));
    struct Case {
        float x, y, z;
        bool cull;
        bool drawn;
    } cases[] = {
        {-401, -1, 0, true, true},        // exactly 400 from the first corner
        {-401.01f, -1, 0, true, false},   // just beyond
        {-1, -1, 400, true, true},
        {-1, -1, 400.01f, true, false},
        {-1, 5000, 0, true, true},        // height never matters
        {-401.01f, -1, 0, false, true},   // culling off
        {-241, -1, 320, true, true},      // 240 and 320: 400 along the diagonal
        {-241, -1, 320.01f, true, false},
    };
    // Only the viewer passed to drawMeshes moves; the modelview stays at identity. A black centre
    // therefore means the distance test dropped the mesh, not that it left the picture.
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        PhysVec viewer;
        viewer.set(c.x, c.y, c.z);
        model->drawMeshes(c.cull, viewer);
        EXPECT_EQ(readPixel(kSize / 2, kSize / 2).r == 255, c.drawn) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(AssetDrawing, ReflectiveDrawsBalanceTheTextureStack) {
    // The test calls this pointer directly, so it must stop here if the entry point is missing.
    ASSERT_NE(multitexture.glActiveTextureARB, nullptr);
    auto model = load(strips({{-1, -0.5f}, {-0.5f, 0}, {0, 1}}, {0, 1, 0xFF}, 2));
    model->materials[0].texture = solidTexture(255, 0, 0);
    model->materials[1].texture = solidTexture(0, 255, 0);
    // The strips cover a fully opaque material, a half transparent one and no material, so that
    // the passes meet each kind of mesh.
    model->materials[0].transparency = 1.0f;
    model->materials[1].transparency = 0.5f;
    model->buildFlatTriangles();
    GLint depth[2] = {};
    // Each texture unit has its own matrix stack and the query answers for the active unit, hence
    // the switch before each reading. Unit 0 is made active again before the passes run.
    for (int unit = 0; unit < 2; ++unit) {
        multitexture.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth[unit]);
    }
    multitexture.glActiveTextureARB(GL_TEXTURE0_ARB);

    model->drawReflective(renderTargets.cubeMap);
    model->drawSphereMapped();
    model->drawReflectionOverlay(renderTargets.cubeMap);
    model->drawFlatDecal();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no stack overflow or underflow";
    // A push without its pop may still fit in the stack and raise no GL error, so the depths are
    // compared as well.
    for (int unit = 0; unit < 2; ++unit) {
        multitexture.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        GLint now = 0;
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &now);
        EXPECT_EQ(now, depth[unit]) << "unit " << unit;
    }
    // Texture generation and cube mapping are also per unit, so the checks below speak for unit 0.
    multitexture.glActiveTextureARB(GL_TEXTURE0_ARB);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // Unlike drawMeshes, these passes leave face culling on.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
}

// Each input cell holds its own index, so a plain copy or a misplaced cell cannot pass: out[1]
// must be in[4], which is 4.
TEST_F(AssetDrawing, TransposeMatrix) {
    float in[16], out[16];
    for (int i = 0; i < 16; ++i) in[i] = float(i);
    transposeMatrix4(in, out);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(out[4 * r + c], in[4 * c + r]);
    EXPECT_EQ(out[1], 4.0f);
    EXPECT_EQ(out[4], 1.0f);
}

TEST_F(AssetDrawing, ModelTextureShowsUprightThroughTheTFlip) {
    // A MilkShape t runs down the picture: t 0 at the top row. A BMP whose top
    // half is blue must show blue at the top of the screen.
    testsupport::ScopedWorkDir dir("gldraw");
    basegen::Image image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = image.pixel(x, y);  // rows from the top
            p[0] = y < 8 ? 0 : 255;
            p[2] = y < 8 ? 255 : 0;
            p[3] = 255;
        }
    ASSERT_TRUE(basegen::writeBmp("halves.bmp", image));
    ASSERT_TRUE(basegen::writeTga("halves.tga", image, 24));
    for (const char* path : {"halves.bmp", "halves.tga"}) {
        Model m = twoTriangleSquare(path);
        // Corners (-1,-1) (1,-1) (1,1) (-1,1): file t 1 at the bottom, 0 at the top.
        m.triangles[0].t[0] = 1; m.triangles[0].t[1] = 1; m.triangles[0].t[2] = 0;
        // The second triangle runs (-1,-1) (1,1) (-1,1), hence 1, 0, 0. The values must follow
        // each triangle's corner order or the picture would be skewed.
        m.triangles[1].t[0] = 1; m.triangles[1].t[1] = 0; m.triangles[1].t[2] = 0;
        auto model = load(m);
        model->loadMaterialTextures();
        ASSERT_NE(model->materials[0].texture, 0u) << path;
        glClear(GL_COLOR_BUFFER_BIT);
        model->drawMeshes(false);
        // Rows 48 and 16 lie in the middle of each half, far from the seam at row 32, and the
        // loose limits leave room for texture filtering.
        const Pixel top = readPixel(kSize / 2, 3 * kSize / 4), bottom = readPixel(kSize / 2, kSize / 4);
        EXPECT_GT(top.b, 200) << path;
        EXPECT_LT(top.r, 50) << path;
        EXPECT_GT(bottom.r, 200) << path;
        EXPECT_LT(bottom.b, 50) << path;
    }
}

TEST(AssetDrawingCache, ReloadedModelDrawsItsNewGeometry) {
    testsupport::GlContext gl{kSize, kSize};
    ASSERT_TRUE(gl.ok()) << SDL_GetError();
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glColor4f(1, 1, 1, 1);
    // Left half first, then the right half parsed into the same model: the
    // second draw must not show the first geometry kept from the first draw.
    Ms3dModel model;
    // The three models have equal vertex and triangle counts and differ only in positions, so
    // geometry kept on the strength of matching counts would be caught. The third goes back to the
    // first shape.
    const struct {
        float x0, x1;
    } halves[] = {{-1, 0}, {0, 1}, {-1, 0}};
    for (const auto& h : halves) {
        const std::vector<uint8_t> bytes = encode(strips({{h.x0, h.x1}}, {0xFF}, 0));
        ASSERT_TRUE(parseMs3dModel(model, bytes.data(), bytes.size()));
        // The second draw repeats the check once the first has had the chance to keep geometry for
        // reuse.
        for (int draw = 0; draw < 2; ++draw) {
            glClear(GL_COLOR_BUFFER_BIT);
            model.drawMeshes(false);
            EXPECT_EQ(readPixel(kSize / 4, kSize / 2).r, h.x0 < 0 ? 255 : 0) << h.x0 << " draw " << draw;
            EXPECT_EQ(readPixel(3 * kSize / 4, kSize / 2).r, h.x0 < 0 ? 0 : 255) << h.x0 << " draw " << draw;
        }
    }
    model.releaseData();
    glClear(GL_COLOR_BUFFER_BIT);
    model.drawMeshes(false);
    // The last model parsed was the left half, so geometry surviving the release would show at
    // this column.
    EXPECT_EQ(readPixel(kSize / 4, kSize / 2).r, 0) << "a released model draws nothing";
}
