// The end of a race: the menu music due again, and the way back to the menus
// with the screen, the selection and the career flags.
#include <gtest/gtest.h>

#include "audio/music.h"
#include "menus/game_screen.h"
#include "race/career.h"
#include "race/race_state.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "sim/car_world.h"
#include "support/paths.h"

namespace {

struct LeaveCase {
    bool career;
    GameScreen screen;
    int car, competition, race;
};

TEST(LeaveRace, GarageOrMainMenu) {
    settings.soundEnabled = 0;
    settings.musicEnabled = 0;
    const LeaveCase cases[] = {
        {true, GameScreen::Garage, 5, 2, 3},
        {false, GameScreen::MainMenu, 0, 0, 1},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.career ? "career" : "quick race");
        screenId = GameScreen::Race;
        careerRace = c.career;
        careerRewardPending = 1;
        selectedCar = 5;
        selectedCompetition = 2;
        selectedRace = 3;
        raceFinished = 1;
        raceTimer = 10.5f;
        leaveRace();
        EXPECT_EQ(screenId, c.screen);
        EXPECT_EQ(selectedCar, c.car);
        EXPECT_EQ(selectedCompetition, c.competition);
        EXPECT_EQ(selectedRace, c.race);
        EXPECT_EQ(careerRace, 0);
        EXPECT_EQ(careerRewardPending, 0);
        EXPECT_EQ(raceFinished, 0);  // the track is unloaded
        EXPECT_EQ(raceTimer, 0.0f);
    }
}

TEST(UnloadTrack, MenuMusicMarkedOnlyWhenLeavingForAMenu) {
    struct Case {
        GameScreen screen;
        uint8_t music;
        uint8_t pendingAfter;
    };
    const Case cases[] = {{GameScreen::Race, 1, 0}, {GameScreen::MainMenu, 1, 1}, {GameScreen::Garage, 0, 0}};
    for (const Case& c : cases) {
        testsupport::ScopedWorkDir dir("unload");
        carworld::resetRaceGlobals();
        fastRaceTrack = 1;
        loadTrack(1);
        settings.musicEnabled = c.music;
        menuMusicPending = 0;
        screenId = c.screen;
        countdownRunning = 0;
        raceTimer = 7;
        unloadTrack();
        EXPECT_EQ(menuMusicPending, c.pendingAfter) << static_cast<int>(c.screen);
        EXPECT_TRUE(countdownRunning);
        EXPECT_FLOAT_EQ(raceTimer, 0);
        settings.musicEnabled = 0;
    }
}


}  // namespace
