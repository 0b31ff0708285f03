// A computer driver's per-frame decisions: aim along the route points, hold
// the target speed through the gears, get unstuck, and count progress.
#include <cassert>
#include <cmath>

#include "math/heading.h"
#include "math/vec_functions.h"
#include "platform/frame_time.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "vehicles/car.h"
#include "vehicles/car_sounds.h"
#include "vehicles/driving_common.h"
#include "vehicles/effect_steering.h"

void Car::driveComputer(float dt) {
    assert(index >= 1 && index <= 3);
    // 1. Motion and the extra roll of wheel 0.
    const PhysVec f = body->getTransform().rot.column(0);
    const PhysVec v = body->getVelocity();
    const double h = headingDifference(v, f);
    const float sign = pointsAhead(h) ? 1.0f : -1.0f;
    wheelSpin[0] -= v.projectOnto(f).length() * 1.0995574f * sign * frameTime;

    // 2. Speed, direction of travel, position.
    const float s = vecLength(v);
    const PhysVec u = vecNormalized(v);
    const PhysVec P = body->getPosition();
    const float F = playerStats.power * 1.3f;

    // 3. Engine.
    updateTargetRpm(*this, s);
    easeRpm(*this, dt);
    const float pitch = enginePitch(rpm);
    float gain = pitch * 0.4f;
    if (gain < 0.15f) gain = 0.15f;
    if (gain > 1) gain = 1;
    setCarSoundGain(engineSound(index), gain);
    setCarSoundPitch(engineSound(index), pitch);

    // 4. Aim at the steering target, horizontally.
    const int32_t targetIndex = (steerTarget >= 0 && steerTarget < kMaxRoutePoints) ? steerTarget : 0;
    const RoutePoint& t = routePoints[targetIndex];
    PhysVec toTarget;
    toTarget.set(t.x - P.x, 0, t.z - P.z);
    const PhysVec d = vecNormalized(toTarget);
    const double e = headingDifference(u, d);
    const float T = std::fabs(e) > 0.5 ? 4.0f : 30.0f;

    // 5. Next steering target.
    PhysVec targetPosition;
    targetPosition.set(t.x, t.y, t.z);
    if (vecDistance(P, targetPosition) < 15) steerTarget = nextRouteIndex(targetIndex);

    // 6. Stuck: back on its wheels after 4.5 s at rest.
    if (s < 0.3f && !countdownRunning && !raceFinished) {
        stuckTimer += 0.01f * dt;
        if (stuckTimer > 4.5f) {
            resetUpright();
            stuckTimer = 0;
        }
    } else {
        stuckTimer = 0;
    }

    // 7. Crawling: reverse after 3 s.
    if (s < 1.5f && !reversing && !countdownRunning && !raceFinished) {
        reverseTimer += 0.01f * dt;
        if (reverseTimer > 3) reversing = true;
    }
    if (s >= 1.5f && !reversing) reverseTimer = 0;

    // 8. Reverse manoeuvre, counted down on the same timer.
    if (reversing) {
        driveForce = -160 * F;
        reverseTimer -= 0.02f * dt;
        if (reverseTimer <= 0) {
            reversing = false;
            reverseTimer = 0;
        }
    }

    // 9. Drive below the target speed.
    if (s < T && !reversing) {
        if (soundedGear != gear) soundedGear = gear;
        int32_t bandGear = 0;
        float push = 0;
        if (gearBand(s, bandGear, push)) {
            driveForce = push * F;
            gear = bandGear;
        }
    }

    // 10. Brake at or above it, with the bare rating.
    if (s >= T && !reversing) {
        driveForce = (playerStats.power * 1.5f + 0.5f) * (pointsAhead(h) ? -120.0f : 120.0f);
        if (s < 1) driveForce *= std::sqrt(s);
        computerSkidLevel += 0.005f * dt;
    }

    // 11. Steering, with a dead band of 0.1 rad.
    steerComputer(steering, e, dt);

    // 12. Shared skid level.
    if (rearGrip < 0.75f && s > 5.4f)
        computerSkidLevel += 0.005f * dt;
    else
        computerSkidLevel -= 0.005f * dt;
    if (computerSkidLevel < 0) computerSkidLevel = 0;
    if (computerSkidLevel > 1) computerSkidLevel = 1;

    // 13. Effects.
    EffectSteering& dust = carEffectSteering[index].dust;
    dust.startLife = computerSkidLevel;
    dust.respawn = computerSkidLevel > 0.5f;
    EffectSteering& fire = carEffectSteering[index].fire;
    if (s > 17)
        setColor(fire, 0, 1, 0);
    else
        setColor(fire, 1, 1, 1);
    fire.startLife = (rpm - 1000) * 0.0002f;
    fire.respawn = true;

    // 14. Countdown: held still.
    if (countdownRunning) {
        driveForce = 0.01f;
        steering = 0;
        PhysVec zero;
        body->setVelocity(zero);
        body->setAngularMomentum(zero);
    }

    // 15. After the finish: roll out in a straight line.
    if (raceFinished) {
        const double h2 = headingDifference(body->getVelocity(), f);
        const bool ahead = pointsAhead(h2);
        if (s >= 1)
            driveForce = ahead ? -1.0f : 1.0f;
        else
            driveForce = ahead ? -std::sqrt(s) : std::sqrt(s);
        steering = 0;
    }

    // 16. Progress for the standings.
    if (routePointInReach(P, nextRoutePoint)) {
        routePointsPassed += 1;
        nextRoutePoint = nextRouteIndex(nextRoutePoint);
    }
}
