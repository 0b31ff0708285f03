#pragma once
// A race's start and end as the game runs them: the track's world and scene
// with the race music, torn down again on the way back to the menus.
#include <cstdint>

extern int32_t raceMusicIndex;  // 0..3, race music stream chosen

// The track's world (route points, collision model, the cars in a new
// simulator, the race's counters) and its scene (display and lamp models, the
// lamp table, the sky set), then one of the four race music streams. Expects
// OpenGL and OpenAL contexts; callers unload the track before loading another.
// A track whose files cannot make a race is refused: a message box names the
// file and what is wrong, whatever was loaded is torn down again, and the
// game goes back to the menu that starts such a race (the race choice for a
// career race, the main menu for a quick race) with no award due; false then.
bool loadTrack(int32_t track);
// Stops the race sounds, tears down the world and the scene, closes the race
// music; back on a menu screen with music on, the menu music is due again.
// Callers set screenId to the screen they go to first.
void unloadTrack();
// Leaves the race for the garage (career) or the main menu (quick race).
void leaveRace();
