// The car effects of one car seen from behind, with the generated effect files
// and sprites: exhaust fire behind a revving car, green under nitro, dust only
// after the countdown. PARTICLES_SCREENSHOT=dir writes the frames as PPM files.
#include "assets/car_models.h"
#include "assets/tga_texture.h"
#include "graphics/car_effects.h"
#include "graphics/particle_emitter.h"
#include "physics/physics.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "platform/frame_time.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "vehicles/car.h"
#include "vehicles/effect_steering.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Renders the particle effects of one car into a small window and judges them by the mean colour
// around projected points of the car. The fixture loads sprites and emitters, rebuilds the global
// cars, gives car 0 a body at the origin and fixes the camera. A test then writes the steering
// values, draws frames and samples the picture read back. Emitters, steering and countdown are
// globals, so what one run leaves in them carries into the next run of the same test.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Light {
    double r = 0, g = 0, b = 0;  // mean channel values 0..255 over the window
};

// Row 0 of the result is the bottom of the window, as glReadPixels delivers it. The buffers are
// never swapped here, so the back buffer still holds the last frame drawn.
std::vector<uint8_t> grabFrame() {
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Mean colour in a square of half size h pixels around (cx, cy).
Light meanAround(const std::vector<uint8_t>& rgb, int cx, int cy, int h) {
    // Pixels outside the window are left out of both the sum and the count, so a square cut by the
    // edge still gives a true mean. One wholly outside gives black rather than a division by zero.
    Light l;
    int n = 0;
    for (int y = cy - h; y <= cy + h; ++y)
        for (int x = cx - h; x <= cx + h; ++x) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            const uint8_t* p = &rgb[3 * (size_t(y) * kWidth + x)];
            l.r += p[0];
            l.g += p[1];
            l.b += p[2];
            ++n;
        }
    if (n) {
        l.r /= n;
        l.g /= n;
        l.b /= n;
    }
    return l;
}

void savePpm(const std::vector<uint8_t>& rgb, const char* name) {
    const char* dir = std::getenv("PARTICLES_SCREENSHOT");
    if (!dir) return;
    FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
    // PPM stores the top row first while the buffer starts at the bottom, so rows go out from 239
    // down to 0.
    for (int y = kHeight - 1; y >= 0; --y) std::fwrite(&rgb[size_t(y) * kWidth * 3], 1, kWidth * 3, f);
    std::fclose(f);
}

class CarEffects : public ::testing::Test {
protected:
    // A skip or fatal failure in here leaves out the test body, but TearDown still runs, so it has
    // to cope with a world that was never created.
    void SetUp() override {
        ASSERT_TRUE(context.ok());
        const std::string base = testsupport::buildDir() + "/base/";
        for (const char* name : {"effects/firepipe.eff", "effects/smokepipe.eff", "effects/dust.eff",
                                 "textures/tex04.tga", "textures/tex05.tga"}) {
            if (testsupport::readFile(base + name).empty()) GTEST_SKIP() << "no generated " << name;
        }
        ASSERT_TRUE(tgaTextures[4].loadFile((base + "textures/tex04.tga").c_str(), 0));
        ASSERT_TRUE(tgaTextures[5].loadFile((base + "textures/tex05.tga").c_str(), 0));
        for (int i = 0; i < 4; ++i) {
            firePipeEmitters[i].load((base + "effects/firepipe.eff").c_str());
            smokePipeEmitters[i].load((base + "effects/smokepipe.eff").c_str());
            dustEmitters[i].load((base + "effects/dust.eff").c_str());
        }
        resetCarEffectSteering();
        initCarSpecs();

        PhysPoolSizes pools;
        pools.rigidBodiesCount = 8;
        pools.geometriesCount = 16;
        PhysVec gravity;
        gravity.set(0, -8, 0);
        world = PhysSimulator::create(pools, gravity);
        // Rebuilding each car in its own slot clears what an earlier test left in the globals. A
        // live object must stay in every slot, because the array is still used afterwards.
        for (int i = 0; i < 4; ++i) {
            cars[i].~Car();
            new (&cars[i]) Car();
            cars[i].index = i;
        }
        // Only the player's car is in the race; the others have no body.
        Car& car = cars[0];
        PhysVec start;
        start.set(0, 0, 0);
        car.createBody(world, start);
        car.modelIndex = 0;
        for (float& g : car.wheelGroundDistance) g = 0.8f;
        countdownRunning = 0;
        frameTime = 1.6f;

        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, double(kWidth) / kHeight, 0.1, 500);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Behind the car (it faces +x), a little above and to its left.
        cameraEye.set(-11, 2.5f, -2.5f);
        // The view is built from cameraEye so that the global and the matrix describe the same
        // eye. project() reads these matrices back after drawing, so the sample points follow any
        // change of camera.
        gluLookAt(cameraEye.x, cameraEye.y, cameraEye.z, -2, 0, 0, 0, 1, 0);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    void TearDown() override {
        // The cars go first, so their destructors run while the physics world still exists.
        for (int i = 0; i < 4; ++i) {
            cars[i].~Car();
            new (&cars[i]) Car();
        }
        if (world) PhysSimulator::destroy(world);
        tgaTextures[4].release(true);
        tgaTextures[5].release(true);
        countdownRunning = 1;
    }

