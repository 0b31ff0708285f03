/*
 * Turns window messages into the viewport size, the active flag and the key states, and defines
 * the menu's draw and button calls with empty bodies.
 */
#include "menus/pending.h"

#include "menus/game_screen.h"
#include "shell/main_window.h"
#include "shell/settings.h"

GameScreen screenId = GameScreen::Race;
float menuClock = 0.0f;

int64_t windowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
    case WM_SIZE:
        resizeViewport(static_cast<int>(lowWord(static_cast<uint64_t>(lParam))),
                       static_cast<int>(highWord(static_cast<uint64_t>(lParam))));
        return 0;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimised window, which therefore counts as inactive.
        windowActive = (lowWord(wParam) != 0 && highWord(wParam) == 0) ? 1 : 0;
        return 0;
    case WM_CLOSE:
        postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        // The bound keeps the key code inside the table.
        if (wParam < 256) keyDown[wParam] = 1;
        return 0;
    case WM_KEYUP:
        if (wParam < 256) keyDown[wParam] = 0;
        return 0;
    default:
        return defWindowProc(window, message, wParam, lParam);
    }
}

void drawMenu() {}
void scatterMenuButtons() {}
void resetMenuButtons() {}
