// The start and end of a race: a damaged track refused with a message and
// the way back to its menu, the menu music due again, and the way back to the
// menus with the screen, the selection and the career flags.
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

#include "assets/mesh_model.h"
#include "audio/music.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/track_world.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "sim/car_world.h"
#include "sim/track_fixture.h"
#include "support/game_lines.h"
#include "support/paths.h"
#include "vehicles/car.h"

namespace {

std::vector<std::string> boxes;

// Joins caption and text into one string, so a single search covers both, and answers OK at once
// so that the caller goes on.
int recordBox(const char* text, const char* caption, unsigned) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

// The message box recorded instead of shown. No sound device: the race
// music is checked where the menus run with one (tests/menus).
class RaceSession : public ::testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        setMessageBoxHandler(recordBox);
    }
    // Unloading comes first: it brings the garage's lamps back, so the lamp count can only be
    // cleared after it, and a box shown while unloading still reaches the recorder. The simulator
    // check covers a test that stopped at a failed assertion with its track loaded as well as one
    // that left nothing behind.
    void TearDown() override {
        if (simulator) unloadTrack();
        delete garageLightModel;
        garageLightModel = nullptr;
        lampCount = 0;
        setMessageBoxHandler(nullptr);
        settings.musicEnabled = 0;
    }
};

// What leaveRace() must leave behind for each kind of race.
struct LeaveCase {
    bool career;
    GameScreen screen;
    int car, competition, race;
};

TEST(LeaveRace, GarageOrMainMenu) {
    settings.soundEnabled = 0;
    settings.musicEnabled = 0;
    // Both cases start from the same selection (car 5, competition 2, race 3), so careerRace alone
    // decides the outcome: a career race keeps the selection and returns to the garage, a quick
    // race falls back to car 0, competition 0, race 1 and the main menu.
    const LeaveCase cases[] = {
        {true, GameScreen::Garage, 5, 2, 3},
        {false, GameScreen::MainMenu, 0, 0, 1},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.career ? "career" : "quick race");
        screenId = GameScreen::Race;
        careerRace = c.career;
        // Set in the quick race too, although no award belongs to it, so both ways out must clear
        // it.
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
    // The mark needs both a screen other than Race and the music setting switched on. The first
    // case fails on the screen, the last on the setting, and only the middle one meets both.
    const Case cases[] = {{GameScreen::Race, 1, 0}, {GameScreen::MainMenu, 1, 1}, {GameScreen::Garage, 0, 0}};
    for (const Case& c : cases) {
        testsupport::ScopedWorkDir dir("unload");
        ASSERT_TRUE(fixture::writeTrack(1));
        carworld::resetRaceGlobals();
        fastRaceTrack = 1;
        ASSERT_TRUE(loadTrack(1));
        // Set after loadTrack() and put back to 0 at the end of the round, so the next round loads
        // its track with the music off and the case's value matters to unloadTrack() alone.
        settings.musicEnabled = c.music;
        menuMusicPending = 0;
        // unloadTrack() judges by the screen it finds, so the destination has to be in screenId
        // before the call; with Race still there, no menu music would be marked.
        screenId = c.screen;
        // This and the timer start at the opposite of what unloading must leave: the countdown
        // goes from 0 to running, the timer from 7 to 0.
        countdownRunning = 0;
        raceTimer = 7;
        unloadTrack();
        EXPECT_EQ(menuMusicPending, c.pendingAfter) << static_cast<int>(c.screen);
        EXPECT_TRUE(countdownRunning);
        EXPECT_FLOAT_EQ(raceTimer, 0);
        settings.musicEnabled = 0;
    }
}

// A model file that is cut short inside its vertex block.
std::string truncatedModel() {
    fixture::Mesh ground;
    ground.addQuad(-10, -10, 10, 10, 0);
    // In the MS3D layout a 14-byte header and a 2-byte vertex count come first, so 30 bytes leave
    // 14 of the first vertex's 15.
    return fixture::ms3dBytes(ground).substr(0, 30);
}

// One way to spoil a track that writeTrack() has just written whole. Only one file is touched, so
// the box can be held to naming exactly the path that breakIt returns.
struct BrokenTrack {
    const char* name;
    std::function<std::string(int track)> breakIt;  // damages one file; returns its path
    const char* problem;                            // part of what the box says is wrong
};

