// One session of a player with the real game: the loading pictures, a new
// career with a tuning purchase that fails and one that succeeds, a career
// race on track 1 driven to the finish, the results and the award, a quick
// race paused, continued, restarted and finished, the options with "  Apply",
// and "Yes" on the quit question; then the files the game wrote at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/game_memory.h"
#include "e2e/screens.h"
#include "e2e/session.h"
#include "support/paths.h"
#include "support/route_driver.h"
#include "vehicles/car.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

std::vector<int32_t> readWords(const std::string& path) {
    const std::string bytes = testsupport::readFile(path);
    std::vector<int32_t> words(bytes.size() / 4);
    if (!words.empty()) memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

bool writeWords(const std::string& path, const std::vector<int32_t>& words) {
    return testsupport::writeFile(path, words.data(), words.size() * 4);
}

// career.inf word offsets (32-bit words).
constexpr int kTuningWord = 18;      // car k, package p at 18 + 3k + p
constexpr int kPlacingWord = 72;     // entry i: flag at 72 + 2i, place at 73 + 2i
constexpr int kHighestWord = 120;
constexpr int kPointsWord = 121;
constexpr int kMoneyWord = 122;

// How long a screen may take to come: a click's answer shows within a frame
// or two, a race after its track has loaded; a busy machine stretches both.
constexpr double kScreenSeconds = 30;
constexpr double kRaceSeconds = 60;

class PlayerSession : public ::testing::Test {
protected:
    void SetUp() override {
        shots_ = testsupport::buildDir() + "/e2e-shots";
        fs::remove_all(shots_);
        fs::create_directories(shots_);
    }

    // Polls the screen until it shows `want` in two shots running; keeps the
    // last one under `stage`.
    Shot waitFor(Screen want, double seconds, const std::string& stage) {
        const double end = now() + seconds;
        Shot shot;
        Screen seen = Screen::Unknown;
        int inRow = 0;
        while (now() < end) {
            shot = grabScreen();
            seen = classify(shot);
            inRow = seen == want ? inRow + 1 : 0;
            if (inRow >= 2) {
                keep(shot, stage);
                return shot;
            }
            sleepSeconds(0.1);
        }
        keep(shot, stage + "-timeout");
        ADD_FAILURE() << "waiting for the " << screenName(want) << " at stage " << stage << ", the screen showed the "
                      << screenName(seen);
        return Shot();
    }

    // Esc as a player presses it, again when a slow frame let it pass unseen.
    void pause(const std::string& stage) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            tapKey("Escape");
            const double end = now() + 5;
            while (now() < end) {
                if (classify(grabScreen()) == Screen::Pause) {
                    waitFor(Screen::Pause, kScreenSeconds, stage);
                    return;
                }
                sleepSeconds(0.1);
            }
        }
        waitFor(Screen::Pause, 1, stage);
    }

    void keep(const Shot& shot, const std::string& stage) { saveShot(shot, shots_ + "/" + stage + ".png"); }

    // Drives the race along the track's line with the arrow keys, from the
    // car's place as the game holds it, until the results have sent the
    // player back to the garage; keeps the race and results shots.
    void driveToGarage(const GameMemory& memory, const std::vector<testsupport::LinePoint>& route, double seconds) {
        std::atomic<bool> stop{false};
        std::atomic<int> backOuts{0};
        std::atomic<double> meanFrame{0};
        std::thread driver([&] { driveAlongLine(memory, route, stop, backOuts, meanFrame); });
        const double end = now() + seconds;
        bool raceShotKept = false;
        int bestText = 0, garageInRow = 0;
        while (now() < end) {
            const Shot shot = grabScreen();
            const Screen screen = classify(shot);
            garageInRow = screen == Screen::Garage ? garageInRow + 1 : 0;
            if (garageInRow >= 2) break;
            uint8_t finished = 0;
            memory.get("raceFinished", &finished);
            if (markerPixels(shot, nullptr) > 15) markerSeen_ = true;
            if (!raceShotKept && !finished && markerPixels(shot, nullptr) > 300) {
                keep(shot, "08-race");
                raceShotKept = true;
            }
            // The results text stands in the middle of the screen.
            const int text = count(shot, {280, 288, 600, 314}, isWhiteText);
            if (screen == Screen::Race && finished && text > bestText) {
                bestText = text;
                results_ = shot;
            }
            sleepSeconds(0.2);
        }
        stop = true;
        driver.join();
        std::printf("the line driver backed out of a wall %d times; the race's mean frame took %.0f ms\n",
                    backOuts.load(), meanFrame.load() * 10);
        if (results_.ok()) keep(results_, "09-results");
    }

    // The keys of the line driver, sent whenever they change, until `stop`.
    static void driveAlongLine(const GameMemory& memory, const std::vector<testsupport::LinePoint>& route,
                               std::atomic<bool>& stop, std::atomic<int>& backOuts, std::atomic<double>& meanFrame) {
        const Car& probe = cars[0];
        const size_t steeringAt = reinterpret_cast<const char*>(&probe.steering) - reinterpret_cast<const char*>(&probe);
        const size_t nextPointAt =
            reinterpret_cast<const char*>(&probe.nextRoutePoint) - reinterpret_cast<const char*>(&probe);
        testsupport::RouteDriver line(route);
        testsupport::Keys held;
        double frameSum = 0;
        int frames = 0;
        auto send = [&](const testsupport::Keys& want) {
            const std::pair<bool testsupport::Keys::*, const char*> keys[] = {
                {&testsupport::Keys::up, "Up"},     {&testsupport::Keys::down, "Down"},
                {&testsupport::Keys::left, "Left"}, {&testsupport::Keys::right, "Right"},
                {&testsupport::Keys::nitro, "space"},
            };
            for (const auto& [member, name] : keys) {
                if (want.*member == held.*member) continue;
                want.*member ? keyDown(name) : keyUp(name);
            }
            held = want;
        };
        while (!stop) {
            uint8_t countdown = 1, finished = 0;
            int32_t screen = -1;
            if (!memory.get("countdownRunning", &countdown) || !memory.get("raceFinished", &finished) ||
                !memory.get("screenId", &screen)) {
                break;
            }
            if (screen != 0 || finished) break;
            testsupport::Keys want;
            if (countdown) {
                want.up = true;  // ready to pull away
            } else {
                PhysVec eye0, eye1;
                float heading[2] = {1, 0};
                testsupport::CarView car;
                memory.get("cameraEye", &eye0);
                memory.get("viewerPosition", &eye1);
                memory.get("cameraHeadingTarget", &heading);
                memory.get("playerSpeed", &car.speed);
                memory.get("cars", &car.steering, steeringAt);
                memory.get("cars", &car.nextPoint, nextPointAt);
                // The two chase eyes stand 6.5 and 8 behind the car along the
                // camera's heading.
                const float hx = (eye0.x - eye1.x) / 1.5f, hz = (eye0.z - eye1.z) / 1.5f;
                car.x = eye0.x + 6.5f * hx;
                car.z = eye0.z + 6.5f * hz;
                car.hx = heading[0];
                car.hz = heading[1];
                car.time = now();
                want = line.update(car);
                float frame = 0;
                if (memory.get("frameTime", &frame)) {
                    frameSum += frame;
                    ++frames;
                }
            }
            send(want);
            sleepSeconds(0.01);
        }
        send(testsupport::Keys());
        backOuts = line.backOuts();
        meanFrame = frames ? frameSum / frames : 0;
    }

    std::string shots_;
    Shot results_;
    bool markerSeen_ = false;
};

