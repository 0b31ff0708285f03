#include "graphics/lens_flare.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// 300 x 300: one depth-sample step is exactly one pixel.
constexpr int kSize = 300;

class FlareGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    // Clears to black and looks from eye toward the fixed light's effect
    // position (50, 320, 0), or toward target when given.
    void beginScene(float ex, float ey, float ez, float tx = 50, float ty = 320, float tz = 0) {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 1, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(ex, ey, ez, tx, ty, tz, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }

    // A grey square of half size h facing +z at (x, y, z).
    void wall(float x, float y, float z, float h) {
        glColor3ub(60, 60, 60);
        glBegin(GL_QUADS);
        glVertex3f(x - h, y - h, z);
        glVertex3f(x + h, y - h, z);
        glVertex3f(x + h, y + h, z);
        glVertex3f(x - h, y + h, z);
        glEnd();
    }

    std::vector<uint8_t> frame() {
        std::vector<uint8_t> px(kSize * kSize * 3);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    int brightness(int x, int y) {
        uint8_t p[3];
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return p[0] + p[1] + p[2];
    }

    testsupport::GlContext gl{kSize, kSize};
};

TEST_F(FlareGl, VisibilityCountsUncoveredSamplesInsideTheViewport) {
    beginScene(50, 320, 100);
    // Depth 0.2 over the columns 0..149; 1 elsewhere.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 150, kSize);
    glClearDepth(0.2);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearDepth(1);
    struct Case {
        double wx, wy, wz;
        int samples;  // of 81
    } cases[] = {
        {220, 150, 0.5, 81},
        {220.5, 0.2, 0.5, 45},   // rows below 0 are off the viewport
        {298.5, 150, 0.5, 54},   // columns 300 and up are off
        {299.9, 299.9, 0.5, 25},
        {152.5, 150, 0.5, 63},   // columns 148 and 149 lie behind something nearer
        {152.5, 150, 0.1, 81},   // ... unless the source is nearer still
        {151, 150, 0.2, 81},     // a depth equal to the source's counts as uncovered
        {149.5, 150, 0.5, 0},    // the centre itself is covered
        {220, -0.5, 0.5, 0},     // the centre is off the viewport
        {300, 150, 0.5, 0},
        {220, 150, 1.5, 0},      // beyond the far plane
    };
    for (const Case& c : cases) {
        const float v = lensFlareVisibility(c.wx, c.wy, c.wz);
        EXPECT_NEAR(v, c.samples / 81.0f, 1e-5) << c.wx << ", " << c.wy << ", " << c.wz;
    }
}

TEST_F(FlareGl, ShowsWhenTheLightIsInViewAtTheCentre) {
    beginScene(50, 320, 100);
    wall(50, 250, -20, 30);  // something in the scene below the source
    const std::vector<uint8_t> before = frame();
    const int wallBefore = brightness(150, 50);
    drawLensFlare();
    EXPECT_GT(brightness(150, 150), 700) << "the star burst's white centre";
    // The glare, alpha 0.3 x I with I about 0.9, lightens every pixel.
    EXPECT_GT(brightness(5, 5), 3 * 55);
    EXPECT_LT(brightness(5, 5), 3 * 90);
    EXPECT_GT(brightness(150, 50), wallBefore);
    EXPECT_NE(before, frame());

    // The flare leaves the matrices as it found them and its fixed state.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLdouble mv[16], expected[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(50, 320, 100, 50, 320, 0, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, expected);
    glPopMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(mv[i], expected[i]) << i;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(FlareGl, OffCentreSourceSendsGhostsThroughTheCentre) {
    // The source up and to the right of the centre: the ghosts at -0.1 .. -1.2
    // times its place lie down and to the left.
    beginScene(50, 320, 300, 10, 280, 0);
    GLdouble mv[16], pr[16], wx, wy, wz;
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    ASSERT_TRUE(gluProject(50, 320, 0, mv, pr, vp, &wx, &wy, &wz));
    ASSERT_GT(wx, 160);
    ASSERT_GT(wy, 160);
    drawLensFlare();
    EXPECT_GT(brightness(int(wx), int(wy)), 700) << "the star burst sits on the source";
    // The last ghost (k = -1.2) against the point as far from the source a
    // quarter turn away: the star burst is the same at both, the ghost is not.
    const double dx = wx - kSize / 2.0, dy = wy - kSize / 2.0;
    const double gx = kSize / 2.0 - 1.2 * dx, gy = kSize / 2.0 - 1.2 * dy;
    const double qx = wx + (gy - wy), qy = wy - (gx - wx);
    ASSERT_TRUE(qx >= 0 && qx < kSize && qy >= 0 && qy < kSize);
    EXPECT_GT(brightness(int(gx), int(gy)), brightness(int(qx), int(qy)) + 150)
        << "ghosts lie on the line from the source through the centre";
}

TEST_F(FlareGl, CornerSourceBeyondTheRimShowsOnlyAMirroredStar) {
    // Shift the image so the source lands at (0.94, 0.94): 1.33 from the centre,
    // so the intensity turns negative and every alpha scaled by it clamps to 0.
    beginScene(50, 320, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(0.94f, 0.94f, 0);
    gluPerspective(60, 1, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    const int sourcePixel = int((0.94 + 1) / 2 * kSize);
    drawLensFlare();
    EXPECT_GT(brightness(sourcePixel, sourcePixel), 700) << "the star's centre keeps its full alpha";
    EXPECT_EQ(brightness(5, 5), 0) << "no glare";
    EXPECT_EQ(brightness(kSize / 2, kSize / 2), 0) << "no ghost";
    EXPECT_EQ(brightness(sourcePixel - 40, sourcePixel), 0) << "no streak";
}

TEST_F(FlareGl, HiddenOrOffScreenSourceDrawsNothing) {
    struct Case {
        const char* what;
        float eye[3], target[3];
        bool occluder;
    } cases[] = {
        {"a wall between the eye and the source", {50, 320, 100}, {50, 320, 0}, true},
        {"the source behind the eye", {50, 320, 100}, {50, 320, 200}, false},
        {"the source off to the side", {50, 320, 100}, {-200, 320, 100}, false},
    };
    for (const Case& c : cases) {
        beginScene(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2]);
        wall(50, 300, -10, 12);  // below the source: in view, covering nothing
        if (c.occluder) wall(50, 320, 40, 3);
        const std::vector<uint8_t> before = frame();
        drawLensFlare();
        EXPECT_EQ(before, frame()) << c.what;
    }
}

}  // namespace
