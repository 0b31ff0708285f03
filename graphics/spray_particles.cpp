/*
 * Ages each active particle, moves its height and, once its life drops below 0, restarts it in
 * place, so a particle stays active through its restarts.
 */
#include "graphics/spray_particles.h"

#include <cstdlib>

#include "platform/frame_time.h"

SprayParticle sprayParticles[kSprayParticleCount];
float spraySlowdown = 1.0f;
float sprayBaseVelocity[2] = {0, 0};

void updateSprayParticles() {
    const float dt = frameTime;
    for (SprayParticle& p : sprayParticles) {
        if (!p.active) continue;
        // Only the height moves; x and z stay where the restart put them.
        p.position[1] += dt * p.velocity[1] / (spraySlowdown * 500);
        for (int k = 0; k < 3; ++k) p.velocity[k] += dt * p.gravity[k] * 0.5f;
        // With fade 0.1 a life of 1 lasts 1 / (0.1 * 0.2) = 50 time units; with fade 0 it never
        // runs out, so whoever activates a particle must set a fade.
        p.life -= dt * p.fade * 0.2f;
        if (p.life < 0) {
            p.life = 1;
            p.fade = float(std::rand() % 100) / 1000 + 0.003f;
            p.position[0] = float(std::rand() % 100) / 10 - 5;
            p.position[1] = 0;
            p.position[2] = float(std::rand() % 100) / 10 - 5;
            p.velocity[0] = float(std::rand() % 60) - 32 + sprayBaseVelocity[0];
            p.velocity[1] = float(std::rand() % 60) - 30 + sprayBaseVelocity[1];
            p.velocity[2] = float(std::rand() % 60) - 30;
        }
    }
}
