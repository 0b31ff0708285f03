#pragma once
// The particle effects of the four cars: wheel dust and exhaust fire and smoke.

// Advances and draws every car's dust, fire and smoke emitters, once per race
// frame, in world coordinates with the camera's modelview current and texturing
// on. The drivers' steering of each emitter reaches it first.
void drawCarEffects();

// The drivers' steering of every car's emitters as the effect files left them
// (their start life, respawn and colour): once the emitters have loaded.
void resetCarEffectSteering();
