#pragma once
// The chase camera behind the player's car and the camera values the rest of
// the frame reads; the chase view applies it to the picture and the listener.
#include <cstdint>

#include "math/phys_types.h"

extern int32_t cameraMode;            // placement 0 to 3; the C key toggles 0 and 1; carried over races
extern float cameraHeadingTarget[2];  // x, z: horizontal unit direction the camera turns toward; (1, 0)
extern float cameraHeading[2];        // x, z: eased heading, not normalised; (-10, -3), (-5.5, -1) at load
extern float finishOrbitAngle;        // radians, grows 0.007 per 10 ms for the orbit after the finish
extern PhysVec cameraEye;             // eye of placement 0, world units; billboards face it
extern PhysVec viewerPosition;        // eye of placement 1, world units; lamps, lighting, reflections
extern PhysVec viewerDirection;       // unit view direction of placement 1

// Eye and look-at point of one placement, world units.
struct CameraPlacement {
    PhysVec eye;
    PhysVec lookAt;
};

// Placement mode (0 to 3; another value counts as 0) for a car at carPosition
// with the current cameraHeading.
CameraPlacement chasePlacement(int32_t mode, const PhysVec& carPosition);

// The orbit angle, the heading target from the followed car's velocity (the
// orbit replaces it after the finish) and one frame of heading easing.
void easeCameraHeading(PhysVec velocity);

// One frame of following car (0 to 3, with a body): the heading eased, the
// three camera values set, and the placement of cameraMode returned.
CameraPlacement followCar(int32_t car);
