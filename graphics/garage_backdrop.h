#pragma once
// The swaying garage with the selected car behind every menu screen.
class Ms3dModel;

extern Ms3dModel* garageModel;       // "base/garage/garage.ms3d", textured; null until loading ends
extern Ms3dModel* garageLightModel;  // "base/garage/light.ms3d", the garage lamps

// The garage's sway at a menu clock reading, degrees: its tilt about x and
// its turn about y.
float garageSwayTilt(float clock);
float garageSwayTurn(float clock);
// Both turns onto the current matrix, at menuClock.
void applyGarageSwayRotation();

// Draws the garage, copies it into the scene image and blurs that into the glow
// image. On entry: identity modelview, the menus' projection.
void drawGarageBackdrop();
