#pragma once
// Placeholders for the race subsystem until its own files arrive: the names
// and signatures the shell calls, with bodies that do nothing.
#include <cstdint>

#include "math/phys_types.h"
#include "race/race_step.h"
#include "race/track_loading.h"

extern int32_t cameraMode;  // chase camera placement 0 to 3; the C key toggles 0 and 1
extern PhysVec cameraEye;   // eye of placement 0, world units
extern float cameraHeadingTarget[2];  // x, z: horizontal direction the camera turns toward
extern float cameraHeading[2];        // x, z: smoothed camera heading, not normalised
extern uint8_t newCarMessageShown;    // the results show the new-car line

void drawCountdown();
void showFinishResults();
void drawHud();
void updateChaseCamera(int32_t car);
