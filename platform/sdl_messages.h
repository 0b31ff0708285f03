#pragma once
// Turns SDL events into the game's window messages.
#include <SDL.h>

#include "platform/win_messages.h"

// The virtual-key code of an SDL key, or 0 for keys the game has no code for.
uint32_t virtualKeyFromSdl(SDL_Keycode key);

// Appends the messages that one SDL event stands for to out (at most max);
// returns how many. Events of no game window and unknown kinds give none.
int messagesFromSdlEvent(const SDL_Event& event, Message* out, int max);
