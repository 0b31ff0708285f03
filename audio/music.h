#pragma once
// The game's two music streams, both looping Ogg Vorbis.
#include "audio/sound_source.h"

// ".\base\music\menu.ogg", loaded once at start-up, closed at shut-down.
extern SoundSource menuMusic;
// ".\base\music\1.ogg" to "4.ogg", loaded by every track load, closed by its unload.
extern SoundSource raceMusic;
