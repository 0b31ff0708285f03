#pragma once
// The drawn side of a track: its display model with the material textures,
// its lamp model, whose triangles become the lamp table, and its sky set.
#include <cstdint>

#include "race/track_world.h"

class Ms3dModel;

extern Ms3dModel* trackVisualModel;  // the drawn track
extern Ms3dModel* trackLightModel;   // its flat triangles are the track's lamps
extern int32_t skySet;               // 0..3, sky texture set of the sky box

// Sky set, display model and textures, lamp model and the lamp table, and the
// chase camera's heading at the start. Needs a GL context. A display or lamp
// model that does not load is refused: the fault comes back, both models are
// deleted again and the lamp table keeps the lamps it had.
TrackFault loadTrackScene(int32_t track);
// Deletes the display and lamp models; the lamp table holds the garage's lamps again.
void unloadTrackScene();
