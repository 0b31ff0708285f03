/*
 * Turns the followed car's position and velocity into camera placements. Each frame followCar
 * eases the shared heading toward the direction of travel, then derives its three placements from
 * that one heading. The heading lags the car, which swings the view round gradually, and after the
 * finish a rotating vector takes the place of the velocity.
 */
#include "race/chase_camera.h"

#include <cmath>

#include "math/vec_functions.h"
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

// Closes 1 percent of the gap per unit of frameTime: a gap of 0.5 at frameTime 2 moves 0.01. Gaps
// of 0.01 or less are left alone.
void easeComponent(int i) {
    const float d = cameraHeadingTarget[i] - cameraHeading[i];
    if (d > 0.01f)
        cameraHeading[i] += std::fabs(d) * 0.01f * frameTime;
    else if (-d > 0.01f)
        cameraHeading[i] -= std::fabs(d) * 0.01f * frameTime;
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
    // Advances during the race too, so the orbit starts at whatever angle has built up.
    finishOrbitAngle += 0.007f * frameTime;
    if (raceFinished) {
        v.x = 23 * std::cos(finishOrbitAngle);
        v.z = 23 * std::sin(finishOrbitAngle);
    }
    const float h = std::sqrt(v.x * v.x + v.z * v.z);
    // A standing or crawling car has no direction to offer: the target holds.
    if (h > 1) {
        // Vertical speed counts in the length, so velocity (3, 4, 0) gives a target of 0.6 and
        // draws the camera closer on a climb.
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

CameraPlacement followCar(int32_t car) {
    const PhysVec p = cars[car].body->getPosition();
    // Must come before the placements, which read cameraHeading.
    easeCameraHeading(cars[car].body->getVelocity());
    cameraEye = chasePlacement(0, p).eye;
    const CameraPlacement viewer = chasePlacement(1, p);
    viewerPosition = viewer.eye;
    viewerDirection = vecUnitOrZero(PhysVec::difference(viewer.lookAt, viewer.eye));
    return chasePlacement(cameraMode, p);
}
