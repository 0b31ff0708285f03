// The game's race frame on track 1, made deterministic (fixed random seed,
// fixed frame time, the chase camera eased in behind the player's car), against
// a picture of the same frame kept in tests/gl/data: a faster frame must show
// what the player saw before. The reference is the frame read back at
// 1024 x 768 as PNG; regenerate it (after a change of the generated content,
// say) by running the test with KORVESSA_SCREENSHOTS set and copying the
// race_picture.png written there. And the race's reflection image, which is
// drawn mirrored.
#include <gtest/gtest.h>

#include <GL/glu.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/bmp_textures.h"
#include "assets/tga_texture.h"
#include "graphics/chase_view.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/particle_emitter.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "platform/frame_time.h"
#include "platform/gl_entry_points.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "shell/frame.h"
#include "shell/race_session.h"
#include "support/gl_context.h"
#include "tests/gl/renderer_scene.h"
#include "vehicles/car.h"

using namespace rendererscene;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBlock = 16;

int answerOk(const char*, const char*, unsigned) { return IDOK; }

bool fileExists(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

std::string referencePath() { return std::string(KORVESSA_SOURCE_DIR) + "/tests/gl/data/race_picture.png"; }

// RGB rows from the bottom up, as readBackBuffer gives them; empty when the
// file is missing or not of the frame's size.
std::vector<unsigned char> readPng(const std::string& path) {
    std::vector<unsigned char> rgb;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) == kWidth &&
        cairo_image_surface_get_height(s) == kHeight) {
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        rgb.resize(static_cast<size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t p;
                std::memcpy(&p, data + static_cast<size_t>(kHeight - 1 - y) * stride + 4 * x, 4);
                unsigned char* out = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
                out[0] = (p >> 16) & 0xff;
                out[1] = (p >> 8) & 0xff;
                out[2] = p & 0xff;
            }
    }
    cairo_surface_destroy(s);
    return rgb;
}

bool writePng(const std::string& path, const std::vector<unsigned char>& rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* in = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            const uint32_t p = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
            std::memcpy(data + static_cast<size_t>(kHeight - 1 - y) * stride + 4 * x, &p, 4);
        }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

struct PictureDifference {
    double channelMean[3];  // mean |difference| of R, G, B over the picture
    double worstBlock;      // largest mean |difference| of one channel in a 16 x 16 block
    int worstX, worstY;     // that block's lower-left corner
};

PictureDifference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    PictureDifference d = {{0, 0, 0}, 0, 0, 0};
    for (int by = 0; by < kHeight; by += kBlock)
        for (int bx = 0; bx < kWidth; bx += kBlock)
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int y = by; y < by + kBlock; ++y)
                    for (int x = bx; x < bx + kBlock; ++x) {
                        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3 + c;
                        sum += std::abs(int(a[i]) - int(b[i]));
                    }
                d.channelMean[c] += sum;
                const double block = sum / (kBlock * kBlock);
                if (block > d.worstBlock) {
                    d.worstBlock = block;
                    d.worstX = bx;
                    d.worstY = by;
                }
            }
    for (double& m : d.channelMean) m /= double(kWidth) * kHeight;
    return d;
}

class RacePicture : public ::testing::Test {
protected:
    // Texture names of an earlier context in this process name nothing of
    // this one: the loaders must make their textures anew.
    static void forgetTextureNames() {
        for (uint32_t& t : screenTextures) t = 0;
        for (uint32_t& t : bmpTextures) t = 0;
        for (uint32_t& t : skyTextures) t = 0;
        for (TgaTexture& t : tgaTextures) t.glName = kUnloadedTexture;
    }
    void SetUp() override {
        forgetTextureNames();
        setMessageBoxHandler(answerOk);
        context = new testsupport::GlContext(kWidth, kHeight);
        if (!context->ok()) GTEST_SKIP() << "no GL context";
        for (const char* path : {"base/maps/1/mapvisual.ms3d", "base/cars/1/car.ms3d"})
            if (!fileExists(path)) GTEST_SKIP() << "no generated content in base/";
        ASSERT_TRUE(startRenderer());
        loadMenuAssets();
    }
    void TearDown() override {
        if (cars[0].body) unloadTrack();
        screenId = GameScreen::MainMenu;
        forgetTextureNames();
        delete context;
        context = nullptr;
        setMessageBoxHandler(nullptr);
    }

    // Twelve race frames from a fixed start: the particles and the luminance
    // image have a history, the camera sits behind the player's car, the
    // race runs. The picture of the last frame, as the player sees it.
    std::vector<unsigned char> racePicture() {
        // The renderer seeds from the clock: the particles start alike only
        // when seeded and set up anew.
        std::srand(2024);
        for (ParticleEmitter* set : {firePipeEmitters, smokePipeEmitters, dustEmitters})
            for (int i = 0; i < 4; ++i) set[i].initParticles();
        // What races carry over from the ones before, in this process.
        cameraMode = 0;
        finishOrbitAngle = 0;
        markerClock = 0;
        // The computer cars' models are drawn at random too.
        std::srand(2025);
        loadQuickRace(1);
        EXPECT_NE(cars[0].body, nullptr);
        if (!cars[0].body) return {};
        frameTime = 1.0f;
        for (int i = 0; i < 40; ++i) stepRace();
        // A track load leaves the heading looking back from far ahead of the
        // car; the first seconds of a race ease it in behind the car.
        for (int i = 0; i < 600; ++i) updateChaseCamera(0);
        countdownRunning = 0;
        for (int i = 0; i < 12; ++i) {
            if (i > 0) context->swap();
            runRaceFrame();
        }
        return readBackBuffer(kWidth, kHeight);
    }