// Each way a track's files can fail to make a race.
const std::vector<BrokenTrack>& brokenTracks() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The lambdas capture nothing and take the track number, which lets the same entries serve
    // both the career track and the quick race track.
    static const std::vector<BrokenTrack> cases = {
        {"display model missing",
         [](int t) {
             std::remove(fixture::visualFile(t).c_str());
             return fixture::visualFile(t);
         },
         "is missing"},
        {"display model damaged",
         [](int t) {
             fixture::writeBytes(fixture::visualFile(t), truncatedModel());
             return fixture::visualFile(t);
         },
         "is damaged"},
        {"lamp model missing",
         [](int t) {
             std::remove(fixture::lightFile(t).c_str());
             return fixture::lightFile(t);
         },
         "is missing"},
        {"collision model missing",
         [](int t) {
             std::remove(fixture::collisionFile(t).c_str());
             return fixture::collisionFile(t);
         },
         "is missing"},
        {"collision model damaged",
         [](int t) {
             fixture::writeBytes(fixture::collisionFile(t), truncatedModel());
             return fixture::collisionFile(t);
         },
         "is damaged"},
        {"collision model without triangles",
         [](int t) {
             // Complete as a file but with an empty triangle list, so it is refused for what it
             // holds and not as damaged.
             fixture::Mesh points;
             points.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
             fixture::writeBytes(fixture::collisionFile(t), fixture::ms3dBytes(points));
             return fixture::collisionFile(t);
         },
         "holds no triangles"},
        {"route missing",
         [](int t) {
             std::remove(fixture::routeFile(t).c_str());
             return fixture::routeFile(t);
         },
         "is missing"},
        {"route of no points",
         [](int t) {
             fixture::writeBytes(fixture::routeFile(t), fixture::levelAiBytes({}, 0));
             return fixture::routeFile(t);
         },
         "holds no route points"},
        {"route of one point",
         [](int t) {
             // The count agrees with the single point, so nothing but the number of points is
             // wrong. The semicolon in the expected text pins the singular: "1 route points;"
             // would not match.
             fixture::writeBytes(fixture::routeFile(t), fixture::levelAiBytes({{-240, -5, 94, 0, 0}}, 1));
             return fixture::routeFile(t);
         },
         "holds 1 route point;"},
        {"route with every point at one spot",
         [](int t) {
             // Has as many points as the sound track, 24, so the number of points is no reason to
             // refuse it. All of them coincide, which makes every distance 0, below the 30 units
             // asked for.
             fixture::writeBytes(fixture::routeFile(t),
                                 fixture::levelAiBytes(std::vector<fixture::Point>(24, {-200, -5, 94, 0, 0}), 24));
             return fixture::routeFile(t);
         },
         "has no 3 route points that lie 30 units or more apart"},
    };
    return cases;
}

// The career as its file would hold it.
std::vector<uint8_t> careerBytes() {
    // encodeCareer() writes into a buffer the caller owns, so it is sized to the full file length
    // first. Comparing two encodings checks all that the file would hold without naming the fields
    // one by one.
    std::vector<uint8_t> bytes(kCareerFileBytes);
    encodeCareer(bytes.data());
    return bytes;
}

std::vector<uint8_t> settingsBytes() {
    std::vector<uint8_t> bytes(kSettingsFileBytes);
    encodeSettings(bytes.data());
    return bytes;
}

