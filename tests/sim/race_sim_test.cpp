// Whole races on the generated tracks: every track is raceable by the
// computer drivers, and a scripted player finishes track 1.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "sim/race_driver.h"
#include "sim/track_fixture.h"

namespace {

constexpr float kFrameTime = 1.6f;
constexpr float kSecondsPerFrame = kFrameTime * kSimSecondsPerFrameUnit;  // simulated
constexpr int kCountdownFrames = 100;
// Slowest average speed of a lap that still reads as racing: about a third of
// a computer car's top speed on the straight (world units per simulated second).
constexpr float kSlowestLapSpeed = 8;
// Farther than this from the driving line, a car is off the circuit.
constexpr float kOffCircuit = 45;
// Longest spell off the circuit that a car may take to come back (simulated seconds).
constexpr float kLongestExcursion = 15;

bool generatedTracksPresent() {
    struct stat st;
    return stat("base/maps/1/map.ms3d", &st) == 0;
}

struct LapLog {
    int passes = 0;                // arrivals at route point 0
    int firstPassFrame = -1;
    int lastPassFrame = -1;
    std::vector<float> lapSeconds;  // race-clock seconds per completed lap
    float offSince = -1;            // simulated seconds the car has been off the circuit
    float longestOff = 0;
};

// Drives a loaded race at a steady frame time until every computer car has
// passed route point 0 three times (two laps completed) or the frame limit of
// two and a half of the slowest laps runs out, checking each frame that the
// cars stay finite, above the ground and on the circuit.
void runComputerLaps(const char* name, LapLog logs[4]) {
    lapCount = 99;  // the player drives along but never ends the race
    frameTime = kFrameTime;
    const float length = racedriver::routeLength();
    const float lowest = racedriver::lowestTerrainY();
    const float slowestLap = length / kSlowestLapSpeed;  // simulated seconds
    const int frameLimit = kCountdownFrames + static_cast<int>(2.5f * slowestLap / kSecondsPerFrame);

    bool allDone = false;
    for (int frame = 0; frame < frameLimit && !allDone; frame++) {
        countdownRunning = frame < kCountdownFrames;
        rebuildStandings();
        racedriver::scriptPlayer();
        int before[4];
        for (int i = 0; i < 4; i++) before[i] = cars[i].nextRoutePoint;
        stepRace();
        allDone = true;
        for (int i = 1; i < 4; i++) {
            Car& car = cars[i];
            LapLog& log = logs[i];
            const PhysVec p = car.body->getPosition();
            const PhysVec v = car.body->getVelocity();
            ASSERT_TRUE(carworld::finite(p) && carworld::finite(v) && std::isfinite(car.driveForce) &&
                        std::isfinite(car.steering) && std::isfinite(car.rpm))
                << name << " car " << i << ": not a number at frame " << frame;
            ASSERT_GT(p.y, lowest - 5) << name << " car " << i << " fell through the ground at (" << p.x << ", "
                                       << p.y << ", " << p.z << "), frame " << frame;
            const float t = frame * kSecondsPerFrame;
            if (racedriver::distanceToRoute(p) > kOffCircuit) {
                if (log.offSince < 0) log.offSince = t;
                log.longestOff = std::max(log.longestOff, t - log.offSince);
            } else {
                log.offSince = -1;
            }
            ASSERT_LT(log.longestOff, kLongestExcursion)
                << name << " car " << i << " left the circuit at (" << p.x << ", " << p.y << ", " << p.z
                << "), frame " << frame << ", next route point " << car.nextRoutePoint;
            if (before[i] == 0 && car.nextRoutePoint != 0) {
                if (log.passes > 0) log.lapSeconds.push_back((frame - log.lastPassFrame) * kFrameTime / 100);
                if (log.passes == 0) log.firstPassFrame = frame;
                log.lastPassFrame = frame;
                log.passes++;
            }
            if (log.passes < 3) allDone = false;
        }
    }
    std::printf("%s: route %6.0f units, slowest allowed lap %5.1f s;", name, length,
                slowestLap * kFrameTime / (100 * kSecondsPerFrame));
    for (int i = 1; i < 4; i++) {
        std::printf("  car %d (model %2d):", i, cars[i].modelIndex);
        for (float s : logs[i].lapSeconds) std::printf(" %5.1f s", s);
    }
    std::printf("\n");
    for (int i = 1; i < 4; i++) {
        const PhysVec p = cars[i].body->getPosition();
        EXPECT_GE(logs[i].lapSeconds.size(), 2u)
            << name << " car " << i << " completed " << logs[i].lapSeconds.size() << " laps; it stands at ("
            << p.x << ", " << p.y << ", " << p.z << ") aiming at route point " << cars[i].steerTarget
            << ", next to reach " << cars[i].nextRoutePoint << " of " << routePointCount;
        for (float s : logs[i].lapSeconds)
            EXPECT_LE(s * 100 * kSecondsPerFrame / kFrameTime, slowestLap) << name << " car " << i;
    }
}

// A flat oval written by the test, raced through the game's own track world load.
TEST(FixtureOval, ComputerCarsLapTwice) {
    testsupport::ScopedWorkDir dir("oval");
    fixture::Mesh ground;
    ground.addQuad(-600, -200, 600, 500, -5.92f);
    ASSERT_TRUE(fixture::writeBytes("base/maps/1/map.ms3d", fixture::ms3dBytes(ground)));
    // Point 0 just ahead of track 1's grid (x -260, z 87 to 100.5), then round the oval.
    ASSERT_TRUE(fixture::writeBytes("base/maps/1/points/level.ai",
                                    fixture::levelAiBytes(fixture::ovalRoute(0, 194, 240, 100, -5, 8), 24)));
    carworld::resetRaceGlobals();
    careerRewardPending = 0;
    fastRaceTrack = 1;
    selectedCar = 0;
    ASSERT_EQ(loadTrackWorld(1).file, nullptr);
    ASSERT_EQ(routePointCount, 24);
    LapLog logs[4];
    runComputerLaps("fixture oval", logs);
    unloadTrackWorld();
}

class TrackIsRaceable : public ::testing::TestWithParam<int> {};

TEST_P(TrackIsRaceable, ComputerCarsLapTwice) {
    if (!generatedTracksPresent()) GTEST_SKIP() << "no generated tracks in base/maps";
    const int track = GetParam();
    const TrackFault fault = racedriver::loadTrackHeadless(track);
    ASSERT_EQ(fault.file, nullptr) << "track " << track << " refused: " << fault.file << " " << fault.problem;
    ASSERT_GE(routePointCount, 2) << "track " << track << ": route points missing";
    ASSERT_GT(simulator->terrainTriangleCount(), 0) << "track " << track << ": no collision mesh";
    char name[16];
    std::snprintf(name, sizeof name, "track %2d", track);
    LapLog logs[4];
    runComputerLaps(name, logs);
    unloadTrackWorld();
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackIsRaceable, ::testing::Range(1, 16));

TEST(ScriptedPlayer, FinishesTrackOne) {
    if (!generatedTracksPresent()) GTEST_SKIP() << "no generated tracks in base/maps";
    racedriver::loadTrackHeadless(1);
    ASSERT_EQ(lapCount, 1);
    frameTime = kFrameTime;
    const float slowestLap = racedriver::routeLength() / kSlowestLapSpeed;
    const int frameLimit = kCountdownFrames + static_cast<int>(3 * slowestLap / kSecondsPerFrame);
    int frame = 0;
    for (; frame < frameLimit && !raceFinished; frame++) {
        countdownRunning = frame < kCountdownFrames;
        rebuildStandings();
        racedriver::scriptPlayer();
        stepRace();
        ASSERT_TRUE(carworld::finite(cars[0].body->getPosition())) << "frame " << frame;
    }
    std::printf("track 1 scripted player: finished %d, place %d, best lap %d:%02d.%02d\n", raceFinished, playerPlace,
                bestLapTime.minutes, bestLapTime.seconds, static_cast<int>(bestLapTime.hundredths));
    EXPECT_TRUE(raceFinished) << "player at route point " << cars[0].nextRoutePoint << " of " << routePointCount;
    EXPECT_GE(playerPlace, 1);
    EXPECT_LE(playerPlace, 4);
    EXPECT_EQ(cars[0].lapsStarted, 1);
    EXPECT_GT(bestLapTime.minutes * 60 + bestLapTime.seconds, 0);
    // The race clock stood still at the finish.
    const RaceClock atFinish = raceTime;
    for (int i = 0; i < 20; i++) stepRace();
    EXPECT_EQ(raceTime.seconds, atFinish.seconds);
    EXPECT_FLOAT_EQ(raceTime.hundredths, atFinish.hundredths);
    unloadTrackWorld();
}

}  // namespace
