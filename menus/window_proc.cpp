/*
 * Handles the game window's messages and keeps the hover flags of the menu buttons up to date.
 * windowProc answers activation, size, close and key messages itself with 0; messages that leave
 * its switch refresh the hover flags and go on to the default procedure. Gaining or losing
 * activation switches both the display mode and the music of the current screen. Hover tracking
 * walks a table of buttons for the current screen and tests each against mouseX and mouseY, which
 * come from the last menu frame and not from the message.
 */
#include "menus/window_proc.h"

#include <AL/al.h>

#include "audio/game_sounds.h"
#include "audio/music.h"
#include "menus/game_screen.h"
#include "menus/hit_areas.h"
#include "platform/window.h"
#include "race/career.h"
#include "platform/key_state.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "shell/frame.h"
#include "shell/main_window.h"

uint8_t hoverFlags[kHoverFlagCount];
int32_t mouseX = 0;
int32_t mouseY = 0;

namespace {

// A stream that never loaded has no source; a gain on source 0 would leave an
// OpenAL error for the next check to report.
void silence(SoundSource& music) {
    if (music.source != 0) alSourcef(music.source, AL_GAIN, 0.0f);
}

void activate(WindowHandle window) {
    windowActive = 1;
    // While loading is still pending no music is started here; the display mode below is set all
    // the same.
    if (settings.musicEnabled && !loadingPending) {
        if (screenId == GameScreen::Race) {
            raceMusic.play();
        } else {
            menuMusicPending = 1;
            menuMusic.play();
        }
        musicFadeLevel = -1.5f;
    }
    // Also when the player took windowed mode at start-up.
    DisplayMode mode = {};
    // The mode call needs the structure's size, and reads only the members named in the fields
    // mask.
    mode.size = sizeof mode;
    mode.fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.width = settings.screenWidth;
    mode.height = settings.screenHeight;
    mode.bitsPerPixel = settings.colourBits;
    // CDS_FULLSCREEN makes the change temporary, so the stored desktop mode survives for
    // deactivate to return to. The window is sized afterwards, when the screen already has its new
    // dimensions.
    changeDisplaySettings(&mode, CDS_FULLSCREEN);
    setWindowPos(window, 0, 0, settings.screenWidth, settings.screenHeight);
}

void deactivate() {
    windowActive = 0;
    if (settings.musicEnabled) {
        if (screenId == GameScreen::Race) {
            silence(raceMusic);
            raceMusic.rewind();
        } else {
            menuMusicPending = 1;
            silence(menuMusic);
            menuMusic.rewind();
        }
        musicFadeLevel = -1.5f;
    }
    // A null mode with no flags brings back the desktop mode stored in the system settings.
    changeDisplaySettings(nullptr, 0);
}

// Ties an entry of hoverFlags to a hit area. Bottom buttons use flag = column - 1; top flags run
// from 5 left to right and skip empty columns, so on the race choice column 4 has flag 7.
struct TrackedButton {
    int8_t flag;
    bool top;       // top row, else bottom row
    int8_t column;  // 1 to 5
};

// Each table lists the columns its screen draws; a button placed there but left out here would
// never light up or sound.
const TrackedButton kMainMenuButtons[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {3, false, 4}};
const TrackedButton kQuitButtons[] = {{0, false, 1}, {4, false, 5}};
const TrackedButton kCareerButtons[] = {{1, false, 2}, {2, false, 3}, {3, false, 4}};
const TrackedButton kGarageButtons[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {3, false, 4}, {4, false, 5}};
const TrackedButton kInformationButtons[] = {{2, false, 3}};
const TrackedButton kPauseButtons[] = {{1, false, 2}, {2, false, 3}, {3, false, 4}};
const TrackedButton kRaceChoiceButtons[] = {{0, false, 1}, {4, false, 5}, {5, true, 1},
                                            {6, true, 2},  {7, true, 4},  {8, true, 5}};
const TrackedButton kOptionsButtons[] = {{0, false, 1}, {4, false, 5}};
const TrackedButton kTuningBack[] = {{0, false, 1}};

void trackButton(int flag, bool inside) {
    // Tests the old flag before it is overwritten, so the sound plays once on entering and a
    // resting cursor stays silent until it has left and come back.
    if (inside && !hoverFlags[flag] && settings.soundEnabled) hoverSound.play();
    hoverFlags[flag] = inside ? 1 : 0;
}

// Taking the array by reference lets N follow the table's length, so a table can grow without a
// separate count.
template <size_t N>
void trackButtons(const TrackedButton (&buttons)[N]) {
    for (const TrackedButton& b : buttons) {
        const bool inside =
            b.top ? inTopButton(b.column, mouseX, mouseY) : inBottomButton(b.column, mouseX, mouseY);
        trackButton(b.flag, inside);
    }
}

// The tuning screen's packages light up only while they can still be bought.
void trackTuningPackages() {
    static const int8_t kColumns[kTuningPackages] = {1, 3, 5};
    // Checked before tuningBought is indexed; for an unknown car all three packages are tracked as
    // not bought.
    const bool carKnown = selectedCar >= 0 && selectedCar < kCareerCars;
    for (int p = 0; p < kTuningPackages; p++) {
        const int flag = 5 + p;
        if (carKnown && tuningBought[selectedCar][p] != 0) {
            // Cleared directly, so a package bought under the cursor stops pulsing at once.
            hoverFlags[flag] = 0;
            continue;
        }
        trackButton(flag, inTopButton(kColumns[p], mouseX, mouseY));
    }
}

}  // namespace

