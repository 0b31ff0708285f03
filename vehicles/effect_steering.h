#pragma once
// The three values through which the drivers steer each car's particle
// effects between frames. The car effects hand them to the emitters before
// moving them, and set them from the effect files when those load.
#include <cstdint>

struct EffectSteering {
    float startLife;  // life of a restarted particle: the effect's intensity, 0..1
    uint8_t respawn;  // particles whose life ran out start again
    float color[3];   // r, g, b of every particle, 0..1
};

struct CarEffectSteering {
    EffectSteering dust;   // wheel dust
    EffectSteering fire;   // exhaust fire
    EffectSteering smoke;  // exhaust smoke
};

// Element i belongs to cars[i].
extern CarEffectSteering carEffectSteering[4];

void setColor(EffectSteering& effect, float r, float g, float b);
