#include "graphics/pending.h"

void buildSmallFont() {}
void buildLargeFont() {}
void deleteSmallFont() {}
void deleteLargeFont() {}
void printText(int, int, float, int, const char*, ...) {}
void drawCarEffects() {}

bool ParticleEmitter::load(const char*) { return true; }

ParticleEmitter firePipeEmitters[4];
ParticleEmitter smokePipeEmitters[4];
ParticleEmitter dustEmitters[4];
