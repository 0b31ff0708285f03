// The countdown pictures and the results screen drawn, with the award and the way back.
#include "gl/hud_fixtures.h"

#include <cstring>

#include "assets/bmp_textures.h"
#include "menus/game_screen.h"
#include "race/career.h"
#include "graphics/race_results.h"
#include "race/race_finish.h"
#include "race/race_state.h"
#include "platform/frame_time.h"
#include "shell/settings.h"

namespace {

using hudtest::Pixel;
using hudtest::readPixel;

// Puts a plain colour in place of each countdown picture, so one pixel tells which picture was
// drawn and, over black, how strongly: 200 x alpha.
class CountdownDrawing : public hudtest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // Empties every slot, so only the four set below hold a texture. TearDown empties them
        // again because the names belong to this test's GL context.
        std::memset(bmpTextures, 0, sizeof bmpTextures);
        bmpTextures[46] = hudtest::solidTexture(200, 0, 0);
        bmpTextures[45] = hudtest::solidTexture(0, 200, 0);
        bmpTextures[44] = hudtest::solidTexture(0, 0, 200);
        bmpTextures[43] = hudtest::solidTexture(200, 200, 0);
        tgaTextures[1].glName = hudtest::inkGlyphSheet();
        settings.soundEnabled = 0;
        settings.musicEnabled = 0;
    }
    void TearDown() override {
        std::memset(bmpTextures, 0, sizeof bmpTextures);
        OverlayTest::TearDown();
    }
};

