// Computer cars on the generated tracks are never caught for good: whole
// races run frame by frame as the game's race frame runs them, with three
// kinds of player, and cars turned round beside every wall.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "race/race_finish.h"
#include "sim/race_driver.h"
#include "support/route_driver.h"

namespace {

// A computer car that reaches no route point for this long (race clock) is caught.
constexpr float kLongestWithoutProgress = 30;

bool generatedTracksPresent() {
    struct stat st;
    return stat("base/maps/1/map.ms3d", &st) == 0;
}

float clockSeconds(const RaceClock& c) { return c.minutes * 60.0f + c.seconds + c.hundredths / 100.0f; }

// The track's race world for one scope, torn down however the scope ends.
struct LoadedTrack {
    explicit LoadedTrack(int track) { racedriver::loadTrackHeadless(track); }
    ~LoadedTrack() { unloadTrackWorld(); }
    LoadedTrack(const LoadedTrack&) = delete;
    LoadedTrack& operator=(const LoadedTrack&) = delete;
};

enum class Player { Scripted, LineFollower, Parked };

// The player's keys, frame by frame: the headless races' scripted player,
// the end-to-end session's line follower (its keys reaching the game a frame
// late, as they do through the X server), or nobody: the car stays on the
// grid and the race runs until the computer cars are through.
class PlayerKeys {
public:
    explicit PlayerKeys(Player kind) : kind_(kind), line_(testsupport::lineOf(routePoints, routePointCount)) {}

    void beforeStep() {
        std::fill(std::begin(keyDown), std::end(keyDown), 0);
        if (kind_ == Player::Scripted) racedriver::scriptPlayer();
        if (kind_ == Player::LineFollower) racedriver::holdKeys(pending_);
    }

