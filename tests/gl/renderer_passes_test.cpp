// Glow sprites, the passes without multitexture, and the sprite quads, read
// back through GL feedback mode or the frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "assets/car_models.h"
#include "graphics/billboards.h"
#include "graphics/race_cars.h"
#include "graphics/sky_box.h"
#include "graphics/garage_backdrop.h"
#include "platform/gl_entry_points.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/render_targets.h"
#include "graphics/renderer.h"
#include "graphics/shader_programs.h"
#include "platform/message_box.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "platform/frame_time.h"
#include "shell/settings.h"
#include "vehicles/car.h"
#include "race/chase_camera.h"
#include "support/gl_context.h"
#include "support/paths.h"

namespace {

// Polygons of a feedback buffer, each as its corners.
std::vector<std::vector<std::array<float, 3>>> feedbackPolygons(void (*draw)()) {
    // Kept static so the 65536 floats are allocated once and reused by later calls; each call
    // parses only the count GL reports, so values left from an earlier call are not read.
    static std::vector<GLfloat> buffer(1 << 16);
    // The buffer has to be named before feedback mode is entered, because GL refuses the mode
    // switch without one.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many floats were written, or a negative number if they did
    // not fit; the loop below then does not run and the result is empty.
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<std::vector<std::array<float, 3>>> polygons;
    // Records vary in length: a polygon is its token, a corner count and three floats per corner
    // (GL_3D), so a triangle takes 1 + 1 + 9 = 11 floats.
    for (GLint i = 0; i < n;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const GLint corners = static_cast<GLint>(buffer[i++]);
            std::vector<std::array<float, 3>> p;
            // Corners are in window coordinates after clipping: x and y in pixels, z as depth from
            // 0 to 1.
            for (GLint k = 0; k < corners; ++k, i += 3) p.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
            polygons.push_back(p);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
        } else {
            // The length of an unknown record is not known here, so parsing cannot step over it
            // and stops.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    return polygons;
}

// An orthographic view of x and y from -300 to 300, everything in depth.
void wideView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 600 units across 600 pixels make a window coordinate the world coordinate plus 300. The
    // viewport may be larger than the 64 x 64 context because feedback returns vertices and needs
    // no pixels.
    glOrtho(-300, 300, -300, 300, -2000, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 600, 600);
}

class SpriteQuads : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context.ok()) GTEST_SKIP() << "no GL context";
        wideView();
    }
    // A member of the fixture, so each test gets a new context, already made when SetUp asks
    // whether it is usable.
    testsupport::GlContext context{64, 64};
};

TEST_F(SpriteQuads, OnlyTheThirtyNearestLampsGetGlows) {
    cameraEye.set(0, 0, 900);
    lampCount = 50;
    for (int i = 0; i < 50; ++i) {
        // The lamps run from x -245 to 245 in table order, not by distance: seen from x 0, the
        // thirty nearest would be lamps 10 to 39. The expected edge below therefore holds only if
        // the table is drawn as it stands, unsorted.
        lamps[i].position[0] = -245.0f + 10.0f * i;
        lamps[i].position[1] = 0;
        lamps[i].position[2] = 0;
        for (int k = 0; k < 3; ++k) lamps[i].color[k] = 1;
    }
    const auto fifty = feedbackPolygons(drawLampGlows);
    // A single lamp gives the polygons per glow, so the count does not depend on how GL splits a
    // quad. It must not be zero, or two empty results would compare equal.
    lampCount = 1;
    const auto one = feedbackPolygons(drawLampGlows);
    ASSERT_GE(one.size(), 1u);
    EXPECT_EQ(fifty.size(), 30 * one.size());
    // The drawn ones are the first thirty records: lamp 29 at x 45 reaches
    // 10 units right of its centre (window x 355); lamp 30 would reach 365.
    float rightmost = -1e9f;
    for (const auto& p : fifty)
        for (const auto& c : p) rightmost = std::max(rightmost, c[0]);
    EXPECT_NEAR(rightmost, 300.0f + 45.0f + 10.0f, 0.5f);
    lampCount = 0;
    EXPECT_TRUE(feedbackPolygons(drawLampGlows).empty());
}

