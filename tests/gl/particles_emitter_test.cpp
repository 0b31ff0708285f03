// One emitter drawn under an orthographic camera: blending, the quad's shape
// and its facing, and the state the draw leaves.
#include "graphics/particle_emitter.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Draws a single red particle on a white texture and reads single pixels back to check blending,
// outline, facing and leftover GL state. SetUp gives the particle known values, and each test
// changes the fields it needs, draws, and samples through worldPixel. The camera is orthographic
// and fixed, with 16 pixels to a world unit, so the eye position passed to draw alters only how
// the quad is turned, never the view.
constexpr int kSize = 64;  // viewport pixels; world -2..2 on both axes

struct Pixel {
    int r, g, b;
};

Pixel readPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    // One RGBA pixel is exactly 4 bytes, so the default pack alignment needs no change here.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// Pixel of a world point on the z = 0 plane.
Pixel worldPixel(double x, double y) {
    // For example x = 0.1 gives 2.1 / 4 * 64 = 33.6, pixel 33. Coordinates must stay below 2,
    // which would map to 64, one past the last pixel.
    return readPixel(int(std::floor((x + 2) / 4 * kSize)), int(std::floor((y + 2) / 4 * kSize)));
}

class ParticleDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ok());
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const uint8_t white[4 * 4 * 3] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

        // The count is set before initParticles, and the particle's own values after it, so that
        // nothing it assigns can replace them.
        emitter.count = 1;
        emitter.initParticles();
        emitter.life[0] = 0.5f;
        emitter.size[0] = 1;
        emitter.color[0] = 1;
        emitter.color[1] = 0;
        emitter.color[2] = 0;
    }
    void TearDown() override { glDeleteTextures(1, &texture); }

    void clear() {
        glClearColor(0.2f, 0.2f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    testsupport::GlContext context{kSize, kSize};
    GLuint texture = 0;
    ParticleEmitter emitter;
};

}  // namespace

TEST_F(ParticleDrawing, OnlyBlendModeOneIsAdditive) {
    struct Case {
        int32_t mode;
        Pixel expected;  // red particle at alpha 0.5 over grey 0.2
    };
    // Grey 0.2 is 51. Adding half of red gives 51 + 127.5, about 178, with the other channels
    // unchanged. Ordinary blending halves the background too: 127.5 + 25.5 = 153 for red and about
    // 25 for the rest.
    const Case cases[] = {{1, {178, 51, 51}}, {0, {153, 25, 25}}, {2, {153, 25, 25}}, {-1, {153, 25, 25}}};
    for (const Case& c : cases) {
        emitter.blendMode = c.mode;
        clear();
        // The same particle is redrawn for each mode without a reset, so the expected colours also
        // rely on draw leaving its life and colour alone.
        emitter.draw(0, 0, 0, 0, 0, 5, texture);
        const Pixel p = worldPixel(0.1, 0.1);
        EXPECT_NEAR(p.r, c.expected.r, 3) << "mode " << c.mode;
        EXPECT_NEAR(p.g, c.expected.g, 3) << "mode " << c.mode;
        EXPECT_NEAR(p.b, c.expected.b, 3) << "mode " << c.mode;
    }
}

TEST_F(ParticleDrawing, DrawLeavesItsFixedState) {
    // Lighting and depth test start opposite to what is expected afterwards, so those two checks
    // can only pass if draw sets them itself.
    glEnable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    emitter.draw(0, 0, 0, 0, 0, 5, texture);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ParticleDrawing, QuadIsASquareOnItsCornerAroundTheOffsetAnchor) {
    emitter.offsetX[0] = 0.5f;  // anchor 0, -0.5 plus offset 0.5, 0: centre at (0.5, -0.5)
    emitter.offsetY[0] = 0;
    emitter.size[0] = 1;
    emitter.life[0] = 1;
    clear();
    // The eye is straight in front of the offset centre, so the quad is seen at full size.
    emitter.draw(0, -0.5f, 0, 0.5f, -0.5f, 5, texture);
    struct Case {
        double x, y;
        bool covered;
    };
    // A point is inside when its x and y distances from the centre add up to at most 1: 0.4 + 0.4
    // is covered, 0.6 + 0.6 is not.
    const Case cases[] = {
        {0.5, -0.5, true},           {0.5 + 0.9, -0.5, true},   {0.5, -0.5 + 0.9, true},
        {0.5 - 0.9, -0.5, true},     {0.5, -0.5 - 0.9, true},   {0.5 + 0.4, -0.5 + 0.4, true},
        {0.5 + 0.6, -0.5 + 0.6, false},  // outside the diamond, inside its bounding box
        {0.5 - 0.6, -0.5 - 0.6, false}, {0.5 + 1.15, -0.5, false},
    };
    for (const Case& c : cases) {
        const Pixel p = worldPixel(c.x, c.y);
        EXPECT_EQ(p.r > 200, c.covered) << c.x << ", " << c.y << " red " << p.r;
    }
}

TEST_F(ParticleDrawing, QuadShrinksAsTheEyeLooksDownOnIt) {
    emitter.life[0] = 1;
    struct Case {
        double eyeY;  // eye at (0, eyeY, 5)
        double reach;  // expected half width along x: the horizontal part of the view direction
    };
    // The reach is the horizontal distance divided by the full distance to the eye: 5 / sqrt(50)
    // is about 0.71 for height 5, and 5 / 10 = 0.5 for height 8.66.
    const Case cases[] = {{0, 1.0}, {5, std::sqrt(0.5)}, {5 * std::sqrt(3.0), 0.5}};
    for (const Case& c : cases) {
        clear();
        emitter.draw(0, 0, 0, 0, float(c.eyeY), 5, texture);
        // The margin of 0.1 is 1.6 pixels, enough to keep rounding to whole pixels from deciding
        // the result.
        EXPECT_GT(worldPixel(c.reach - 0.1, 0.02).r, 200) << c.eyeY;
        EXPECT_LT(worldPixel(c.reach + 0.1, 0.02).r, 100) << c.eyeY;
    }
    // Straight above: the quad collapses to a point.
    clear();
    // With no horizontal distance the reach is 0, so even a point 0.05 from the centre must show
    // background.
    emitter.draw(0, 0, 0, 0, 5, 0, texture);
    for (double x : {0.05, 0.3, -0.3}) {
        EXPECT_LT(worldPixel(x, 0.05).r, 100) << x;
    }
}

TEST_F(ParticleDrawing, ParticlesBelowLifeZeroAreInvisible) {
    emitter.blendMode = 1;
    // Additive mode makes a lost sign visible: alpha 0.4 would add 102 and lift red from 51 to
    // 153.
    emitter.life[0] = -0.4f;
    clear();
    emitter.draw(0, 0, 0, 0, 0, 5, texture);
    const Pixel p = worldPixel(0.1, 0.1);
    EXPECT_NEAR(p.r, 51, 2);
    EXPECT_NEAR(p.g, 51, 2);
}
