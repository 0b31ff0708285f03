#include "vehicles/driving_common.h"

#include "math/vec_functions.h"
#include "race/route_points.h"
#include "vehicles/car.h"

bool gearBand(float speed, int32_t& gear, float& push) {
    // Written as a negation so that NaN is turned away too; gear and push then stay untouched.
    if (!(speed > 0)) return false;
    if (speed <= 9) {
        gear = 1;
        push = 140;
    } else if (speed <= 12.9f) {
        gear = 2;
        push = 120;
    } else if (speed <= 18) {
        gear = 3;
        push = 100;
    } else if (speed <= 22) {
        gear = 4;
        push = 80;
    } else {
        gear = 5;
        push = 60;
    }
    return true;
}

void updateTargetRpm(Car& car, float speed) {
    // The ratios bring gears 1 to 4 to about 8000 rpm at the top of their band: 1000 + 9 * 777.7 =
    // 7999, 1000 + 22 * 318.2 = 8000.
    switch (car.soundedGear) {
        case 0: car.targetRpm = 1000; break;
        case 1:
        case -1: car.targetRpm = 1000 + speed * 777.7f; break;
        case 2: car.targetRpm = 1000 + speed * 542.6f; break;
        case 3: car.targetRpm = 1000 + speed * 388.8f; break;
        case 4: car.targetRpm = 1000 + speed * 318.2f; break;
        case 5: car.targetRpm = 1000 + speed * 272.7f; break;
        default: break;
    }
}

void easeRpm(Car& car, float dt) {
    if (car.rpm < car.targetRpm) car.rpm += absValue(car.targetRpm - car.rpm) * 0.1f * dt;
    if (car.rpm > car.targetRpm) car.rpm -= absValue(car.targetRpm - car.rpm) * 0.1f * dt;
}

float enginePitch(float rpm) {
    float p = (rpm - 1000) * 0.0002f + 0.35f;
    if (p < 0.15f) p = 0.15f;
    if (p > 2.5f) p = 2.5f;
    return p;
}

void steerComputer(float& steering, double e, float dt) {
    if (e > 0.1) {
        steering += 0.02f * dt;
        if (steering > 0.7f) steering = 0.7f;
    } else if (e < -0.1) {
        steering -= 0.02f * dt;
        if (steering < -0.7f) steering = -0.7f;
    } else {
        // Both tests run, so a step past 0 is taken back: 0.01 with dt 1 goes to -0.01 and returns
        // to 0.01.
        if (steering > 0) steering -= 0.02f * dt;
        if (steering < 0) steering += 0.02f * dt;
    }
}

bool routePointInReach(const PhysVec& position, int32_t index) {
    if (routePointCount <= 0 || index < 0 || index >= kMaxRoutePoints) return false;
    const RoutePoint& p = routePoints[index];
    PhysVec target;
    target.set(p.x, p.y, p.z);
    return vecDistance(position, target) < kRoutePointReach;
}

int32_t nextRouteIndex(int32_t n) {
    n += 1;
    if (n >= routePointCount || n >= kMaxRoutePoints) n = 0;
    return n;
}
