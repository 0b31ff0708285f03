/*
 * Draws coloured debug spheres in a real GL context and reads pixels back to check where they
 * stand, how large they are and how many appear. The fixture puts a red and a blue texture into
 * two slots of the global texture table, and beginScene sets an orthographic view from straight
 * above. A test sets the global arrays or counts it needs, calls beginScene, draws, then samples
 * with at or compares whole frames. beginScene must come before drawing and sampling, because at
 * projects through the matrices it leaves. TearDown resets the counts and restores the texture
 * table, since these globals outlive a test.
 */
#include "assets/bmp_textures.h"
#include "graphics/debug_spheres.h"
#include "physics/physics.h"
#include "race/route_points.h"
#include "support/gl_context.h"
#include "vehicles/car.h"
#include "vehicles/pedestrian_spawn_points.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// 160 x 160 pixels over 20 x 20 world units: 8 pixels a unit.
constexpr int kSize = 160;

struct Rgb {
    int r, g, b;
};

class SpheresGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        red = solidTexture(255, 0, 0);
        blue = solidTexture(0, 0, 255);
        // The whole table is saved before two slots are overwritten. Slot 1 feeds the route
        // spheres and slot 7 the spawn spheres, so the colour of a pixel tells which call drew it.
        std::memcpy(savedBmp, bmpTextures, sizeof savedBmp);
        bmpTextures[1] = red;
        bmpTextures[7] = blue;
    }
    void TearDown() override {
        std::memcpy(bmpTextures, savedBmp, sizeof savedBmp);
        routePointCount = 0;
        pedestrianSpawnDrawCount = 0;
        trackObjectCount = trackObjectDrawCount = 0;
        // The bodies belong to sim, so the global objects drop their pointers before the simulator
        // is destroyed.
        for (TrackObject& o : trackObjects) o.body = nullptr;
        if (sim) PhysSimulator::destroy(sim);
    }

    static GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b) {
        uint8_t px[4 * 4 * 3];
        for (int i = 0; i < 16; ++i) {
            px[3 * i] = r;
            px[3 * i + 1] = g;
            px[3 * i + 2] = b;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A row is 4 * 3 = 12 bytes, a multiple of the default unpack alignment of 4, so the
        // tightly packed array needs no row padding.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
        return name;
    }

    // Looking straight down on (cx, cz), -z up the screen; textures on in white.
    void beginScene(float cx, float cz) {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 10, -10, 10, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Up is -z because the view runs along y, and gluLookAt cannot work with an up vector
        // parallel to the view. Heights from -500 to 499 lie between the planes at 1 and 1000.
        gluLookAt(cx, 500, cz, cx, 0, cz, 0, 0, -1);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor3f(1, 1, 1);
    }

    // The colour seen straight above the world point (x, z).
    Rgb at(float x, float y, float z) {
        GLdouble mv[16], pr[16], wx, wy, wz;
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        // In this view y changes the depth but not the pixel. With the centre at (0, 0), the point
        // x = -3.5, z = -5 lands at window (52, 120): (-3.5 + 10) * 8 across and (5 + 10) * 8 up.
        gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz);
        uint8_t p[3] = {};
        // Pixels outside the window have undefined contents, so a badly placed sample fails here
        // instead of passing as black.
        EXPECT_TRUE(wx >= 0 && wx < kSize && wy >= 0 && wy < kSize);
        glReadPixels(int(wx), int(wy), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    std::vector<uint8_t> frame() {
        std::vector<uint8_t> px(kSize * kSize * 3);
        // A row is 480 bytes, a multiple of the default pack alignment of 4, so the rows fill px
        // exactly.
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    testsupport::GlContext gl{kSize, kSize};
    GLuint red = 0, blue = 0;
    uint32_t savedBmp[kBmpTextureCount];
    PhysSimulator* sim = nullptr;
};

bool isRed(Rgb c) { return c.r > 200 && c.g < 30 && c.b < 30; }
bool isBlue(Rgb c) { return c.b > 200 && c.r < 30 && c.g < 30; }
// Black has to be exact because the clear colour is zero, while red and blue leave room for
// rounding.
bool isBlack(Rgb c) { return c.r + c.g + c.b == 0; }

// The samples at 2.5 and 3.6 units keep 4 and about 5 pixels away from the radius of 3, so the
// flat facets of a sphere's outline do not decide the result. The points differ in height, which
// must not shift them when seen from above.
TEST_F(SpheresGl, RouteSpheresStandAtEveryRoutePointOfTheTrack) {
    const RoutePoint points[4] = {{-6, 0, -5, 0, 0}, {5, 12, 1, 0, 0}, {0, -30, 6, 0, 0}, {6, 0, -6, 0, 0}};
    std::memcpy(routePoints, points, sizeof points);
    routePointCount = 3;  // the fourth is left from an earlier track
    beginScene(0, 0);
    drawRoutePointSpheres();
    EXPECT_NE(debugQuadric, nullptr);
    for (int i = 0; i < 3; ++i) {
        const RoutePoint& p = points[i];
        EXPECT_TRUE(isRed(at(p.x, p.y, p.z))) << "route point " << i;
        EXPECT_TRUE(isRed(at(p.x + 2.5f, p.y, p.z))) << "inside radius 3 of point " << i;
        EXPECT_TRUE(isBlack(at(p.x, p.y, p.z + 3.6f))) << "outside radius 3 of point " << i;
    }
    EXPECT_TRUE(isBlack(at(6, 0, -6))) << "a point past routePointCount";
}

TEST_F(SpheresGl, SpawnSpheresMarkTheDrawnSpawnPoints) {
    const PedestrianSpawnPoint points[4] = {
        {false, -5, 0, -5, 0}, {true, 4, 3, -2, 0}, {false, 0, -1, 5, 0}, {false, 7, 0, 7, 0}};
    std::memcpy(pedestrianSpawnPoints, points, sizeof points);
    pedestrianSpawnDrawCount = 3;
    beginScene(0, 0);
    drawSpawnPointSpheres();
    for (int i = 0; i < 3; ++i) {
        const PedestrianSpawnPoint& p = points[i];
        EXPECT_TRUE(isBlue(at(p.x, p.y, p.z))) << "spawn point " << i;
        EXPECT_TRUE(isBlue(at(p.x + 0.4f, p.y, p.z))) << "inside radius 0.6 of point " << i;
        EXPECT_TRUE(isBlack(at(p.x + 1, p.y, p.z))) << "outside radius 0.6 of point " << i;
    }
    EXPECT_TRUE(isBlack(at(7, 0, 7))) << "a point past pedestrianSpawnDrawCount";
}

TEST_F(SpheresGl, NoPointsDrawNothing) {
    routePointCount = 0;
    pedestrianSpawnDrawCount = 0;
    beginScene(0, 0);
    const std::vector<uint8_t> before = frame();
    drawRoutePointSpheres();
    drawSpawnPointSpheres();
    EXPECT_EQ(before, frame());
}

TEST_F(SpheresGl, CountsPastTheArraysStopAtTheirEnds) {
    // Counts bigger than the arrays (damaged files) must not read past them.
    routePointCount = kMaxRoutePoints + 50;
    pedestrianSpawnDrawCount = kMaxPedestrianSpawnPoints + 50;
    // With the arrays zeroed, the sphere of each point reached stands at the origin, where one
    // sample sees it.
    std::memset(routePoints, 0, sizeof routePoints);
    std::memset(pedestrianSpawnPoints, 0, sizeof pedestrianSpawnPoints);
    beginScene(0, 0);
    drawRoutePointSpheres();
    EXPECT_TRUE(isRed(at(0, 0, 0)));
    // The depth buffer has to be cleared too: a red sphere of radius 3 left in it would hide the
    // blue one of radius 0.6 inside it.
    beginScene(0, 0);
    drawSpawnPointSpheres();
    EXPECT_TRUE(isBlue(at(0, 0, 0)));
}

TEST_F(SpheresGl, LightSphereIsUntexturedYellowAboveTheEffectPosition) {
    beginScene(50, 0);
    // A red texture is bound on purpose. If texturing stayed on, GL_MODULATE would turn the yellow
    // (255, 255, 128) into (255, 0, 0) and the green check would fail.
    glBindTexture(GL_TEXTURE_2D, red);
    drawLightSphere();
    const Rgb c = at(50, 324, 0);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 128);
    EXPECT_EQ(at(52.5f, 324, 0).b, 128) << "inside radius 3";
    EXPECT_TRUE(isBlack(at(50, 324, 3.6f))) << "outside radius 3";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// Object 1 keeps a null body between two real ones, so the walk over the bodies has to pass it and
// go on.
TEST_F(SpheresGl, TrackObjectWalksLeaveNoTrace) {
    sim = PhysSimulator::create(PhysPoolSizes{}, PhysVec().set(0, -9.8f, 0));
    trackObjectCount = trackObjectDrawCount = 3;
    for (int i = 0; i < 3; ++i) {
        trackObjects[i].x = 2 * i;
        trackObjects[i].y = 1;
        trackObjects[i].z = -i;
        trackObjects[i].body = nullptr;
    }
    // Object 1 never got a body.
    for (int i : {0, 2}) {
        trackObjects[i].body = sim->createRigidBody();
        trackObjects[i].body->setPosition(PhysVec().set(float(2 * i), 1, float(-i)));
        trackObjects[i].body->setAngularMomentum(PhysVec().set(0, 3, 0));
    }
    // The second round has no objects, which shows that the colour is set to white even when there
    // is nothing to walk.
    for (int objects : {3, 0}) {
        trackObjectCount = trackObjectDrawCount = objects;
        beginScene(0, 0);
        glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        GLfloat before[16], after[16], color[4];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        const std::vector<uint8_t> picture = frame();
        walkTrackObjectBodies();
        walkTrackObjectPositions();
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        glGetFloatv(GL_CURRENT_COLOR, color);
        // The small tolerance allows for rounding where a move is undone by its opposite.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(after[i], before[i], 1e-4) << objects << " objects, element " << i;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(color[i], 1) << objects << " objects leave the colour white";
        EXPECT_EQ(picture, frame()) << objects << " objects";
    }
}

}  // namespace
