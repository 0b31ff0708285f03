#pragma once
// Loading a track with its race, and tearing it down again.
#include <cstdint>

#include "math/phys_types.h"

class Ms3dModel;

extern Ms3dModel* trackCollisionModel;  // physics terrain; never drawn
extern Ms3dModel* trackVisualModel;     // the drawn track
extern Ms3dModel* trackLightModel;      // its flat triangles are the track's lamps
extern int32_t skySet;                  // 0..3, sky texture set of the sky box
extern int32_t raceMusicIndex;          // 0..3, race music stream chosen

// Laps of a track: 1 for tracks 1..3, 2 for 4..6, 3 for 7..9, 4 from 10 on.
int32_t trackLapCount(int32_t track);
// Start position of car 0 (world); false for a track with no grid of its own
// (outside 1..15), which then starts on track 1's grid.
bool trackStartPosition(int32_t track, PhysVec& start);

void loadTrack(int32_t track);
void setupRace();
void unloadTrack();
void stopRaceSounds();
