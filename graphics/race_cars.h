#pragma once
// The four race cars: wheels on their suspension, steered and spinning, then
// the body with the reflection image.

// Needs the lighting program bound, this frame's selectLamps and material
// uniforms, the camera on the modelview matrix and texture unit 0 active.
void drawRaceCars();

// Model transform of wheel 0..3 (0 front right, 1 front left, 2 rear right,
// 3 rear left) in body coordinates, multiplied onto the current GL matrix.
struct CarSpec;
void applyRaceWheelTransform(const CarSpec& carSpec, int wheel, float groundDistance, float spinDegrees,
                             float steeringRadians);
