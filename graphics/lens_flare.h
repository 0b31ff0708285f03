#pragma once
// A lens flare for a light at the fixed light's effect position, drawn over the
// finished 3-D image. Nothing in the running game draws it.

// How much of the source the depth buffer leaves uncovered, 0..about 1: 9 x 9
// samples around its projected point (wx, wy, wz); 0 when the centre itself is
// off the viewport or covered.
float lensFlareVisibility(double wx, double wy, double wz);

// Needs the scene with its depth buffer drawn and the scene's modelview and
// projection current.
void drawLensFlare();
