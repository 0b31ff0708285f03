#pragma once
// A fixed pool of spray particles and its update step. Nothing in the running
// game activates a particle or calls the update.
#include <cstdint>

constexpr int kSprayParticleCount = 1200;

struct SprayParticle {
    uint8_t active;     // takes part in the update
    float life;         // 1 at a restart, falls by the fade; below 0 the particle restarts
    float fade;         // life lost per 10 ms, before the factor 0.2; 0.003..0.102 after a restart
    float color[3];     // r, g, b; the update leaves it alone
    float position[3];  // x, y, z, world units
    float velocity[3];  // x, y, z
    float gravity[3];   // x, y, z, added to the velocity
};

extern SprayParticle sprayParticles[kSprayParticleCount];  // all zero at start
extern float spraySlowdown;         // 1.0; divides the rise
extern float sprayBaseVelocity[2];  // x and y added to a restart's velocity; (0, 0)

// One step of every active particle, by frameTime (units of 10 ms).
void updateSprayParticles();
