// Activation and deactivation of the window: the music of the current screen,
// the display mode and the window place.
#include "audio/music.h"
#include "menu_fixture.h"
#include "menus/window_proc.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "shell/frame.h"

namespace menutest {
namespace {

// The base set-up runs first, then the race stream is loaded and the settings get a known mode, so
// a test can send WM_ACTIVATE and compare the mode request with 1024 x 768 at 16 bits.
class Activation : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        loadRaceMusic();
        settings.screenWidth = 1024;
        settings.screenHeight = 768;
        settings.colourBits = 16;
    }
};

// Each case starts from an inactive window with both streams rewound, so a stream that plays
// afterwards was started by this one message. Music starts only when it is enabled and no loading
// is pending; the mode request depends on neither.
TEST_F(Activation, ActivationStartsTheMusicOfTheScreenAndAsksForTheDisplayMode) {
    struct Case {
        const char* name;
        GameScreen screen;
        bool music, loading;
        uint64_t wParam;
        bool menuPlays, racePlays;
    };
    const Case cases[] = {
        {"menu, music on", GameScreen::MainMenu, true, false, WA_ACTIVE, true, false},
        {"pause is a menu screen", GameScreen::Pause, true, false, WA_CLICKACTIVE, true, false},
        {"race, music on", GameScreen::Race, true, false, WA_ACTIVE, false, true},
        {"menu, music off", GameScreen::MainMenu, false, false, WA_ACTIVE, false, false},
        {"race, music off", GameScreen::Race, false, false, WA_ACTIVE, false, false},
        {"loading pictures", GameScreen::MainMenu, true, true, WA_ACTIVE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menuMusic.rewind();
        raceMusic.rewind();
        modeRequests.clear();
        screenId = c.screen;
        settings.musicEnabled = c.music;
        loadingPending = c.loading;
        windowActive = 0;
        menuMusicPending = 0;
        // A marker value: -1.5 afterwards means a stream was started with a fresh fade, 0.25 means
        // the level was not touched.
        musicFadeLevel = 0.25f;
        EXPECT_EQ(send(WM_ACTIVATE, c.wParam, 0), 0);
        EXPECT_EQ(windowActive, 1);
        EXPECT_EQ(playing(menuMusic.source), c.menuPlays);
        EXPECT_EQ(playing(raceMusic.source), c.racePlays);
        EXPECT_EQ(menuMusicPending, c.menuPlays ? 1 : 0);
        EXPECT_FLOAT_EQ(musicFadeLevel, c.menuPlays || c.racePlays ? -1.5f : 0.25f);
        ASSERT_EQ(modeRequests.size(), 1u) << "the mode is asked for in every case";
        EXPECT_EQ(modeRequests[0].width, 1024);
        EXPECT_EQ(modeRequests[0].height, 768);
        EXPECT_EQ(modeRequests[0].bits, 16);
        EXPECT_EQ(modeRequests[0].flags, static_cast<uint32_t>(CDS_FULLSCREEN));
        ASSERT_NE(grantedDisplayMode(), nullptr);
    }
}

// Each case activates the window with music on, then deactivates it under its own music switch.
// Only the stream that belongs to the screen may be silenced; the other keeps playing at its gain.
TEST_F(Activation, DeactivationSilencesAndRewindsTheMusicAndRestoresTheDesktop) {
    struct Case {
        const char* name;
        GameScreen screen;
        bool music;
        uint64_t wParam;
    };
    // WM_ACTIVATE carries the state in the low word and the minimised flag in the high word, so
    // makeLong(WA_ACTIVE, 1) says active and minimised together, and the flag wins.
    const Case cases[] = {
        {"menu", GameScreen::Options, true, WA_INACTIVE},
        {"race", GameScreen::Race, true, WA_INACTIVE},
        {"minimised while active counts as inactive", GameScreen::MainMenu, true, makeLong(WA_ACTIVE, 1)},
        {"menu, music off", GameScreen::Garage, false, WA_INACTIVE},
        {"race, music off", GameScreen::Race, false, WA_INACTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screenId = c.screen;
        settings.musicEnabled = 1;
        send(WM_ACTIVATE, WA_ACTIVE, 0);
        // Both streams play at gain 0.8, so silencing the wrong one, or both, would show in the
        // checks.
        menuMusic.play();
        raceMusic.play();
        alSourcef(menuMusic.source, AL_GAIN, 0.8f);
        alSourcef(raceMusic.source, AL_GAIN, 0.8f);
        // Set only after the activation, so that the case's switch governs the deactivation alone.
        settings.musicEnabled = c.music;
        menuMusicPending = 0;
        musicFadeLevel = 0.25f;
        modeRequests.clear();
        EXPECT_EQ(send(WM_ACTIVATE, c.wParam, 0), 0);
        EXPECT_EQ(windowActive, 0);
        EXPECT_EQ(grantedDisplayMode(), nullptr) << "the desktop's mode is back";
        EXPECT_TRUE(modeRequests.empty());
        const bool race = c.screen == GameScreen::Race;
        const bool menuSilenced = c.music && !race, raceSilenced = c.music && race;
        // Rewinding puts an OpenAL source in the initial state, while a mere stop would leave it
        // stopped, so this tells the two apart.
        EXPECT_EQ(initial(menuMusic.source), menuSilenced);
        EXPECT_EQ(playing(menuMusic.source), !menuSilenced);
        EXPECT_FLOAT_EQ(gainOf(menuMusic.source), menuSilenced ? 0.0f : 0.8f);
        EXPECT_EQ(initial(raceMusic.source), raceSilenced);
        EXPECT_FLOAT_EQ(gainOf(raceMusic.source), raceSilenced ? 0.0f : 0.8f);
        EXPECT_EQ(menuMusicPending, menuSilenced ? 1 : 0);
        EXPECT_FLOAT_EQ(musicFadeLevel, c.music ? -1.5f : 0.25f);
    }
}

TEST_F(Activation, PauseScreenComesBackWithTheMenuMusic) {
    screenId = GameScreen::Pause;
    send(WM_ACTIVATE, WA_INACTIVE, 0);
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(playing(menuMusic.source));
    EXPECT_FALSE(playing(raceMusic.source));
}

TEST_F(Activation, MusicStreamsThatNeverLoadedStayQuiet) {
    raceMusic.close();
    menuMusic.close();
    for (GameScreen s : {GameScreen::Race, GameScreen::MainMenu}) {
        screenId = s;
        send(WM_ACTIVATE, WA_INACTIVE, 0);
        send(WM_ACTIVATE, WA_ACTIVE, 0);
    }
    // OpenAL holds the first error until it is read, so one check after the loop covers the
    // messages on both screens.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(Activation, TheResolutionChosenOnTheOptionsScreenIsAskedForAtOnce) {
    screenId = GameScreen::Options;
    settings.screenWidth = 640;
    settings.screenHeight = 480;
    settings.resolutionIndex = 0;
    clickAt(400, 145);
    // Drops whatever the click may have asked for, so the count below belongs to the activation.
    // The click at (400, 145) hits the resolution row and takes 640 x 480 to 800 x 600.
    modeRequests.clear();
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_EQ(modeRequests.size(), 1u);
    EXPECT_EQ(modeRequests[0].width, 800);
    EXPECT_EQ(modeRequests[0].height, 600);
    EXPECT_EQ(settings.resolutionIndex, 0) << "the index waits for Apply and the next start";
}

}  // namespace
}  // namespace menutest
