/*
 * Exercises the desktop services of the platform layer: display mode changes, the cursor's display
 * count, opening a link and the performance clock. Except for the cursor, each is tested through a
 * replaceable hook: a test installs a fake, makes the ordinary call, then passes null to put the
 * default back. The fakes report through globals in this namespace, so those have to be reset
 * before use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/perf_counter.h"
#include "platform/shell_open.h"
#include "platform/window.h"

namespace {

// What the fake handler answers. SetUp leaves it alone, so each test sets it before asking for a
// mode.
int32_t handlerResult = DISP_CHANGE_SUCCESSFUL;
int handlerCalls = 0;
int32_t refuseOrGrant(const DisplayMode*, uint32_t) {
    ++handlerCalls;
    return handlerResult;
}

class DisplayModes : public ::testing::Test {
protected:
    void SetUp() override {
        handlerCalls = 0;
        setDisplayModeHandler(refuseOrGrant);
        // Starts every test from the desktop, with no granted mode left over. A null mode does not
        // reach the handler, so the call count stays zero.
        changeDisplaySettings(nullptr, 0);
    }
    void TearDown() override {
        changeDisplaySettings(nullptr, 0);
        setDisplayModeHandler(nullptr);
    }
    // The fields mask tells which members count. Passing DM_BITSPERPEL alone gives a request whose
    // width and height are filled in but not announced.
    static DisplayMode mode(int w, int h, int bits, uint32_t fields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL) {
        DisplayMode m = {};
        m.size = sizeof m;
        m.fields = fields;
        m.width = w;
        m.height = h;
        m.bitsPerPixel = bits;
        return m;
    }
};

TEST_F(DisplayModes, GrantedModeIsKeptUntilTheDesktopIsRestored) {
    handlerResult = DISP_CHANGE_SUCCESSFUL;
    const DisplayMode m = mode(800, 600, 32);
    EXPECT_EQ(changeDisplaySettings(&m, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    ASSERT_NE(grantedDisplayMode(), nullptr);
    EXPECT_EQ(grantedDisplayMode()->width, 800);
    EXPECT_EQ(grantedDisplayMode()->height, 600);
    EXPECT_EQ(changeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(grantedDisplayMode(), nullptr);
    EXPECT_EQ(handlerCalls, 1) << "restoring the desktop asks nobody";
}

TEST_F(DisplayModes, RefusedModeLeavesTheDesktop) {
    handlerResult = DISP_CHANGE_BADMODE;
    const DisplayMode m = mode(1024, 768, 16);
    EXPECT_EQ(changeDisplaySettings(&m, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_EQ(grantedDisplayMode(), nullptr);
}

TEST_F(DisplayModes, RequestWithoutASizeIsABadMode) {
    handlerResult = DISP_CHANGE_SUCCESSFUL;
    const DisplayMode m = mode(800, 600, 32, DM_BITSPERPEL);
    EXPECT_EQ(changeDisplaySettings(&m, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // The handler would have granted the mode, so a count of zero shows the request was turned
    // down before it was asked.
    EXPECT_EQ(handlerCalls, 0);
}

TEST(Cursor, DisplayCountFollowsShowAndHide) {
    // Counts are compared with the starting value, and the shows balance the hides, so the test
    // leaves the count as it found it.
    const int start = cursorDisplayCount();
    EXPECT_EQ(showCursor(false), start - 1);
    EXPECT_EQ(showCursor(false), start - 2);
    EXPECT_EQ(showCursor(true), start - 1);
    EXPECT_EQ(showCursor(true), start);
}

struct Opened {
    std::string verb, file;
    bool noParameters, noDirectory;
    int show;
    int count;
} opened;

bool recordOpen(const char* verb, const char* file, const char* parameters, const char* directory, int show) {
    // Null strings become empty, because a std::string cannot be built from null; for the last two
    // pointers only their being null is kept. The old count is read before the assignment replaces
    // it.
    opened = {verb ? verb : "", file ? file : "", parameters == nullptr, directory == nullptr, show,
              opened.count + 1};
    return true;
}

TEST(ShellOpen, RecorderTakesTheRequestInsteadOfTheDesktop) {
    opened = {};
    setShellOpenRecorder(recordOpen);
    EXPECT_TRUE(shellExecute("open", "https://example.org/", nullptr, nullptr, SW_SHOWNORMAL));
    setShellOpenRecorder(nullptr);
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(opened.verb, "open");
    EXPECT_EQ(opened.file, "https://example.org/");
    EXPECT_TRUE(opened.noParameters);
    EXPECT_TRUE(opened.noDirectory);
    EXPECT_EQ(opened.show, SW_SHOWNORMAL);
}

int64_t fakeTicks = 0;
bool fakeFrequency(int64_t* f) {
    *f = 1000000;
    return true;
}
bool fakeCounter(int64_t* t) {
    *t = fakeTicks;
    return true;
}
uint32_t fakeMs() { return 42; }

TEST(PerfCounter, SeamReplacesTheMachineClock) {
    const ClockSource fake = {fakeFrequency, fakeCounter, fakeMs};
    setClockSource(&fake);
    int64_t f = 0, t = 0;
    fakeTicks = 123;
    EXPECT_TRUE(queryPerformanceFrequency(&f));
    EXPECT_TRUE(queryPerformanceCounter(&t));
    EXPECT_EQ(f, 1000000);
    EXPECT_EQ(t, 123);
    EXPECT_EQ(timeGetTime(), 42u);
    // Done before fake goes out of scope, so the clock is not left with a pointer to a dead local.
    // The real frequency depends on the machine, hence only its sign is checked.
    setClockSource(nullptr);
    EXPECT_TRUE(queryPerformanceFrequency(&f));
    EXPECT_GT(f, 0);
}

}  // namespace
