#pragma once
// Placeholders for the graphics subsystem's particles until their own files
// arrive: the names, records and signatures others call, with bodies that do
// nothing.
#include <cstdint>

void drawCarEffects();

// The three fields of a particle effect that the drivers steer between frames.
class ParticleEmitter {
public:
    bool load(const char* path);
    float startLife;  // life of a restarted particle: the effect's intensity
    float color[3];   // r, g, b of every particle
    uint8_t respawn;  // restart particles whose life fell below 0
};
extern ParticleEmitter firePipeEmitters[4];   // exhaust fire of cars 0..3
extern ParticleEmitter smokePipeEmitters[4];  // exhaust smoke of cars 0..3
extern ParticleEmitter dustEmitters[4];       // wheel dust of cars 0..3
