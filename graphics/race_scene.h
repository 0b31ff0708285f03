#pragma once
// The passes of the race frame's 3-D scene, in the frame's order, between the
// reflection image and the HUD. Each sets the GL state it needs on entry.
#include <cstdint>

// Blending, lighting and fog off, colour white, the lighting program in use:
// where the chase camera and the lit passes start from.
void beginRaceScene();
// Fixed light 1 at its race position, the frame's four lamps (selectLamps)
// and the race's material uniforms. Needs the camera on the modelview.
void lightRaceScene();
// The track, lit in world space.
void drawTrack();
// The sky box, with no program, unlit and unfogged.
void drawRaceSky();
// The cars' exhaust and dust, fogged, with face culling on.
void drawRaceEffects();
// The checkpoint marker and the lamp glows, unlit and unfogged; leaves fog
// and texturing on.
void drawRaceMarkers();
// The finished 3-D image into the scene render target, from the lower-left
// corner at the display mode's size.
void copySceneImage(int32_t width, int32_t height);
// The tone-mapping and blur passes that make the glow image from the scene image.
void runRacePostPasses();
