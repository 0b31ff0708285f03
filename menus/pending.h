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