// Runs every breakage from both kinds of start, 2 x 10 rounds. Each round lights the menus with
// the garage lamps, spoils one file of a good track, expects loadTrack() to refuse it and retreat,
// then writes the track whole again and expects a normal load, which shows that the refusal left
// nothing in the way.
TEST_F(RaceSession, ABrokenTrackIsRefusedAndTheGameGoesBackToItsMenu) {
    struct Start {
        const char* name;
        bool career;
        int32_t track;
        GameScreen back;
    };
    // Career race 3 of competition 2 from the race choice; a quick race from the main menu.
    const Start starts[] = {{"career", true, 9, GameScreen::RaceChoice}, {"quick race", false, 1, GameScreen::MainMenu}};
    for (const Start& start : starts) {
        for (const BrokenTrack& broken : brokenTracks()) {
            SCOPED_TRACE(std::string(start.name) + ", " + broken.name);
            testsupport::ScopedWorkDir dir("refuse");
            // The garage's two lamps light the menus.
            fixture::Mesh garageLamps;
            // Two triangles without a shared vertex, one around x = 1 to 2 and the other around x
            // = 7 to 8, give two lamps. The track has one, so lampCount tells later which of the
            // two tables is in force.
            garageLamps.vertices = {{1, 5, 1}, {1, 5, 2}, {2, 5, 2}, {7, 5, 7}, {7, 5, 8}, {8, 5, 8}};
            garageLamps.triangles = {{0, 1, 2}, {3, 4, 5}};
            ASSERT_TRUE(fixture::writeBytes("garage-light.ms3d", fixture::ms3dBytes(garageLamps)));
            // The model of the previous round is still here, since TearDown() runs only after the
            // last one.
            delete garageLightModel;
            garageLightModel = new Ms3dModel();
            ASSERT_TRUE(garageLightModel->loadFromFile("garage-light.ms3d"));
            garageLightModel->buildFlatTriangles();
            buildLampTable(garageLightModel);
            ASSERT_EQ(lampCount, 2);

            ASSERT_TRUE(fixture::writeTrack(start.track));
            const std::string file = broken.breakIt(start.track);
            // The resets go before the values below, which they would otherwise wipe out.
            carworld::resetRaceGlobals();
            resetCareer();
            money = 1234;
            careerPoints = 300;
            highestCompetition = 2;
            carUnlocked[6] = 1;
            tuningBought[6][1] = 1;
            racePlacings[4].place = 2;
            settings = kDefaultSettings;
            settings.musicEnabled = 1;
            // Both snapshots belong after the last change to settings and career and before
            // loadTrack(); taken any later, they would already contain the damage they are there
            // to reveal.
            const std::vector<uint8_t> settingsBefore = settingsBytes();
            const std::vector<uint8_t> careerBefore = careerBytes();
            selectedCar = 6;
            selectedCompetition = 2;
            selectedRace = 3;
            fastRaceTrack = start.track;
            careerRace = start.career;
            careerRewardPending = start.career;
            // Starts at 0 with the music setting on, so the 1 expected below can only come from
            // the refusal.
            menuMusicPending = 0;
            screenId = GameScreen::Race;
            boxes.clear();

            // A refused load makes the whole retreat by itself: it shows the box, changes the
            // screen, clears the race flags and releases what it had loaded. The test calls
            // nothing else before checking, and a caller has nothing left to undo.
            EXPECT_FALSE(loadTrack(start.track));

            // Must stop the test when it fails, because the next lines index boxes[0].
            ASSERT_EQ(boxes.size(), 1u) << "one message box for the player";
            EXPECT_NE(boxes[0].find(file), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find(broken.problem), std::string::npos) << boxes[0];
            EXPECT_EQ(screenId, start.back);
            EXPECT_EQ(careerRace, 0);
            EXPECT_EQ(careerRewardPending, 0) << "no award is due for a race that never ran";
            EXPECT_EQ(careerBytes(), careerBefore) << "the career is untouched";
            EXPECT_TRUE(testsupport::readFile("base/career.inf").empty()) << "the career file is not written";
            EXPECT_TRUE(testsupport::readFile("base/menu.inf").empty());
            EXPECT_EQ(settingsBytes(), settingsBefore) << "the settings are untouched";
            if (start.career) {
                EXPECT_EQ(selectedCar, 6) << "the race choice shows the same race again";
                EXPECT_EQ(selectedCompetition, 2);
                EXPECT_EQ(selectedRace, 3);
            } else {
                EXPECT_EQ(selectedCar, 0);
            }
            EXPECT_EQ(menuMusicPending, 1) << "the menu music plays again";
            // Nothing of the track is left.
            EXPECT_EQ(simulator, nullptr);
            EXPECT_EQ(trackCollisionModel, nullptr);
            EXPECT_EQ(trackVisualModel, nullptr);
            EXPECT_EQ(trackLightModel, nullptr);
            for (const Car& car : cars) EXPECT_EQ(car.body, nullptr);
            EXPECT_EQ(lampCount, 2) << "the garage's lamps still light the menus";
            EXPECT_TRUE(countdownRunning);
            EXPECT_FALSE(raceFinished);

            // Mended, the same race loads as usual.
            ASSERT_TRUE(fixture::writeTrack(start.track));
            boxes.clear();
            // The refusal cleared the career flags and moved the screen to a menu, so the state of
            // a starting race is set up again before the second try.
            careerRace = start.career;
            careerRewardPending = start.career;
            screenId = GameScreen::Race;
            ASSERT_TRUE(loadTrack(start.track));
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(screenId, GameScreen::Race);
            // A load that succeeds leaves the award pending; only the refusal above drops it.
            EXPECT_EQ(careerRewardPending, start.career ? 1 : 0);
            ASSERT_NE(simulator, nullptr);
            EXPECT_GT(simulator->terrainTriangleCount(), 0);
            EXPECT_EQ(routePointCount, 24);
            EXPECT_EQ(lampCount, 1) << "the track's lamp";
            // The menu goes into screenId before unloading, as when a real race is left.
            screenId = start.back;
            unloadTrack();
            EXPECT_EQ(lampCount, 2);
            careerRace = 0;
            careerRewardPending = 0;
        }
    }
}

