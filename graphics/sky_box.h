#pragma once
// The race's sky box and the checkpoint marker, both fixed-function.

// Five faces (no bottom) of the track's sky set; (x, z) the floor's centre, y its height.
void drawSkyBox(float x, float y, float z, float width, float height, float depth);

// Grows 1.5 per 10 ms at every drawCheckpointMarker, also while the marker is hidden.
extern float markerClock;
// The yellow billboard 4 below the player's next route point.
void drawCheckpointMarker();
