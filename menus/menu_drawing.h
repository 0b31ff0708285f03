#pragma once
// One frame of the current menu screen over the garage backdrop, in the
// 800 x 600 overlay (y up), with the game's own cursor; and the small drawing
// pieces the screens are made of.
#include <cstdint>

// Animation clock: +0.2 per 10 ms of frame time in menu frames (20 per
// second), 40 from the renderer start-up. Buttons pulse with sin(menuClock),
// blinking texts with sin(0.7 menuClock).
extern float menuClock;
// Cursor as the platform last reported it, screen pixels.
extern int32_t cursorScreenPos[2];

// Where the frame reads the cursor, screen pixels: the platform's getCursorPos.
// Test seam: tests set their own reader, since the pointer is shared by every
// program on the display.
extern bool (*cursorReader)(int* x, int* y);

// Every menu frame, the pause screen included.
void drawMenu();

// Overlay cursor from screen pixels for the display mode of resolutionIndex
// (x 1.25, 1 or 0.78125, truncated); mouseX and mouseY stay for another index.
void mapCursorToOverlay(int32_t screenX, int32_t screenY);

// A bottom-row frame at the current origin, covering x 0..148, y -15..59 at
// rest; hovered, it pulses about its bottom centre.
void drawBottomButton(bool hovered);
// A top-row frame at the current origin, covering x 0..148, y -59..15 at rest;
// hovered, it pulses about its top centre.
void drawTopButton(bool hovered);
// A stat bar at the current origin: (value - 0.4) x 600 wide, 10 high; nothing
// at 0.4 or below.
void drawStatBar(float value);
// Not used by any screen.
void drawSmallButton(bool hovered);
void drawListMarkers(int32_t row);
