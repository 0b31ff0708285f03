// The player's per-frame driving: keys to push and steering, the engine and
// its sounds, nitro, drift, effects, and the progress along the route points.
#include <cassert>
#include <cmath>

#include "audio/game_sounds.h"
#include "platform/win_messages.h"
#include "graphics/particle_emitter.h"
#include "math/heading.h"
#include "math/vec_functions.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "platform/key_state.h"
#include "shell/settings.h"
#include "vehicles/car.h"
#include "vehicles/driving_common.h"

namespace {

bool isPlaying(const SoundEffect& effect) {
    ALint state = 0;
    alGetSourcei(effect.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void clampUnit(float& v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
}

double clockValue(const RaceClock& c) { return c.minutes * 10000.0 + c.seconds * 100.0 + c.hundredths; }

}  // namespace

void Car::drivePlayer(float dt) {
    assert(index == 0);
    const bool sound = settings.soundEnabled;

    // 1. Speed.
    const PhysVec v = body->getVelocity();
    const float A = vecLength(v);
    float S = A;
    if (v.x * v.x + v.y * v.y + v.z * v.z < 1e-6f) S = 0;
    playerSpeed = A;
    speedometerSpeed = S;
    const float P = playerStats.power * 1.15f;

    // 2. Nitro.
    const bool nitroPlaying = isPlaying(nitroSound);
    float B = 1.0f;
    if (keyDown[VK_SPACE]) {
        if (nitro > 0) {
            nitro -= 0.15f * dt;
            B = 1.25f;
            if (!nitroPlaying && sound) nitroSound.play();
        }
        if (nitro <= 0) {
            nitro = 0;
            if (nitroPlaying && sound) nitroSound.stop();
        }
    } else if (nitroPlaying && sound) {
        nitroSound.stop();
    }

    // 3, 4. Engine speed.
    updateTargetRpm(*this, S);
    easeRpm(*this, dt);

    // 5. Engine sounds, from last frame's throttle.
    engineSounds[0].setGain(throttleLevel);
    engineCoastSound.setGain(1 - throttleLevel);
    const float pitch = enginePitch(rpm);
    alSourcef(engineSounds[0].source, AL_PITCH, pitch);
    alSourcef(engineCoastSound.source, AL_PITCH, pitch);

    // 6. Drive keys.
    const PhysVec forward = body->getTransform().rot.column(0);
    if (keyDown[VK_UP]) {
        braking = false;
        reverseEngaged = false;
        const bool gearPlaying = isPlaying(gearSound);
        if (soundedGear != gear) {
            if (!gearPlaying && sound) gearSound.play();
            soundedGear = gear;
        }
        if (throttleLevel < 1) {
            throttleLevel += 0.02f * dt;
            if (throttleLevel > 1) throttleLevel = 1;
        }
        int32_t bandGear = 0;
        float push = 0;
        // A car at rest (speed below the speedometer's zero) has no band; left
        // at its last push it could never start, so it pulls away in first.
        if (S == 0) {
            bandGear = 1;
            push = 140;
        }
        if (S == 0 || gearBand(S, bandGear, push)) {
            driveForce = push * P * B;
            gear = bandGear;
        }
    } else if (keyDown[VK_DOWN]) {
        braking = true;
        const bool gearPlaying = isPlaying(gearSound);
        if (soundedGear != gear && sound) {
            if (!gearPlaying) gearSound.play();
            soundedGear = gear;
        }
        if (gear == -1) {
            if (throttleLevel < 1) {
                throttleLevel += 0.02f * dt;
                if (throttleLevel > 1) throttleLevel = 1;
            }
        } else if (throttleLevel > 0) {
            throttleLevel -= 0.02f * dt;
            if (throttleLevel < 0) throttleLevel = 0;
        }
        const double h = headingDifference(v, forward);
        driveForce = std::fabs(h) < 1.570796 ? -100.0f : 100.0f;
        if (A < 1) driveForce *= std::sqrt(A);
        if (reverseEngaged) {
            gear = -1;
            if (S > 0 && S <= 9)
                driveForce = -140 * P * B;
            else
                driveForce += 0.1f * dt;
        } else {
            float s = (S - 1) * 0.2f;
            clampUnit(s);
            if (s > skidLevel) skidLevel = s;
        }
    } else {
        if (braking && S < 1) reverseEngaged = true;
        if (throttleLevel > 0) {
            throttleLevel -= 0.02f * dt;
            if (throttleLevel < 0) throttleLevel = 0;
        }
        driveForce = 0;
    }

    // 7. Steering.
    if (keyDown[VK_LEFT]) {
        steering += 0.05f * dt;
        if (steering > 0.7f) steering = 0.7f;
    } else if (keyDown[VK_RIGHT]) {
        steering -= 0.05f * dt;
        if (steering < -0.7f) steering = -0.7f;
    } else {
        steering -= steering * 0.075f * dt;
        if (std::fabs(steering) < 0.02f) steering = 0;
    }

    // 8. Tyre squeal.
    const PhysVec position = body->getPosition();
    skidSound.setPositionVelocity(position.x, position.y, position.z, v.x, v.y, v.z);
    if (rearGrip < 0.75f && S > 5.4f)
        skidLevel += 0.01f * dt;
    else
        skidLevel -= 0.0125f * dt;
    clampUnit(skidLevel);
    skidSound.setGain(skidLevel);

    // 9. Wind.
    float wind = S * 0.066f - 1;
    clampUnit(wind);
    if (isPlaying(windSound) && sound) windSound.setGain(wind);

    // 10. Drift: meter, nitro refill and points.
    if (rearGrip < 0.4f && S > 8) {
        if (driftMeter < 4) driftMeter += 0.01f * dt;
    } else if (driftMeter > 0) {
        driftMeter -= 0.02f * dt;
    }
    if (driftMeter > 1) {
        if (nitro < 100) {
            nitro += (driftMeter - 1) * 0.1f * dt;
            if (nitro > 100) nitro = 100;
        }
        driftPoints += (driftMeter - 1) * 0.1f * dt;
    } else {
        driftPoints = 0;
    }

    // 11. Effects.
    ParticleEmitter& dust = dustEmitters[index];
    dust.startLife = skidLevel;
    dust.respawn = skidLevel > 0.01f;
    ParticleEmitter& fire = firePipeEmitters[index];
    float f = (rpm - 4000) * 0.00025f;
    clampUnit(f);
    setColor(fire, 1, 1, 1);
    if (B > 1) {
        setColor(fire, 0, 1, 0);
        f = 1;
    }
    fire.startLife = f;
    fire.respawn = true;
    ParticleEmitter& smoke = smokePipeEmitters[index];
    smoke.startLife = 1;
    smoke.respawn = true;

    // 12. Countdown: held still.
    if (countdownRunning) {
        driveForce = 0.01f;
        steering = 0;
        PhysVec zero;
        body->setVelocity(zero);
        body->setAngularMomentum(zero);
    }

    // 13. After the finish: brake and circle.
    if (raceFinished) {
        const double h = headingDifference(v, forward);
        const bool ahead = std::fabs(h) < 1.570796;
        if (A >= 1)
            driveForce = ahead ? -100.0f : 1.0f;
        else
            driveForce = ahead ? -100.0f * std::sqrt(A) : std::sqrt(A);
        steering = 0.7f;
    }

    // 14. Progress, laps and place.
    const int32_t n = nextRoutePoint;
    if (routePointInReach(position, n)) {
        for (int slot = 0; slot < 4; slot++)
            if (standings[slot].carIndex == 0) playerPlace = slot + 1;
        checkpointSound.setPositionVelocity(position.x, position.y, position.z, v.x, v.y, v.z);
        if (sound) checkpointSound.play();
        if (n == 0) {
            lapsStarted += 1;
            if (clockValue(bestLapTime) >= clockValue(lapTime) || lapsStarted == 2) bestLapTime = lapTime;
            lapTime.minutes = 0;
            lapTime.seconds = 0;
            lapTime.hundredths = 0;
            if (lapsStarted > lapCount) {
                lapsStarted = lapCount;
                raceFinished = 1;
            }
        }
        routePointsPassed += 1;
        nextRoutePoint = nextRouteIndex(n);
    }
}
