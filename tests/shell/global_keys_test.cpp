/*
 * Drives readGlobalKeys() one turn at a time and checks what the held keys do to the camera, the
 * debug overlay and the current screen. The fixture puts the shared globals in a known state; a
 * test then fills keyDown through hold(), calls readGlobalKeys() once for each simulated turn and
 * compares the globals. keyLatch carries over from one turn to the next, so the order of turns
 * inside a case matters and the latch must be cleared between cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "menus/game_screen.h"
#include "platform/win_messages.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "platform/key_state.h"
#include "shell/run_flags.h"
#include "shell/win_main.h"

namespace {

class GlobalKeys : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(keyDown, 0, sizeof keyDown);
        keyLatch = 0;
        debugOverlayOn = 0;
        cameraMode = 0;
        countdownRunning = 0;
        raceFinished = 0;
        screenId = GameScreen::Race;
    }
    // Replaces the whole key table, so a key missing from the list counts as released: hold({'C'})
    // followed by hold({'G'}) lets C go. An empty list is a turn with nothing down.
    static void hold(std::initializer_list<int> keys) {
        std::memset(keyDown, 0, sizeof keyDown);
        for (int k : keys) keyDown[k] = 1;
    }
};

TEST_F(GlobalKeys, LatchSequences) {
    // Each step: keys held during one idle turn, then the camera and overlay.
    struct Step {
        std::initializer_list<int> keys;
        int camera;
        int overlay;
    };
    struct Case {
        const char* name;
        GameScreen screen;
        std::initializer_list<Step> steps;
    } cases[] = {
        {"holding C switches once", GameScreen::Race, {{{'C'}, 1, 0}, {{'C'}, 1, 0}, {{'C'}, 1, 0}}},
        {"C again after release", GameScreen::Race, {{{'C'}, 1, 0}, {{}, 1, 0}, {{'C'}, 0, 0}}},
        {"C and G together: camera only", GameScreen::Race, {{{'C', 'G'}, 1, 0}, {{'G'}, 1, 0}}},
        {"C then G while C held: G waits", GameScreen::Race, {{{'C'}, 1, 0}, {{'C', 'G'}, 1, 0}, {{}, 1, 0},
                                                                {{'G'}, 1, 1}}},
        {"Space held blocks a second C", GameScreen::Race,
         {{{'C', VK_SPACE}, 1, 0}, {{VK_SPACE}, 1, 0}, {{VK_SPACE, 'C'}, 1, 0}, {{}, 1, 0}, {{'C'}, 0, 0}}},
        {"Space held blocks G", GameScreen::Race,
         {{{'G', VK_SPACE}, 0, 1}, {{VK_SPACE}, 0, 1}, {{VK_SPACE, 'G'}, 0, 1}}},
        {"any latch key holds it", GameScreen::Race,
         {{{'C'}, 1, 0}, {{'Z'}, 1, 0}, {{'F', 'C'}, 1, 0}, {{'X'}, 1, 0}, {{}, 1, 0}, {{'C'}, 0, 0}}},
        {"other keys do not hold it", GameScreen::Race, {{{'C', VK_LEFT, 'A'}, 1, 0}, {{VK_LEFT, 'A'}, 1, 0},
                                                          {{'C'}, 0, 0}}},
        {"C does nothing in the menus", GameScreen::MainMenu, {{{'C'}, 0, 0}, {{'C', 'G'}, 0, 1}}},
        {"G on the pause screen", GameScreen::Pause, {{{'G'}, 0, 1}, {{}, 0, 1}, {{'G'}, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp() once per test, not per case, so it is called again here;
        // otherwise a latch or camera left by one case would leak into the next. It has to come
        // before screenId is set, because it puts the screen back to Race.
        SetUp();
        screenId = c.screen;
        int n = 0;
        for (const Step& s : c.steps) {
            hold(s.keys);
            readGlobalKeys();
            ++n;
            EXPECT_EQ(cameraMode, s.camera) << c.name << ", turn " << n;
            EXPECT_EQ(debugOverlayOn, s.overlay) << c.name << ", turn " << n;
        }
    }
}

TEST_F(GlobalKeys, CameraWrapsFromAnyHigherPlacement) {
    // Starting at 3 tells a wrap to 0 apart from a plain step (4) or a flipped low bit (2).
    cameraMode = 3;
    hold({'C'});
    readGlobalKeys();
    EXPECT_EQ(cameraMode, 0);
}

TEST_F(GlobalKeys, EscapePausesOnlyARunningRace) {
    struct Case {
        const char* name;
        GameScreen screen;
        uint8_t countdown, finished;
        GameScreen after;
    } cases[] = {
        {"running race", GameScreen::Race, 0, 0, GameScreen::Pause},
        {"countdown", GameScreen::Race, 1, 0, GameScreen::Race},
        {"after the finish", GameScreen::Race, 0, 1, GameScreen::Race},
        {"main menu", GameScreen::MainMenu, 0, 0, GameScreen::MainMenu},
        {"garage", GameScreen::Garage, 0, 0, GameScreen::Garage},
        {"pause stays pause", GameScreen::Pause, 0, 0, GameScreen::Pause},
    };
    for (const Case& c : cases) {
        screenId = c.screen;
        countdownRunning = c.countdown;
        raceFinished = c.finished;
        // Cleared for each case, so that the latch check below judges this one call.
        keyLatch = 0;
        hold({VK_ESCAPE});
        readGlobalKeys();
        EXPECT_EQ(screenId, c.after) << c.name;
        EXPECT_EQ(keyLatch, 0) << c.name << ": Esc sets no latch";
    }
}

// Esc needs no release between two pauses: with no latch set, the key still held pauses again on
// the first turn after the screen is back to Race.
TEST_F(GlobalKeys, EscapeHeldThroughContinuePausesAgain) {
    hold({VK_ESCAPE});
    readGlobalKeys();
    ASSERT_EQ(screenId, GameScreen::Pause);
    screenId = GameScreen::Race;  // " Continue" while Esc is still down
    readGlobalKeys();
    EXPECT_EQ(screenId, GameScreen::Pause);
}

}  // namespace