// Corner offsets of one glow sprite, in window units of the wide view (1 per world unit).
float glowExtent(float size) {
    // feedbackPolygons takes a plain function pointer, so the lambda cannot capture; the size
    // reaches it through static storage.
    static float s;
    s = size;
    const auto polygons = feedbackPolygons([] { drawGlowSprite(0, 0, 900, 0, 0, 0, s); });
    float extent = 0;
    for (const auto& p : polygons)
        for (const auto& c : p) extent = std::max(extent, std::fabs(c[0] - 300.0f));
    return extent;
}

TEST_F(SpriteQuads, GlowSpriteSizeHasAFloorOf02) {
    // Seen along z, R = (0, 0, 1) x (1, 1, 1) = (-1, 1, 0): the x reach is 5 x size.
    EXPECT_NEAR(glowExtent(2.0f), 10.0f, 0.05f);
    EXPECT_NEAR(glowExtent(0.2f), 1.0f, 0.05f);
    // The same reach as for 0.2: 5 x 0.2 = 1, where 0.01 without the floor would give 0.05.
    EXPECT_NEAR(glowExtent(0.01f), 1.0f, 0.05f);
}

TEST_F(SpriteQuads, AnEyeOnTheCentreDrawsNothing) {
    // With the eye on the centre the view direction has no length, so there is no plane for the
    // sprite to face.
    EXPECT_TRUE(feedbackPolygons([] { drawGlowSprite(5, 5, 5, 5, 5, 5, 2); }).empty());
    EXPECT_TRUE(feedbackPolygons([] { drawBillboard(5, 5, 5, 5, 5, 5, 1, 1, 1); }).empty());
}

TEST_F(SpriteQuads, BillboardStandsOnACornerFacingTheEye) {
    const auto polygons = feedbackPolygons([] { drawBillboard(0, 0, 900, 0, 0, 0, 22, 18, 22); });
    float xReach = 0, yReach = 0;
    for (const auto& p : polygons)
        for (const auto& c : p) {
            xReach = std::max(xReach, std::fabs(c[0] - 300.0f));
            yReach = std::max(yReach, std::fabs(c[1] - 300.0f));
        }
    // Eye level with the centre: R = (-1, 0, 0) times 22 across, U = (0, -1, 0) times 18 down.
    EXPECT_NEAR(xReach, 22.0f, 0.05f);
    EXPECT_NEAR(yReach, 18.0f, 0.05f);
}

// Answers a message box at once, so that one raised during the renderer's start-up does not wait
// for a user.
int answerOk(const char*, const char*, unsigned) { return IDOK; }

class WithoutActiveTexture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context.ok()) GTEST_SKIP() << "no GL context";
        setMessageBoxHandler(answerOk);
        for (const char* name : {"LightVS.glsl", "LightPS.glsl", "BlurVS.glsl", "BlurPS.glsl", "HDRVS.glsl",
                                 "HDRPS.glsl"}) {
            // Copied from the source tree to a relative path, so the shaders are in place before
            // initRenderer runs.
            const std::string text = testsupport::readFile(testsupport::sourceDir() + "/base/shaders/" + name);
            ASSERT_TRUE(testsupport::writeFile(std::string("base/shaders/") + name, text.data(), text.size()));
        }
        settings.resolutionIndex = 0;
        settings.screenWidth = 640;
        settings.screenHeight = 480;
        postTargetSize[0] = 512;
        postTargetSize[1] = 512;
        ASSERT_TRUE(initRenderer());
    }
    void TearDown() override {
        setMessageBoxHandler(nullptr);
        // The entry point table is global and a test here clears one of its pointers; it is
        // fetched again while this fixture's context still exists.
        testsupport::fetchMultitextureEntryPoints();  // as other tests expect
        // GL names of a context that is about to go; later tests must not bind them.
        renderTargets = RenderTargets();
        shaderPrograms = ShaderPrograms();
    }
    // Declared before the context, so it is set up first and removed last.
    testsupport::ScopedWorkDir dir{"noactive"};
    testsupport::GlContext context{640, 480};
};

