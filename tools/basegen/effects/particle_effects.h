#pragma once
// Writes base/effects: the exhaust fire, exhaust smoke and wheel dust effects.
#include <string>

#include "writers/eff.h"

namespace basegen {

// The three effects in the order firepipe, smokepipe, dust.
EffectSettings effectSettings(int which);
extern const char* const kEffectFiles[3];

bool generateEffects(const std::string& baseDir);

}  // namespace basegen
