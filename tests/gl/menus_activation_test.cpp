// Activation of the real game window: also when the player took windowed mode,
// it asks for the full-screen mode again and moves the window to the top-left
// corner at the size of the settings.
#include <gtest/gtest.h>

#include <vector>

#include "menus/game_screen.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "graphics/render_targets.h"
#include "shell/main_window.h"

namespace {

std::vector<DisplayMode> requests;
int32_t refuseAndRecord(const DisplayMode* mode, uint32_t) {
    requests.push_back(*mode);
    return DISP_CHANGE_BADMODE;
}
int answerYes(const char*, const char*, unsigned) { return IDYES; }

void dispatchAll() {
    Message m;
    while (peekMessage(&m, true)) {
        if (m.message == WM_QUIT) break;
        dispatchMessage(&m);
    }
}

TEST(MenuActivation, WindowedGameIsAskedIntoFullScreenAndPlacedAtTheSettingsSize) {
    setMessageBoxHandler(answerYes);
    setDisplayModeHandler(refuseAndRecord);
    clearMessageQueue();
    settings = kDefaultSettings;
    settings.musicEnabled = 0;
    postTargetSize[0] = postTargetSize[1] = 512;
    ASSERT_TRUE(createMainWindow("Korvessa", 640, 480, 32, true, 24));
    ASSERT_EQ(fullscreenMode, 0) << "the refused mode left the game windowed";
    dispatchAll();  // whatever the window system sent while the window appeared
    requests.clear();

    settings.screenWidth = 800;  // as a click on the options' resolution row leaves it
    settings.screenHeight = 600;
    settings.colourBits = 16;
    windowActive = 0;
    postMessage(mainWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    dispatchAll();
    EXPECT_EQ(windowActive, 1);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().width, 800);
    EXPECT_EQ(requests.back().height, 600);
    EXPECT_EQ(requests.back().bitsPerPixel, 16);
    int w = 0, h = 0;
    getClientSize(mainWindow, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    postMessage(mainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    dispatchAll();
    EXPECT_EQ(windowActive, 0);
    EXPECT_EQ(grantedDisplayMode(), nullptr);

    destroyMainWindow();
    clearMessageQueue();
    setMessageBoxHandler(nullptr);
    setDisplayModeHandler(nullptr);
    windowActive = 1;
    screenId = GameScreen::Race;
}

}  // namespace
