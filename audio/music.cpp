#include "audio/music.h"

// Defined in this order so that raceMusic is destroyed first at exit.
SoundSource menuMusic;
SoundSource raceMusic;

float musicFadeLevel = -1.5f;
uint8_t menuMusicPending = 0;
