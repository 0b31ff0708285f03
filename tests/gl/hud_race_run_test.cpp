// A whole career race on generated track 1 through runFrame: the countdown,
// the HUD with live values, the results with the award and the way back to
// the garage. Frames are read back and kept as pictures in hud-shots/.
#include "gl/hud_fixtures.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/renderer.h"
#include "menus/game_screen.h"
#include "platform/message_box.h"
#include "platform/perf_counter.h"
#include "race/career.h"
#include "race/race_finish.h"
#include "race/race_state.h"
#include "shell/frame.h"
#include "shell/race_session.h"
#include "platform/key_state.h"
#include "shell/settings.h"
#include "graphics/render_targets.h"
#include "shell/frame.h"
#include "assets/car_models.h"
#include "sim/race_driver.h"
#include "support/paths.h"
#include "support/platform_seams.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

bool contentPresent() {
    return testsupport::filesPresent({"base/maps/1/mapvisual.ms3d", "base/textures/tex01.tga", "base/textures/tex46.bmp"});
}

// The back buffer as a binary PPM, top row first.
void saveShot(const char* name) {
    mkdir("hud-shots", 0755);
    std::vector<uint8_t> rgb(kWidth * kHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const std::string path = std::string("hud-shots/") + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int y = kHeight - 1; y >= 0; y--) std::fwrite(&rgb[size_t(y) * kWidth * 3], 1, kWidth * 3, f);
    std::fclose(f);
}

// Mean brightness of a block of the back buffer, y from the bottom.
double brightness(int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> rgb(size_t(x1 - x0) * (y1 - y0) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    double sum = 0;
    for (uint8_t v : rgb) sum += v;
    return sum / rgb.size();
}

class RaceRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!contentPresent()) GTEST_SKIP() << "no generated content in base/";
        ASSERT_TRUE(window.ok());
        setMessageBoxHandler(testsupport::answerOk);
        setClockSource(&testsupport::kFakeClock);
        settings.resolutionIndex = 1;
        settings.screenWidth = kWidth;
        settings.screenHeight = kHeight;
        settings.musicEnabled = 0;
        settings.soundEnabled = 0;
        postTargetSize[0] = 512;
        postTargetSize[1] = 512;
        glViewport(0, 0, kWidth, kHeight);
        ASSERT_TRUE(initRenderer());
        loadMenuAssets();
        loadingPending = 0;
    }
    void TearDown() override {
        std::memset(keyDown, 0, sizeof keyDown);
        setClockSource(nullptr);
        setMessageBoxHandler(nullptr);
        deleteSmallFont();
        deleteLargeFont();
    }
    // One frame as the message loop runs it, 50 ms on the fake clock; the
    // picture stays in the back buffer.
    void frame() {
        testsupport::fakeTicks += 50000;
        runFrame();
    }
    void swap() { window.swap(); }
    testsupport::GlContext window{kWidth, kHeight};
};

TEST_F(RaceRun, CountdownHudAndResultsWithTheAward) {
    resetCareer();
    screenId = GameScreen::Race;
    careerRace = 1;
    careerRewardPending = 1;
    selectedCompetition = 0;
    selectedRace = 1;
    // The garage's choice of car 0 with nothing bought.
    playerStats = {carSpecs[0].speed, carSpecs[0].suspension, carSpecs[0].power};
    loadTrack(1);
    ASSERT_NE(simulator, nullptr);
    const PhysVec start = cars[0].body->getPosition();

    // Countdown: "3" from 3 s, the cars held until above 6 s.
    bool shotThree = false, shotStart = false;
    int frames = 0;
    while (countdownRunning && frames++ < 2000) {
        frame();
        if (!shotThree && raceTimer > 3.6f) {
            saveShot("countdown-3");
            // The picture lies over the middle of the screen: brighter there than beside it.
            EXPECT_GT(brightness(370, 270, 430, 330), brightness(150, 270, 210, 330));
            shotThree = true;
        }
        swap();
    }
    ASSERT_FALSE(countdownRunning);
    const PhysVec released = cars[0].body->getPosition();
    EXPECT_LT(std::hypot(released.x - start.x, released.z - start.z), 1.0f) << "the cars stand during the countdown";
    EXPECT_GT(raceTimer, 6.0f);
    EXPECT_LT(raceTimer, 6.1f);

    // Driving: the HUD shows the live speed, clocks and place.
    hudtest::TextLog texts;
    for (int k = 0; k < 120; k++) {
        racedriver::scriptPlayer();
        frame();
        if (!shotStart && raceTimer > 6.5f) {
            saveShot("countdown-start");
            shotStart = true;
        }
        if (k < 119) swap();
    }
    saveShot("hud-driving");
    EXPECT_GT(speedometerSpeed, 5.0f);
    const std::string speed = texts.overlaid(727, 37);
    EXPECT_EQ(std::to_string(static_cast<int>(speedometerSpeed * 8.5f)), speed.substr(speed.find_first_not_of(' ')));
    EXPECT_GT(raceTime.seconds + raceTime.minutes * 60, 0);
    EXPECT_NE(texts.find("Race Time   " + std::string(raceTime.minutes < 10 ? " " : "") +
                         std::to_string(raceTime.minutes)),
              nullptr);
    EXPECT_GE(playerPlace, 1);
    EXPECT_LE(playerPlace, 4);
    swap();

    // The finish as the player's driving sets it on the last lap's end; a
    // scripted lap would take minutes of software rendering;
    // and second place, as the driving code takes it from the standings.
    playerPlace = 2;
    raceFinished = 1;
    std::memset(keyDown, 0, sizeof keyDown);
    const int place = playerPlace;

    // Results: the award once from 1 s, the place, then the garage after 10 s.
    hudtest::TextLog results;
    bool shotResults = false;
    frames = 0;
    while (screenId == GameScreen::Race && frames++ < 2000) {
        frame();
        if (!shotResults && raceTimer > 3.0f) {
            saveShot("results");
            shotResults = true;
            EXPECT_EQ(careerRewardPending, 0);
            if (place <= 3) {
                EXPECT_EQ(careerPoints, 100);
                EXPECT_EQ(racePlacings[0].place, place);
                EXPECT_EQ(carUnlocked[1], 1);
                EXPECT_NE(results.find(" The new car is opened."), nullptr);
                EXPECT_EQ(results.overlaid(280, 290), "You have won  " + std::to_string(place) + " place.");
            } else {
                EXPECT_EQ(results.overlaid(280, 290), "You finished 4 place!");
            }
            EXPECT_EQ(money, 250 + 1000 - 250 * place);
        }
        swap();
    }
    EXPECT_TRUE(shotResults);
    EXPECT_EQ(screenId, GameScreen::Garage);
    EXPECT_EQ(simulator, nullptr);
    EXPECT_EQ(money, 250 + 1000 - 250 * place) << "paid once";
}

}  // namespace