TEST_F(WithoutActiveTexture, PassesThatUseUnitOneSkipIt) {
    for (Car& car : cars) ASSERT_EQ(car.body, nullptr) << "no race is set up here";
    // A call through the null pointer would crash, so reaching the checks below shows that these
    // passes do without it.
    multitexture.glActiveTextureARB = nullptr;
    drawGarageBackdrop();
    postProcessPass(kPassToneMap, 0);
    postProcessPass(kPassToneMap, 1);
    postProcessPass(kPassBlur, 1);
    postProcessPass(kPassBlur, 2);
    renderReflectionTexture(true);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WithoutActiveTexture, ToneMappingReadsTheLuminanceImageOnUnitOne) {
    // With the entry point, the pass leaves unit 1 off and unit 0 active.
    ASSERT_NE(multitexture.glActiveTextureARB, nullptr);
    postProcessPass(kPassToneMap, 0);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    // glIsEnabled answers for the active unit, so unit 1 must be selected to ask about it, then
    // unit 0 put back.
    multitexture.glActiveTextureARB(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    multitexture.glActiveTextureARB(GL_TEXTURE0);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

}  // namespace

namespace {

// The model matrix a function leaves on an identity modelview.
std::array<float, 16> matrixAfter(void (*apply)()) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    apply();
    std::array<float, 16> m;
    // Read before the pop, which restores the caller's matrix. The order is by columns: m[0] to
    // m[2] is where the x axis goes, m[12] to m[14] the translation.
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    glPopMatrix();
    return m;
}

CarSpec testSpec() {
    CarSpec s = {};
    // The four offsets differ, so each expected position below names its axle: 3 + 0.2 across at
    // the front, 3 + 0.3 at the rear.
    s.frontWheelX = 0.2f;
    s.frontWheelZ = 0.1f;
    s.rearWheelX = 0.3f;
    s.rearWheelZ = 0.15f;
    s.wheelHeight = 0.5f;
    return s;
}

TEST_F(SpriteQuads, RaceWheelsSitOnTheirSuspensionAndSteer) {
    // Front right, least compressed (0.9), steering 0.7: centre at wheelHeight - 0.45.
    auto m = matrixAfter([] { applyRaceWheelTransform(testSpec(), 0, 0.9f, 0, 0.7f); });
    EXPECT_NEAR(m[12], 3.2f, 1e-5f);
    EXPECT_NEAR(m[13], 0.5f - 0.45f, 1e-5f);
    EXPECT_NEAR(m[14], 1.1f, 1e-5f);
    const float turn = std::atan2(-m[2], m[0]) * 57.2957795f;  // about y
    // The tolerance is tight enough to tell the factors apart: 0.7 x 57.324 is 40.127 degrees,
    // while 180 / pi would give 40.107.
    EXPECT_NEAR(turn, 0.7f * 57.324f, 1e-3f) << "57.324, not 180 / pi";
    // Rear left, most compressed (0.7): wheelHeight - 0.25, no steering, turned to face out.
    m = matrixAfter([] { applyRaceWheelTransform(testSpec(), 3, 0.7f, 0, 0.7f); });
    EXPECT_NEAR(m[12], -3.3f, 1e-5f);
    EXPECT_NEAR(m[13], 0.5f - 0.25f, 1e-5f);
    EXPECT_NEAR(m[14], -1.15f, 1e-5f);
    EXPECT_NEAR(m[0], 1, 1e-5f) << "rear wheels never steer";
    EXPECT_NEAR(m[5], -1, 1e-5f) << "the left wheel is the model turned 180 degrees about x";
    EXPECT_NEAR(m[10], -1, 1e-5f);
    // The spin acts about the wheel's own axle, after the outward turn.
    m = matrixAfter([] { applyRaceWheelTransform(testSpec(), 1, 0.9f, 90, 0); });
    // The sign shows the order: the half turn about x first and then the spin sends x to +y, while
    // the spin first would give -1.
    EXPECT_NEAR(m[1], 1, 1e-5f) << "spin of 90 degrees about z turns x into y";
    EXPECT_NEAR(m[10], -1, 1e-5f);
}

TEST_F(SpriteQuads, SkyBoxHasFiveFacesAndNoFloor) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Wide enough for the whole box, since feedback returns clipped polygons and a cut face would
    // lose its corners on the planes.
    glOrtho(-5000, 5000, -5000, 5000, -5000, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 1000, 1000);
    // Culled polygons leave no feedback record, so culling would hide faces that are drawn.
    glDisable(GL_CULL_FACE);
    const auto polygons = feedbackPolygons([] { drawSkyBox(0, -1000, 0, 8000, 3000, 8000); });
    glEnable(GL_CULL_FACE);
    // Window units back to world: x and y 10 per pixel, depth (5000 - z) / 10000.
    std::set<std::string> planes;
    for (const auto& p : polygons) {
        // Each flag stays true only if every corner lies on that plane. The box is 8000 x 3000 x
        // 8000 from a base at y -1000, so its planes are x and z at 4000 either side, and y at
        // -1000 and 2000.
        bool allX[2] = {true, true}, allY[2] = {true, true}, allZ[2] = {true, true};
        for (const auto& c : p) {
            const float x = c[0] * 10 - 5000, y = c[1] * 10 - 5000, z = 5000 - c[2] * 10000;
            allX[0] &= std::fabs(x + 4000) < 1;
            allX[1] &= std::fabs(x - 4000) < 1;
            allY[0] &= std::fabs(y + 1000) < 1;
            allY[1] &= std::fabs(y - 2000) < 1;
            allZ[0] &= std::fabs(z + 4000) < 2;
            allZ[1] &= std::fabs(z - 4000) < 2;
        }
        if (allX[0]) planes.insert("x0");
        if (allX[1]) planes.insert("x1");
        // Looked for although none is expected: a floor would add a name and break the exact
        // comparison below.
        if (allY[0]) planes.insert("floor");
        if (allY[1]) planes.insert("top");
        if (allZ[0]) planes.insert("z0");
        if (allZ[1]) planes.insert("z1");
    }
    EXPECT_EQ(planes, (std::set<std::string>{"x0", "x1", "top", "z0", "z1"}));
}

