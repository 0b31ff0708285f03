#include "graphics/car_effects.h"

#include <initializer_list>

#include "assets/car_models.h"
#include "assets/tga_texture.h"
#include "graphics/particle_emitter.h"
#include "math/transform_matrix.h"
#include "math/vector3.h"
#include "physics/physics.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "platform/frame_time.h"
#include "vehicles/car.h"
#include "vehicles/effect_steering.h"

namespace {

constexpr float kDustSpeed = 100;         // length of the dust's base velocity
constexpr float kExhaustSpeed = -120;     // factor on the forward axis for the exhaust's
constexpr int kDustTexture = 4;           // tex04.tga: dust and smoke
constexpr int kFireTexture = 5;           // tex05.tga: fire

void drawAt(ParticleEmitter& emitter, const Vector3& anchor, uint32_t texture) {
    emitter.draw(anchor.x, anchor.y, anchor.z, cameraEye.x, cameraEye.y, cameraEye.z, texture);
}

void steer(ParticleEmitter& emitter, const EffectSteering& steering) {
    emitter.startLife = steering.startLife;
    emitter.respawn = steering.respawn;
    for (int k = 0; k < 3; ++k) emitter.color[k] = steering.color[k];
}

EffectSteering steeringOf(const ParticleEmitter& emitter) {
    EffectSteering steering;
    steering.startLife = emitter.startLife;
    steering.respawn = emitter.respawn;
    for (int k = 0; k < 3; ++k) steering.color[k] = emitter.color[k];
    return steering;
}

}  // namespace

void resetCarEffectSteering() {
    for (int i = 0; i < 4; ++i) {
        carEffectSteering[i].dust = steeringOf(dustEmitters[i]);
        carEffectSteering[i].fire = steeringOf(firePipeEmitters[i]);
        carEffectSteering[i].smoke = steeringOf(smokePipeEmitters[i]);
    }
}

void drawCarEffects() {
    const uint32_t dustTexture = tgaTextures[kDustTexture].glName;
    const uint32_t fireTexture = tgaTextures[kFireTexture].glName;
    for (int i = 0; i < 4; ++i) {
        const Car& car = cars[i];
        // Outside a race the cars have no bodies and nothing to show.
        if (!car.body) continue;
        const PhysMat3 rotation = car.body->getRotation();
        PhysVec forward = rotation.column(0);
        forward.normalize();
        const Mat4 m = transformMatrix(car.body->getTransform());

        // Dust streams away against the direction of travel; a car at rest gives zero.
        PhysVec dustBase = PhysVec::negated(car.body->getVelocity());
        dustBase.normalize();
        dustBase.scaleBy(kDustSpeed);
        ParticleEmitter& dust = dustEmitters[i];
        steer(dust, carEffectSteering[i].dust);
        dust.update(frameTime, dustBase.x, dustBase.y, dustBase.z);
        const float* g = car.wheelGroundDistance;
        const Vector3 dustAnchors[4] = {Vector3(2, -g[0], -1.1f), Vector3(2, -g[1], 1.1f),
                                        Vector3(-2, -g[2], 1.1f), Vector3(-2, -g[3], -1.1f)};
        for (const Vector3& a : dustAnchors) {
            const Vector3 world = m.transformPoint(a);
            // The dust keeps moving during the countdown, so its cloud is under way at the start.
            if (!countdownRunning) drawAt(dust, world, dustTexture);
        }

        const PhysVec exhaustBase = PhysVec::scaled(forward, kExhaustSpeed);
        ParticleEmitter& fire = firePipeEmitters[i];
        ParticleEmitter& smoke = smokePipeEmitters[i];
        steer(fire, carEffectSteering[i].fire);
        steer(smoke, carEffectSteering[i].smoke);
        fire.update(frameTime, exhaustBase.x, exhaustBase.y, exhaustBase.z);
        smoke.update(frameTime, exhaustBase.x, exhaustBase.y, exhaustBase.z);
        const bool knownModel = car.modelIndex >= 0 && car.modelIndex < kCarModelCount;
        const CarSpec row = knownModel ? carSpecs[car.modelIndex] : CarSpec{};
        for (float side : {row.exhaustSide, -row.exhaustSide}) {
            const Vector3 pipe = m.transformPoint(Vector3(row.exhaustX, row.exhaustHeight, side));
            // Smoke first, so the fire lies over it.
            drawAt(smoke, pipe, dustTexture);
            drawAt(fire, pipe, fireTexture);
        }
    }
}
