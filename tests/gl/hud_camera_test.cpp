// The chase camera in GL and OpenAL: the view, the camera values, the listener and the moved sources.
#include <AL/al.h>
#include <AL/alc.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "audio/game_sounds.h"
#include "graphics/chase_view.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "sim/car_world.h"
#include "support/gl_context.h"

namespace {

using carworld::vec;

void modelview(float m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }

// Elements are in GL's column-major order, so a failure at element 12, 13 or 14 points to the
// translation and the lower ones to the rotation.
void expectMatrix(const float* got, const float* want, const char* what) {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " element " << i;
}

// Lets GL compute the expected view on a pushed matrix, so the view under test stays in place. It
// needs GL_MODELVIEW as the current matrix mode, which SetUp selects.
void lookAtMatrix(PhysVec eye, PhysVec at, float m[16]) {
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z, 0, 1, 0);
    modelview(m);
    glPopMatrix();
}

PhysVec sourcePosition(const SoundEffect& s) {
    PhysVec p;
    alGetSource3f(s.alSource, AL_POSITION, &p.x, &p.y, &p.z);
    return p;
}

PhysVec sourceVelocity(const SoundEffect& s) {
    PhysVec p;
    alGetSource3f(s.alSource, AL_VELOCITY, &p.x, &p.y, &p.z);
    return p;
}

void expectVec(PhysVec got, float x, float y, float z, const char* what) {
    EXPECT_NEAR(got.x, x, 1e-3f) << what;
    EXPECT_NEAR(got.y, y, 1e-3f) << what;
    EXPECT_NEAR(got.z, z, 1e-3f) << what;
}

// Puts four cars at separate places with separate velocities and gives each test a live GL context
// and AL context. Car 0 faces +x, so the expected eye positions are plain offsets along x from its
// place (10, 1, 20).
class ChaseCameraView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        device = alcOpenDevice(nullptr);
        ASSERT_NE(device, nullptr);
        context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
        // Comes after the context is made current, because AL calls act on the current context.
        // The tests read back only source positions and velocities, never samples.
        for (SoundEffect* s : sounds()) s->load("no-such-sound.wav", true);

        // No two cars share a position or velocity, so a source tied to the wrong car fails: car
        // 3, for one, moves at (23, 1.5, -3).
        const float positions[4][3] = {{10, 1, 20}, {30, 1, 25}, {50, 1, 30}, {70, 1, 35}};
        for (int i = 0; i < 4; i++) {
            world.place(i, positions[i][0], positions[i][1], positions[i][2]);
            cars[i].body->setPosition(vec(positions[i][0], positions[i][1], positions[i][2]));
            cars[i].body->setVelocity(vec(20.0f + i, 0.5f * i, -1.0f * i));
        }
        cameraMode = 1;
        // Heading and target agree at the start, so no turn is pending unless a test changes the
        // car's velocity or the heading.
        cameraHeading[0] = 1;
        cameraHeading[1] = 0;
        cameraHeadingTarget[0] = 1;
        cameraHeadingTarget[1] = 0;
        frameTime = 1;
        raceFinished = 0;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        // Sources go first, while their context is still current; the context is then detached
        // before it is destroyed, and the device closes last. TearDown also runs when an assertion
        // ended SetUp early, so context and device may be null.
        for (SoundEffect* s : sounds()) {
            s->release();
            *s = SoundEffect{};
        }
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
    static std::vector<SoundEffect*> sounds() {
        return {&engineSounds[0], &engineSounds[1], &engineSounds[2], &engineSounds[3],
                &engineCoastSound, &gearSound, &nitroSound, &windSound};
    }
    testsupport::GlContext gl{32, 32};
    carworld::World world{false};
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

TEST_F(ChaseCameraView, ViewerValuesDescribeModeOne) {
    updateChaseCamera(0);
    float view[16], want[16];
    modelview(view);
    expectVec(viewerPosition, 10 - 8, 1 + 2.2f, 20, "viewerPosition");
    // The view aims at the ground 30 ahead of the car, (40, 0, 20). From the eye at (2, 3.2, 20)
    // that is (38, -3.2, 0), of length about 38.13, so the unit direction is about (0.996, -0.084,
    // 0).
    const float n = std::sqrt(38.0f * 38 + 3.2f * 3.2f);
    expectVec(viewerDirection, 38 / n, -3.2f / n, 0, "viewerDirection");
    expectVec(cameraEye, 10 - 6.5f, 1 + 2, 20, "cameraEye");
    // Any target along the same line of sight gives the same matrix, so one unit along
    // viewerDirection stands for the real look-at point.
    lookAtMatrix(viewerPosition, PhysVec::sum(viewerPosition, viewerDirection), want);
    expectMatrix(view, want, "mode 1 is the viewer's view");

    // Mode 0 is closer while viewerPosition keeps the eight-behind eye.
    cameraMode = 0;
    // The second view starts from identity again, as the expected one in lookAtMatrix does.
    glLoadIdentity();
    updateChaseCamera(0);
    modelview(view);
    expectVec(viewerPosition, 10 - 8, 1 + 2.2f, 20, "viewerPosition in mode 0");
    lookAtMatrix(cameraEye, vec(10 + 30, 0, 20), want);
    expectMatrix(view, want, "mode 0");
}

