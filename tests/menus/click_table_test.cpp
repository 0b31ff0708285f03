// Every button of every screen, clicked through the window procedure: its
// condition, its action, the click sound and the reset of the buttons.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assets/car_models.h"
#include "audio/game_sounds.h"
#include "audio/music.h"
#include "menu_fixture.h"
#include "menus/hit_areas.h"
#include "menus/menu_buttons.h"
#include "menus/window_proc.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/track_world.h"
#include "graphics/track_scene.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "sim/track_fixture.h"
#include "support/paths.h"
#include "vehicles/car.h"

namespace menutest {
namespace {

// Says how ClickCase::column is read: for the two button rows it is a button from 1 to 5, for
// Option it is an index from 0 to 4 into the row centres in run.
enum class Row { Bottom, Top, Option };

// One click and what must follow it. The cases are brace-initialised by position, so a field added
// or moved here shifts the meaning of each table row that uses the type.
struct ClickCase {
    const char* name;
    GameScreen screen;
    Row row;
    int32_t column;  // 1 to 5, or the option row
    // Runs after the screen is set and before the buttons are marked and the sounds rewound, so
    // nothing it does counts as an effect of the click.
    std::function<void()> before;
    GameScreen after;
    bool matched;     // a button acted: default handler result, hover step
    bool clickSound;
    bool hoverSound;  // the option rows' own sound (a hover over the new screen aside)
    bool reset;
    std::function<void()> check;
};

// Fills the before and check slots that have nothing to do. run calls both without testing them,
// and an empty std::function would throw std::bad_function_call.
void none() {}

// Drives one ClickCase through the window procedure and compares the common effects: screen,
// sounds, button reset and, for a miss, the hover marks.
class ClickTable : public MenuTest {
protected:
    void run(const ClickCase& c) {
        SCOPED_TRACE(c.name);
        // Cleared for each case because the cases of a table share one fixture: Quit Yes leaves
        // quitRequested at 1, and the Quit No case after it expects 0.
        quitRequested = 0;
        applyPressed = 0;
        // With the old file gone, a career file found by check was written by this very click.
        std::remove("base/career.inf");
        screenId = c.screen;
        c.before();
        markButtons();
        rewindSounds();
        int32_t x = columnCentre(c.column), y = c.row == Row::Top ? kTopRowY : kBottomRowY;
        if (c.row == Row::Option) {
            // Middles of the option bands, for example 145 for y 131 to 159. The centres lie 50
            // apart, except for the gap of 100 between the third and the fourth row.
            static const int32_t kRowCentres[5] = {145, 195, 245, 345, 395};
            x = 400;
            y = kRowCentres[c.column];
        }
        const int64_t result = clickAt(x, y);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(screenId, c.after);
        EXPECT_EQ(playing(clickSound.source), c.clickSound);
        EXPECT_EQ(buttonsWereReset(), c.reset);
        if (!c.matched) {
            // No hover step either: the marks stay as they were.
            for (int f = 0; f < kHoverFlagCount; f++) EXPECT_EQ(hoverFlags[f], 1) << f;
        }
        // The option rows' own sound; a button row's hover sound belongs to the new screen.
        if (c.row == Row::Option) {
            EXPECT_EQ(playing(hoverSound.source), c.hoverSound);
        }
        c.check();
    }
};

// Career state carries over from case to case: run restores the flags, the career file, the
// screen, the marks and the sounds, but not the career. A case that depends on career values sets
// them itself in before.
TEST_F(ClickTable, ScreenChangesAndSimpleActions) {
    const ClickCase cases[] = {
        {"main menu Career", GameScreen::MainMenu, Row::Bottom, 1, none, GameScreen::CareerMenu, true, true, false, true, none},
        {"main menu Options", GameScreen::MainMenu, Row::Bottom, 3, none, GameScreen::Options, true, true, false, true, none},
        {"main menu Quit", GameScreen::MainMenu, Row::Bottom, 4, none, GameScreen::QuitConfirm, true, true, false, true, none},
        {"main menu has no fifth button", GameScreen::MainMenu, Row::Bottom, 5, none, GameScreen::MainMenu, false, false, false, false, none},
        {"main menu has no top buttons", GameScreen::MainMenu, Row::Top, 1, none, GameScreen::MainMenu, false, false, false, false, none},
        {"quit Yes", GameScreen::QuitConfirm, Row::Bottom, 1, none, GameScreen::QuitConfirm, true, true, false, true,
         [] { EXPECT_EQ(quitRequested, 1); }},
        {"quit No", GameScreen::QuitConfirm, Row::Bottom, 5, none, GameScreen::MainMenu, true, true, false, true,
         [] { EXPECT_EQ(quitRequested, 0); }},
        {"quit middle", GameScreen::QuitConfirm, Row::Bottom, 3, none, GameScreen::QuitConfirm, false, false, false, false, none},
        {"tuning Back", GameScreen::Tuning, Row::Bottom, 1, none, GameScreen::Garage, true, true, false, true, none},
        {"tuning T2 is no button", GameScreen::Tuning, Row::Top, 2, none, GameScreen::Tuning, false, false, false, false, none},
        {"career New game", GameScreen::CareerMenu, Row::Bottom, 2,
         [] {
             // Money, car and unlock differ from what a new career gives, so their reset shows:
             // money goes from 5 to 250. The competition is set to 2 to show that it survives.
             money = 5;
             selectedCar = 3;
             carUnlocked[3] = 1;
             selectedCompetition = 2;
         },
         GameScreen::Garage, true, true, false, true,
         [] {
             EXPECT_EQ(money, 250);
             EXPECT_EQ(selectedCar, 0);
             EXPECT_EQ(carUnlocked[3], 0);
             EXPECT_EQ(selectedCompetition, 2) << "a new career keeps the race selection";
             EXPECT_EQ(testsupport::readFile("base/career.inf").size(), 492u) << "the new career is written at once";
         }},
        {"career Load game keeps the state in memory", GameScreen::CareerMenu, Row::Bottom, 3,
         [] {
             money = 5;
             selectedCar = 3;
         },
         GameScreen::Garage, true, true, false, true,
         [] {
             EXPECT_EQ(money, 5);
             EXPECT_EQ(selectedCar, 3);
             EXPECT_TRUE(testsupport::readFile("base/career.inf").empty());
         }},
        {"career Back", GameScreen::CareerMenu, Row::Bottom, 4, none, GameScreen::MainMenu, true, true, false, true, none},
        {"career B1 is no button", GameScreen::CareerMenu, Row::Bottom, 1, none, GameScreen::CareerMenu, false, false, false, false, none},
        {"information Back", GameScreen::Information, Row::Bottom, 3, none, GameScreen::MainMenu, true, true, false, true, none},
        {"information B1 is no button", GameScreen::Information, Row::Bottom, 1, none, GameScreen::Information, false, false, false, false, none},
        {"race choice Back", GameScreen::RaceChoice, Row::Bottom, 1, none, GameScreen::Garage, true, true, false, true, none},
        {"options Apply stays", GameScreen::Options, Row::Bottom, 1, none, GameScreen::Options, true, true, false, true,
         [] { EXPECT_EQ(applyPressed, 1); }},
        {"options Back", GameScreen::Options, Row::Bottom, 5, none, GameScreen::MainMenu, true, true, false, true,
         [] { EXPECT_EQ(applyPressed, 0); }},
        {"the race screen has no buttons", GameScreen::Race, Row::Bottom, 1, none, GameScreen::Race, false, false, false, false, none},
    };
    for (const ClickCase& c : cases) run(c);
}

// The order of the cases matters: the first needs car 4 locked and the second unlocks it for the
// rest of the test. Car 2 stays locked throughout, which the Tuning and Race refusals rely on.
TEST_F(ClickTable, GarageCarChoiceAndLockedCars) {
    const ClickCase cases[] = {
        {"Back with a locked car returns to car 0", GameScreen::Garage, Row::Bottom, 1, [] { selectedCar = 4; },
         GameScreen::MainMenu, true, true, false, true, [] { EXPECT_EQ(selectedCar, 0); }},
        {"Back with an open car keeps it", GameScreen::Garage, Row::Bottom, 1,
         [] {
             selectedCar = 4;
             carUnlocked[4] = 1;
         },
         GameScreen::MainMenu, true, true, false, true, [] { EXPECT_EQ(selectedCar, 4); }},
        {"Prev car at 0 stays, with the click", GameScreen::Garage, Row::Bottom, 2, [] { selectedCar = 0; },
         GameScreen::Garage, true, true, false, true, [] { EXPECT_EQ(selectedCar, 0); }},
        {"Prev car", GameScreen::Garage, Row::Bottom, 2, [] { selectedCar = 3; }, GameScreen::Garage, true, true, false,
         true, [] { EXPECT_EQ(selectedCar, 2); }},
        {"Next car passes locked cars too", GameScreen::Garage, Row::Bottom, 3, [] { selectedCar = 5; },
         GameScreen::Garage, true, true, false, true, [] { EXPECT_EQ(selectedCar, 6); }},
        {"Next car stops at 11", GameScreen::Garage, Row::Bottom, 3, [] { selectedCar = 11; }, GameScreen::Garage, true,
         true, false, true, [] { EXPECT_EQ(selectedCar, 11); }},
        {"Tuning on a locked car does nothing", GameScreen::Garage, Row::Bottom, 4, [] { selectedCar = 2; },
         GameScreen::Garage, false, false, false, false, none},
        {"Race on a locked car does nothing", GameScreen::Garage, Row::Bottom, 5, [] { selectedCar = 2; },
         GameScreen::Garage, false, false, false, false, none},
        {"Tuning", GameScreen::Garage, Row::Bottom, 4, [] { selectedCar = 0; }, GameScreen::Tuning, true, true, false,
         true, none},
        {"Race", GameScreen::Garage, Row::Bottom, 5,
         [] {
             selectedCar = 7;
             carUnlocked[7] = 1;
         },
         GameScreen::RaceChoice, true, true, false, true, none},
        {"top row is empty", GameScreen::Garage, Row::Top, 3, none, GameScreen::Garage, false, false, false, false, none},
    };
    for (const ClickCase& c : cases) run(c);
}

// Pins the price edge and the bought flag: with 200 the 200 package is bought and money falls to
// 0, with 199 nothing is bought, and with 5000 but the package already owned nothing is charged
// again.
TEST_F(ClickTable, TuningPurchases) {
    struct Case {
        int32_t column, package, price;
        int32_t moneyBefore;
        int32_t boughtBefore;
        bool buys;
    };
    // Buttons 1, 3 and 5 sell packages 0, 1 and 2, so the column is 2 * package + 1.
    const Case cases[] = {
        {1, 0, 200, 250, 0, true},  {1, 0, 200, 200, 0, true},  {1, 0, 200, 199, 0, false},
        {1, 0, 200, 5000, 1, false}, {3, 1, 400, 400, 0, true},  {3, 1, 400, 399, 0, false},
        {5, 2, 800, 800, 0, true},  {5, 2, 800, 799, 0, false}, {5, 2, 800, 900, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "package " << c.package + 1 << " with " << c.moneyBefore);
        screenId = GameScreen::Tuning;
        selectedCar = 3;
        resetCareer();
        selectedCar = 3;
        money = c.moneyBefore;
        tuningBought[3][c.package] = c.boughtBefore;
        markButtons();
        rewindSounds();
        clickTop(c.column);
        EXPECT_EQ(screenId, GameScreen::Tuning);
        EXPECT_EQ(money, c.buys ? c.moneyBefore - c.price : c.moneyBefore);
        EXPECT_EQ(tuningBought[3][c.package], c.buys ? 1 : c.boughtBefore);
        // Looks along both indices of tuningBought: the other packages of car 3, then the same
        // package of the other cars. A purchase that also marked a neighbour would fail one of the
        // two loops.
        for (int p = 0; p < kTuningPackages; p++) {
            if (p == c.package) continue;
            EXPECT_EQ(tuningBought[3][p], 0) << p;
        }
        for (int car = 0; car < kCareerCars; car++) {
            if (car == 3) continue;
            EXPECT_EQ(tuningBought[car][c.package], 0) << car;
        }
        EXPECT_TRUE(playing(clickSound.source)) << "the click sounds whether or not it bought";
        // Tuning's top buttons leave the marks alone, unlike the bottom-row buttons, which reset
        // them even when the screen stays, as Options Apply does.
        EXPECT_FALSE(buttonsWereReset());
    }
}

// The random draw is foreseen rather than fixed: the test seeds rand, takes the value, seeds it
// again with the same number and clicks. This holds only while the car is the first draw made
// after the click.
TEST_F(ClickTable, QuickRaceFromTheMainMenuTakesTrackOneAndARandomCarOfTheFirstSix) {
    for (unsigned seed : {1u, 2u, 3u, 77u}) {
        SCOPED_TRACE(seed);
        if (simulator) unloadTrack();
        screenId = GameScreen::MainMenu;
        // Left as a career race on another track would leave them, so the checks show that the
        // click sets all three: 1, 1 and 6 become 0, 0 and 1.
        careerRewardPending = 1;
        careerRace = 1;
        fastRaceTrack = 6;
        std::srand(seed);
        const int32_t car = std::rand() % 6;
        std::srand(seed);
        markButtons();
        rewindSounds();
        clickBottom(2);
        EXPECT_EQ(screenId, GameScreen::Race);
        EXPECT_EQ(careerRewardPending, 0);
        EXPECT_EQ(careerRace, 0);
        EXPECT_EQ(fastRaceTrack, 1);
        EXPECT_EQ(selectedCar, car);
        EXPECT_FLOAT_EQ(playerStats.power, carSpecs[car].power);
        EXPECT_FLOAT_EQ(playerStats.speed, carSpecs[car].speed);
        EXPECT_FLOAT_EQ(playerStats.suspension, carSpecs[car].suspension);
        EXPECT_NE(simulator, nullptr) << "the track was loaded";
        EXPECT_EQ(lapCount, 1);
        EXPECT_EQ(cars[0].modelIndex, car);
        EXPECT_TRUE(playing(clickSound.source));
        EXPECT_TRUE(buttonsWereReset());
    }
}

class PauseClicks : public ClickTable {
protected:
    // A race under way, paused.
    void startPaused(bool career) {
        if (simulator) unloadTrack();
        screenId = GameScreen::Race;
        // Both flags mark the race as a career one, or neither does; Restart and Finish below
        // behave differently for the two kinds.
        careerRewardPending = career ? 1 : 0;
        careerRace = career ? 1 : 0;
        // Tracks are numbered from 1, three to a competition: competition 1 and race 2 give 1 * 3
        // + 2 = 5. A quick race takes its number from fastRaceTrack.
        loadTrack(career ? selectedCompetition * 3 + selectedRace : fastRaceTrack);
        screenId = GameScreen::Pause;
        // Silences the race stream so that a test which finds it playing later knows the click
        // started it.
        raceMusic.stop();
    }
};

TEST_F(PauseClicks, ContinueResumesTheRaceAndItsMusicWithoutAClick) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        startPaused(false);
        raceMusic.close();
        loadRaceMusic();
        settings.musicEnabled = music;
        musicFadeLevel = 0.7f;
        markButtons();
        rewindSounds();
        clickBottom(2);
        EXPECT_EQ(screenId, GameScreen::Race);
        EXPECT_FALSE(playing(clickSound.source));
        EXPECT_TRUE(buttonsWereReset());
        EXPECT_EQ(playing(raceMusic.source), music);
        EXPECT_FLOAT_EQ(musicFadeLevel, music ? -1.5f : 0.7f);
        EXPECT_NE(simulator, nullptr) << "the race goes on";
    }
}

