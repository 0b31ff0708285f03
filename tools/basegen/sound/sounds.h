#pragma once
// Writes base/sound: the sixteen synthesised effects, mono 16-bit PCM.
#include <string>

#include "sound/synth.h"

namespace basegen {

// One effect by its file name ("en1.wav" ...), as samples in -1..1.
Signal synthesiseSound(const std::string& name);
extern const char* const kSoundFiles[16];
// The effects that play as loops and so must join end to start.
bool soundLoops(const std::string& name);

bool generateSounds(const std::string& baseDir);

}  // namespace basegen