    // What the player's driving leaves: fire at a given strength and colour,
    // smoke on, dust at a skid level.
    void steer(float fire, float green, float skid) {
        // Writes the steering of car 0. Green 0 gives white fire (1, 1, 1) and green 1 gives (0,
        // 1, 0). Smoke is switched on by each call, so a test that wants none must clear
        // smoke.respawn after calling this.
        CarEffectSteering& e = carEffectSteering[0];
        e.fire.startLife = fire;
        setColor(e.fire, 1 - green, 1, 1 - green);
        e.fire.respawn = 1;
        e.smoke.startLife = 1;
        e.smoke.respawn = 1;
        e.dust.startLife = skid;
        e.dust.respawn = skid > 0.01f;
    }

    // Each frame is cleared first, so the returned picture shows the last frame alone, while the
    // emitters keep their state between calls. The clear colour reads back as about 5, 5 and 13, a
    // sum near 23, which is why the dark limits in the tests are 30 and 40.
    std::vector<uint8_t> runFrames(int frames) {
        for (int f = 0; f < frames; ++f) {
            glClearColor(0.02f, 0.02f, 0.05f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawCarEffects();
        }
        return grabFrame();
    }

    // Window position of a point in car coordinates (the car stands at the origin, unrotated).
    void project(double x, double y, double z, int& px, int& py) {
        // gluProject counts y from the bottom, like the rows of grabFrame, so no flip is needed.
        GLdouble model[16], proj[16];
        GLint view[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        GLdouble wx, wy, wz;
        gluProject(x, y, z, model, proj, view, &wx, &wy, &wz);
        px = int(wx);
        py = int(wy);
    }

    // side is the z of the pipe, and its negative gives the opposite one. The sample sits 0.2
    // behind the exhaust, as the car faces +x, and covers 9 by 9 pixels.
    Light aroundPipe(const std::vector<uint8_t>& rgb, float side) {
        const CarSpec& s = carSpecs[0];
        int px, py;
        project(s.exhaustX - 0.2, s.exhaustHeight, side, px, py);
        return meanAround(rgb, px, py, 4);
    }

    // Wheels run front left, front right, rear right, rear left, with -z on the left. The 0.8 drop
    // equals the wheelGroundDistance given in SetUp.
    Light aroundWheel(const std::vector<uint8_t>& rgb, int wheel) {
        const double anchors[4][3] = {{2, -0.8, -1.1}, {2, -0.8, 1.1}, {-2, -0.8, 1.1}, {-2, -0.8, -1.1}};
        int px, py;
        project(anchors[wheel][0], anchors[wheel][1], anchors[wheel][2], px, py);
        return meanAround(rgb, px, py, 8);
    }

    // Built with the fixture and destroyed after TearDown, so the textures are loaded and released
    // while the context exists.
    testsupport::GlContext context{kWidth, kHeight};
    PhysSimulator* world = nullptr;
};

}  // namespace

TEST_F(CarEffects, ExhaustGlowsBehindARevvingCarAndNotAnIdleOne) {
    // The idle picture comes first, with smoke off as well, to give the dark reference. The second
    // steer call turns smoke back on.
    steer(0, 0, 0);
    carEffectSteering[0].smoke.respawn = 0;
    const std::vector<uint8_t> idle = runFrames(40);
    steer(1, 0, 0);
    const std::vector<uint8_t> revving = runFrames(40);
    savePpm(revving, "revving");
    const float side = carSpecs[0].exhaustSide;
    for (float z : {side, -side}) {
        const Light off = aroundPipe(idle, z);
        const Light on = aroundPipe(revving, z);
        EXPECT_LT(off.r + off.g + off.b, 40) << "pipe at z " << z;
        // A short flame at the pipe over a thin smoke: the flame alone lifts
        // its surroundings by over 100.
        EXPECT_GT(on.r + on.g + on.b, off.r + off.g + off.b + 80) << "pipe at z " << z;
    }
    // Nothing far from the car: the particles ride at their anchors.
    const Light corner = meanAround(revving, 20, kHeight - 20, 10);
    EXPECT_LT(corner.r + corner.g + corner.b, 30);
}

TEST_F(CarEffects, NitroFireIsGreen) {
    steer(1, 1, 0);
    // Smoke would mix its own colour into the sample and blur the green ratios below.
    carEffectSteering[0].smoke.respawn = 0;
    const std::vector<uint8_t> nitro = runFrames(40);
    savePpm(nitro, "nitro");
    const Light l = aroundPipe(nitro, carSpecs[0].exhaustSide);
    EXPECT_GT(l.g, 20);
    EXPECT_GT(l.g, 2 * l.r);
    // The background alone has a blue of about 13, so green has to pass roughly 26 here.
    EXPECT_GT(l.g, 2 * l.b);
}

TEST_F(CarEffects, DustShowsOnlyAfterTheCountdown) {
    steer(0, 0, 1);
    carEffectSteering[0].smoke.respawn = 0;
    PhysVec velocity;
    // The body gets a speed, but nothing in runFrames steps the world, so the car stays at the
    // origin and the wheel anchors remain valid.
    velocity.set(30, 0, 0);
    cars[0].body->setVelocity(velocity);
    countdownRunning = 1;
    const std::vector<uint8_t> held = runFrames(30);
    // The dust moved on meanwhile: its particles have run through restarts.
    EXPECT_GT(dustEmitters[0].life[0], 0);
    countdownRunning = 0;
    // A single frame is enough because the emitters kept running during the held frames.
    const std::vector<uint8_t> racing = runFrames(1);
    savePpm(racing, "dust");
    for (int wheel = 0; wheel < 4; ++wheel) {
        const Light a = aroundWheel(held, wheel);
        const Light b = aroundWheel(racing, wheel);
        EXPECT_LT(a.r + a.g + a.b, 30) << "wheel " << wheel;
        EXPECT_GT(b.r + b.g + b.b, a.r + a.g + a.b + 30) << "wheel " << wheel;
    }
}

TEST_F(CarEffects, CarsWithoutABodyAreLeftAlone) {
    steer(1, 0, 1);
    // steer fills slot 0 only, so the other cars get fire here. Without a body their emitters must
    // not advance, hence the exact comparison of a particle's life below.
    for (int i = 1; i < 4; ++i) carEffectSteering[i].fire.startLife = 1;
    const float before = firePipeEmitters[2].life[0];
    runFrames(3);
    EXPECT_EQ(firePipeEmitters[2].life[0], before);
    // Shows that the frames did run the fire of the car that has a body.
    EXPECT_NE(firePipeEmitters[0].life[0], 0);
}
