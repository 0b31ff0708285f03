#pragma once
// The audio subsystem's records now live in its own headers; the shell reaches
// them through here.
#include "audio/music.h"
#include "audio/sound_effect.h"
#include "audio/sound_source.h"

extern SoundEffect engineSounds[4];
extern SoundEffect crashSounds[4];
extern SoundEffect skidSound, checkpointSound, engineCoastSound, gearSound, nitroSound, windSound;
extern SoundEffect clickSound, hoverSound;
