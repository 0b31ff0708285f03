#pragma once
// The game's sixteen sound effects, loaded at start-up and released at exit.
#include "audio/sound_effect.h"

extern SoundEffect engineSounds[4]; // engine loops of cars 0 (the player) to 3; pitch follows each car's rpm
extern SoundEffect crashSounds[4];  // the player's impacts, lightest [0] to heaviest [3]
extern SoundEffect skidSound;       // tyre squeal loop of the player's car
extern SoundEffect checkpointSound; // route point reached; its gain follows the music fade in races
extern SoundEffect engineCoastSound; // off-throttle engine layer of the player's car, looped
extern SoundEffect gearSound;       // gear change of the player's car
extern SoundEffect nitroSound;      // nitro burning, looped
extern SoundEffect windSound;       // wind at speed, looped
extern SoundEffect clickSound;      // menu click
extern SoundEffect hoverSound;      // a menu button becomes hovered

// Loads the sixteen from base/sound/ in the start-up order, engines first,
// with their loop flags. Needs a current OpenAL context.
void loadSoundEffects();
// Releases the sixteen in the same order, before the context goes.
void releaseSoundEffects();
