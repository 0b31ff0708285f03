#pragma once
// The particle effects of the four cars: wheel dust and exhaust fire and smoke.

// Advances and draws every car's dust, fire and smoke emitters, once per race
// frame, in world coordinates with the camera's modelview current and texturing on.
void drawCarEffects();
