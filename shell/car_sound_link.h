#pragma once
// The race's car sounds connected to the game's OpenAL sound effects.

// Fills carSoundCalls: each car sound plays through its effect, guarded by
// the settings' sound switch. Called at start-up, once the effects are loaded.
void connectCarSounds();
