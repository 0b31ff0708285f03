// Which flag each screen lights for each button position, the hover sound,
// and which messages run the hover step.
#include <cstring>
#include <map>

#include "audio/game_sounds.h"
#include "menu_fixture.h"
#include "menus/window_proc.h"
#include "race/career.h"
#include "platform/key_state.h"
#include "shell/settings.h"

namespace menutest {
namespace {

// Positions: "B1".."B5" bottom, "T1".."T5" top.
struct Position {
    const char* name;
    bool top;
    int32_t column;
};
// SoundOnlyWhenAButtonBecomesHovered picks entries 0, 1 and 2 by index and expects flags 0, 1 and
// 2 on the main menu, so the bottom row has to stay first and in this order.
const Position kPositions[] = {{"B1", false, 1}, {"B2", false, 2}, {"B3", false, 3}, {"B4", false, 4},
                               {"B5", false, 5}, {"T1", true, 1},  {"T2", true, 2},  {"T3", true, 3},
                               {"T4", true, 4},  {"T5", true, 5}};

struct ScreenCase {
    GameScreen screen;
    std::map<std::string, int> flags;  // position -> flag; positions not listed light nothing
};

class Hover : public MenuTest {
protected:
    // The position travels through the globals mouseX and mouseY, not through the message, whose
    // parameters are both 0. "B2" becomes (242, 570), since 11 + 158 + 73 = 242.
    void moveTo(const Position& p) {
        mouseX = columnCentre(p.column);
        mouseY = p.top ? kTopRowY : kBottomRowY;
        send(WM_MOUSEMOVE, 0, 0);
    }
};

// Visits all ten positions on every screen listed, so a button that lights where it should not
// fails as surely as one that stays dark. A flag number belongs to a button only within its
// screen: flag 6 is T3 on Tuning but T2 on RaceChoice.
TEST_F(Hover, FlagsPerScreen) {
    const ScreenCase cases[] = {
        {GameScreen::MainMenu, {{"B1", 0}, {"B2", 1}, {"B3", 2}, {"B4", 3}}},
        {GameScreen::QuitConfirm, {{"B1", 0}, {"B5", 4}}},
        {GameScreen::Tuning, {{"B1", 0}, {"T1", 5}, {"T3", 6}, {"T5", 7}}},
        {GameScreen::CareerMenu, {{"B2", 1}, {"B3", 2}, {"B4", 3}}},
        {GameScreen::Garage, {{"B1", 0}, {"B2", 1}, {"B3", 2}, {"B4", 3}, {"B5", 4}}},
        {GameScreen::Information, {{"B3", 2}}},
        {GameScreen::Pause, {{"B2", 1}, {"B3", 2}, {"B4", 3}}},
        {GameScreen::RaceChoice, {{"B1", 0}, {"B5", 4}, {"T1", 5}, {"T2", 6}, {"T4", 7}, {"T5", 8}}},
        {GameScreen::Options, {{"B1", 0}, {"B5", 4}}},
        {GameScreen::Race, {}},
    };
    for (const ScreenCase& c : cases) {
        for (const Position& p : kPositions) {
            SCOPED_TRACE(testing::Message() << "screen " << static_cast<int>(c.screen) << " at " << p.name);
            screenId = c.screen;
            // The sound marks a change from not hovered to hovered, so each position has to start
            // with no flag set. The rewind is needed as well, because the two-second clip from the
            // position before would still be playing.
            std::memset(hoverFlags, 0, sizeof hoverFlags);
            rewindSounds();
            moveTo(p);
            const auto it = c.flags.find(p.name);
            // All flags are compared, not just the expected one, so a second flag lit by mistake
            // shows up. The test against end() comes first and keeps an unlisted position from
            // being dereferenced.
            for (int f = 0; f < kHoverFlagCount; f++)
                EXPECT_EQ(hoverFlags[f], it != c.flags.end() && it->second == f ? 1 : 0) << "flag " << f;
            EXPECT_EQ(playing(hoverSound.source), it != c.flags.end());
        }
    }
}

TEST_F(Hover, SoundOnlyWhenAButtonBecomesHovered) {
    screenId = GameScreen::MainMenu;
    rewindSounds();
    moveTo(kPositions[0]);
    EXPECT_TRUE(playing(hoverSound.source));
    // Without this rewind the clip started by the first move would still be playing and the
    // silence below could not be seen.
    rewindSounds();
    moveTo(kPositions[0]);
    EXPECT_FALSE(playing(hoverSound.source)) << "staying over it is silent";
    EXPECT_EQ(hoverFlags[0], 1);
    moveTo(kPositions[1]);
    EXPECT_TRUE(playing(hoverSound.source)) << "the next button";
    EXPECT_EQ(hoverFlags[0], 0);
    EXPECT_EQ(hoverFlags[1], 1);
    // Column 3's centre, but halfway down between the two rows, so no button is under the cursor
    // and the flag has to drop.
    mouseX = 400;
    mouseY = 300;
    send(WM_MOUSEMOVE);
    EXPECT_EQ(hoverFlags[1], 0);

    settings.soundEnabled = 0;
    rewindSounds();
    moveTo(kPositions[2]);
    EXPECT_EQ(hoverFlags[2], 1) << "the flag follows the cursor without sound too";
    EXPECT_FALSE(playing(hoverSound.source));
}

// Package 1 of car 2 belongs to button T3 and flag 6. Every flag starts set, so a 0 afterwards
// proves that the step cleared it and did not merely leave it alone. Flags 5 and 7 drop because
// the cursor is not over their buttons.
TEST_F(Hover, BoughtPackagesDoNotLightAndLoseTheirFlag) {
    screenId = GameScreen::Tuning;
    selectedCar = 2;
    tuningBought[2][1] = 1;
    std::memset(hoverFlags, 1, sizeof hoverFlags);
    mouseX = columnCentre(3);
    mouseY = kTopRowY;
    rewindSounds();
    send(WM_MOUSEMOVE);
    EXPECT_EQ(hoverFlags[6], 0);
    EXPECT_EQ(hoverFlags[5], 0);
    EXPECT_EQ(hoverFlags[7], 0);
    EXPECT_FALSE(playing(hoverSound.source));
    selectedCar = 3;  // the same package is open on another car
    send(WM_MOUSEMOVE);
    EXPECT_EQ(hoverFlags[6], 1);
    EXPECT_TRUE(playing(hoverSound.source));
}

// The cursor rests on B2 throughout, so flag 1 tells whether the step ran. The results are all 0
// and cannot tell the cases apart.
TEST_F(Hover, WhichMessagesRunTheHoverStep) {
    struct Case {
        const char* name;
        uint32_t message;
        uint64_t wParam;
        bool step;
        int64_t result;
    };
    const Case cases[] = {
        {"mouse move", WM_MOUSEMOVE, 0, true, 0},
        {"another system command", WM_SYSCOMMAND, 0xF020, true, 0},
        {"a message of no interest", WM_CHAR, 'a', true, 0},
        {"screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, false, 0},
        {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, false, 0},
        {"key down", WM_KEYDOWN, 'Q', false, 0},
        {"key up", WM_KEYUP, 'Q', false, 0},
        {"left button up", WM_LBUTTONUP, 0, false, 0},
        {"right button down", WM_RBUTTONDOWN, 0, false, 0},
        {"right button up", WM_RBUTTONUP, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screenId = GameScreen::MainMenu;
        // Cleared for each case, or the flag lit by an earlier message would pass for this one's
        // work.
        std::memset(hoverFlags, 0, sizeof hoverFlags);
        mouseX = columnCentre(2);
        mouseY = kBottomRowY;
        EXPECT_EQ(send(c.message, c.wParam, 0), c.result);
        EXPECT_EQ(hoverFlags[1], c.step ? 1 : 0);
    }
}

TEST_F(Hover, KeysSetTheirFlagsBelow256Only) {
    send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(keyDown[VK_SPACE], 1);
    send(WM_KEYDOWN, 255);
    EXPECT_EQ(keyDown[255], 1);
    send(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(keyDown[VK_SPACE], 0);
    // The snapshot has space up and 255 down. If codes were cut to eight bits, 256 + VK_SPACE
    // would press space again and 256 + 255 would release 255, so either wrap changes the array.
    uint8_t before[256];
    std::memcpy(before, keyDown, sizeof before);
    send(WM_KEYDOWN, 256);
    send(WM_KEYDOWN, 256 + VK_SPACE);
    send(WM_KEYUP, 256 + 255);
    EXPECT_EQ(std::memcmp(before, keyDown, sizeof before), 0);
}

TEST_F(Hover, CloseAndTheSystemMenusClosePostTheQuit) {
    for (uint32_t message : {static_cast<uint32_t>(WM_CLOSE), static_cast<uint32_t>(WM_SYSCOMMAND)}) {
        clearMessageQueue();
        // Posted and dispatched by hand, because send() would drain the queue. The first peek
        // takes the close message itself, and the second has to find the quit that its handler
        // queued.
        postMessage(window, message, message == WM_SYSCOMMAND ? static_cast<uint64_t>(SC_CLOSE) : 0u, 0);
        Message m;
        ASSERT_TRUE(peekMessage(&m, true));
        EXPECT_EQ(dispatchMessage(&m), 0);
        ASSERT_TRUE(peekMessage(&m, true));
        EXPECT_EQ(m.message, static_cast<uint32_t>(WM_QUIT));
        EXPECT_EQ(m.wParam, 0u);
    }
}

}  // namespace
}  // namespace menutest
