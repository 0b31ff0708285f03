/*
 * Checks the texture loaders against a live GL context rather than against their return values
 * alone. A test writes small generated images under relative paths, runs a loader, then reads
 * sizes, filters and texels back from GL. Files in a numbered set get different colours, so a
 * single texel shows which file filled a slot. The loaders keep results in global tables that
 * outlive a test while the context belongs to the fixture, so the BMP, screen and sky tables are
 * zeroed before a test body runs.
 */
#include "assets/bmp_textures.h"
#include "assets/mesh_model.h"
#include "assets/ms3d_fixture.h"
#include "assets/tga_texture.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "tools/basegen/writers/image.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Fills the whole image with one colour, so a test can change a single pixel afterwards and use it
// to find out which row comes first.
basegen::Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    basegen::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    return image;
}

// Leaves name bound to GL_TEXTURE_2D, replacing whatever was bound before.
GLint texParameter(GLuint name, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// GL reports width 0 for a level that was never defined, which is how the tests tell that a
// texture has no mipmaps. The texture stays bound on return, and some callers rely on that.
GLint levelWidth(GLuint name, int level) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &value);
    return value;
}

// Level 0 of a 2D texture as RGBA.
std::vector<uint8_t> levelZero(GLuint name) {
    // This call also binds the texture; the height query and glGetTexImage below act on that
    // binding.
    const int w = levelWidth(name, 0);
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    // Alignment 1 rules out row padding whatever was set earlier, so w * h * 4 bytes is exactly
    // what GL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

class AssetTextures : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no GL call in a test runs
        // without a context.
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        std::memset(bmpTextures, 0, sizeof bmpTextures);
        std::memset(screenTextures, 0, sizeof screenTextures);
        std::memset(skyTextures, 0, sizeof skyTextures);
    }
    // Declared before dir, so the context is created first and destroyed last.
    testsupport::GlContext gl;
    testsupport::ScopedWorkDir dir{"gltex"};
};

// Colour of texture k of a numbered set: distinct per k.
uint8_t shade(int k) { return uint8_t(40 + 4 * k); }

// Writes tex00.bmp, tex01.bmp and so on, leaving out number skip; -1 leaves out none. Colours stay
// distinct only for k below 64, since 40 + 4 * 64 = 296 wraps to 40, the shade of k = 0.
void writeNumbered(const char* folder, int count, int skip) {
    for (int k = 0; k < count; ++k) {
        if (k == skip) continue;
        char path[64];
        std::snprintf(path, sizeof path, "%s/tex%02d.bmp", folder, k);
        // A fatal assertion returns from this helper only; the calling test carries on with the
        // files written so far.
        ASSERT_TRUE(basegen::writeBmp(path, solid(4, 4, shade(k), 255 - shade(k), 7)));
    }
}

}  // namespace

TEST_F(AssetTextures, TgaObjectKeepsPixelsAndUploads) {
    // Neither side is a power of two, and a 24-bit row takes 9 bytes, so code assuming rows of a
    // multiple of 4 bytes would shear the image.
    basegen::Image image = solid(3, 5, 200, 100, 50);
    image.pixel(0, 4)[0] = 9;  // bottom-left in a bottom-up file
    ASSERT_TRUE(basegen::writeTga("base/textures/odd.tga", image, 24));
    TgaTexture t;
    ASSERT_TRUE(t.loadFile("base/textures/odd.tga", 0));
    EXPECT_NE(t.glName, 0xFFFFFFFFu);
    EXPECT_TRUE(glIsTexture(t.glName));
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 5);
    EXPECT_EQ(t.channels, 3);
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(t.pixels[0], 9);  // rows in file order, RGB
    EXPECT_EQ(t.pixels[1], 100);
    // Index 5 is 1 * 3 + 2, the blue of the second pixel; with red and blue left swapped it would
    // read 200.
    EXPECT_EQ(t.pixels[5], 50);
    // Not a power of two: the mipmap builder rescaled it.
    const GLint w = levelWidth(t.glName, 0);
    EXPECT_GT(w, 0);
    // The mask is zero only for powers of two and for 0 itself (4 & 3 = 0, 3 & 2 = 2), hence the
    // check above that w is positive.
    EXPECT_EQ(w & (w - 1), 0);
    GLint format = 0;
    // Queries the texture that levelWidth left bound.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_RGB);
    t.release(true);
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_FALSE(glIsTexture(t.glName));
    // GL holds an error until it is read, so this covers the calls of the whole test.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AssetTextures, TgaThirtyTwoBitsIsRgbaWithItsAlpha) {
    // Alpha 77 differs from the opaque default, so an alpha lost in loading would show.
    ASSERT_TRUE(basegen::writeTga("a.tga", solid(4, 4, 10, 20, 30, 77), 32));
    TgaTexture t;
    ASSERT_TRUE(t.loadFile("a.tga", 1));
    EXPECT_EQ(t.channels, 4);
    const std::vector<uint8_t> level = levelZero(t.glName);
    ASSERT_EQ(level.size(), 64u);
    EXPECT_EQ(level[0], 10);
    EXPECT_EQ(level[1], 20);
    EXPECT_EQ(level[2], 30);
    EXPECT_EQ(level[3], 77);
}

