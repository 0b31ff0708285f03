/*
 * Checks how one call of steerWithMouse turns the cursor's distance from (400, 300) into a change
 * of mouseSteer. Two handlers stand in for the platform's cursor and keep its position in globals,
 * so a test places the cursor, calls the function and then reads the steering and the cursor back.
 * The fixture installs the handlers and restores the shared settings afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/window.h"
#include "menus/mouse_steering.h"
#include "shell/settings.h"

namespace {

// A cursor of the test's own behind the platform seam.
int cursorX = 0, cursorY = 0;
// Counts calls through the set handler; a test writing cursorX directly does not count as a move.
int cursorMoves = 0;
bool cursorReadable = true;

// Fills in the position even when it reports failure, so code that ignored the return value would
// be caught steering by it.
bool fakeGetCursor(int* x, int* y) {
    *x = cursorX;
    *y = cursorY;
    return cursorReadable;
}
bool fakeSetCursor(int x, int y) {
    cursorX = x;
    cursorY = y;
    ++cursorMoves;
    return true;
}

class MouseSteering : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global and the tests change the steering factor, so a copy is kept for
        // TearDown.
        saved = settings;
        cursorMoves = 0;
        cursorReadable = true;
        setCursorHandlers(fakeGetCursor, fakeSetCursor);
    }
    void TearDown() override {
        setCursorHandlers(nullptr, nullptr);
        settings = saved;
        mouseSteer = 0.0f;
    }
    GameSettings saved;
};

struct SteerCase {
    const char* what;
    float steerBefore;
    int factor;
    int x, y;
    float steerAfter;
    bool recentred;
};

// The expected values fit a step of (|steer| + 0.1) * 0.0011 * pixels * factor, positive to the
// left and clamped to 0.6 either way. From -0.5 with factor 2 and ten pixels left that is 0.6 *
// 0.0011 * 10 * 2 = 0.0132. Any offset, even a purely vertical one, recentres the cursor; a cursor
// already at the centre is not set again.
TEST_F(MouseSteering, OneFrameFromCursorOffset) {
    const SteerCase cases[] = {
        {"at the centre nothing moves", 0.0f, 1, 400, 300, 0.0f, false},
        {"at the centre a held lock stays", 0.25f, 5, 400, 300, 0.25f, false},
        {"left and up, factor 1", 0.0f, 1, 390, 250, 0.0011f, true},
        {"right by ten", 0.0f, 1, 410, 300, -0.0011f, true},
        {"vertical only: recentred, no steering", 0.1f, 3, 400, 250, 0.1f, true},
        {"one pixel at full lock", 0.6f, 1, 401, 300, 0.6f - 0.00077f, true},
        {"response grows with the lock", -0.5f, 2, 390, 300, -0.5f + 0.6f * 0.011f * 2.0f, true},
        {"far left, large factor", 0.0f, 1000, 0, 300, 0.6f, true},
        {"far right, large factor", 0.0f, 1000, 1600, 300, -0.6f, true},
        {"past the limit from near it", 0.59f, 1, 0, 300, 0.6f, true},
        {"largest factor stays finite", -0.2f, INT_MAX, 399, 300, 0.6f, true},
        {"factor 0 only recentres", 0.3f, 0, 0, 0, 0.3f, true},
        {"factor 0 from the right", -0.45f, 0, 1000, 900, -0.45f, true},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.what);
        mouseSteer = c.steerBefore;
        settings.mouseSteerFactor = c.factor;
        cursorX = c.x;
        cursorY = c.y;
        cursorMoves = 0;
        steerWithMouse();
        EXPECT_NEAR(mouseSteer, c.steerAfter, 1e-6f);
        if (c.recentred) {
            EXPECT_EQ(cursorMoves, 1);
            EXPECT_EQ(cursorX, 400);
            EXPECT_EQ(cursorY, 300);
        } else {
            EXPECT_EQ(cursorMoves, 0);
        }
    }
}

TEST_F(MouseSteering, HeldSidewaysMovementClimbsToTheLimitAndBack) {
    settings.mouseSteerFactor = 1;
    mouseSteer = 0.0f;
    float last = mouseSteer;
    int frames = 0;
    // 50 pixels left per frame: each step is larger than the one before.
    float lastStep = 0.0f;
    // Each call recentres the cursor, so the 50 pixels have to be applied anew every frame. The
    // cap of 1000 ends the loop if the limit is never reached.
    while (mouseSteer < 0.6f && frames < 1000) {
        cursorX = 350;
        cursorY = 300;
        steerWithMouse();
        const float step = mouseSteer - last;
        EXPECT_GT(step, 0.0f);
        // The step that arrives at 0.6 is cut short by the clamp and may be smaller than the one
        // before, so it is exempt from the growth check.
        if (mouseSteer < 0.6f) {
            EXPECT_GT(step, lastStep);
        }
        lastStep = step;
        last = mouseSteer;
        ++frames;
    }
    EXPECT_FLOAT_EQ(mouseSteer, 0.6f);
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 100);
    // Going on to the left holds the limit.
    cursorX = 0;
    steerWithMouse();
    EXPECT_FLOAT_EQ(mouseSteer, 0.6f);
    // Moving back to the right passes through zero to the other limit.
    for (int i = 0; i < 1000 && mouseSteer > -0.6f; ++i) {
        cursorX = 450;
        cursorY = 300;
        steerWithMouse();
    }
    EXPECT_FLOAT_EQ(mouseSteer, -0.6f);
    EXPECT_EQ(cursorX, 400);
}

// The cursor sits at the far left, where a readable position would steer and recentre, so an
// unchanged 0.2 and no moves show that the failure was heeded.
TEST_F(MouseSteering, UnreadableCursorChangesNothing) {
    settings.mouseSteerFactor = 1;
    mouseSteer = 0.2f;
    cursorReadable = false;
    cursorX = 0;
    cursorY = 0;
    steerWithMouse();
    EXPECT_FLOAT_EQ(mouseSteer, 0.2f);
    EXPECT_EQ(cursorMoves, 0);
}

}  // namespace
