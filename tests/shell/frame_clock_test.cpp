/*
 * Checks frame timing against a clock that the tests move by hand, so every duration is known
 * exactly. The fixture installs the fake source, starts the timer and clears the timing globals; a
 * test then advances the clock, calls updateFrameClock and reads the smoothed frameTime and the
 * frame rate. The timer picks its source when it is started, so any change of source must come
 * before initFrameTimer.
 */
#include <gtest/gtest.h>

#include "platform/perf_counter.h"
#include "platform/frame_time.h"
#include "shell/frame_clock.h"

namespace {

// A microsecond counter that the test moves by hand.
int64_t ticks = 0;
// Set to false, the frequency query fails and initFrameTimer falls back to the millisecond clock.
bool counterWorks = true;
uint32_t milliseconds = 0;
bool frequency(int64_t* f) {
    if (!counterWorks) return false;
    *f = 1000000;
    return true;
}
bool counter(int64_t* t) {
    *t = ticks;
    return true;
}
uint32_t msClock() { return milliseconds; }
const ClockSource fakeClock = {frequency, counter, msClock};

// The source is set before the timer starts, because the start reading is taken through it.
// TearDown removes it so that later tests do not run on a clock that stands still.
class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClockSource(&fakeClock);
        counterWorks = true;
        ticks = 0;
        initFrameTimer();
        frameClock = FrameClock{};
        frameTime = 0;
        rawFrameDelta = 0;
        fpsFrameCount = 0;
        framesPerSecond = 0;
    }
    void TearDown() override { setClockSource(nullptr); }
    // A negative duration moves the counter back.
    static void advanceMs(double ms) { ticks += static_cast<int64_t>(ms * 1000.0); }
};

// frameTime counts in 10 ms, so a 15 ms frame measures 1.5. The old value stays while the measure
// lies up to 0.1 above it: at 1.0, 10.9 ms stays and 11.5 ms rises. Below 1 ms the measure is
// taken over at once.
TEST_F(FrameClockTest, SmoothingFollowsByATenthAtMost) {
    struct Case {
        const char* name;
        float before;      // frameTime going in
        double frameMs;    // measured duration; negative: the clock ran backwards
        float after;
    } cases[] = {
        {"longer frame raises by 0.1", 1.0f, 15.0, 1.1f},
        {"shorter frame lowers by 0.1", 1.0f, 5.0, 0.9f},
        {"inside the band above stays", 1.0f, 10.5, 1.0f},
        {"near the bottom of the band stays", 1.0f, 10.1, 1.0f},
        {"near the top of the band stays", 1.0f, 10.9, 1.0f},
        {"just above the band rises", 1.0f, 11.5, 1.1f},
        {"very long frame still only 0.1", 2.0f, 500.0, 2.1f},
        {"under 1 ms snaps to the measure", 2.0f, 0.5, 0.05f},
        {"no time at all snaps to 0", 3.0f, 0.0, 0.0f},
        {"backward clock counts its size", 1.0f, -15.0, 1.1f},
        {"backward under 1 ms snaps", 1.0f, -0.3, 0.03f},
        {"start from zero climbs by 0.1", 0.0f, 16.0, 0.1f},
    };
    for (const Case& c : cases) {
        // Far enough from 0 that the backward cases keep a positive reading.
        ticks = 10000000;  // 10 s in
        // Sets the last reading to now, so the next delta is this case's frame alone and not the
        // time since the timer started.
        frameClock.previousReading = static_cast<float>(readFrameTimerMs() * 0.01L);
        frameTime = c.before;
        advanceMs(c.frameMs);
        updateFrameClock();
        EXPECT_NEAR(frameTime, c.after, 1e-3) << c.name;
        EXPECT_NEAR(rawFrameDelta, std::abs(c.frameMs) * 0.01, 1e-4) << c.name << ": units of 100 ms";
    }
}

TEST_F(FrameClockTest, FirstFramesClimbFromZero) {
    // 16.5 ms frames: the climb stops at 1.6, the last step below 1.65.
    for (int k = 1; k <= 24; ++k) {
        advanceMs(16.5);
        updateFrameClock();
        // Frame 16 reaches 1.6. The measure 1.65 is then within 0.1 above it, so the later frames
        // change nothing.
        const float expected = k < 16 ? 0.1f * k : 1.6f;
        EXPECT_NEAR(frameTime, expected, 1e-3) << "frame " << k;
    }
}

TEST_F(FrameClockTest, FigureDividesTenByTheFirstToTenthFrameSpan) {
    for (int k = 1; k <= 9; ++k) {
        advanceMs(20.0);
        updateFrameClock();
        EXPECT_EQ(framesPerSecond, 0.0f) << "no figure before the tenth frame (frame " << k << ")";
    }
    advanceMs(20.0);
    updateFrameClock();
    // Frames 1 and 10 lie 9 x 20 ms apart.
    EXPECT_NEAR(framesPerSecond, 10.0 / 0.18, 0.05);
    EXPECT_EQ(fpsFrameCount, 0);

    for (int k = 11; k <= 20; ++k) {
        // Frame 11 opens the second group, so its own duration falls before the span. Frames 11 to
        // 20 lie 9 * 50 = 450 ms apart, which gives 22.2.
        advanceMs(k == 11 ? 20.0 : 50.0);
        updateFrameClock();
        if (k < 20) {
            EXPECT_NEAR(framesPerSecond, 10.0 / 0.18, 0.05) << "the figure stands until frame " << k;
        }
    }
    EXPECT_NEAR(framesPerSecond, 10.0 / 0.45, 0.02);
}

// The span is 0, and dividing by it would give no usable figure.
TEST_F(FrameClockTest, TenFramesInOneTickKeepTheLastFigure) {
    framesPerSecond = 30.0f;
    for (int k = 0; k < 10; ++k) updateFrameClock();
    EXPECT_EQ(framesPerSecond, 30.0f);
}

// Time counts from initFrameTimer, so the 5 s already on the counter do not appear in the reading.
TEST_F(FrameClockTest, CounterTimerReadsMillisecondsSinceStart) {
    ticks = 5000000;
    initFrameTimer();
    EXPECT_TRUE(frameTimer.usePerformanceCounter);
    EXPECT_EQ(frameTimer.frequency, 1000000);
    advanceMs(250.0);
    EXPECT_NEAR(static_cast<double>(readFrameTimerMs()), 250.0, 1e-3);
}

// Unsigned subtraction carries over the wrap: from 0xFFFFFF00 to 0x100 is 0x200, or 512 ms.
TEST_F(FrameClockTest, FallbackUsesTheMillisecondClockAcrossItsWrap) {
    counterWorks = false;
    milliseconds = 0xFFFFFF00u;
    initFrameTimer();
    EXPECT_FALSE(frameTimer.usePerformanceCounter);
    EXPECT_EQ(frameTimer.frequency, 1000);
    EXPECT_FLOAT_EQ(frameTimer.resolution, 0.001f);
    milliseconds = 0x100u;
    EXPECT_NEAR(static_cast<double>(readFrameTimerMs()), 512.0, 1e-3);
}

}  // namespace
