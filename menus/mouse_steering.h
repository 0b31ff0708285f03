#pragma once
// Steering from sideways mouse movement: the cursor is held at a fixed centre
// and each frame's offset from it is added up. Nothing in the race reads it;
// the cars steer from the keys.

// Accumulated steering, -0.6 to 0.6; positive when the mouse moved left.
// Starts at 0 and is never reset.
extern float mouseSteer;

// The centre in screen pixels that the cursor is put back to.
enum : int { kMouseSteerCentreX = 400, kMouseSteerCentreY = 300 };

// Once per frame: reads the cursor, puts it back at the centre and adds the
// horizontal offset to mouseSteer, scaled by the settings' mouse factor.
void steerWithMouse();
