// The forces of one physics sub-step: spring, damper and tyre at each wheel,
// the drive at the rear wheels, air drag, wheel roll and the crash sounds.
#include <cmath>

#include "math/heading.h"
#include "math/vec_functions.h"
#include "platform/frame_time.h"
#include "vehicles/car.h"
#include "vehicles/car_forces.h"
#include "vehicles/car_sounds.h"


// Air drag of a car moving at speed s along unit direction d (zero at rest).
//
// Moving, a car meets quadratic and linear drag, which with the drive sets its
// top speed (about 25 for the bare player's car, where twice the fifth-gear push
// equals 0.05 s^2 + 1.5 s). The strong low-speed term (100) takes over only while
// nobody pushes the car (|driveForce| <= 1: keys released, the countdown's 0.01,
// the roll-out after the finish) and it moves slower than 1: it stops a coasting
// car instead of letting it creep for seconds. A pushed car never gets it, since
// on a slope it would outweigh a gear-1 push and pin the car. It keeps its full
// size down to rest on purpose: a car at rest then trembles by about 0.01 units
// per second, never seen, and never sits at an exact 0 where no gear band applies
// and Up could not start it.
PhysVec airDrag(float s, const PhysVec& d, float driveForce) {
    const float magnitude = (s < 1 && std::fabs(driveForce) <= 1) ? 100.0f : 0.05f * s * s + 1.5f * s;
    return PhysVec::scaled(d, -magnitude);
}

int crashSoundBand(float a) {
    if (a > 600 && a <= 1100) return 0;
    if (a > 1100 && a <= 1400) return 1;
    if (a > 1400 && a <= 2000) return 2;
    if (a > 2000 && a <= 30000) return 3;
    return -1;
}

void Car::applyForces(PhysController* controller) {
    // 1.
    const PhysTransform T = body->getTransform();
    const PhysMat3& R = T.rot;
    const PhysVec bodyPosition = T.pos;
    const PhysVec forward = R.column(0);
    PhysVec forceSum, torqueSum;

    // 2. The sensors in wheel order: 0, 1 front, 2, 3 rear.
    body->beginIterateSensor();
    int i = 0;
    for (PhysSensor* sensor = body->getNextSensor(); sensor && i < 4; sensor = body->getNextSensor(), i++) {
        const float k = i < 2 ? 1000.0f : 1200.0f;
        const float c = 150.0f;

        const float depth = sensor->getDetectedDepth();
        float ground = 1 - depth;
        if (ground < 0.7f) ground = 0.7f;
        if (ground > 0.9f) ground = 0.9f;
        wheelGroundDistance[i] = ground;

        // Wheel roll, grounded or not.
        PhysVec lowEnd = wheelSensorOffsets[i];
        lowEnd.y -= 1;
        const PhysVec rollArm = PhysMat3::mulVec(R, lowEnd);
        const PhysVec w = i < 2 ? frontWheelDirection : forward;
        const PhysVec pointVelocity = body->getVelocityAtPoint(rollArm);
        const float rollSign = pointsAhead(headingDifference(pointVelocity, w)) ? 1.0f : -1.0f;
        wheelSpin[i] -= pointVelocity.projectOnto(w).length() * 0.7853982f * rollSign * frameTime;

        if (depth == 0) continue;

        const PhysVec n = sensor->getDetectedNormal();
        const PhysVec L = PhysMat3::mulVec(R, sensor->getLineUnitVector());
        const PhysVec S = T.transformPoint(sensor->getLineStart());
        const PhysVec r = PhysVec::difference(S, bodyPosition);

        // Spring.
        PhysVec F = PhysVec::scaled(L, depth * -k * -(L.dot(n)));
        forceSum.add(F);
        torqueSum.add(r.cross(F));

        // Damper.
        const float dv = body->getVelocityAtPoint(r).dot(L);
        F = PhysVec::scaled(L, -dv * c);
        forceSum.add(F);
        torqueSum.add(r.cross(F));

        // Sideways tyre force at the contact.
        const PhysVec rc = PhysVec::difference(sensor->getDetectedContactPoint(), bodyPosition);
        PhysVec slide = body->getVelocityAtPoint(rc);
        slide.removeComponent(n);
        slide.removeComponent(w);
        const float m = slide.length();
        F = slide;
        F.normalize();
        if (m > 0 && m < 1)
            F.scaleBy(std::sqrt(m) * -150);
        else if (m >= 1)
            F.scaleBy(-150);
        F.y = 0;

        // Corner drag on the push.
        const float speed = vecLength(body->getVelocity());
        if (driveForce > 1) {
            driveForce -= std::fabs(speed * speed * steering) * 0.005f * frameTime;
            if (driveForce < 0) driveForce = 0;
        }

        // Grip.
        const float g = 1 - 0.18f * (2 * std::sqrt(speed)) * std::fabs(steering);
        frontGrip = g < 0.6f ? 0.6f : g;
        rearGrip = g < 0.35f ? 0.35f : g;
        if (index == 0) F.scaleBy(i < 2 ? frontGrip : rearGrip);
        forceSum.add(F);
        torqueSum.add(rc.cross(F));

        // Drive at the rear contacts.
        if (i >= 2) {
            PhysVec axis = forward;
            axis.normalize();
            F = PhysVec::scaled(axis, driveForce);
            forceSum.add(F);
            torqueSum.add(rc.cross(F));
        }
    }

    // 3. Air drag.
    const PhysVec velocity = body->getVelocity();
    const float s = vecLength(velocity);
    PhysVec d = velocity;
    d.normalize();
    forceSum.add(airDrag(s, d, driveForce));

    // 4.
    controller->setControllerForce(forceSum);
    controller->setControllerTorque(torqueSum);

    // 5. Crash sounds of the player's car; lower band edges exclusive.
    const float a = vecLength(body->getAngularMomentum());
    const int band = crashSoundBand(a);
    if (band >= 0 && impactCooldown > 1 && index == 0) {
        impactCooldown = 0;
        placeCarSound(crashSound(band), bodyPosition, velocity);
        if (carSoundsEnabled()) playCarSound(crashSound(band));
    }

    // 6.
    impactCooldown += 0.01f * frameTime;
}
