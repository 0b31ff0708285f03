#include "assets/mesh_model.h"
#include "graphics/stencil_shadows.h"
#include "physics/physics.h"
#include "support/gl_context.h"
#include "vehicles/car.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kSize = 128;
constexpr uint8_t kGround[3] = {40, 180, 60};

struct Frame {
    uint8_t rgb[3];
    uint8_t stencil;
};

class ShadowGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        ASSERT_GE(bits, 1) << "the context has no stencil buffer";
        for (Car& c : cars) c.body = nullptr;
    }
    void TearDown() override {
        for (Car& c : cars) c.body = nullptr;
        if (sim) PhysSimulator::destroy(sim);
        std::memset(&carShadowMeshes[0], 0, sizeof carShadowMeshes[0]);
    }

    // Camera above (cx, cz) at height h looking down at it, -z up the screen;
    // a green ground plane at y = 0, culling on as the game's 3-D pass has it.
    void beginScene(float cx, float cz, float h, float eyeOffsetX = 0) {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 1, 0.05, 5000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(cx + eyeOffsetX, h, cz, cx, 0, cz, 0, 0, -1);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glColor3ub(kGround[0], kGround[1], kGround[2]);
        const float L = 2000;
        glBegin(GL_QUADS);
        glVertex3f(cx - L, 0, cz + L);
        glVertex3f(cx + L, 0, cz + L);
        glVertex3f(cx + L, 0, cz - L);
        glVertex3f(cx - L, 0, cz - L);
        glEnd();
    }

    // What the camera shows of the ground point (x, 0, z).
    Frame at(float x, float z) {
        GLdouble mv[16], pr[16], wx, wy, wz;
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        gluProject(x, 0, z, mv, pr, vp, &wx, &wy, &wz);
        Frame f{};
        EXPECT_TRUE(wx >= 0 && wx < kSize && wy >= 0 && wy < kSize) << x << ", " << z << " is off the screen";
        glReadPixels(int(wx), int(wy), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, f.rgb);
        glReadPixels(int(wx), int(wy), 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &f.stencil);
        return f;
    }

    void expectShadow(float x, float z, const char* what) {
        const Frame f = at(x, z);
        EXPECT_EQ(f.rgb[0] + f.rgb[1] + f.rgb[2], 0) << what << " at " << x << ", " << z << " is not black";
        EXPECT_NE(f.stencil, 0) << what;
    }
    void expectLit(float x, float z, const char* what) {
        const Frame f = at(x, z);
        EXPECT_EQ(f.rgb[0], kGround[0]) << what << " at " << x << ", " << z;
        EXPECT_EQ(f.rgb[1], kGround[1]) << what << " at " << x << ", " << z;
        EXPECT_EQ(f.rgb[2], kGround[2]) << what << " at " << x << ", " << z;
        EXPECT_EQ(f.stencil, 0) << what;
    }

    // A body at pos, turned by yaw degrees about y.
    PhysRigidBody* placeBody(float x, float y, float z, float yawDegrees) {
        if (!sim) sim = PhysSimulator::create(PhysPoolSizes{}, PhysVec().set(0, -9.8f, 0));
        PhysRigidBody* body = sim->createRigidBody();
        body->setPosition(PhysVec().set(x, y, z));
        PhysQuat q;
        q.setAxisAngle(yawDegrees * 0.017453292f, PhysVec().set(0, 1, 0));
        body->setRotation(q);
        return body;
    }

    testsupport::GlContext gl{kSize, kSize};
    PhysSimulator* sim = nullptr;
};

// A box of half size h at (cx, cy, cz), faces wound counter-clockwise from outside.
void fillBox(ShadowMesh& mesh, float cx, float cy, float cz, float h) {
    static const int quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    mesh.vertexCount = 8;
    for (int i = 0; i < 8; ++i) {
        mesh.vertices[i][0] = cx + ((i & 1) ? h : -h);
        mesh.vertices[i][1] = cy + ((i & 2) ? h : -h);
        mesh.vertices[i][2] = cz + ((i & 4) ? h : -h);
    }
    mesh.faceCount = 12;
    for (int q = 0; q < 6; ++q) {
        const int* c = quads[q];
        const int tris[2][3] = {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}};
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 3; ++k) mesh.faces[2 * q + t].vertexIndices[k] = tris[t][k];
    }
    computeShadowPlanes(mesh);
    findShadowNeighbours(mesh);
}

TEST_F(ShadowGl, BoxVolumeBlackensTheGroundUnderItOnly) {
    static ShadowMesh box;
    fillBox(box, 0, 10, 0, 4);
    // Outward planes: the box's centre is behind every face.
    for (uint32_t i = 0; i < box.faceCount; ++i) ASSERT_LT(box.faces[i].plane[1] * 10 + box.faces[i].plane[3], 0) << i;

    // The volume has no caps: a camera between the light and the box would
    // look out through its open top, so it stands off to the side.
    beginScene(0, 0, 40, 15);
    const float light[4] = {0, 50, 0, 1};
    castShadow(box, light);
    // The top face's outline at y = 14 lands on the ground 50 / 36 times
    // wider: the shadow reaches 5.56 from the centre.
    expectShadow(0, 0, "under the box");
    expectShadow(3.5f, 3.5f, "under a corner");
    expectShadow(0, -5, "past the box's side, inside its shadow");
    expectLit(6.5f, 0, "beside the shadow");
    expectLit(0, 6.5f, "beside the shadow");
    expectLit(-9, 9, "far from the box");
}