TEST_F(PauseClicks, CareerRestartReloadsTheSameTrackWithTheSameCar) {
    selectedCompetition = 1;
    selectedRace = 2;  // track 5: two laps
    selectedCar = 7;
    startPaused(true);
    PhysSimulator* before = simulator;
    // Chosen as a mark: had the restart copied the car's specs again, as a quick restart does,
    // this value would give way to carSpecs[7].power.
    playerStats.power = 0.9f;
    markButtons();
    rewindSounds();
    clickBottom(3);
    EXPECT_EQ(screenId, GameScreen::Race);
    EXPECT_EQ(careerRace, 1);
    EXPECT_EQ(careerRewardPending, 1);
    EXPECT_EQ(selectedCar, 7);
    EXPECT_EQ(cars[0].modelIndex, 7);
    EXPECT_FLOAT_EQ(playerStats.power, 0.9f) << "a career restart keeps the stats last shown";
    EXPECT_EQ(lapCount, trackLapCount(5));
    // The four sky sets repeat over the tracks: track 5 gives (5 - 1) % 4 = 0, the same set as
    // track 1.
    EXPECT_EQ(skySet, (5 - 1) % 4);
    EXPECT_NE(simulator, nullptr);
    (void)before;
    EXPECT_TRUE(playing(clickSound.source));
    EXPECT_TRUE(buttonsWereReset());
}

