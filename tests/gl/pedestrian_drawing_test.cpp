// The pedestrian figure drawn part by part with the generated models, under a
// perspective camera: each part lands on its body, the figure follows its
// bodies, and it reads as a standing figure, or a fallen one lying down.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/mesh_model.h"
#include "graphics/pedestrian_drawing.h"
#include "pedestrians/pedestrian_generator.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "vehicles/pedestrian_world.h"

namespace {

using pedworld::vec;

constexpr int kSize = 256;

struct Box {
    int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
    int pixels = 0;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

bool lit(const std::vector<uint8_t>& f, int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
    const uint8_t* p = &f[(y * kSize + x) * 4];
    return p[0] + p[1] + p[2] > 0;
}

Box drawnBox(const std::vector<uint8_t>& f) {
    Box b;
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++)
            if (lit(f, x, y)) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
                b.pixels++;
            }
    return b;
}

// Window pixel of a world point under the current matrices.
void project(const PhysVec& p, int* x, int* y) {
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    GLdouble wx, wy, wz;
    gluProject(p.x, p.y, p.z, model, proj, view, &wx, &wy, &wz);
    *x = static_cast<int>(wx);
    *y = static_cast<int>(wy);
}

class PedestrianDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        testsupport::fetchMultitextureEntryPoints();
        ASSERT_TRUE(basegen::generatePedestrians("base"));
        loadPedestrianModels();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, 1, 0.5, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // In front of the figure, which faces +z.
        gluLookAt(0, 1.4, 7, 0, 1.4, 0, 0, 1, 0);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glColor4f(1, 1, 1, 1);
        world.placeCar(60, 0.82f, 0);
    }
    void TearDown() override {
        for (MeshModel*& m : pedestrianPartModels) {
            delete m;
            m = nullptr;
        }
    }
    std::vector<uint8_t> drawFrame(Pedestrian& p) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        p.draw();
        return readFrame();
    }

    testsupport::ScopedWorkDir dir{"pedestrian-gl"};
    testsupport::GlContext gl{kSize, kSize};
    pedworld::World world{false};
};

TEST_F(PedestrianDrawing, EveryModelLoadsTheForearmsToo) {
    for (int i = 0; i < kPedestrianModelCount; i++) {
        ASSERT_NE(pedestrianPartModels[i], nullptr) << i;
        EXPECT_GT(pedestrianPartModels[i]->triangleCount, 0) << i;
        ASSERT_GT(pedestrianPartModels[i]->materialCount, 0) << i;
        EXPECT_NE(pedestrianPartModels[i]->materials[0].texture, 0u) << "model " << i << " has no texture";
    }
}

TEST_F(PedestrianDrawing, StandingFigureDrawsEachPartOnItsBody) {
    Pedestrian& p = pedestrians[0];
    p.create(vec(0, 1.9f, 0));
    ASSERT_TRUE(p.isCreated());
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    const std::vector<uint8_t> frame = drawFrame(p);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(std::equal(before, before + 16, after)) << "the modelview stack is left as it was";

    for (int k = 0; k < kPedestrianParts; k++) {
        int x, y;
        project(p.parts[k]->getPosition(), &x, &y);
        EXPECT_TRUE(lit(frame, x, y)) << "part " << k << " not drawn at its body (" << x << ", " << y << ")";
    }
    // Between the legs, above the head and beside the torso under the arms: nothing.
    int x, y;
    project(vec(0, 1.9f - 1.3f * 1.1f, 0), &x, &y);
    EXPECT_FALSE(lit(frame, x, y)) << "between the shins";
    project(vec(0, 1.9f + 1.2f, 0), &x, &y);
    EXPECT_FALSE(lit(frame, x, y)) << "above the head";
    project(vec(0.7f, 1.9f - 0.4f, 0), &x, &y);
    EXPECT_FALSE(lit(frame, x, y)) << "under the left arm";

    // Upright: its drawing is about as tall as the figure (2.8) is high, its
    // arms out to the sides (2.3 wide).
    const Box b = drawnBox(frame);
    ASSERT_GT(b.pixels, 500);
    EXPECT_GT(b.height(), b.width());
    EXPECT_LT(b.height(), 1.5f * b.width());
}

TEST_F(PedestrianDrawing, FollowsItsBodiesWhenMoved) {
    Pedestrian& p = pedestrians[0];
    p.create(vec(0, 1.9f, 0));
    int x0, y0;
    project(p.parts[0]->getPosition(), &x0, &y0);
    ASSERT_TRUE(lit(drawFrame(p), x0, y0));
    p.reset(vec(1.8f, 1.9f, 0));
    const std::vector<uint8_t> moved = drawFrame(p);
    EXPECT_FALSE(lit(moved, x0, y0)) << "still drawn where the torso was";
    int x1, y1;
    project(p.parts[0]->getPosition(), &x1, &y1);
    EXPECT_TRUE(lit(moved, x1, y1));
    EXPECT_GT(x1, x0 + 20);
}

TEST_F(PedestrianDrawing, FallenFigureLiesDown) {
    Pedestrian& p = pedestrians[0];
    p.create(vec(0, 1.9f, 0));
    int headX, headY;
    project(p.parts[1]->getPosition(), &headX, &headY);
    const Box standing = drawnBox(drawFrame(p));
    // Laid on its side along x, as a fall leaves it: every part turned a
    // quarter turn about z around the hips, which come down near the ground.
    PhysQuat q;
    q.setAxisAngle(-1.5707964f, vec(0, 0, 1));
    const PhysMat3 turn = q.toMat3();
    const PhysVec hips = vec(0, 1.9f - 0.6f * 1.1f, 0);
    for (PhysRigidBody* b : p.parts) {
        const PhysVec from = PhysVec::difference(b->getPosition(), hips);
        b->setPosition(PhysVec::sum(vec(0, 1.2f, 0), PhysMat3::mulVec(turn, from)));
        b->setRotation(PhysMat3::mulMat(turn, b->getRotation()));
    }
    const std::vector<uint8_t> frame = drawFrame(p);
    const Box lying = drawnBox(frame);
    ASSERT_GT(lying.pixels, 300);
    EXPECT_FALSE(lit(frame, headX, headY)) << "the head is still up where it stood";
    int x, y;
    project(p.parts[1]->getPosition(), &x, &y);
    EXPECT_TRUE(lit(frame, x, y)) << "no head where it lies";
    EXPECT_GT(x, headX + 40) << "the head went to +x";
    // Longer than it was wide, lower than it stood.
    EXPECT_GT(lying.width(), standing.width());
    EXPECT_LT(lying.height(), standing.height());
}

TEST_F(PedestrianDrawing, UncreatedFigureDrawsNothing) {
    Pedestrian& p = pedestrians[3];
    ASSERT_FALSE(p.isCreated());
    const Box b = drawnBox(drawFrame(p));
    EXPECT_EQ(b.pixels, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