TEST_F(CountdownDrawing, PicturesAndFades) {
    struct Case {
        float t;
        Pixel centre;  // (400, 300): inside every picture
        Pixel side;    // (500, 300): inside the start picture only
    };
    // Each count picture fades in over its own second: 3.5 gives 200 x 0.5 = 100 in red, 4.25
    // gives 50 in green. The start picture rises from 6 to 7 and falls until 8, so 7.75 gives 200
    // x 0.25 = 50. At exactly 6.0 the last count picture is already gone.
    const Case cases[] = {
        {2.5f, {0, 0, 0, 0}, {0, 0, 0, 0}},      {3.5f, {100, 0, 0, 0}, {0, 0, 0, 0}},
        {4.25f, {0, 50, 0, 0}, {0, 0, 0, 0}},    {5.9f, {0, 0, 180, 0}, {0, 0, 0, 0}},
        {6.0f, {0, 0, 0, 0}, {0, 0, 0, 0}},      {6.5f, {100, 100, 0, 0}, {100, 100, 0, 0}},
        {7.75f, {50, 50, 0, 0}, {50, 50, 0, 0}}, {8.5f, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    frameTime = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        raceTimer = c.t;
        // Set anew for each case, since a call that takes the timer past 6 clears it.
        countdownRunning = 1;
        drawCountdown();
        const Pixel centre = readPixel(400, 300), side = readPixel(500, 300);
        // One call moves the timer by 0.01, worth 2 levels of 200, so a tolerance of 3 holds
        // whether alpha is taken before or after the step.
        EXPECT_NEAR(centre.r, c.centre.r, 3);
        EXPECT_NEAR(centre.g, c.centre.g, 3);
        EXPECT_NEAR(centre.b, c.centre.b, 3);
        EXPECT_NEAR(side.r, c.side.r, 3);
        EXPECT_NEAR(side.g, c.side.g, 3);
        EXPECT_NEAR(raceTimer, c.t + 0.01f, 1e-5f);
        EXPECT_EQ(countdownRunning != 0, c.t + 0.01f <= 6.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    // The count pictures are 128 square from (336, 236), the start picture 256 x 128 from (272, 236).
    glClear(GL_COLOR_BUFFER_BIT);
    // Just before the fade completes the picture is almost at full strength, about 198, so its
    // edges stand out clearly from the black around it.
    raceTimer = 3.99f;
    drawCountdown();
    EXPECT_GT(readPixel(337, 237).r, 150);
    EXPECT_EQ(readPixel(335, 300).r, 0);
    EXPECT_EQ(readPixel(400, 365).r, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    raceTimer = 6.99f;
    drawCountdown();
    EXPECT_GT(readPixel(273, 237).r, 150);
    // The last pixel inside the far corner: 272 + 256 = 528 and 236 + 128 = 364 are the first ones
    // outside.
    EXPECT_GT(readPixel(527, 363).r, 150);
    EXPECT_EQ(readPixel(529, 300).r, 0);
}

// Sets up a finished career race with its reward still pending. The recorder lives as long as the
// fixture and empties its shared log when built, so each test sees only its own texts.
class ResultsScreen : public CountdownDrawing {
protected:
    void SetUp() override {
        CountdownDrawing::SetUp();
        resetCareer();
        screenId = GameScreen::Race;
        careerRace = 1;
        careerRewardPending = 1;
        selectedCompetition = 0;
        selectedRace = 1;
        raceFinished = 1;
        newCarMessageShown = 0;
        frameTime = 1;
    }
    hudtest::TextLog texts;
};

TEST_F(ResultsScreen, AwardAndTextsFromOneSecond) {
    playerPlace = 2;
    raceTimer = 0.5f;
    showFinishResults();
    EXPECT_TRUE(texts.all().empty());
    EXPECT_EQ(careerPoints, 0);
    EXPECT_NEAR(raceTimer, 0.51f, 1e-5f);

    raceTimer = 1.5f;
    // Three frames in a row show that the award is paid once: 100 points and 500 money, not three
    // times that.
    for (int frame = 0; frame < 3; frame++) {
        glClear(GL_COLOR_BUFFER_BIT);
        showFinishResults();
    }
    EXPECT_EQ(careerPoints, 100);
    EXPECT_EQ(money, 250 + 500);
    EXPECT_EQ(racePlacings[0].place, 2);
    EXPECT_EQ(carUnlocked[1], 1);
    // The sentence is printed in pieces at one place, so the pieces are laid over each other
    // before comparing.
    EXPECT_EQ(texts.overlaid(280, 290), "You have won  2 place.");
    const hudtest::Printed* line = texts.find(" The new car is opened.");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 235);
    EXPECT_EQ(line->y, 250);
    EXPECT_EQ(line->set, 0);
    EXPECT_TRUE(line->large);
    EXPECT_GT(readPixel(283, 300).r, 250);  // the "Y" in white
    // The line begins with a blank, so its first ink lies one character to the right of x = 235.
    EXPECT_GT(readPixel(252, 260).r, 250);  // the "T" of the new-car line
    EXPECT_EQ(screenId, GameScreen::Race);
}

TEST_F(ResultsScreen, FourthPlace) {
    playerPlace = 4;
    raceTimer = 2;
    showFinishResults();
    EXPECT_EQ(texts.overlaid(280, 290), "You finished 4 place!");
    // find compares whole texts, so this rules out exactly this piece of the winning sentence.
    EXPECT_EQ(texts.find("You have won  4"), nullptr);
    EXPECT_EQ(texts.find(" The new car is opened."), nullptr);
    EXPECT_EQ(careerPoints, 0);
    EXPECT_EQ(money, 250);
}

TEST_F(ResultsScreen, BackToTheGarageAfterTenSeconds) {
    playerPlace = 1;
    // The first call takes the timer to 9.995, still short of ten; the second takes it to 10.005
    // and leaves the race.
    raceTimer = 9.985f;
    showFinishResults();
    EXPECT_EQ(screenId, GameScreen::Race);
    showFinishResults();
    EXPECT_EQ(screenId, GameScreen::Garage);
    EXPECT_EQ(careerRace, 0);
    EXPECT_EQ(raceFinished, 0);
    EXPECT_EQ(money, 250 + 750);  // paid once on the way
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    // Depth 1 is the bare stack, so each projection matrix pushed for the overlay was popped, also
    // on the frame that changes the screen.
    EXPECT_EQ(depth, 1);
}

}  // namespace
