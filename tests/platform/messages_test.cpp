/*
 * Follows input from SDL to a window procedure in two halves. The first translates SDL events and
 * key codes into Windows-style messages, where a result of zero means the event is dropped. The
 * second posts messages to the queue, peeks them out again and dispatches them to a registered
 * class procedure, which records what it receives. The queue, the class registration and that
 * record are shared by the whole process, so the fixture clears them around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl_messages.h"
#include "platform/win_messages.h"

namespace {

// Letters map to their capitals, so SDLK_a, which is 0x61, gives 0x41. Zero stands for a key
// without a code.
TEST(VirtualKeys, FromSdlKeys) {
    struct Case {
        SDL_Keycode key;
        uint32_t vk;
    } cases[] = {
        {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_LEFT, 0x25}, {SDLK_UP, 0x26},
        {SDLK_RIGHT, 0x27},  {SDLK_DOWN, 0x28},  {SDLK_a, 'A'},     {SDLK_c, 'C'},
        {SDLK_g, 'G'},       {SDLK_z, 'Z'},      {SDLK_0, '0'},     {SDLK_9, '9'},
        {SDLK_RETURN, 0x0D}, {SDLK_F1, 0x70},    {SDLK_F12, 0x7B},  {SDLK_LSHIFT, 0x10},
        {SDLK_CAPSLOCK, 0},  {SDLK_KP_5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(virtualKeyFromSdl(c.key), c.vk) << SDL_GetKeyName(c.key);
}

TEST(SdlMessages, KeysBecomeKeyMessagesWithTheirCode) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_c;
    Message out[4];
    ASSERT_EQ(messagesFromSdlEvent(e, out, 4), 1);
    EXPECT_EQ(out[0].message, WM_KEYDOWN);
    EXPECT_EQ(out[0].wParam, 'C');
    // Bit 30 of lParam is the previous key state: clear on a first press, set on a repeat.
    EXPECT_EQ(out[0].lParam & (1ll << 30), 0);

    e.key.repeat = 1;
    ASSERT_EQ(messagesFromSdlEvent(e, out, 4), 1);
    EXPECT_NE(out[0].lParam & (1ll << 30), 0) << "auto-repeat marks the key as already down";

    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_SPACE;
    ASSERT_EQ(messagesFromSdlEvent(e, out, 4), 1);
    EXPECT_EQ(out[0].message, WM_KEYUP);
    EXPECT_EQ(out[0].wParam, VK_SPACE);

    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_CAPSLOCK;
    EXPECT_EQ(messagesFromSdlEvent(e, out, 4), 0) << "keys without a code are dropped";
}

TEST(SdlMessages, QuitEventClosesTheWindow) {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    Message out[4];
    ASSERT_EQ(messagesFromSdlEvent(e, out, 4), 1);
    EXPECT_EQ(out[0].message, WM_CLOSE);
}

TEST(SdlMessages, EventsOfNoGameWindowGiveNothing) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    // No window with this id has been created, so the event cannot be matched to one.
    e.window.windowID = 12345;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Message out[4];
    EXPECT_EQ(messagesFromSdlEvent(e, out, 4), 0);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = 12345;
    e.button.button = SDL_BUTTON_LEFT;
    EXPECT_EQ(messagesFromSdlEvent(e, out, 4), 0);
}

TEST(Words, PackAndUnpack) {
    const uint32_t v = makeLong(800, 600);
    EXPECT_EQ(lowWord(v), 800u);
    EXPECT_EQ(highWord(v), 600u);
    // 0x1FFFF is cut to 0xFFFF and 2 moves up 16 bits, giving 0x2FFFF. Without the cut, the stray
    // bit 16 would turn the high word into 3.
    EXPECT_EQ(makeLong(0x1FFFF, 2), 0x2FFFFu) << "the low word is cut to 16 bits";
}

struct Seen {
    WindowHandle window;
    uint32_t message;
    uint64_t wParam;
};
std::vector<Seen> seen;

int64_t recordingProc(WindowHandle w, uint32_t m, uint64_t wp, int64_t) {
    seen.push_back({w, m, wp});
    // A distinctive result, so the dispatch test can tell that the procedure's own return value is
    // passed back.
    return 7;
}

class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's dummy video driver lets the tests run without a display.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        clearMessageQueue();
        seen.clear();
        // Registering a name twice fails, so this relies on TearDown having removed the class
        // after the previous test.
        ASSERT_TRUE(registerWindowClass("OpenGL", recordingProc));
    }
    void TearDown() override {
        unregisterWindowClass("OpenGL");
        clearMessageQueue();
    }
    // No window is created for this handle, yet messages sent to it are expected to reach the
    // registered class procedure.
    WindowHandle fake = reinterpret_cast<WindowHandle>(0x10);
};

TEST_F(MessageQueue, PostedInOrderAndQuitOnlyWhenNothingElseWaits) {
    // Posted first on purpose: the quit must still come out last, carrying its exit code 3 in
    // wParam.
    postQuitMessage(3);
    postMessage(fake, WM_KEYDOWN, 'C', 0);
    postMessage(fake, WM_KEYUP, 'C', 0);
    Message m;
    ASSERT_TRUE(peekMessage(&m, false));
    EXPECT_EQ(m.message, WM_KEYDOWN) << "peeking without removing leaves it first";
    ASSERT_TRUE(peekMessage(&m, true));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(peekMessage(&m, true));
    EXPECT_EQ(m.message, WM_KEYUP);
    ASSERT_TRUE(peekMessage(&m, true));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(peekMessage(&m, true)) << "the quit is taken once";
}

TEST_F(MessageQueue, DispatchReachesTheClassProcedure) {
    Message m = {fake, WM_SIZE, 0, makeLong(640, 480)};
    EXPECT_EQ(dispatchMessage(&m), 7);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, fake);
    EXPECT_EQ(seen[0].message, WM_SIZE);
}

TEST_F(MessageQueue, DefaultHandlingTurnsSystemCloseIntoClose) {
    // Nothing is pumped or dispatched here, so the recorded close must come from a direct call to
    // the window procedure. The other two calls must add no record.
    defWindowProc(fake, WM_SYSCOMMAND, SC_CLOSE, 0);
    defWindowProc(fake, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    defWindowProc(fake, WM_MOUSEMOVE, 0, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_CLOSE);
}

TEST_F(MessageQueue, ClassRegistersOnce) {
    EXPECT_FALSE(registerWindowClass("OpenGL", recordingProc));
    EXPECT_TRUE(windowClassRegistered("OpenGL"));
    EXPECT_FALSE(unregisterWindowClass("Other"));
}

}  // namespace
