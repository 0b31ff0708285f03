#include "graphics/chase_view.h"

#include <AL/al.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "audio/game_sounds.h"
#include "audio/sound_effect.h"
#include "math/vec_functions.h"
#include "physics/physics.h"
#include "race/chase_camera.h"
#include "vehicles/car.h"

namespace {

PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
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
    const PhysVec at = vecUnitOrZero(vec((15 * hx + p.x) - (p.x - 12 * hx), p.y - (p.y + 5),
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

void updateChaseCamera(int32_t car) {
    if (car == -1) {
        overheadView();
        return;
    }
    if (car < 0 || car > 3 || !cars[car].body) return;
    const CameraPlacement view = followCar(car);
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.lookAt.x, view.lookAt.y, view.lookAt.z, 0, 1, 0);
    const PhysVec p = cars[car].body->getPosition();
    placeListener(p);
    moveRaceSources();
}
