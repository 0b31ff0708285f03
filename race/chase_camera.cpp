#include "race/chase_camera.h"

#include <AL/al.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "audio/game_sounds.h"
#include "audio/sound_effect.h"
#include "physics/physics.h"
#include "race/race_state.h"
#include "platform/frame_time.h"
#include "vehicles/car.h"

int32_t cameraMode = 0;
float cameraHeadingTarget[2] = {1, 0};
float cameraHeading[2] = {-10, -3};
float finishOrbitAngle = 0;
PhysVec cameraEye;
PhysVec viewerPosition;
PhysVec viewerDirection;

namespace {

// Behind, up, look-ahead and look-at height of each placement.
struct PlacementShape {
    float behind, up, ahead, lookDown;
};
constexpr PlacementShape kPlacements[4] = {
    {6.5f, 2.0f, 30.0f, -1.0f},
    {8.0f, 2.2f, 30.0f, -1.0f},
    {9.0f, 3.0f, 15.0f, 0.0f},
    {14.0f, 500.0f, 10.0f, 0.0f},
};

PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

// Unit vector, or zero for one shorter than 0.001.
PhysVec unitOrZero(PhysVec v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length < 0.001f) return vec(0, 0, 0);
    return vec(v.x / length, v.y / length, v.z / length);
}

void easeComponent(int i) {
    const float d = cameraHeadingTarget[i] - cameraHeading[i];
    if (d > 0.01f)
        cameraHeading[i] += std::fabs(d) * 0.01f * frameTime;
    else if (-d > 0.01f)
        cameraHeading[i] -= std::fabs(d) * 0.01f * frameTime;
}

void overheadView() {
    const PhysVec p = cars[0].body ? cars[0].body->getPosition() : PhysVec();
    glLoadIdentity();
    glTranslatef(0, 7, -150);
    glTranslatef(-p.x, p.z, 0);
    glRotatef(90, 1, 0, 0);
}

void placeListener(const PhysVec& p) {
    const float hx = cameraHeading[0];
    const float hz = cameraHeading[1];
    setListenerPosition(p.x - 12 * hx, p.y + 5, p.z - 12 * hz);
    const PhysVec v = cars[0].body ? cars[0].body->getVelocity() : PhysVec();
    const ALfloat velocity[3] = {v.x, v.y, v.z};
    alListenerfv(AL_VELOCITY, velocity);
    const PhysVec at = unitOrZero(vec((15 * hx + p.x) - (p.x - 12 * hx), p.y - (p.y + 5),
                                      (15 * hz + p.z) - (p.z - 12 * hz)));
    setListenerOrientation(at.x, at.y, at.z, 0, 1, 0);
}

void moveRaceSources() {
    for (int i = 0; i < 4; i++) {
        if (!cars[i].body) continue;
        const PhysVec p = cars[i].body->getPosition();
        const PhysVec v = cars[i].body->getVelocity();
        if (i == 0) {
            engineCoastSound.setPositionVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
            gearSound.setPositionVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
            nitroSound.setPositionVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
            windSound.setPositionVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
        }
        engineSounds[i].setPositionVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
    }
}

}  // namespace

CameraPlacement chasePlacement(int32_t mode, const PhysVec& p) {
    const PlacementShape& s = kPlacements[(mode >= 0 && mode < 4) ? mode : 0];
    const float hx = cameraHeading[0];
    const float hz = cameraHeading[1];
    CameraPlacement placement;
    placement.eye = vec(p.x - s.behind * hx, p.y + s.up, p.z - s.behind * hz);
    placement.lookAt = vec(p.x + s.ahead * hx, p.y + s.lookDown, p.z + s.ahead * hz);
    return placement;
}

void easeCameraHeading(PhysVec v) {
    finishOrbitAngle += 0.007f * frameTime;
    if (raceFinished) {
        v.x = 23 * std::cos(finishOrbitAngle);
        v.z = 23 * std::sin(finishOrbitAngle);
    }
    const float h = std::sqrt(v.x * v.x + v.z * v.z);
    // A standing or crawling car has no direction to offer: the target holds.
    if (h > 1) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        cameraHeadingTarget[0] = v.x / length;
        cameraHeadingTarget[1] = v.z / length;
    }
    // A long frame would overshoot; it leaves the heading alone.
    if (frameTime < 9.5f) {
        easeComponent(0);
        easeComponent(1);
    }
}

void updateChaseCamera(int32_t car) {
    if (car == -1) {
        overheadView();
        return;
    }
    if (car < 0 || car > 3 || !cars[car].body) return;
    const PhysVec p = cars[car].body->getPosition();
    easeCameraHeading(cars[car].body->getVelocity());

    const CameraPlacement view = chasePlacement(cameraMode, p);
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.lookAt.x, view.lookAt.y, view.lookAt.z, 0, 1, 0);

    cameraEye = chasePlacement(0, p).eye;
    const CameraPlacement viewer = chasePlacement(1, p);
    viewerPosition = viewer.eye;
    viewerDirection = unitOrZero(PhysVec::difference(viewer.lookAt, viewer.eye));

    placeListener(p);
    moveRaceSources();
}