    testsupport::GlContext* context = nullptr;
};

void expectLikeTheReference(const std::vector<unsigned char>& picture) {
    ASSERT_EQ(picture.size(), static_cast<size_t>(kWidth) * kHeight * 3);
    const std::vector<unsigned char> reference = readPng(referencePath());
    ASSERT_FALSE(reference.empty()) << "no 1024 x 768 picture at " << referencePath();
    const PictureDifference d = compare(picture, reference);
    for (int c = 0; c < 3; ++c) EXPECT_LE(d.channelMean[c], 2.0) << "mean difference of channel " << c;
    EXPECT_LE(d.worstBlock, 8.0) << "the 16 x 16 block at " << d.worstX << ", " << d.worstY
                                 << " (from the lower left); mean differences " << d.channelMean[0] << ", "
                                 << d.channelMean[1] << ", " << d.channelMean[2];
}

TEST_F(RacePicture, TheRaceFrameShowsWhatItShowedBefore) {
    // Mesa has framebuffer objects: the post passes draw straight into the glow images.
    EXPECT_NE(renderTargets.spareFramebuffer, 0u);
    const std::vector<unsigned char> picture = racePicture();
    if (const char* dir = std::getenv("KORVESSA_SCREENSHOTS"))
        writePng(std::string(dir) + "/race_picture.png", picture);
    expectLikeTheReference(picture);
}

// A driver without framebuffer objects: the post passes draw in the window
// and copy out, and the player sees the same frame.
TEST_F(RacePicture, WithoutFramebuffersTheFrameIsTheSame) {
    const FramebufferEntryPoints held = framebufferEntryPoints;
    framebufferEntryPoints = FramebufferEntryPoints();
    deleteRenderTargets();
    createRenderTargets(kWidth, kHeight);
    const std::vector<unsigned char> picture = racePicture();
    framebufferEntryPoints = held;
    EXPECT_EQ(renderTargets.spareFramebuffer, 0u);
    expectLikeTheReference(picture);
}

// The race's reflection image looks from the player's car toward the viewer
// and is mirrored left to right: a lamp glow to the right of that view shows
// in the left half, where the unmirrored view would put it on the right.
TEST_F(RacePicture, TheRaceReflectionImageIsMirrored) {
    ASSERT_FALSE(racePicture().empty());
    Ms3dModel* track = trackVisualModel;
    trackVisualModel = nullptr;  // sky and glow only
    const PhysVec eye = cars[0].body->getPosition();
    viewerPosition.set(eye.x, eye.y, eye.z - 30);
    cameraEye = eye;  // the glow sprite faces the image's eye, so it centres on the lamp
    const float lamp[3] = {eye.x + 8, eye.y, eye.z - 15};  // ahead and to the right, seen toward -z
    auto reflectionWith = [&](int32_t count) {
        lampCount = count;
        lamps[0].position[0] = lamp[0];
        lamps[0].position[1] = lamp[1];
        lamps[0].position[2] = lamp[2];
        for (float& c : lamps[0].color) c = 1;
        renderReflectionTexture(true);
        return readTexture(renderTargets.reflection, kReflectionSize, kReflectionSize);
    };
    const std::vector<unsigned char> glow = reflectionWith(1);
    const std::vector<unsigned char> none = reflectionWith(0);
    trackVisualModel = track;
    // Where the unmirrored view puts the lamp.
    GLdouble model[16], projection[16], x, y, z;
    const GLint viewport[4] = {0, 0, kReflectionSize, kReflectionSize};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 0.01, 8000.0);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, viewerPosition.x, viewerPosition.y, viewerPosition.z, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    ASSERT_EQ(gluProject(lamp[0], lamp[1], lamp[2], model, projection, viewport, &x, &y, &z), GL_TRUE);
    ASSERT_GT(x, kReflectionSize * 0.6) << "the lamp stands right of the view";
    // The glow's column: the brightness it adds, weighted by column.
    double weight = 0, sum = 0;
    for (int row = 0; row < kReflectionSize; ++row)
        for (int column = 0; column < kReflectionSize; ++column)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (static_cast<size_t>(row) * kReflectionSize + column) * 3 + c;
                const double added = std::max(0, int(glow[i]) - int(none[i]));
                weight += added;
                sum += added * (column + 0.5);
            }
    ASSERT_GT(weight, 1000.0) << "the glow is drawn";
    EXPECT_NEAR(sum / weight, kReflectionSize - x, 8.0) << "unmirrored it stands at " << x;
}

}  // namespace
