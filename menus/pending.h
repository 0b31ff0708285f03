#pragma once
// Placeholders for the menus subsystem until its own files arrive.
#include "platform/win_messages.h"

// Until the menus' own procedure arrives this one does the shell's share of
// the message work (activation, size, close, keys) and no menu actions.
int64_t windowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
void drawMenu();
void scatterMenuButtons();
// Scatters the buttons' slide-in offsets again after a race.
void resetMenuButtons();

// Animation clock of the menus and the garage sway; grows 0.2 per 10 ms in
// menu frames, 40 from the renderer start-up on.
extern float menuClock;
