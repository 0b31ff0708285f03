// The line-following player of the end-to-end session, in headless races at
// the frame rates software rendering gives, with its keys reaching the game a
// frame late as they do through the X server.
#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "sim/race_driver.h"
#include "support/route_driver.h"

namespace {

constexpr int kCountdownFrames = 100;

bool generatedTracksPresent() {
    struct stat st;
    return stat("base/maps/1/map.ms3d", &st) == 0;
}

struct Outcome {
    bool finished = false;
    int place = 0;
    int backOuts = 0;
    double wallSeconds = 0;
};

// One race on `track` at a steady frame time (10 ms units of wall clock).
Outcome driveRace(int track, float frame) {
    racedriver::loadTrackHeadless(track);
    EXPECT_GT(routePointCount, 1) << "track " << track;
    testsupport::RouteDriver driver(testsupport::lineOf(routePoints, routePointCount));
    frameTime = frame;
    testsupport::Keys pending;
    float hx = 1, hz = 0;
    Outcome out;
    const int frameLimit = kCountdownFrames + static_cast<int>(300 / (frame * 0.01f));
    int n = 0;
    for (; n < frameLimit && !raceFinished; n++) {
        countdownRunning = n < kCountdownFrames;
        rebuildStandings();
        racedriver::holdKeys(pending);
        stepRace();
        const testsupport::CarView view = racedriver::playerView(hx, hz, n * frame * 0.01);
        // Decided now, seen by the game's next frame.
        pending = countdownRunning ? testsupport::Keys{true} : driver.update(view);
    }
    out.finished = raceFinished;
    out.place = playerPlace;
    out.backOuts = driver.backOuts();
    out.wallSeconds = n * frame * 0.01;
    unloadTrackWorld();
    for (int k = 0; k < 256; k++) keyDown[k] = 0;
    return out;
}

// The session's race is track 1, at whatever frame rate the machine gives:
// from a quiet one's to just under the one at which the race stands still.
TEST(RouteDriver, FinishesTrackOneAtSoftwareFrameRates) {
    if (!generatedTracksPresent()) GTEST_SKIP() << "no generated tracks in base/maps";
    for (float frame : {1.6f, 3.0f, 4.5f, 6.0f}) {
        const Outcome o = driveRace(1, frame);
        std::printf("frame time %.1f: finished %d, place %d, %d back-outs, %.0f s\n", frame, o.finished, o.place,
                    o.backOuts, o.wallSeconds);
        EXPECT_TRUE(o.finished) << "frame time " << frame;
        EXPECT_LE(o.backOuts, 2) << "frame time " << frame << ": the car keeps meeting the walls";
        // A lap of track 1 at racing pace, not a crawl along the walls.
        EXPECT_LT(o.wallSeconds, 90) << "frame time " << frame;
    }
}

// The line is followed on circuits with other bends too: whole races of one
// and two laps.
TEST(RouteDriver, FinishesTracksTwoToSix) {
    if (!generatedTracksPresent()) GTEST_SKIP() << "no generated tracks in base/maps";
    for (int track : {2, 3, 4, 5, 6}) {
        const Outcome o = driveRace(track, 3.0f);
        EXPECT_TRUE(o.finished) << "track " << track;
        EXPECT_LE(o.backOuts, 2) << "track " << track;
    }
}

}  // namespace
