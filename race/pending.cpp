/*
 * Supplies the camera values at their starting state and four calls that do nothing.
 */
#include "race/pending.h"

int32_t cameraMode = 0;
PhysVec cameraEye = {};
float cameraHeadingTarget[2] = {1, 0};
float cameraHeading[2] = {-10, -3};
uint8_t newCarMessageShown = 0;

void drawCountdown() {}
void showFinishResults() {}
void drawHud() {}
void updateChaseCamera(int32_t) {}