// A damaged race music file is named once, the race goes on silent, and the
// same file is not named again at the next race.
TEST_F(RaceSession, DamagedRaceMusicIsNamedOnceAndTheRaceGoesOnSilent) {
    testsupport::ScopedWorkDir dir("race-music");
    ASSERT_TRUE(fixture::writeTrack(1));
    std::string junk(3000, '\0');
    // A fixed formula, so the junk is the same on each run. Its first byte is 0 (i = 0), while an
    // Ogg file starts with 'O', so the file opens but cannot be taken for Ogg.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
    // All four files are spoiled, so whichever one a race picks is unplayable.
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(testsupport::writeFile("base/music/" + std::to_string(n) + ".ogg", junk.data(), junk.size()));

    // The races run in a child with a sound device of its own: OpenAL keeps
    // its first driver choice for the whole process, which other tests of
    // this binary set in their own children. The child writes the files the
    // races chose, one a line; its exit says whether every race went on.
    const pid_t child = fork();
    // Failed assertions in the child would not reach the parent's results, so it reports by exit
    // code: 90 and 91 for a failed preparation, 1 and 2 for a failed check. It inherits the
    // message box recorder and the list that SetUp() emptied.
    if (child == 0) {
        // Redirected before any sound or track is opened, so that every complaint about a music
        // file ends up in the file the parent reads.
        if (!std::freopen("stderr.txt", "w", stderr)) _exit(90);
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (!context || !alcMakeContextCurrent(context)) _exit(91);
        FILE* chosen = std::fopen("chosen.txt", "w");
        if (!chosen) _exit(90);
        // Makes whatever rand() yields during the eight loads repeat from run to run.
        std::srand(5);
        int code = 0;
        for (int race = 0; race < 8; ++race) {
            carworld::resetRaceGlobals();
            fastRaceTrack = 1;
            screenId = GameScreen::Race;
            if (!loadTrack(1) || screenId != GameScreen::Race) code = 1;
            // The index counts from 0 and the files from 1, so index 0 is 1.ogg. The path is
            // written just as the error line spells it, because the parent builds its expected
            // lines from it.
            std::fprintf(chosen, "base/music/%d.ogg\n", static_cast<int>(raceMusicIndex + 1));
            screenId = GameScreen::MainMenu;
            unloadTrack();
        }
        // Overrides code 1. A refused track shows a box as well, so it ends as 2 and not as 1.
        if (!boxes.empty()) code = 2;
        std::fclose(chosen);
        // _exit() flushes no stdio buffers, so both files are written out by hand first. It is
        // used because a normal exit would run the parent's exit handlers and flush its copied
        // buffers a second time.
        std::fflush(stderr);
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal killed the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    // Codes 90 and 91 stop the test, since the output files would be missing or meaningless. Codes
    // 1 and 2 only mark it failed, so the error lines are still compared.
    ASSERT_NE(WEXITSTATUS(status), 90) << "the child could not write its files";
    ASSERT_NE(WEXITSTATUS(status), 91) << "no OpenAL device (ALSOFT_DRIVERS=null expected)";
    EXPECT_NE(WEXITSTATUS(status), 1) << "a race did not go on";
    EXPECT_NE(WEXITSTATUS(status), 2) << "a message box was shown";
    const std::string said = testsupport::readFile("stderr.txt");

    // Eight races of four files: some file is chosen twice, and named once.
    std::set<std::string> chosen;
    const std::string list = testsupport::readFile("chosen.txt");
    // Takes the text between newlines; the child ends each line with one, so none is lost. For
    // "a\nb\n" it inserts "a" from 0 to 1, then "b" from 2 to 3, and stops when no newline is
    // left.
    for (size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1)
        chosen.insert(list.substr(at, end - at));
    ASSERT_FALSE(chosen.empty());
    std::vector<std::string> expected, lines = testsupport::gameLines(said);
    for (const std::string& file : chosen) expected.push_back("korvessa: cannot play " + file + ": it is not Ogg Vorbis");
    // The set already yields the paths in order, and the expected lines differ only in the file's
    // digit, so sorting the actual lines is enough to line the two up. A file named twice would
    // make this list longer and fail the comparison.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected) << said;
}

}  // namespace
