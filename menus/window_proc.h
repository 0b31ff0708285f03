#pragma once
// The game window's procedure: the shell's message work (activation, size,
// close, keys) and the menus' mouse: clicks and the hover flags.
#include <cstdint>

#include "platform/win_messages.h"

enum : int { kHoverFlagCount = 11 };

// 1 while the cursor is over the button the flag stands for on the current
// screen: 0 to 4 the bottom buttons B1 to B5, 5 to 8 the screen's top buttons
// from left to right; 9 and 10 are never set.
extern uint8_t hoverFlags[kHoverFlagCount];
// Cursor in the 800 x 600 overlay, x from the left, y from the top, as read in
// the last menu frame; (0, 0) until the first one. Mouse messages' own
// coordinates are never used.
extern int32_t mouseX;
extern int32_t mouseY;

int64_t windowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

// The click at (mouseX, mouseY) on the current screen: the first matching
// button acts. False when none matched (nothing changed).
bool handleMenuClick();
// Sets each tracked button's flag from (mouseX, mouseY); the hover sound for a
// button that just became hovered. Nothing on the race screen.
void updateHoverFlags();
