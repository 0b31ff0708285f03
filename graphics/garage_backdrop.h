#pragma once
// The swaying garage with the selected car behind every menu screen.
class Ms3dModel;

extern Ms3dModel* garageModel;       // "base/garage/garage.ms3d", textured; null until loading ends
extern Ms3dModel* garageLightModel;  // "base/garage/light.ms3d", the garage lamps

// Draws the garage, copies it into the scene image and blurs that into the glow
// image. On entry: identity modelview, the menus' projection.
void drawGarageBackdrop();