// Two numbers are drawn, the track before the car, and the test makes the same two draws after the
// same seed. Swapping the draws in the handler would break the prediction even though both ranges
// stayed right.
TEST_F(PauseClicks, QuickRestartDrawsATrackAmongTheFirstNineAndACarAmongTheFirstSix) {
    bool seen[10] = {};
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        startPaused(false);
        careerRewardPending = 1;  // a stale award flag is cleared too
        std::srand(seed);
        const int32_t track = std::rand() % 9 + 1;
        const int32_t car = std::rand() % 6;
        std::srand(seed);
        markButtons();
        clickBottom(3);
        EXPECT_EQ(screenId, GameScreen::Race);
        EXPECT_EQ(fastRaceTrack, track);
        // These two are asserts because the track is used as an index into seen just below.
        ASSERT_GE(fastRaceTrack, 1);
        ASSERT_LE(fastRaceTrack, 9);
        seen[fastRaceTrack] = true;
        EXPECT_EQ(selectedCar, car);
        EXPECT_EQ(cars[0].modelIndex, car);
        EXPECT_FLOAT_EQ(playerStats.power, carSpecs[car].power);
        EXPECT_FLOAT_EQ(playerStats.speed, carSpecs[car].speed);
        EXPECT_FLOAT_EQ(playerStats.suspension, carSpecs[car].suspension);
        EXPECT_EQ(careerRace, 0);
        EXPECT_EQ(careerRewardPending, 0);
        EXPECT_EQ(lapCount, trackLapCount(track));
        EXPECT_TRUE(buttonsWereReset());
    }
    int distinct = 0;
    for (bool s : seen) distinct += s ? 1 : 0;
    // The bound is loose because the sequence of rand differs between C libraries; 40 seeds have
    // only to reach five of the nine tracks.
    EXPECT_GE(distinct, 5) << "restarts spread over the nine tracks";
}

