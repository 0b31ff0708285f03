// Pedestrians on the generated tracks: the eight figures stand up on the
// track's spawn points and stay on their feet, and while the player drives a
// lap the recycling keeps moving them to points ahead of the car.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "sim/race_driver.h"
#include "vehicles/pedestrian.h"
#include "vehicles/pedestrian_spawn_points.h"

namespace {

constexpr float kFrameTime = 1.6f;
constexpr float kSecondsPerFrame = kFrameTime * kSimSecondsPerFrameUnit;
constexpr int kCountdownFrames = 100;

bool generatedTrackPresent(int track) {
    const std::string dir = "base/maps/" + std::to_string(track);
    struct stat st;
    return stat((dir + "/map.ms3d").c_str(), &st) == 0 && stat((dir + "/points/dudes.dat").c_str(), &st) == 0;
}

float carDistance(const Pedestrian& p) {
    const PhysVec a = p.parts[0]->getPosition(), b = cars[0].body->getPosition();
    return std::hypot(a.x - b.x, a.z - b.z);
}

class PedestriansOnTrack : public ::testing::TestWithParam<int> {};

TEST_P(PedestriansOnTrack, StandOnTheirPointsAndFollowThePlayerRound) {
    const int track = GetParam();
    if (!generatedTrackPresent(track)) GTEST_SKIP() << "no generated track " << track << " in base/maps";
    racedriver::loadTrackHeadless(track);
    frameTime = kFrameTime;
    loadPedestrianSpawnPoints(track);
    ASSERT_GE(pedestrianSpawnCount, activePedestrianCount);

    // Every figure on one of the nearest points, as the recycling would put it.
    sortSpawnPointsByDistance();
    for (int i = 0; i < activePedestrianCount; i++) {
        PedestrianSpawnPoint& point = pedestrianSpawnPoints[i];
        point.occupied = true;
        Pedestrian& p = pedestrians[i];
        p = Pedestrian();
        p.spawnPosition.set(point.x, point.y + 1, point.z);
        p.create(p.spawnPosition);
        ASSERT_TRUE(p.isCreated()) << i;
    }
    const float lowest = racedriver::lowestTerrainY();

    bool wasStanding[8];
    for (int i = 0; i < 8; i++) wasStanding[i] = true;
    int moves = 0, falls = 0;
    float driven = 0;  // by the player, world units
    PhysVec lastCar = cars[0].body->getPosition();
    int framesWithFigureNear = 0, racingFrames = 0;
    const int frames = kCountdownFrames + static_cast<int>(70 / kSecondsPerFrame);
    for (int frame = 0; frame < frames; frame++) {
        countdownRunning = frame < kCountdownFrames;
        rebuildStandings();
        racedriver::scriptPlayer();
        stepRace();
        for (int i = 0; i < activePedestrianCount; i++) pedestrians[i].update();
        PhysVec spawnBefore[8];
        for (int i = 0; i < activePedestrianCount; i++) spawnBefore[i] = pedestrians[i].spawnPosition;
        sortSpawnPointsByDistance();
        recycleFarthestPedestrian();
        for (int i = 0; i < activePedestrianCount; i++) {
            const Pedestrian& p = pedestrians[i];
            if (wasStanding[i] && !p.standing) {
                // Only a car knocks a figure down.
                float nearestCar = 1e30f;
                for (const Car& car : cars) {
                    const PhysVec a = p.parts[0]->getPosition(), b = car.body->getPosition();
                    nearestCar = std::min(nearestCar, std::hypot(a.x - b.x, a.z - b.z));
                }
                EXPECT_LT(nearestCar, 8) << "figure " << i << " fell with no car near, frame " << frame;
                falls++;
            }
            wasStanding[i] = p.standing;
        }
        int movedNow = 0;
        for (int i = 0; i < activePedestrianCount; i++) {
            const Pedestrian& p = pedestrians[i];
            if (p.spawnPosition.x != spawnBefore[i].x || p.spawnPosition.z != spawnBefore[i].z) movedNow++;
            for (PhysRigidBody* b : p.parts) {
                const PhysVec at = b->getPosition();
                ASSERT_TRUE(carworld::finite(at)) << "figure " << i << " frame " << frame;
                ASSERT_GT(at.y, lowest - 1) << "figure " << i << " fell through the ground, frame " << frame;
            }
            if (frame < kCountdownFrames) {
                // Nothing has reached them yet: every one is on its feet.
                ASSERT_TRUE(p.standing) << "figure " << i << " fell by itself, frame " << frame;
                ASSERT_GT(p.parts[0]->getRotation().column(1).y, 0.8f) << "figure " << i << " frame " << frame;
            }
        }
        EXPECT_LE(movedNow, 1) << "frame " << frame;
        moves += movedNow;
        if (frame >= kCountdownFrames) {
            const PhysVec now = cars[0].body->getPosition();
            driven += std::hypot(now.x - lastCar.x, now.z - lastCar.z);
            lastCar = now;
            racingFrames++;
            float nearest = 1e30f;
            for (int i = 0; i < activePedestrianCount; i++) nearest = std::min(nearest, carDistance(pedestrians[i]));
            if (nearest < 80) framesWithFigureNear++;
        }
    }
    std::printf("track %d pedestrians: %.0f units driven, %d moves, %d knocked down, figure within 80 in %d of %d frames\n",
                track, driven, moves, falls, framesWithFigureNear, racingFrames);
    // The player got some way round, and figures kept turning up on the way:
    // one moved for every 25 to 30 units driven (the points stand 24 apart).
    EXPECT_GT(driven, 200);
    EXPECT_GT(moves, driven / 50);
    EXPECT_GT(framesWithFigureNear, racingFrames * 9 / 10);

    for (int i = 0; i < activePedestrianCount; i++) pedestrians[i].release();
    unloadTrackWorld();
}

INSTANTIATE_TEST_SUITE_P(Tracks, PedestriansOnTrack, ::testing::Range(1, 16));

}  // namespace