TEST_F(ChaseCameraView, ListenerAndSources) {
    updateChaseCamera(0);
    PhysVec p, v;
    alGetListener3f(AL_POSITION, &p.x, &p.y, &p.z);
    alGetListener3f(AL_VELOCITY, &v.x, &v.y, &v.z);
    float o[6];
    alGetListenerfv(AL_ORIENTATION, o);
    expectVec(p, 10 - 12, 1 + 5, 20, "listener position");
    expectVec(v, 20, 0, 0, "listener velocity: car 0's");
    // The listener at (-2, 6, 20) faces a point 15 ahead of the car at the car's own height, (25,
    // 1, 20): a difference of (27, -5, 0).
    const float n = std::sqrt(27.0f * 27 + 25);
    expectVec(vec(o[0], o[1], o[2]), 27 / n, -5 / n, 0, "listener facing");
    expectVec(vec(o[3], o[4], o[5]), 0, 1, 0, "listener up");
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const PhysVec carPosition = cars[i].body->getPosition();
        expectVec(sourcePosition(engineSounds[i]), carPosition.x, carPosition.y, carPosition.z, "engine");
        expectVec(sourceVelocity(engineSounds[i]), 20.0f + i, 0.5f * i, -1.0f * i, "engine velocity");
    }
    // These four have no counterpart on the other cars and all sit at car 0.
    for (const SoundEffect* s : {&engineCoastSound, &gearSound, &nitroSound, &windSound})
        expectVec(sourcePosition(*s), 10, 1, 20, "car 0's own sounds");
    // AL holds an error until it is read, so one check at the end also catches a failure in the
    // calls above.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(ChaseCameraView, LongFrameHoldsTheHeadingButNotTheView) {
    // The car now moves along +z, a quarter turn from the heading, so any turning would show in
    // cameraHeading[1].
    cars[0].body->setVelocity(vec(0, 0, 20));
    frameTime = 9.5f;
    updateChaseCamera(0);
    EXPECT_FLOAT_EQ(cameraHeading[0], 1);
    EXPECT_FLOAT_EQ(cameraHeading[1], 0);
    EXPECT_FLOAT_EQ(cameraHeadingTarget[1], 1);  // the target still follows the car
    cars[0].body->setPosition(vec(100, 1, 20));
    glLoadIdentity();
    updateChaseCamera(0);
    expectVec(viewerPosition, 100 - 8, 1 + 2.2f, 20, "the eye follows the car");
    PhysVec p;
    alGetListener3f(AL_POSITION, &p.x, &p.y, &p.z);
    expectVec(p, 100 - 12, 6, 20, "the listener follows the car");
}

TEST_F(ChaseCameraView, OverheadViewDoesNothingElse) {
    const PhysVec eyeBefore = cameraEye;
    const float orbitBefore = finishOrbitAngle;
    // Neither unit length nor equal to its target, so any smoothing or normalising of the heading
    // would change it.
    cameraHeading[0] = 0.3f;
    glLoadIdentity();
    updateChaseCamera(-1);
    float view[16], want[16];
    modelview(view);
    glPushMatrix();
    glLoadIdentity();
    // GL applies these to a point in reverse order. Car 0 at (10, 1, 20) is rotated to (10, -20,
    // 1), moved to (0, 0, 1) and ends at (0, 7, -149), seen from straight above.
    glTranslatef(0, 7, -150);
    glTranslatef(-10, 20, 0);
    glRotatef(90, 1, 0, 0);
    modelview(want);
    glPopMatrix();
    expectMatrix(view, want, "overhead");
    EXPECT_FLOAT_EQ(cameraEye.x, eyeBefore.x);
    EXPECT_FLOAT_EQ(finishOrbitAngle, orbitBefore);
    EXPECT_FLOAT_EQ(cameraHeading[0], 0.3f);
}

}  // namespace
