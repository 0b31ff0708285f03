#pragma once
// The keys held, by virtual-key code (win_messages.h): the window procedure
// writes them, the player's driving and the message loop's global keys read them.
#include <cstdint>

extern uint8_t keyDown[256];  // 1 while the key of that code is held
