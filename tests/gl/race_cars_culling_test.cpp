// The race draws the cars with their back faces culled, which is only the
// same picture for closed models: every car and wheel of the generated
// content, seen from all round, looks the same culled as drawn whole, while
// the culled draw shades fewer fragments.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/car_models.h"
#include "assets/mesh_model.h"
#include "support/gl_fragment_count.h"
#include "tests/gl/renderer_suite.h"

using namespace rendererscene;

namespace {

constexpr int kSide = 192;       // the picture, pixels square
constexpr int kModels = 12;      // the garage's cars
constexpr int kViews = 8;        // round the car, and from above and below
// Pixels that may differ along an outline, where a back face and a front face
// meet at the same depth; a hole in a model shows far more.
constexpr double kEdgeShare = 0.005;

// Largest distance of a vertex from the model's origin.
float modelReach(const MeshModel& model) {
    float r = 0;
    for (int i = 0; i < model.vertexCount; ++i) {
        const ModelVertex& p = model.vertices[i];
        r = std::max(r, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
    return r;
}

// The eye of view v, far enough from the model's origin for the whole model.
void lookAtModel(int v, float reach) {
    const double d = 2.8 * reach;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.5, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (v < 6) {
        const double a = v * 1.0472;  // six around
        gluLookAt(d * std::cos(a), d * 0.3, d * std::sin(a), 0, 0, 0, 0, 1, 0);
    } else {
        gluLookAt(d * 0.05, v == 6 ? d : -d, d * 0.01, 0, 0, 0, 0, 1, 0);
    }
}

struct Draw {
    std::vector<unsigned char> picture;
    double fragments = 0;
};

Draw drawModel(MeshModel& model, int view, bool closed) {
    Draw d;
    glViewport(0, 0, kSide, kSide);
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    lookAtModel(view, modelReach(model));
    testsupport::FragmentCount count;
    const bool counting = count.begin();
    if (closed)
        model.drawClosedMeshes();
    else
        model.drawMeshes(false);
    d.fragments = counting ? count.end() : 0;
    d.picture.resize(static_cast<size_t>(kSide) * kSide * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, d.picture.data());
    return d;
}

int pixelsApart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
}

int pixelsDrawn(const std::vector<unsigned char>& picture) {
    int n = 0;
    for (size_t i = 0; i + 2 < picture.size(); i += 3)
        if (std::abs(picture[i] - 26) > 2 || std::abs(picture[i + 1] - 51) > 2 || std::abs(picture[i + 2] - 77) > 2) ++n;
    return n;
}

class RaceCarsCulled : public RendererSuite {
protected:
    static void SetUpTestSuite() { startSuite({"base/cars/12/car.ms3d"}); }
};

TEST_F(RaceCarsCulled, EveryCarAndWheelLooksTheSameWithFewerFragments) {
    for (int m = 0; m < kModels; ++m)
        for (MeshModel* model : {carModels[m], wheelModels[m]}) {
            ASSERT_NE(model, nullptr) << "car " << m + 1;
            const char* part = model == carModels[m] ? "body" : "wheel";
            double whole = 0, culled = 0;
            for (int v = 0; v < kViews; ++v) {
                const Draw a = drawModel(*model, v, false);
                const Draw b = drawModel(*model, v, true);
                const int drawn = pixelsDrawn(a.picture);
                ASSERT_GT(drawn, kSide * kSide / 20) << "car " << m + 1 << " " << part << " view " << v;
                EXPECT_LE(pixelsApart(a.picture, b.picture), drawn * kEdgeShare)
                    << "car " << m + 1 << " " << part << " view " << v;
                whole += a.fragments;
                culled += b.fragments;
            }
            EXPECT_LT(culled, whole * 0.9) << "car " << m + 1 << " " << part << ": back faces shaded";
        }
}

TEST_F(RaceCarsCulled, CullingEndsDisabledAsAfterEveryMeshDraw) {
    glEnable(GL_CULL_FACE);
    carModels[0]->drawClosedMeshes();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    glEnable(GL_CULL_FACE);
    carModels[0]->drawMeshes(false);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

}  // namespace
