// The player's per-frame driving: keys to push and steering, the engine and
// its sounds, nitro, drift, effects, and the progress along the route points.
#include <cassert>
#include <cmath>

#include "math/heading.h"
#include "math/vec_functions.h"
#include "platform/key_state.h"
#include "platform/win_messages.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "vehicles/car.h"
#include "vehicles/car_sounds.h"
#include "vehicles/driving_common.h"
#include "vehicles/effect_steering.h"

namespace {

void clampUnit(float& v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
}

// Packs a clock into one number for ordering, not a duration: 1 minute, 23 seconds and 45
// hundredths give 12345. The order holds while seconds and hundredths stay below 100.
double clockValue(const RaceClock& c) { return c.minutes * 10000.0 + c.seconds * 100.0 + c.hundredths; }

}  // namespace

// Runs once per frame for car 0, which must already have a body. The order of the steps matters:
// the skid level and rpm settle before the effects read them, and the countdown and finish steps
// come after the keys so that they override the force and steering chosen there.
void Car::drivePlayer(float dt) {
    assert(index == 0);
    const bool sound = carSoundsEnabled();

    // 1. Speed.
    const PhysVec v = body->getVelocity();
    const float A = vecLength(v);
    float S = A;
    // Below about 0.001 units of speed S becomes exactly 0, which the S == 0 tests further down
    // rely on. A keeps the raw speed.
    if (v.x * v.x + v.y * v.y + v.z * v.z < 1e-6f) S = 0;
    playerSpeed = A;
    speedometerSpeed = S;
    const float P = playerStats.power * 1.15f;

    // 2. Nitro.
    const bool nitroPlaying = carSoundPlaying(CarSound::Nitro);
    float B = 1.0f;
    if (keyDown[VK_SPACE]) {
        if (nitro > 0) {
            // The frame that empties the tank still gets the full boost, because B is set before
            // the empty check below.
            nitro -= 0.15f * dt;
            B = 1.25f;
            if (!nitroPlaying && sound) playCarSound(CarSound::Nitro);
        }
        if (nitro <= 0) {
            nitro = 0;
            if (nitroPlaying && sound) stopCarSound(CarSound::Nitro);
        }
    } else if (nitroPlaying && sound) {
        stopCarSound(CarSound::Nitro);
    }

    // 3, 4. Engine speed.
    updateTargetRpm(*this, S);
    easeRpm(*this, dt);

    // 5. Engine sounds, from last frame's throttle.
    setCarSoundGain(CarSound::Engine0, throttleLevel);
    // The two engine gains always sum to 1, so the sounds crossfade: throttle 0.3 plays the
    // coasting one at 0.7.
    setCarSoundGain(CarSound::EngineCoast, 1 - throttleLevel);
    const float pitch = enginePitch(rpm);
    setCarSoundPitch(CarSound::Engine0, pitch);
    setCarSoundPitch(CarSound::EngineCoast, pitch);

    // 6. Drive keys.
    const PhysVec forward = body->getTransform().rot.column(0);
    if (keyDown[VK_UP]) {
        braking = false;
        reverseEngaged = false;
        const bool gearPlaying = carSoundPlaying(CarSound::Gear);
        if (soundedGear != gear) {
            if (!gearPlaying && sound) playCarSound(CarSound::Gear);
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
        // At rest the first test skips gearBand, so gear 1 and push 140 stand. When a moving car
        // matches no band, force and gear keep their last values.
        if (S == 0 || gearBand(S, bandGear, push)) {
            driveForce = push * P * B;
            gear = bandGear;
        }
    } else if (keyDown[VK_DOWN]) {
        braking = true;
        const bool gearPlaying = carSoundPlaying(CarSound::Gear);
        if (soundedGear != gear && sound) {
            if (!gearPlaying) playCarSound(CarSound::Gear);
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
        // The force opposes the motion, whichever way the car rolls. Below speed 1 it shrinks with
        // the square root, so 0.25 gives 50 instead of 100 and the car is not thrown past
        // standstill.
        driveForce = pointsAhead(h) ? -100.0f : 100.0f;
        if (A < 1) driveForce *= std::sqrt(A);
        if (reverseEngaged) {
            gear = -1;
            // Up to speed 9 the reverse push replaces the braking force; above that the opposing
            // force stays and holds the car back.
            if (S > 0 && S <= 9)
                driveForce = -140 * P * B;
            else
                driveForce += 0.1f * dt;
        } else {
            // Hard braking squeals by speed: 3.5 gives 0.5, and 6 or more gives 1. It can only
            // raise the level, never cut a louder skid.
            float s = (S - 1) * 0.2f;
            clampUnit(s);
            if (s > skidLevel) skidLevel = s;
        }
    } else {
        // Reverse needs both drive keys released after braking, with speed under 1. Only the next
        // press of Down then backs up; Up clears both flags.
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
        // Released steering decays in proportion to its angle, 0.4 to 0.37 for a dt of 1, so it
        // needs the snap to 0 below to end.
        steering -= steering * 0.075f * dt;
        if (std::fabs(steering) < 0.02f) steering = 0;
    }

    // 8. Tyre squeal.
    const PhysVec position = body->getPosition();
    placeCarSound(CarSound::Skid, position, v);
    if (rearGrip < 0.75f && S > 5.4f)
        skidLevel += 0.01f * dt;
    else
        skidLevel -= 0.0125f * dt;
    clampUnit(skidLevel);
    setCarSoundGain(CarSound::Skid, skidLevel);

    // 9. Wind.
    float wind = S * 0.066f - 1;
    clampUnit(wind);
    if (carSoundPlaying(CarSound::Wind) && sound) setCarSoundGain(CarSound::Wind, wind);

    // 10. Drift: meter, nitro refill and points.
    if (rearGrip < 0.4f && S > 8) {
        if (driftMeter < 4) driftMeter += 0.01f * dt;
    } else if (driftMeter > 0) {
        driftMeter -= 0.02f * dt;
    }
    // Only the part of the meter above 1 pays: at 3, nitro and points each gain 0.2 per unit of
    // dt. Points are lost as soon as the meter is back at 1 or less.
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
    CarEffectSteering& effects = carEffectSteering[index];
    EffectSteering& dust = effects.dust;
    dust.startLife = skidLevel;
    dust.respawn = skidLevel > 0.01f;
    EffectSteering& fire = effects.fire;
    // Flame life grows with rpm: 0 at 4000, 0.5 at 6000, 1 at 8000. A nitro boost this frame
    // overrides it with full green flames.
    float f = (rpm - 4000) * 0.00025f;
    clampUnit(f);
    setColor(fire, 1, 1, 1);
    if (B > 1) {
        setColor(fire, 0, 1, 0);
        f = 1;
    }
    fire.startLife = f;
    fire.respawn = true;
    EffectSteering& smoke = effects.smoke;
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
        const bool ahead = pointsAhead(h);
        // Forward motion is braked, and otherwise a slight push keeps the car creeping round at
        // full left lock.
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
        placeCarSound(CarSound::Checkpoint, position, v);
        if (sound) playCarSound(CarSound::Checkpoint);
        if (n == 0) {
            lapsStarted += 1;
            // The lap just ended is compared before its clock is cleared below. At a count of 2 it
            // is taken unconditionally, replacing whatever bestLapTime held.
            if (clockValue(bestLapTime) >= clockValue(lapTime) || lapsStarted == 2) bestLapTime = lapTime;
            lapTime.minutes = 0;
            lapTime.seconds = 0;
            lapTime.hundredths = 0;
            // With lapCount 3, a count of 4 ends the race and is put back to 3, so the counter
            // never stays above the lap total.
            if (lapsStarted > lapCount) {
                lapsStarted = lapCount;
                raceFinished = 1;
            }
        }
        routePointsPassed += 1;
        nextRoutePoint = nextRouteIndex(n);
    }
}
