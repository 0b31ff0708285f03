#pragma once
// The game's two music streams, both looping Ogg Vorbis, and the fade-in
// they share.
#include <cstdint>

#include "audio/sound_source.h"

// ".\base\music\menu.ogg", loaded once at start-up, closed at shut-down.
extern SoundSource menuMusic;
// ".\base\music\1.ogg" to "4.ogg", loaded by every track load, closed by its unload.
extern SoundSource raceMusic;

// Fade-in of the music playing: -1.5 at every start, +0.004 per 10 ms; the
// source's gain is the level clamped to 0..1.
extern float musicFadeLevel;
// The menu music starts again from a fade-in once the frame rate passes 15.
extern uint8_t menuMusicPending;