TEST_F(SpriteQuads, MarkerHidesDuringTheCountdownWhileItsClockRuns) {
    wideView();
    cameraEye.set(0, 0, 900);
    routePointCount = 1;
    routePoints[0] = RoutePoint{0, 4, 0, 0, 0};
    cars[0].nextRoutePoint = 0;
    // Each call advances the clock by 1.5 x 2 = 3, whether or not the marker is drawn; the five
    // calls below end at 15.
    frameTime = 2;
    markerClock = 0;
    countdownRunning = 1;
    raceFinished = 0;
    EXPECT_TRUE(feedbackPolygons(drawCheckpointMarker).empty());
    EXPECT_FLOAT_EQ(markerClock, 3.0f);
    countdownRunning = 0;
    EXPECT_FALSE(feedbackPolygons(drawCheckpointMarker).empty());
    raceFinished = 1;
    EXPECT_TRUE(feedbackPolygons(drawCheckpointMarker).empty());
    raceFinished = 0;
    // With one route point the only valid index is 0, so 1 and -1 test both ends of the range.
    cars[0].nextRoutePoint = 1;  // past the last route point
    EXPECT_TRUE(feedbackPolygons(drawCheckpointMarker).empty());
    cars[0].nextRoutePoint = -1;
    EXPECT_TRUE(feedbackPolygons(drawCheckpointMarker).empty());
    EXPECT_FLOAT_EQ(markerClock, 15.0f);
    routePointCount = 0;
    countdownRunning = 1;
}

}  // namespace
