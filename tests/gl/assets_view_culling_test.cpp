// Mesh drawing leaves out the runs of triangles that lie outside the view:
// what shows must still be drawn, and a model wholly outside leaves the GL
// state a drawn one leaves.
#include "assets/mesh_model.h"
#include "assets/ms3d_fixture.h"
#include "support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ms3dfixture;

namespace {

constexpr int kSize = 64;

// One mesh of count thin vertical strips side by side from x0 to x1, two
// triangles each, over y -1 to 1 at z: many chunks of consecutive triangles.
Model stripRow(float x0, float x1, int count, float z, uint8_t material) {
    Model m;
    Group g;
    for (int i = 0; i < count; ++i) {
        const float a = x0 + (x1 - x0) * i / count, b = x0 + (x1 - x0) * (i + 1) / count;
        const uint16_t base = uint16_t(m.vertices.size());
        m.vertices.push_back({a, -1, z});
        m.vertices.push_back({b, -1, z});
        m.vertices.push_back({b, 1, z});
        m.vertices.push_back({a, 1, z});
        Triangle t0, t1;
        t0.v[0] = base; t0.v[1] = uint16_t(base + 1); t0.v[2] = uint16_t(base + 2);
        t1.v[0] = base; t1.v[1] = uint16_t(base + 2); t1.v[2] = uint16_t(base + 3);
        g.triangles.push_back(uint16_t(m.triangles.size()));
        m.triangles.push_back(t0);
        g.triangles.push_back(uint16_t(m.triangles.size()));
        m.triangles.push_back(t1);
    }
    g.material = material;
    m.groups.push_back(g);
    if (material != 0xFF) m.materials.push_back(Material{});
    return m;
}

std::unique_ptr<Ms3dModel> load(const Model& m) {
    auto model = std::make_unique<Ms3dModel>();
    const std::vector<uint8_t> bytes = encode(m);
    EXPECT_TRUE(parseMs3dModel(*model, bytes.data(), bytes.size()));
    return model;
}

// Columns of the middle row that the draw left black.
int blackColumns() {
    std::vector<uint8_t> row(kSize * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, kSize / 2, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    int black = 0;
    for (int x = 0; x < kSize; ++x)
        if (row[4 * x] < 128) ++black;
    return black;
}

class ViewCulling : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glClearColor(0, 0, 0, 1);
        glColor4f(1, 1, 1, 1);
    }
    testsupport::GlContext gl{kSize, kSize};
};

}  // namespace

TEST_F(ViewCulling, EveryTriangleInViewIsDrawnWhateverTheMatrices) {
    // 600 strips from x -30 to 30: the views below see a few of them, so
    // most chunks lie outside and those at the view's edges straddle it.
    auto model = load(stripRow(-30, 30, 600, 0, 0xFF));
    struct Case {
        const char* view;
        bool perspective;
        float turn;  // degrees about y on the modelview
        float shift; // x translation on the modelview
    };
    const Case cases[] = {
        {"orthographic, centred", false, 0, 0},
        {"orthographic, shifted onto the row's far end", false, 0, -28.5f},
        {"perspective from in front", true, 0, 0},
        {"perspective turned", true, 25, 0},
    };
    for (const Case& c : cases) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (c.perspective)
            glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 100);
        else
            glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (c.perspective) glTranslatef(0, 0, -1);
        glRotatef(c.turn, 0, 1, 0);
        glTranslatef(c.shift, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        model->drawMeshes(false);
        EXPECT_EQ(blackColumns(), 0) << c.view;
    }
}

TEST_F(ViewCulling, AModelOutsideTheViewDrawsNothingAndLeavesTheStateOfADraw) {
    auto model = load(stripRow(5, 8, 200, 0, 0));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    model->materials[0].texture = texture;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT);
    model->drawMeshes(false);
    EXPECT_EQ(blackColumns(), kSize);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing comes back as it was";
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(texture)) << "the mesh's texture stays bound, as after a draw";
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Moved into view, the same model shows.
    glTranslatef(-6.5f, 0, 0);
    model->materials[0].texture = 0;
    model->drawMeshes(false);
    EXPECT_EQ(blackColumns(), 0);
    glDeleteTextures(1, &texture);
}