TEST_F(ShadowGl, SlantedLightThrowsTheShadowAway) {
    static ShadowMesh box;
    fillBox(box, 0, 5, 0, 1);
    beginScene(0, 0, 30);
    const float light[4] = {20, 25, 0, 1};  // up and to the +x side
    castShadow(box, light);
    // The box's centre at (0, 5) casts to x = 20 - 20 * 25 / 20 = -5.
    expectShadow(-5, 0, "where the box's shadow falls");
    expectLit(0, 0, "straight under the box, the light comes from the side");
    expectLit(3, 0, "toward the light");
}

TEST_F(ShadowGl, EmptyMeshStillBlackensWhatTheStencilAlreadyHolds) {
    static ShadowMesh empty;
    empty.faceCount = 0;
    empty.vertexCount = 0;
    beginScene(0, 0, 30);
    // Mark the left half of the screen in the stencil buffer beforehand.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kSize / 2, kSize);
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearStencil(0);
    const float light[4] = {0, 50, 0, 1};
    castShadow(empty, light);
    expectShadow(-5, 0, "a stencil value left from before");
    expectLit(5, 0, "no stencil value");
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

class CarShadowGl : public ShadowGl {
protected:
    void SetUp() override {
        ShadowGl::SetUp();
        model = std::make_unique<Ms3dModel>();
        ASSERT_TRUE(model->loadFromFile("base/cars/1/car.ms3d")) << "run from the build folder with base/ made";
        ASSERT_TRUE(copyModelToShadowMesh(*model, carShadowMeshes[0]));
        ASSERT_GT(carShadowMeshes[0].faceCount, 0u);
    }
    std::unique_ptr<Ms3dModel> model;
};

TEST_F(CarShadowGl, CarShadowFallsOnTheGroundAwayFromTheLight) {
    // Cars lifted 20 above the ground so their shadows stand clear of them.
    // The fixed light sits at (50, 320, 0): a car at x = -50 throws its shadow
    // to about x = 50 - 100 x 320 / 301 = -56, one at (150, 40) to (156, 42.5).
    struct Case {
        float x, z, yaw;
        float shadowX, shadowZ;
        float awayX, awayZ;  // ground beside the car on the light's side
    } cases[] = {
        {-50, 0, 0, -56.3f, 0, -40, 0},
        {-50, 0, 90, -56.3f, 0, -40, 0},
        {150, 40, 30, 156.3f, 42.5f, 140, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        cars[0].body = placeBody(c.x, 20, c.z, c.yaw);
        cars[0].modelIndex = 0;
        beginScene(c.x, c.z, 60);
        drawCarShadows();
        expectShadow(c.shadowX, c.shadowZ, "the car's shadow");
        expectLit(c.awayX, c.awayZ, "the light's side of the car");
        // The light went into the model's frame: the model's origin is 20 below
        // the light's height difference in world units, over the scale 0.6.
        EXPECT_NEAR(shadowLightPosition[3], 1, 1e-5);
        const float dx = 50 - c.x, dy = 320 - (20 - 1.1f), dz = -c.z;
        EXPECT_NEAR(std::sqrt(shadowLightPosition[0] * shadowLightPosition[0] +
                              shadowLightPosition[1] * shadowLightPosition[1] +
                              shadowLightPosition[2] * shadowLightPosition[2]),
                    std::sqrt(dx * dx + dy * dy + dz * dz) / 0.6f, 0.05f);
    }
}

TEST_F(CarShadowGl, CarsWithoutBodyOrShadowMeshCastNothing) {
    struct Case {
        const char* what;
        bool body;
        int32_t modelIndex;
    } cases[] = {
        {"no body", false, 0},
        {"model 5 has no shadow mesh", true, 5},
        {"model 17", true, 17},
        {"model -1", true, -1},
    };
    for (const Case& c : cases) {
        cars[0].body = c.body ? placeBody(-50, 20, 0, 0) : nullptr;
        cars[0].modelIndex = c.modelIndex;
        beginScene(-50, 0, 60);
        drawCarShadows();
        expectLit(-56.3f, 0, c.what);
    }
    cars[0].modelIndex = 0;
}

TEST_F(CarShadowGl, EveryCarWithABodyCastsItsOwn) {
    // Car 2 drives model 0, car 3 model 0 too; car 1 has no body.
    cars[2].body = placeBody(-50, 20, 0, 0);
    cars[2].modelIndex = 0;
    cars[3].body = placeBody(-50, 20, 30, 0);
    cars[3].modelIndex = 0;
    beginScene(-50, 15, 60);
    drawCarShadows();
    expectShadow(-56.3f, 0, "car 2");
    expectShadow(-56.3f, 31.9f, "car 3");
    expectLit(-56.3f, 16, "between them");
}

}  // namespace
