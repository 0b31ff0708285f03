#pragma once
// The frame function: the loading pictures and the loading frame, then a race
// or a menu frame each turn of the message loop.
#include <cstdint>

extern uint8_t loadingPending;  // the loading pictures still show; starts 1
extern float loadingTime;       // seconds of frame clock spent on the loading pictures

// One frame: loading pictures and the loading frame, or a race or menu frame,
// then the debug overlay and the pending menu music. Always true.
bool runFrame();
void drawLoadingScreen(bool showText);