// Writes only the flags the current screen tracks; the others keep their last value.
void updateHoverFlags() {
    switch (screenId) {
    case GameScreen::MainMenu: trackButtons(kMainMenuButtons); break;
    case GameScreen::QuitConfirm: trackButtons(kQuitButtons); break;
    case GameScreen::Tuning:
        trackButtons(kTuningBack);
        trackTuningPackages();
        break;
    case GameScreen::CareerMenu: trackButtons(kCareerButtons); break;
    case GameScreen::Garage: trackButtons(kGarageButtons); break;
    case GameScreen::Information: trackButtons(kInformationButtons); break;
    case GameScreen::Pause: trackButtons(kPauseButtons); break;
    case GameScreen::RaceChoice: trackButtons(kRaceChoiceButtons); break;
    case GameScreen::Options: trackButtons(kOptionsButtons); break;
    default: break;
    }
}

int64_t windowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing: 0xF142 becomes 0xF140, SC_SCREENSAVE.
        const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0u;
        // Returning 0 without the default procedure keeps the screen saver and monitor power-down
        // from starting.
        if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 0;
        break;
    }
    case WM_SIZE:
        // Width is in the low word and height in the high word: 0x03000400 is 1024 x 768.
        resizeViewport(static_cast<int>(lowWord(static_cast<uint64_t>(lParam))),
                       static_cast<int>(highWord(static_cast<uint64_t>(lParam))));
        return 0;
    case WM_ACTIVATE:
        // The low word is 0 on losing activation and the high word is nonzero for a minimized
        // window, so a window activated while minimized still counts as inactive.
        if (lowWord(wParam) != 0 && highWord(wParam) == 0)
            activate(window);
        else
            deactivate();
        return 0;
    case WM_CLOSE:
        // The default procedure would destroy the window here; posting the quit message instead
        // leaves the closing to the message loop.
        postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        // The bound keeps a larger key value from writing past entry 255.
        if (wParam < 256) keyDown[wParam] = 1;
        return 0;
    case WM_KEYUP:
        if (wParam < 256) keyDown[wParam] = 0;
        return 0;
    case WM_LBUTTONDOWN:
        // A click that hit no button ends here. One that did may have changed the screen, so it
        // goes on to the refresh below, which tests the new screen's buttons.
        if (!handleMenuClick()) return 0;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return 0;
    default:
        break;
    }
    updateHoverFlags();
    return defWindowProc(window, message, wParam, lParam);
}
