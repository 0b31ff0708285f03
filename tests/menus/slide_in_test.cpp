// The buttons' scatter and slide-in, and the cursor's mapping into the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>

#include "menus/menu_buttons.h"
#include "menus/menu_drawing.h"
#include "menus/menu_state.h"
#include "menus/window_proc.h"
#include "assets/car_models.h"
#include "race/career.h"
#include "platform/frame_time.h"
#include "shell/settings.h"
#include "vehicles/car.h"

namespace {

// Each range spans 1800 whole values, on opposite sides of zero: the top row waits at positive
// offsets and the bottom row at negative ones.
TEST(SlideIn, ScatterRanges) {
    for (int i = 0; i < 20; i++) {
        scatterMenuButtons();
        for (int e = 0; e < kButtonOffsetCount; e++) {
            EXPECT_GE(topButtonOffsets[e], 500.0f);
            EXPECT_LE(topButtonOffsets[e], 2299.0f);
            EXPECT_LE(bottomButtonOffsets[e], -501.0f);
            EXPECT_GE(bottomButtonOffsets[e], -2300.0f);
            EXPECT_EQ(topButtonOffsets[e], std::floor(topButtonOffsets[e]));
        }
    }
}

// Pins down that the offsets depend on the current second: scattering twice within it gives the
// same values bit for bit.
TEST(SlideIn, TwoScattersInOneSecondRepeatTheOffsets) {
    for (int attempt = 0; attempt < 3; attempt++) {
        const std::time_t t0 = std::time(nullptr);
        scatterMenuButtons();
        float top[kButtonOffsetCount], bottom[kButtonOffsetCount];
        std::memcpy(top, topButtonOffsets, sizeof top);
        std::memcpy(bottom, bottomButtonOffsets, sizeof bottom);
        scatterMenuButtons();
        // t0 was read before the first scatter, so an unchanged clock here proves that both ran in
        // the same second. Otherwise the pair says nothing and is tried again, up to three times.
        if (std::time(nullptr) != t0) continue;  // a second boundary fell between them
        EXPECT_EQ(std::memcmp(top, topButtonOffsets, sizeof top), 0);
        EXPECT_EQ(std::memcmp(bottom, bottomButtonOffsets, sizeof bottom), 0);
        return;
    }
    FAIL() << "no two scatters within one second";
}

// Frames until an offset is home.
int framesHome(float start, bool top, float dt) {
    frameTime = dt;
    // Everything else is put at rest so that entry 0 is the one offset in motion.
    for (float& v : topButtonOffsets) v = 0;
    for (float& v : bottomButtonOffsets) v = 0;
    (top ? topButtonOffsets : bottomButtonOffsets)[0] = start;
    int n = 0;
    // The cap ends the loop if an offset stops short of zero; the count then fails the comparison
    // in the caller.
    while ((top ? topButtonOffsets : bottomButtonOffsets)[0] != 0.0f && n < 100000) {
        const float before = (top ? topButtonOffsets : bottomButtonOffsets)[0];
        slideMenuButtons();
        n++;
        const float after = (top ? topButtonOffsets : bottomButtonOffsets)[0];
        // Every frame has to bring the offset strictly closer without crossing zero, from above
        // for the top row and from below for the bottom row.
        EXPECT_TRUE(top ? after >= 0.0f && after < before : after <= 0.0f && after > before) << n;
    }
    return n;
}

// At frame time 1 a step keeps 93 percent, so 1400 is about 1.06 after 99 frames and 0.99 after
// 100, where the top row snaps home. The bottom row has no such snap and creeps on by its minimum
// step, about 0.05, for 19 more frames. At frame time 20 the plain step would be 1.4 times the
// offset and carry 600 to -240, so it has to stop at 0.
TEST(SlideIn, FramesHome) {
    struct Case {
        float start;
        bool top;
        float dt;
        int frames;
    };
    const Case cases[] = {
        {-1400, false, 1.0f, 119},
        {1400, true, 1.0f, 100},
        {0.9f, true, 0.0f, 1},     // snaps home from below 1
        {0.9f, true, 1.0f, 1},
        {-0.9f, false, 0.0f, 18},  // the minimum step alone
        {-600, false, 20.0f, 1},   // a long frame stops at 0
        {600, true, 20.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " at frame time " << c.dt);
        EXPECT_EQ(framesHome(c.start, c.top, c.dt), c.frames);
    }
}

TEST(SlideIn, OffsetsAtRestStayAndAllTwentyMove) {
    frameTime = 1.0f;
    for (float& v : topButtonOffsets) v = 0;
    for (float& v : bottomButtonOffsets) v = 0;
    // The minimum step must not push an offset that is already 0 past it.
    slideMenuButtons();
    for (int e = 0; e < kButtonOffsetCount; e++) {
        EXPECT_EQ(topButtonOffsets[e], 0.0f);
        EXPECT_EQ(bottomButtonOffsets[e], 0.0f);
    }
    scatterMenuButtons();
    float top[kButtonOffsetCount], bottom[kButtonOffsetCount];
    std::memcpy(top, topButtonOffsets, sizeof top);
    std::memcpy(bottom, bottomButtonOffsets, sizeof bottom);
    slideMenuButtons();
    for (int e = 0; e < kButtonOffsetCount; e++) {
        // Scattered offsets are at least 500 in size, so the proportional step of 35 or more
        // applies and the minimum step plays no part.
        EXPECT_FLOAT_EQ(topButtonOffsets[e], top[e] * 0.93f);
        EXPECT_FLOAT_EQ(bottomButtonOffsets[e], bottom[e] * 0.93f);
    }
}

// Flags start set and offsets at rest, the opposite of what a reset leaves, so an entry it skipped
// would show.
TEST(SlideIn, ResetClearsAllElevenFlagsAndScatters) {
    std::memset(hoverFlags, 1, sizeof hoverFlags);
    for (float& v : topButtonOffsets) v = 0;
    for (float& v : bottomButtonOffsets) v = 0;
    resetMenuButtons();
    for (int f = 0; f < kHoverFlagCount; f++) EXPECT_EQ(hoverFlags[f], 0);
    for (int e = 0; e < kButtonOffsetCount; e++) {
        EXPECT_GE(topButtonOffsets[e], 500.0f);
        EXPECT_LE(bottomButtonOffsets[e], -501.0f);
    }
}

// Results are cut down to whole pixels. Index 0 fits a factor of 1.25, so 639 gives 798.75 and
// then 798; index 1 keeps the point; index 2 fits 0.78125, so 1023 gives 799.2 and then 799.
TEST(CursorMapping, ScreenPixelsToTheOverlay) {
    struct Case {
        int32_t index;
        int32_t sx, sy;
        int32_t x, y;
    };
    const Case cases[] = {
        {0, 639, 479, 798, 598}, {0, 1, 1, 1, 1},      {0, 3, 2, 3, 2},      {0, 4, 5, 5, 6},
        {1, 799, 599, 799, 599}, {1, 123, 456, 123, 456}, {2, 1023, 767, 799, 599}, {2, 1, 2, 0, 1},
        {2, 512, 384, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << ": " << c.sx << "," << c.sy);
        settings.resolutionIndex = c.index;
        // No case expects -7, so a coordinate that was not written cannot pass.
        mouseX = mouseY = -7;
        mapCursorToOverlay(c.sx, c.sy);
        EXPECT_EQ(mouseX, c.x);
        EXPECT_EQ(mouseY, c.y);
    }
    settings.resolutionIndex = 3;
    mouseX = 11;
    mouseY = 12;
    mapCursorToOverlay(500, 500);
    EXPECT_EQ(mouseX, 11) << "another index leaves the cursor where it was";
    EXPECT_EQ(mouseY, 12);
}

// Each package bought adds 0.05 to all three stats: car 11 with its first and third packages gains
// 0.10.
TEST(GarageStats, TuningRaisesAllThreeAndCapsAtOne) {
    initCarSpecs();
    resetCareer();
    struct Case {
        int32_t car;
        int32_t bought[3];
        float power;  // 0 for "the car's own plus 0.05 a package"
    };
    const Case cases[] = {{0, {0, 0, 0}, 0}, {0, {1, 0, 0}, 0}, {5, {1, 1, 1}, 0}, {11, {1, 0, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        selectedCar = c.car;
        int n = 0;
        for (int p = 0; p < 3; p++) {
            tuningBought[c.car][p] = c.bought[p];
            n += c.bought[p];
        }
        updatePlayerStats();
        EXPECT_FLOAT_EQ(playerStats.power, carSpecs[c.car].power + 0.05f * n);
        EXPECT_FLOAT_EQ(playerStats.speed, carSpecs[c.car].speed + 0.05f * n);
        EXPECT_FLOAT_EQ(playerStats.suspension, carSpecs[c.car].suspension + 0.05f * n);
    }
    // Three packages would take these to 1.07 and 1.15, so both have to stop at 1.
    carSpecs[2].power = 0.92f;
    carSpecs[2].speed = 1.0f;
    selectedCar = 2;
    for (int p = 0; p < 3; p++) tuningBought[2][p] = 1;
    updatePlayerStats();
    EXPECT_FLOAT_EQ(playerStats.power, 1.0f);
    EXPECT_FLOAT_EQ(playerStats.speed, 1.0f);
    // A car outside the tables leaves the stats alone.
    playerStats.power = 0.3f;
    selectedCar = 40;
    updatePlayerStats();
    EXPECT_FLOAT_EQ(playerStats.power, 0.3f);
    selectedCar = -1;
    updatePlayerStats();
    EXPECT_FLOAT_EQ(playerStats.power, 0.3f);
    // The specs and purchases are globals that were changed above, so they are set up afresh for
    // whatever test runs next.
    initCarSpecs();
    resetCareer();
}

}  // namespace