TEST_F(PauseClicks, FinishLeavesTheRaceForTheGarageOrTheMainMenu) {
    struct Case {
        bool career;
        GameScreen after;
        int32_t carAfter, competitionAfter, raceAfter;
    };
    // Both cases start from car 4, competition 2 and race 3. A career race keeps them for the
    // garage, while a quick race puts back 0, 0 and 1 for the main menu.
    const Case cases[] = {{true, GameScreen::Garage, 4, 2, 3}, {false, GameScreen::MainMenu, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.career);
        selectedCar = 4;
        selectedCompetition = 2;
        selectedRace = 3;
        fastRaceTrack = 2;
        // The selection above has to be set first, since it decides which track is loaded: 2 * 3 +
        // 3 = 9 for the career case, fastRaceTrack 2 for the other.
        startPaused(c.career);
        markButtons();
        rewindSounds();
        clickBottom(4);
        EXPECT_EQ(screenId, c.after);
        EXPECT_EQ(simulator, nullptr) << "the track is unloaded";
        EXPECT_EQ(careerRace, 0);
        EXPECT_EQ(careerRewardPending, 0);
        EXPECT_EQ(selectedCar, c.carAfter);
        EXPECT_EQ(selectedCompetition, c.competitionAfter);
        EXPECT_EQ(selectedRace, c.raceAfter);
        EXPECT_EQ(menuMusicPending, 1) << "the menu music starts again";
        EXPECT_TRUE(playing(clickSound.source));
        EXPECT_TRUE(buttonsWereReset());
    }
}