    // Decided after the frame, seen by the next one.
    void afterStep(double seconds) {
        if (kind_ != Player::LineFollower) return;
        const testsupport::CarView view = racedriver::playerView(hx_, hz_, seconds);
        pending_ = countdownRunning ? testsupport::Keys{true} : line_.update(view);
    }

private:
    Player kind_;
    testsupport::RouteDriver line_;
    testsupport::Keys pending_;
    float hx_ = 1, hz_ = 0;
};

const char* playerName(Player p) {
    return p == Player::Scripted ? "Scripted" : p == Player::LineFollower ? "LineFollower" : "Parked";
}

void PrintTo(Player p, std::ostream* os) { *os << playerName(p); }

std::string where(int track, float frame, const Car& car) {
    const PhysVec p = car.body->getPosition();
    const RoutePoint& next = routePoints[car.nextRoutePoint];
    char text[256];
    std::snprintf(text, sizeof text,
                  "track %d, frameTime %.1f: car %d at (%.1f, %.1f, %.1f), speed %.2f, steering %.2f, waiting for "
                  "route point %d at (%.0f, %.0f, %.0f)",
                  track, frame, car.index, p.x, p.y, p.z, vecLength(car.body->getVelocity()), car.steering,
                  car.nextRoutePoint, next.x, next.y, next.z);
    return text;
}

using RaceCase = std::tuple<int, float, Player>;

class NoComputerCarCaught : public ::testing::TestWithParam<RaceCase> {};

// The whole race, stopped at the player's finish (from there on the computer
// cars roll out with their getting-unstuck rules switched off) or once every
// computer car has driven the race's laps.
TEST_P(NoComputerCarCaught, EachReachesItsNextRoutePointWithinThirtySeconds) {
    if (!generatedTracksPresent()) GTEST_SKIP() << "no generated tracks in base/maps";
    const int track = std::get<0>(GetParam());
    const float frame = std::get<1>(GetParam());
    const LoadedTrack loaded(track);
    ASSERT_GE(routePointCount, 2) << "track " << track << ": route points missing";
    frameTime = frame;
    raceTimer = 0;
    PlayerKeys keys(std::get<2>(GetParam()));
    // Started lap 1, then point 0 passed lapCount times more.
    const int32_t through = lapCount * routePointCount + 1;
    // Every car taking the whole allowance at every point bounds the race.
    const long frameLimit = static_cast<long>((through + 2) * kLongestWithoutProgress * 100 / frame);
    float reachedAt[4] = {0, 0, 0, 0};
    int32_t waitingFor[4];
    for (int i = 1; i < 4; i++) waitingFor[i] = cars[i].nextRoutePoint;
    bool allThrough = false;
    long n = 0;
    for (; n < frameLimit && !allThrough; n++) {
        // The race frame's order: the HUD's standings, the race step, the countdown clock.
        rebuildStandings();
        keys.beforeStep();
        stepRace();
        if ((countdownRunning || (raceTimer > 0.0f && raceTimer < 10.0f)) && !raceFinished) advanceCountdown();
        keys.afterStep(n * frame * 0.01);
        if (raceFinished) break;
        const float now = clockSeconds(raceTime);
        allThrough = true;
        for (int i = 1; i < 4; i++) {
            const Car& car = cars[i];
            if (car.nextRoutePoint != waitingFor[i]) {
                waitingFor[i] = car.nextRoutePoint;
                reachedAt[i] = now;
            }
            ASSERT_LT(now - reachedAt[i], kLongestWithoutProgress)
                << where(track, frame, car) << " since " << reachedAt[i] << " s; race clock " << now << " s";
            allThrough = allThrough && car.routePointsPassed >= through;
        }
    }
    std::printf("track %2d, frameTime %.1f, %s player: %s at %.1f s of race clock\n", track, frame,
                playerName(std::get<2>(GetParam())), raceFinished ? "the player finished" : "the computer cars are through",
                clockSeconds(raceTime));
    EXPECT_LT(n, frameLimit) << "track " << track << ": the race never ended";
}

std::string raceCaseName(const ::testing::TestParamInfo<RaceCase>& info) {
    char name[64];
    std::snprintf(name, sizeof name, "Track%02dFrameTime%02d%s", std::get<0>(info.param),
                  static_cast<int>(std::lround(std::get<1>(info.param) * 10)), playerName(std::get<2>(info.param)));
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tracks, NoComputerCarCaught,
                         ::testing::Combine(::testing::Range(1, 16), ::testing::Values(1.0f, 1.6f, 3.0f),
                                            ::testing::Values(Player::Scripted, Player::LineFollower, Player::Parked)),
                         raceCaseName);

// How far across the centre-line a turned-round car stands: its side 0.7
// from the wall's foot.
constexpr float kBesideTheWall = 13;

using WallCase = std::tuple<int, float>;

class TurnedRoundAtTheWall : public ::testing::TestWithParam<WallCase> {};

// A computer car knocked round beside a wall, at rest, its next route point
// two ahead and so behind it now: by every wall of the circuit it comes
// round and gets there.
TEST_P(TurnedRoundAtTheWall, ComputerCarComesRoundAndDrivesOn) {
    if (!generatedTracksPresent()) GTEST_SKIP() << "no generated tracks in base/maps";
    const int track = std::get<0>(GetParam());
    const float frame = std::get<1>(GetParam());
    std::vector<RoutePoint> route;
    {
        const LoadedTrack loaded(track);
        route.assign(routePoints, routePoints + routePointCount);
    }
    ASSERT_GE(route.size(), 3u) << "track " << track;
    const size_t n = route.size();
    // The other cars beyond the land, where they fall clear of everything.
    float westmost = 0, northmost = 0;
    for (const RoutePoint& p : route) {
        westmost = std::min(westmost, p.x);
        northmost = std::min(northmost, p.z);
    }
    int placed = 0, caught = 0;
    float slowest = 0;
    for (size_t leg = 0; leg < n; leg++)
        for (int side : {-1, 1}) {
            const LoadedTrack loaded(track);
            frameTime = frame;
            countdownRunning = 0;
            const RoutePoint& a = route[leg];
            const RoutePoint& b = route[(leg + 1) % n];
            const float length = std::hypot(b.x - a.x, b.z - a.z);
            const float fx = (b.x - a.x) / length, fz = (b.z - a.z) / length;
            // Right of the way round is (-fz, fx); the car faces back along it.
            PhysVec at;
            at.set((a.x + b.x) / 2 - fz * kBesideTheWall * side, (a.y + b.y) / 2 + 0.3f,
                   (a.z + b.z) / 2 + fx * kBesideTheWall * side);
            PhysVec turn, still;
            turn.set(0, std::atan2(fz, -fx), 0);
            still.set(0, 0, 0);
            PhysMat3 facing;
            facing.setFromEuler(turn);
            Car& car = cars[1];
            car.body->setPosition(at);
            car.body->setRotation(facing);
            car.body->setVelocity(still);
            car.body->setAngularMomentum(still);
            const int32_t target = static_cast<int32_t>((leg + 2) % n);
            car.steerTarget = car.nextRoutePoint = target;
            for (int i : {0, 2, 3}) {
                PhysVec away;
                away.set(westmost - 2000 - 20 * i, at.y, northmost - 2000);
                cars[i].body->setPosition(away);
            }
            while (car.nextRoutePoint == target && clockSeconds(raceTime) < kLongestWithoutProgress) stepRace();
            placed++;
            slowest = std::max(slowest, clockSeconds(raceTime));
            if (car.nextRoutePoint == target) {
                caught++;
                ADD_FAILURE() << where(track, frame, car) << "; turned round beside the "
                              << (side < 0 ? "left" : "right") << " wall of the leg from point " << leg;
            }
        }
    std::printf("track %2d, frameTime %.1f: %d cars turned round by the walls, %d caught; the slowest came round "
                "in %.1f s\n",
                track, frame, placed, caught, slowest);
}

std::string wallCaseName(const ::testing::TestParamInfo<WallCase>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "Track%02dFrameTime%02d", std::get<0>(info.param),
                  static_cast<int>(std::lround(std::get<1>(info.param) * 10)));
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tracks, TurnedRoundAtTheWall,
                         ::testing::Combine(::testing::Range(1, 16), ::testing::Values(1.0f, 1.6f, 3.0f)),
                         wallCaseName);

}  // namespace