TEST_F(AssetTextures, TgaFilterModes) {
    ASSERT_TRUE(basegen::writeTga("a.tga", solid(4, 4, 1, 2, 3), 24));
    struct Case {
        int mode;
        GLint min, mag;
    } cases[] = {{0, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                 {1, GL_LINEAR, GL_LINEAR},
                 {2, GL_NEAREST, GL_NEAREST},
                 {5, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR}};  // the GL defaults
    for (const Case& c : cases) {
        TgaTexture t;
        ASSERT_TRUE(t.loadFile("a.tga", c.mode));
        EXPECT_EQ(texParameter(t.glName, GL_TEXTURE_MIN_FILTER), c.min) << c.mode;
        EXPECT_EQ(texParameter(t.glName, GL_TEXTURE_MAG_FILTER), c.mag) << c.mode;
        // A 4-wide texture has levels of width 4, 2 and 1, so level 2 exists only if the chain was
        // built to its end.
        EXPECT_EQ(levelWidth(t.glName, 2), 1) << "mipmaps are built in every mode";
    }
    // The shortcut takes no mode and must give the same filters as mode 0; a missing file yields
    // name 0.
    const uint32_t name = createTgaTexture("a.tga");
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(createTgaTexture("none.tga"), 0u);
}

TEST_F(AssetTextures, BmpMaterialTextureUploadsItsPixels) {
    basegen::Image image = solid(4, 4, 250, 10, 20);
    image.pixel(0, 3)[1] = 99;  // the bottom row comes first in the texture
    ASSERT_TRUE(basegen::writeBmp("skin.bmp", image));
    const uint32_t name = createBmpTexture("skin.bmp");
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    const std::vector<uint8_t> level = levelZero(name);
    ASSERT_EQ(level.size(), 64u);
    EXPECT_EQ(level[0], 250);
    EXPECT_EQ(level[1], 99);
    // Green of the second texel in the same row: only the altered pixel may differ.
    EXPECT_EQ(level[4 + 1], 10);
    EXPECT_EQ(levelWidth(name, 1), 2);
    EXPECT_EQ(createBmpTexture("none.bmp"), 0u);
}

// A lower-case ".tga" anywhere in the path selects the TGA loader, and other paths go to the BMP
// loader. The content plays no part in the choice, so a mismatch ends with texture 0. Backslashes
// in a path must reach the same file as forward slashes.
TEST_F(AssetTextures, MaterialTexturesFollowTheTgaSubstringRule) {
    const basegen::Image image = solid(4, 4, 1, 2, 3);
    ASSERT_TRUE(basegen::writeTga("base/m/skin.tga", image, 24));
    ASSERT_TRUE(basegen::writeTga("base/m/skin.TGA", image, 24));
    ASSERT_TRUE(basegen::writeTga("base/m/tgainside.bmp", image, 24));
    ASSERT_TRUE(basegen::writeBmp("base/m/skin.bmp", image));
    ASSERT_TRUE(basegen::writeBmp("base/m/picture.tga.bmp", image));
    struct Case {
        const char* path;
        bool textured;
    } cases[] = {
        {"base/m/skin.tga", true},
        {"base\\m\\skin.tga", true},
        {"base/m/skin.TGA", false},         // goes to the BMP loader, which cannot read it
        {"base/m/tgainside.bmp", false},    // a TGA file under a BMP name
        {"base/m/skin.bmp", true},
        {"base/m/picture.tga.bmp", false},  // holds ".tga": the TGA loader refuses a BMP
        {"base/m/none.bmp", false},
        {"", false},
    };
    for (const Case& c : cases) {
        auto model = std::make_unique<Ms3dModel>();
        const std::vector<uint8_t> bytes = ms3dfixture::encode(ms3dfixture::twoTriangleSquare(c.path));
        ASSERT_TRUE(parseMs3dModel(*model, bytes.data(), bytes.size()));
        model->loadMaterialTextures();
        EXPECT_EQ(model->materials[0].texture != 0, c.textured) << c.path;
        if (c.textured) {
            EXPECT_TRUE(glIsTexture(model->materials[0].texture)) << c.path;
        }
        // Copied first because releaseData gives up the material that holds it.
        const uint32_t name = model->materials[0].texture;
        model->releaseData();
        if (name) {
            EXPECT_FALSE(glIsTexture(name)) << "released with the model";
        }
    }
}

TEST_F(AssetTextures, BmpSetLoadsWithItsFilters) {
    writeNumbered("base/textures", 51, -1);
    ASSERT_TRUE(loadBmpTextures());
    for (int k = 0; k < 51; ++k) {
        const uint32_t name = bmpTextures[k];
        ASSERT_NE(name, 0u) << k;
        // Compares with all earlier slots, so by the end every pair of names is known to differ.
        for (int j = 0; j < k; ++j) EXPECT_NE(bmpTextures[j], name);
        // Slots 1 to 5 are expected unfiltered and without mipmaps, so their level 1 has width 0;
        // the others halve from 4 to 2.
        const bool nearest = k >= 1 && k <= 5;
        EXPECT_EQ(texParameter(name, GL_TEXTURE_MIN_FILTER), nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_NEAREST) << k;
        EXPECT_EQ(texParameter(name, GL_TEXTURE_MAG_FILTER), nearest ? GL_NEAREST : GL_LINEAR) << k;
        EXPECT_EQ(levelWidth(name, 0), 4) << k;
        EXPECT_EQ(levelWidth(name, 1), nearest ? 0 : 2) << k;
        const std::vector<uint8_t> level = levelZero(name);
        EXPECT_EQ(level[0], shade(k)) << k;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AssetTextures, BmpSetWithTex30MissingMakesNothing) {
    writeNumbered("base/textures", 51, 30);
    GLuint before = 0;
    // This name is kept, not deleted, as a marker. The comparison below relies on GL handing out
    // names in sequence: had the loader generated and kept any, the next name would be further on.
    glGenTextures(1, &before);
    EXPECT_FALSE(loadBmpTextures());
    for (uint32_t name : bmpTextures) EXPECT_EQ(name, 0u);
    GLuint after = 0;
    glGenTextures(1, &after);
    EXPECT_EQ(after, before + 1) << "no names were generated";
}

TEST_F(AssetTextures, ScreenAndSkySets) {
    writeNumbered("base/textures", 51, -1);
    writeNumbered("base/sky", 20, -1);
    ASSERT_TRUE(loadScreenTextures());
    // Slot k of the screen set comes from the file numbered files[k]; slot 0 reads tex42, whose
    // red is 40 + 4 * 42 = 208.
    const int files[4] = {42, 41, 0, 40};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(levelZero(screenTextures[k])[0], shade(files[k])) << k;
        EXPECT_EQ(texParameter(screenTextures[k], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
        EXPECT_EQ(levelWidth(screenTextures[k], 1), 2);
    }
    ASSERT_TRUE(loadSkyTextures());
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(levelZero(skyTextures[k])[0], shade(k)) << k;
        EXPECT_EQ(texParameter(skyTextures[k], GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(texParameter(skyTextures[k], GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        // Width 0 at level 1 means no mipmaps, unlike the screen set above.
        EXPECT_EQ(levelWidth(skyTextures[k], 1), 0);
    }
}

TEST_F(AssetTextures, CubeMapFacesSkipAMissingFace) {
    const char* faces[5] = {"right.bmp", "left.bmp", "top.bmp", "bottom.bmp", "back.bmp"};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(basegen::writeBmp(faces[i], solid(8, 8, uint8_t(10 * i), 0, 0)));
    // front.bmp does not exist yet, so the result is false, yet the cube map name and the five
    // other faces must remain.
    EXPECT_FALSE(loadCubeMapFaces());
    EXPECT_NE(staticCubeMap, 0u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, staticCubeMap);
    for (int i = 0; i < 6; ++i) {
        GLint w = 0;
        // The six face targets are consecutive values, so adding i visits them in order; i = 5 is
        // negative Z, the face left empty.
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + i, 0, GL_TEXTURE_WIDTH, &w);
        EXPECT_EQ(w, i < 5 ? 8 : 0) << i;
    }
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_R, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    ASSERT_TRUE(basegen::writeBmp("front.bmp", solid(8, 8, 1, 1, 1)));
    EXPECT_TRUE(loadCubeMapFaces());
}

TEST_F(AssetTextures, DestroyTgaTexturesReleasesAll) {
    ASSERT_TRUE(basegen::writeTga("base/textures/tex03.tga", solid(2, 2, 1, 2, 3, 4), 32));
    ASSERT_TRUE(tgaTextures[3].loadFile("base/textures/tex03.tga", 0));
    // Saved because destroyTgaTextures overwrites glName, and the check below needs the old name.
    const uint32_t name = tgaTextures[3].glName;
    ASSERT_TRUE(glIsTexture(name));
    destroyTgaTextures();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(tgaTextures[3].pixels, nullptr);
    // Marked unloaded, so the exit-time destructor cannot delete a name handed out again.
    EXPECT_EQ(tgaTextures[3].glName, 0xFFFFFFFFu);
}