TEST_F(PauseClicks, PauseHasNoFirstOrFifthButton) {
    startPaused(false);
    for (int32_t column : {1, 5}) {
        markButtons();
        rewindSounds();
        EXPECT_EQ(clickBottom(column), 0);
        EXPECT_EQ(screenId, GameScreen::Pause);
        EXPECT_FALSE(playing(clickSound.source));
        EXPECT_FALSE(buttonsWereReset());
    }
}

TEST_F(ClickTable, RaceChoiceStartsTheSelectedCareerRace) {
    selectedCompetition = 2;
    selectedRace = 3;  // track 9: three laps
    screenId = GameScreen::RaceChoice;
    markButtons();
    rewindSounds();
    clickBottom(5);
    EXPECT_EQ(screenId, GameScreen::Race);
    EXPECT_EQ(careerRace, 1);
    EXPECT_EQ(careerRewardPending, 1);
    EXPECT_NE(simulator, nullptr);
    EXPECT_EQ(lapCount, trackLapCount(9));
    EXPECT_EQ(skySet, (9 - 1) % 4);
    EXPECT_TRUE(playing(clickSound.source));
    EXPECT_TRUE(buttonsWereReset());
}

// The career and the settings as their files would hold them.
std::vector<uint8_t> careerAndSettingsBytes() {
    // One buffer with the career first and the settings right behind it, at offset
    // kCareerFileBytes. It is encoded from memory and not read from the files, so two snapshots
    // can be compared with a single ==.
    std::vector<uint8_t> bytes(kCareerFileBytes + kSettingsFileBytes);
    encodeCareer(bytes.data());
    encodeSettings(bytes.data() + kCareerFileBytes);
    return bytes;
}