TEST_F(PlayerSession, CareerRaceQuickRaceOptionsAndQuit) {
    const std::string dir = testsupport::makeTempDir("e2e-session");
    fs::copy(testsupport::buildDir() + "/base", dir + "/base", fs::copy_options::recursive);
    ASSERT_TRUE(loadLoadingPictures(dir)) << "no loading pictures in the generated base";
    // 640 x 480 at 32 bits, 24-bit depth, sound and music on, mouse factor 1.
    // The smallest screen leaves the software renderer the most room on a
    // busy machine: the race stands still on frames slower than 65 ms.
    ASSERT_TRUE(writeWords(dir + "/base/menu.inf", {0, 32, 24, 1, 1, 1}));
    // A career well under way, so that the new career visibly resets it.
    std::vector<int32_t> old(123, 0);
    for (int k = 0; k < 18; ++k) old[k] = 1;
    old[kTuningWord + 3 * 2 + 1] = 1;
    for (int i = 0; i < 24; ++i) old[kPlacingWord + 2 * i] = i % 3 == 0 ? 1 : 0;
    for (int i = 0; i < 6; ++i) old[kPlacingWord + 2 * i + 1] = 2;
    old[kHighestWord] = 2;
    old[kPointsWord] = 600;
    old[kMoneyWord] = 5000;
    ASSERT_TRUE(writeWords(dir + "/base/career.inf", old));

    PrivateDisplay display(640, 480);
    ASSERT_TRUE(display.ok()) << "no private Xvfb with openbox";
    const double start = now();
    GameProcess game(testsupport::buildDir() + "/korvessa", dir);
    ASSERT_GT(game.pid(), 0);

    // The splash for 7 s of frame clock, the loading picture with its text for
    // one more, then the main menu. The frame clock never runs ahead of the
    // wall clock while it climbs from 0, so 7 s is a lower bound.
    double splashSeen = 0, loadingSeen = 0;
    Shot shot;
    {
        const double end = start + 120;
        Screen last = Screen::Unknown;
        int menuInRow = 0;
        while (now() < end && menuInRow < 2) {
            shot = grabScreen();
            const Screen s = classify(shot);
            if (s == Screen::Splash && splashSeen == 0) {
                splashSeen = now();
                keep(shot, "01-splash");
            }
            if (s == Screen::Loading && loadingSeen == 0) {
                loadingSeen = now();
                keep(shot, "02-loading");
                // The text line under the picture.
                EXPECT_GT(count(shot, {160, 570, 640, 594}, isWhiteText), 80);
            }
            if (s == Screen::Splash) {
                EXPECT_EQ(loadingSeen, 0) << "the splash came back after the loading picture";
            }
            menuInRow = s == Screen::MainMenu ? menuInRow + 1 : 0;
            if (s != Screen::Unknown) last = s;
            ASSERT_TRUE(game.running()) << "the game ended during loading";
            sleepSeconds(0.05);
        }
        ASSERT_EQ(last, Screen::MainMenu) << "no main menu within two minutes";
        keep(shot, "03-main-menu");
    }
    ASSERT_GT(splashSeen, 0) << "no splash picture";
    ASSERT_GT(loadingSeen, splashSeen) << "no loading picture after the splash";
    EXPECT_GE(loadingSeen - start, 7.0) << "the splash gave way before 7 s";
    // The logo over the main menu: orange letters in the upper middle.
    EXPECT_GT(count(shot, {175, 0, 625, 210},
                    [](const uint8_t* p) { return p[0] > 200 && p[1] > 80 && p[1] < 200 && p[2] < 90; }),
              2000);

    // A new career: the garage, and career.inf written at once.
    pointAndClick(buttonX(1), kBottomButtonY);
    waitFor(Screen::CareerMenu, kScreenSeconds, "04-career-menu");
    pointAndClick(buttonX(2), kBottomButtonY);
    waitFor(Screen::Garage, kScreenSeconds, "05-garage");
    {
        std::vector<int32_t> fresh = readWords(dir + "/base/career.inf");
        ASSERT_EQ(fresh.size(), 123u);
        std::vector<int32_t> want(123, 0);
        want[0] = 1;
        for (int i = 0; i < 24; ++i) want[kPlacingWord + 2 * i] = old[kPlacingWord + 2 * i];
        want[kMoneyWord] = 250;
        EXPECT_EQ(fresh, want) << "the new career's file";
    }

    // Tuning with the starting 250: package 2 (400) cannot be bought, package 1 (200) can.
    pointAndClick(buttonX(4), kBottomButtonY);
    Shot tuning = waitFor(Screen::Tuning, kScreenSeconds, "06-tuning");
    auto label = [](const Shot& s, int column) {
        return count(s, {buttonLeft(column) + 4, 8, buttonLeft(column) + 144, 34}, isWhiteText);
    };
    auto money = [](const Shot& s) { return count(s, {330, 556, 620, 590}, isWhiteText); };
    const int buyLabel = label(tuning, 3), money250 = money(tuning);
    EXPECT_GT(buyLabel, 20);
    EXPECT_GT(money250, 40);
    // Nothing shows that a refused click was taken: the frames of two
    // seconds, a few dozen on a busy machine, have had it.
    pointAndClick(buttonX(3), kTopButtonY);
    sleepSeconds(2.0);
    tuning = waitFor(Screen::Tuning, kScreenSeconds, "06-tuning-400-refused");
    EXPECT_NEAR(label(tuning, 3), buyLabel, buyLabel / 5) << "package 2 shows bought";
    EXPECT_NEAR(money(tuning), money250, money250 / 10) << "the money changed";
    pointAndClick(buttonX(1), kTopButtonY);
    {
        const double end = now() + kScreenSeconds;
        do {
            sleepSeconds(0.5);
            tuning = waitFor(Screen::Tuning, kScreenSeconds, "06-tuning-200-bought");
        } while (now() < end && label(tuning, 1) <= buyLabel * 3 / 2);
    }
    EXPECT_GT(label(tuning, 1), buyLabel * 3 / 2) << "package 1 does not show \"Established\"";
    EXPECT_LT(money(tuning), money250) << "the money shown did not fall from 250 to 50";
    const int money50 = money(tuning);

    // The choice of race: competition 1 open, 2 to 5 shown red.
    pointAndClick(buttonX(1), kBottomButtonY);
    waitFor(Screen::Garage, kScreenSeconds, "07-garage");
    pointAndClick(buttonX(5), kBottomButtonY);
    Shot choice = waitFor(Screen::RaceChoice, kScreenSeconds, "07-choice-of-race");
    EXPECT_GT(count(choice, {62, 230, 330, 305}, isRedText), 150) << "competitions 2 to 5 are not red";
    EXPECT_LT(count(choice, {62, 178, 330, 204}, isRedText), 20) << "competition 1 is red";

    // The career race on track 1 (one lap), driven to the finish; the
    // results send the player back to the garage.
    pointAndClick(buttonX(5), kBottomButtonY);
    Shot race = waitFor(Screen::Race, kRaceSeconds, "08-race-start");
    EXPECT_LT(markerPixels(race, nullptr), 15) << "a checkpoint marker during the countdown";
    GameMemory memory;
    ASSERT_TRUE(memory.attach(testsupport::buildDir() + "/korvessa", game.pid()))
        << "the game's globals cannot be read (no symbol table, or no access to the process)";
    // The driving line as the game loaded it for this race.
    int32_t routeCount = 0;
    RoutePoint points[kMaxRoutePoints];
    ASSERT_TRUE(memory.get("routePointCount", &routeCount));
    ASSERT_TRUE(memory.get("routePoints", &points));
    const std::vector<testsupport::LinePoint> route = testsupport::lineOf(points, routeCount);
    ASSERT_GE(route.size(), 2u) << "no driving line for track 1";
    driveToGarage(memory, route, 240);
    EXPECT_TRUE(markerSeen_) << "no checkpoint marker in the race";
    ASSERT_TRUE(results_.ok());
    EXPECT_GT(count(results_, {280, 288, 600, 314}, isWhiteText), 150) << "no results text";
    // Lit exhaust smoke behind the car can pass for white letters; only the
    // letters' cores are that bright.
    const bool newCarLine = count(results_, {235, 330, 560, 354}, isTextCore) > 100;
    waitFor(Screen::Garage, kScreenSeconds, "10-garage-after-race");

    // The money paid shows on the tuning screen.
    pointAndClick(buttonX(4), kBottomButtonY);
    tuning = waitFor(Screen::Tuning, kScreenSeconds, "11-tuning-after-race");
    const int moneyAfterRace = money(tuning);
    pointAndClick(buttonX(1), kBottomButtonY);
    waitFor(Screen::Garage, kScreenSeconds, "11-garage");
    pointAndClick(buttonX(1), kBottomButtonY);
    waitFor(Screen::MainMenu, kScreenSeconds, "12-main-menu");

    // A quick race: pause, continue, pause, restart, pause and finish.
    pointAndClick(buttonX(2), kBottomButtonY);
    waitFor(Screen::Race, kRaceSeconds, "13-quick-race");
    {
        // Esc during the countdown does nothing.
        uint8_t countdown = 0;
        memory.get("countdownRunning", &countdown);
        tapKey("Escape");
        EXPECT_TRUE(countdown) << "the countdown was over before Esc";
        for (int i = 0; i < 5; ++i) {
            sleepSeconds(0.1);
            const Shot shot = grabScreen();
            const bool pauseShown = classify(shot) == Screen::Pause;
            EXPECT_FALSE(pauseShown) << "Esc paused during the countdown";
            // Kept for a look at what was taken for the pause screen.
            if (pauseShown) keep(shot, "13-countdown-after-esc-" + std::to_string(i));
        }
        int32_t screen = -1;
        memory.get("screenId", &screen);
        EXPECT_EQ(screen, 0) << "Esc left the race during the countdown";
        const double end = now() + 30;
        while (now() < end && markerPixels(grabScreen(), nullptr) < 15) sleepSeconds(0.1);
        keyDown("Up");
        sleepSeconds(1.5);
        keyUp("Up");
    }
    pause("14-pause");
    pointAndClick(buttonX(2), kBottomButtonY);
    waitFor(Screen::Race, kRaceSeconds, "15-continued");
    pause("16-pause");
    pointAndClick(buttonX(3), kBottomButtonY);
    waitFor(Screen::Race, kRaceSeconds, "17-restarted");
    {
        const double end = now() + 30;
        while (now() < end && markerPixels(grabScreen(), nullptr) < 15) sleepSeconds(0.1);
    }
    pause("18-pause");
    pointAndClick(buttonX(4), kBottomButtonY);
    waitFor(Screen::MainMenu, kScreenSeconds, "19-main-menu");

    // The options: every row once, then "  Apply".
    pointAndClick(buttonX(3), kBottomButtonY);
    waitFor(Screen::Options, kScreenSeconds, "20-options");
    const int rowY[5] = {145, 195, 245, 345, 395};  // resolution, colour, depth, sound, music
    for (int y : rowY) {
        pointAndClick(400, y);
        sleepSeconds(0.3);
    }
    pointAndClick(buttonX(1), kBottomButtonY);
    {
        // "   Changes will be applied after reload of game." blinks in.
        int best = 0;
        Shot applied;
        const double end = now() + 10;
        while (now() < end && best <= 100) {
            const Shot s = grabScreen();
            const int n = count(s, {140, 480, 680, 504}, isWhiteText);
            if (n > best) {
                best = n;
                applied = s;
            }
            sleepSeconds(0.1);
        }
        keep(applied, "21-options-applied");
        EXPECT_GT(best, 100) << "no note after \"  Apply\"";
    }
    pointAndClick(buttonX(5), kBottomButtonY);
    waitFor(Screen::MainMenu, kScreenSeconds, "22-main-menu");
    pointAndClick(buttonX(4), kBottomButtonY);
    waitFor(Screen::QuitConfirm, kScreenSeconds, "23-quit");
    pointAndClick(buttonX(1), kBottomButtonY);

    int status = 0;
    ASSERT_TRUE(game.waitExit(30, &status)) << "the game did not end after \"Yes\"";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(now() - start, 420);

    // The settings: 800 x 600 (the row's next after 640 x 480) through
    // "  Apply", 16-bit colour, 16-bit depth, sound and music off, the mouse
    // factor as read.
    EXPECT_EQ(readWords(dir + "/base/menu.inf"), (std::vector<int32_t>{1, 16, 16, 0, 0, 1}));

    // The career: package 1 of car 0, the award of the race.
    const std::vector<int32_t> career = readWords(dir + "/base/career.inf");
    ASSERT_EQ(career.size(), 123u);
    EXPECT_EQ(career[kTuningWord + 0], 1);
    EXPECT_EQ(career[kTuningWord + 1], 0);
    EXPECT_EQ(career[kTuningWord + 2], 0);
    const int place = career[kPlacingWord + 1];
    if (place >= 1 && place <= 3) {
        EXPECT_EQ(career[kPointsWord], 100);
        EXPECT_EQ(career[kMoneyWord], 50 + 1000 - 250 * place);
        EXPECT_EQ(career[1], 1) << "the second car is not open";
        EXPECT_TRUE(newCarLine) << "no \" The new car is opened.\" line";
        EXPECT_NE(moneyAfterRace, money50) << "the prize does not show on the tuning screen";
    } else {
        EXPECT_EQ(place, 0);
        EXPECT_EQ(career[kPointsWord], 0);
        EXPECT_EQ(career[kMoneyWord], 50);
        EXPECT_EQ(career[1], 0);
        EXPECT_FALSE(newCarLine);
    }
    for (int k = 2; k < 18; ++k) EXPECT_EQ(career[k], 0) << "car " << k;
    EXPECT_EQ(career[kHighestWord], 0);
    for (int i = 1; i < 24; ++i) EXPECT_EQ(career[kPlacingWord + 2 * i + 1], 0) << "placing " << i;
    for (int i = 0; i < 24; ++i) EXPECT_EQ(career[kPlacingWord + 2 * i], old[kPlacingWord + 2 * i]) << "flag " << i;

    sleepSeconds(0.3);  // the opener runs detached
    EXPECT_EQ(testsupport::readFile(dir + "/opened"), std::string(KORVESSA_PUBLISHER_URL) + "\n");
    if (!HasFailure()) testsupport::removeTree(dir);
}

}  // namespace
