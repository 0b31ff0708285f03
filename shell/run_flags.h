#pragma once
// The flags through which the message loop, the window procedure, the frame
// and the menus steer the program run.
#include <cstdint>

extern uint8_t keyLatch;        // one-shot latch of C and G
extern uint8_t debugOverlayOn;  // the frame draws the debug overlay
extern uint8_t quitRequested;   // the quit screen's "Yes": ends the message loop
extern uint8_t windowActive;    // frames run only while set; starts 1
extern uint8_t fullscreenMode;  // full screen requested; starts 1
extern uint8_t applyPressed;    // "  Apply" was pressed on the options screen