// Each case damages one file on tracks 1 to 9, clicks, and expects one message box, the menu in
// back and an unchanged career. The files are then written anew and that menu has to start a race,
// which shows that the failed start left nothing behind to block it.
TEST_F(PauseClicks, AButtonThatStartsABrokenTrackComesBackToItsMenu) {
    struct Case {
        const char* name;
        GameScreen screen;  // where the button is
        int32_t column;
        bool career;
        const char* file;  // the file the test damages; for a quick restart, on every track it can draw
        GameScreen back;   // the menu the game comes back to
        // Set for the career races, where the car, competition and race must survive the failed
        // start. Quick races are not checked for it, as they draw a car of their own.
        bool keepsSelection;
    };
    const Case cases[] = {
        {"main menu Fast Racing", GameScreen::MainMenu, 2, false, "map.ms3d", GameScreen::MainMenu, false},
        {"race choice Race", GameScreen::RaceChoice, 5, true, "points/level.ai", GameScreen::RaceChoice, true},
        {"pause Restart of a career race", GameScreen::Pause, 3, true, "light.ms3d", GameScreen::RaceChoice, true},
        {"pause Restart of a quick race", GameScreen::Pause, 3, false, "mapvisual.ms3d", GameScreen::MainMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCareer();
        // Values unlike those of a new career, so a failed start that reset or rewarded the career
        // would change the encoded bytes.
        money = 4321;
        careerPoints = 200;
        highestCompetition = 1;
        carUnlocked[3] = 1;
        tuningBought[3][2] = 1;
        racePlacings[3].place = 1;
        selectedCar = 3;
        selectedCompetition = 1;
        selectedRace = 3;  // track 6
        fastRaceTrack = 2;
        // The pause cases need a race loaded from files that are still whole, so this comes before
        // the damage.
        if (c.screen == GameScreen::Pause) startPaused(c.career);
        screenId = c.screen;
        const std::vector<uint8_t> before = careerAndSettingsBytes();
        for (int track = 1; track <= 9; track++) {
            const std::string path = "base/maps/" + std::to_string(track) + "/" + c.file;
            // c.file is a char pointer, and the std::string makes == compare the text and not the
            // address. The AI file is kept but given a single record of zeros; the other files are
            // deleted.
            if (std::string(c.file) == "points/level.ai")
                ASSERT_TRUE(fixture::writeBytes(path, fixture::levelAiBytes({{0, 0, 0, 0, 0}}, 1)));
            else
                std::remove(path.c_str());
        }
        shownBoxes.clear();
        menuMusicPending = 0;
        markButtons();
        rewindSounds();
        clickBottom(c.column);
        ASSERT_EQ(shownBoxes.size(), 1u) << "the player is told why";
        EXPECT_NE(shownBoxes[0].find(c.file), std::string::npos) << shownBoxes[0];
        shownBoxes.clear();
        EXPECT_EQ(screenId, c.back);
        EXPECT_EQ(simulator, nullptr) << "no race runs";
        EXPECT_EQ(raceMusic.alSource, 0u) << "no race music stream is left open";
        EXPECT_EQ(careerRace, 0);
        EXPECT_EQ(careerRewardPending, 0);
        EXPECT_EQ(careerAndSettingsBytes(), before) << "the career and the settings are untouched";
        EXPECT_TRUE(testsupport::readFile("base/career.inf").empty()) << "the career file is not written";
        if (c.keepsSelection) {
            EXPECT_EQ(selectedCar, 3);
            EXPECT_EQ(selectedCompetition, 1);
            EXPECT_EQ(selectedRace, 3);
        }
        EXPECT_EQ(menuMusicPending, 1) << "the menu music is due again";
        EXPECT_TRUE(playing(clickSound.source));
        EXPECT_TRUE(buttonsWereReset());

        // Mended, the menu's own button starts the race.
        for (int track = 1; track <= 9; track++) ASSERT_TRUE(fixture::writeTrack(track));
        // Uses the button of the menu the game came back to: Race is B5 on the race choice, Fast
        // Racing is B2 on the main menu.
        if (c.back == GameScreen::RaceChoice) {
            selectedCar = 3;
            clickBottom(5);
        } else {
            clickBottom(2);
        }
        EXPECT_TRUE(shownBoxes.empty());
        EXPECT_EQ(screenId, GameScreen::Race);
        ASSERT_NE(simulator, nullptr);
        EXPECT_GT(simulator->terrainTriangleCount(), 0);
        EXPECT_NE(raceMusic.alSource, 0u);
        EXPECT_EQ(careerRewardPending, c.back == GameScreen::RaceChoice ? 1 : 0);
        // The next case expects simulator to be null after its failed start, and only the pause
        // cases go through startPaused, which unloads an earlier track.
        unloadTrack();
    }
}

// A selector that moves the competition sets the race back to 1, and one that is held at its limit
// keeps the race. Race > asks only whether a place is recorded: 0 blocks it, and fourth place
// opens the next race as well as second does.
TEST_F(ClickTable, CompetitionAndRaceSelectors) {
    struct Case {
        const char* name;
        int32_t column;
        int32_t highest, competition, race;
        int32_t placeOfSelected;  // place recorded for the selected race
        int32_t competitionAfter, raceAfter;
    };
    const Case cases[] = {
        {"< Competition at 0 keeps the race", 1, 2, 0, 2, 0, 0, 2},
        {"< Competition", 1, 2, 2, 3, 0, 1, 1},
        {"Competition > at the highest open keeps the race", 2, 1, 1, 2, 0, 1, 2},
        {"Competition >", 2, 1, 0, 3, 0, 1, 1},
        {"Competition > from above the highest comes back to it", 2, 1, 3, 2, 0, 1, 2},
        {"Competition > with a damaged highest stops at 4", 2, 9, 4, 2, 0, 4, 2},
        {"< Race at 1 stays", 4, 0, 0, 1, 0, 0, 1},
        {"< Race", 4, 0, 0, 3, 0, 0, 2},
        {"Race > with no place recorded stays", 5, 0, 0, 1, 0, 0, 1},
        {"Race > after a podium", 5, 0, 0, 1, 2, 0, 2},
        {"Race > after a recorded fourth place", 5, 0, 0, 2, 4, 0, 3},
        {"Race > never passes race 3", 5, 0, 0, 3, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCareer();
        screenId = GameScreen::RaceChoice;
        highestCompetition = c.highest;
        selectedCompetition = c.competition;
        selectedRace = c.race;
        // Placings are stored three to a competition from index 0: competition 0 and race 2 give 0
        // * 3 + 2 - 1 = 1, competition 4 and race 2 give 13.
        racePlacings[c.competition * 3 + c.race - 1].place = c.placeOfSelected;
        markButtons();
        rewindSounds();
        clickTop(c.column);
        EXPECT_EQ(screenId, GameScreen::RaceChoice);
        EXPECT_EQ(selectedCompetition, c.competitionAfter);
        EXPECT_EQ(selectedRace, c.raceAfter);
        EXPECT_TRUE(playing(clickSound.source));
        EXPECT_FALSE(buttonsWereReset());
    }
    // T3 is no button here.
    screenId = GameScreen::RaceChoice;
    markButtons();
    rewindSounds();
    EXPECT_EQ(clickTop(3), 0);
    EXPECT_FALSE(playing(clickSound.source));
}

// In the resolution rows width and height change while resolutionIndex keeps its value, and a
// value outside the cycle, such as width 720 or colour 24, is left as it is. The Sound row is
// silent both ways, off and on.
TEST_F(ClickTable, OptionRows) {
    struct Case {
        const char* name;
        int32_t row;
        GameSettings before;
        GameSettings after;
        bool hoverSound;
    };
    // resolutionIndex, width, height, colour, depth, sound, music, mouse factor
    const Case cases[] = {
        {"640 x 480 becomes 800 x 600", 0, {0, 640, 480, 32, 24, 1, 0, 3}, {0, 800, 600, 32, 24, 1, 0, 3}, true},
        {"800 x 600 becomes 1024 x 768", 0, {1, 800, 600, 32, 24, 1, 0, 3}, {1, 1024, 768, 32, 24, 1, 0, 3}, true},
        {"1024 x 768 becomes 640 x 480", 0, {2, 1024, 768, 32, 24, 1, 0, 3}, {2, 640, 480, 32, 24, 1, 0, 3}, true},
        {"another width stays", 0, {1, 720, 400, 32, 24, 1, 0, 3}, {1, 720, 400, 32, 24, 1, 0, 3}, true},
        {"colour 16 becomes 32", 1, {1, 800, 600, 16, 24, 1, 0, 3}, {1, 800, 600, 32, 24, 1, 0, 3}, true},
        {"colour 32 becomes 16", 1, {1, 800, 600, 32, 24, 1, 0, 3}, {1, 800, 600, 16, 24, 1, 0, 3}, true},
        {"colour 24 stays", 1, {1, 800, 600, 24, 24, 1, 0, 3}, {1, 800, 600, 24, 24, 1, 0, 3}, true},
        {"depth 16 becomes 24", 2, {1, 800, 600, 32, 16, 1, 0, 3}, {1, 800, 600, 32, 24, 1, 0, 3}, true},
        {"depth 24 becomes 16", 2, {1, 800, 600, 32, 24, 1, 0, 3}, {1, 800, 600, 32, 16, 1, 0, 3}, true},
        {"depth 32 stays", 2, {1, 800, 600, 32, 32, 1, 0, 3}, {1, 800, 600, 32, 32, 1, 0, 3}, true},
        {"value rows are silent with sound off", 1, {1, 800, 600, 16, 24, 0, 0, 3}, {1, 800, 600, 32, 24, 0, 0, 3}, false},
        {"sound off", 3, {1, 800, 600, 32, 24, 1, 0, 3}, {1, 800, 600, 32, 24, 0, 0, 3}, false},
        {"sound on", 3, {1, 800, 600, 32, 24, 0, 0, 3}, {1, 800, 600, 32, 24, 1, 0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambdas capture c by reference, which is valid because run uses them within the same
        // pass of the loop.
        ClickCase click = {c.name, GameScreen::Options, Row::Option, c.row, [&] { settings = c.before; },
                           GameScreen::Options, true, false, c.hoverSound, true, [&] {
                               EXPECT_EQ(settings.resolutionIndex, c.after.resolutionIndex);
                               EXPECT_EQ(settings.screenWidth, c.after.screenWidth);
                               EXPECT_EQ(settings.screenHeight, c.after.screenHeight);
                               EXPECT_EQ(settings.colourBits, c.after.colourBits);
                               EXPECT_EQ(settings.depthBits, c.after.depthBits);
                               EXPECT_EQ(settings.soundEnabled, c.after.soundEnabled);
                               EXPECT_EQ(settings.musicEnabled, c.after.musicEnabled);
                               EXPECT_EQ(settings.mouseSteerFactor, c.after.mouseSteerFactor);
                           }};
        run(click);
        EXPECT_EQ(applyPressed, 0);
    }
}

// Two clicks on one row: the first turns the music on and starts the menu stream with the fade
// level at -1.5, the second turns it off and rewinds the stream.
TEST_F(ClickTable, MusicRowSwitchesTheMenuMusic) {
    screenId = GameScreen::Options;
    settings.musicEnabled = 0;
    musicFadeLevel = 0.9f;
    markButtons();
    rewindSounds();
    clickAt(400, 395);
    EXPECT_EQ(settings.musicEnabled, 1);
    EXPECT_TRUE(playing(menuMusic.source));
    EXPECT_FLOAT_EQ(musicFadeLevel, -1.5f);
    EXPECT_TRUE(buttonsWereReset());
    EXPECT_FALSE(playing(clickSound.source));
    EXPECT_FALSE(playing(hoverSound.source));

    // Marked again, because the first click has reset the marks and a second reset could not be
    // told from it.
    markButtons();
    clickAt(400, 395);
    EXPECT_EQ(settings.musicEnabled, 0);
    EXPECT_TRUE(initial(menuMusic.source)) << "rewound, so silent and back at the start";
    EXPECT_TRUE(buttonsWereReset());
}

TEST_F(ClickTable, OptionRowsAnswerOnlyInsideTheirBands) {
    struct Case {
        int32_t x, y;
        bool changes;
    };
    // The resolution row: x 231..549, y 131..159.
    const Case cases[] = {{231, 131, true}, {549, 159, true}, {230, 145, false}, {550, 145, false},
                          {400, 130, false}, {400, 160, false}, {400, 170, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        screenId = GameScreen::Options;
        // Put back for each point, so that a hit reads as 800 and a miss as 640 whatever the point
        // before it did.
        settings.screenWidth = 640;
        settings.screenHeight = 480;
        clickAt(c.x, c.y);
        EXPECT_EQ(settings.screenWidth, c.changes ? 800 : 640);
    }
}

TEST_F(ClickTable, ClickSoundFollowsTheSoundSwitch) {
    settings.soundEnabled = 0;
    screenId = GameScreen::MainMenu;
    rewindSounds();
    clickBottom(1);
    EXPECT_EQ(screenId, GameScreen::CareerMenu);
    EXPECT_FALSE(playing(clickSound.source));
    EXPECT_FALSE(playing(hoverSound.source));
}

TEST_F(ClickTable, ANewScreensButtonUnderTheCursorHoversAtOnce) {
    // Garage "  Back" lies where the main menu's "   Career" lies.
    screenId = GameScreen::Garage;
    rewindSounds();
    // Both screens have a button in column 1, so after the change the cursor already rests on one,
    // and its hover flag and sound come with the same click.
    clickBottom(1);
    EXPECT_EQ(screenId, GameScreen::MainMenu);
    EXPECT_EQ(hoverFlags[0], 1);
    EXPECT_TRUE(playing(clickSound.source));
    EXPECT_TRUE(playing(hoverSound.source));
}

TEST_F(ClickTable, ClicksUseTheLastMenuFramesCursorNotTheMessagesPoint) {
    // Before the first menu frame the cursor reads (0, 0): nothing there.
    screenId = GameScreen::MainMenu;
    // The message carries the centre of button 1, but the cursor variables say (0, 0). If the
    // handler used the message's point, the screen would change to CareerMenu.
    mouseX = 0;
    mouseY = 0;
    rewindSounds();
    // Sent directly because the point in the message and the cursor have to disagree here.
    // makeLong packs x into the low word and y into the high word, as lParam holds them for mouse
    // messages.
    const int64_t r = send(WM_LBUTTONDOWN, 1, static_cast<int64_t>(makeLong(columnCentre(1), kBottomRowY)));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(screenId, GameScreen::MainMenu);
    EXPECT_FALSE(playing(clickSound.source));
}

// Calls the hit tests directly, without window or fixture, and tries the last pixel inside and the
// first outside.
TEST(HitAreas, EdgesAreInclusive) {
    struct Case {
        int32_t column;
        int32_t left, right;
    };
    // Each button covers 147 pixels, counting both ends, and starts 158 after the one before, so
    // the 11 pixels between neighbours belong to no button.
    const Case columns[] = {{1, 11, 157}, {2, 169, 315}, {3, 327, 473}, {4, 485, 631}, {5, 643, 789}};
    for (const Case& c : columns) {
        SCOPED_TRACE(c.column);
        for (int32_t y : {541, 570, 599}) {
            EXPECT_TRUE(inBottomButton(c.column, c.left, y));
            EXPECT_TRUE(inBottomButton(c.column, c.right, y));
            EXPECT_FALSE(inBottomButton(c.column, c.left - 1, y));
            EXPECT_FALSE(inBottomButton(c.column, c.right + 1, y));
        }
        EXPECT_FALSE(inBottomButton(c.column, c.left, 540));
        EXPECT_FALSE(inBottomButton(c.column, c.left, 600));
        for (int32_t y : {1, 27, 53}) {
            EXPECT_TRUE(inTopButton(c.column, c.left, y));
            EXPECT_TRUE(inTopButton(c.column, c.right, y));
            EXPECT_FALSE(inTopButton(c.column, c.right + 1, y));
        }
        EXPECT_FALSE(inTopButton(c.column, c.left, 0));
        EXPECT_FALSE(inTopButton(c.column, c.left, 54));
        EXPECT_FALSE(inTopButton(c.column, c.left, 570));
    }
    EXPECT_FALSE(inBottomButton(0, 11, 570));
    // x 801 is where a sixth button would begin, 643 + 158, so a formula that accepted any column
    // number would answer true here. Column 0 is refused in the same way.
    EXPECT_FALSE(inBottomButton(6, 801, 570));
    struct RowCase {
        OptionRow row;
        int32_t top, bottom;
    };
    const RowCase rows[] = {{OptionRow::Resolution, 131, 159}, {OptionRow::ColourDepth, 181, 209},
                            {OptionRow::DepthBuffer, 231, 259}, {OptionRow::Sound, 331, 359},
                            {OptionRow::Music, 381, 409}};
    for (const RowCase& r : rows) {
        SCOPED_TRACE(r.top);
        // Two opposite corners check the four inclusive edges at once; the four refusals then step
        // one pixel over each edge in turn.
        EXPECT_TRUE(inOptionRow(r.row, 231, r.top));
        EXPECT_TRUE(inOptionRow(r.row, 549, r.bottom));
        EXPECT_FALSE(inOptionRow(r.row, 230, r.top));
        EXPECT_FALSE(inOptionRow(r.row, 550, r.bottom));
        EXPECT_FALSE(inOptionRow(r.row, 400, r.top - 1));
        EXPECT_FALSE(inOptionRow(r.row, 400, r.bottom + 1));
    }
}

// Repeats the edge check for one button through a real click, so it also covers the handler's use
// of the hit area. Points at x 484 and 632 fall in the gaps beside the button, so no neighbour can
// answer for it.
TEST_F(ClickTable, ButtonEdgesThroughTheProcedure) {
    struct Case {
        int32_t x, y;
        bool quits;
    };
    // Main menu "    Quit" is B4: x 485..631, y 541..599.
    const Case cases[] = {{485, 541, true}, {631, 599, true}, {484, 570, false}, {632, 570, false},
                          {560, 540, false}, {560, 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        screenId = GameScreen::MainMenu;
        clickAt(c.x, c.y);
        EXPECT_EQ(screenId, c.quits ? GameScreen::QuitConfirm : GameScreen::MainMenu);
    }
}

}  // namespace
}  // namespace menutest
