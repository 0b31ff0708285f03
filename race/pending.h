#pragma once
// Placeholders for the race subsystem until its own files arrive: the names
// and signatures the shell calls, with bodies that do nothing.
#include <cstdint>

#include "math/phys_types.h"

class Ms3dModel;

extern int32_t cameraMode;  // chase camera placement 0 to 3; the C key toggles 0 and 1
extern PhysVec cameraEye;   // eye of placement 0, world units
extern Ms3dModel* trackVisualModel;
extern Ms3dModel* trackLightModel;

void stepRace();
void drawCountdown();
void showFinishResults();
void drawHud();
void updateChaseCamera(int32_t car);
void loadTrack(int32_t track);
void unloadTrack();
