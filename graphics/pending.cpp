/*
 * Provides an empty drawCarEffects, the emitter arrays and a load that reads nothing.
 */
#include "graphics/pending.h"

void drawCarEffects() {}

bool ParticleEmitter::load(const char*) { return true; }

ParticleEmitter firePipeEmitters[4];
ParticleEmitter smokePipeEmitters[4];
ParticleEmitter dustEmitters[4];
