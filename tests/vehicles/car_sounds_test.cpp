// The sounds the drivers, the car forces and the race set-up ask for, taken
// down by a recorder in place of the game's sound effects.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win_messages.h"
#include "race/career.h"
#include "sim/car_world.h"
#include "vehicles/car_sounds.h"
#include "vehicles/driving_common.h"

namespace {

using carworld::vec;

// Only calls that change a sound are taken down. The two questions, whether sound is on and
// whether a sound plays, are answered without leaving an entry.
enum class Op { Play, Stop, Gain, Pitch, Place };

// Fields that an operation doesn't use keep their defaults: value is 0 for Play, Stop and Place,
// and position matters for Place alone.
struct Call {
    Op op;
    CarSound sound;
    float value;      // gain or pitch
    PhysVec position;  // of a Place
};

// What the calls did, and what the recorder answers.
struct Recorder {
    // switchOn and playing are set by the tests and not touched by recorded calls: a recorded Play
    // does not make the sound count as playing. Assigning a fresh Recorder gives sound on, nothing
    // playing and no calls.
    bool switchOn = true;
    bool playing[kCarSoundCount] = {};
    std::vector<Call> calls;

    int count(Op op, CarSound sound) const {
        int n = 0;
        for (const Call& c : calls) n += c.op == op && c.sound == sound;
        return n;
    }
    int count(Op op) const {
        int n = 0;
        for (const Call& c : calls) n += c.op == op;
        return n;
    }
    // The value of the last call of op on sound; NAN when there is none.
    float last(Op op, CarSound sound) const {
        // Comparing with NAN fails, so a test that expects a value also fails when the call was
        // never made.
        float v = NAN;
        for (const Call& c : calls)
            if (c.op == op && c.sound == sound) v = c.value;
        return v;
    }
    // The pointer leads into calls, so it holds only until the next recorded call or the next
    // reset of log.
    const Call* lastPlace(CarSound sound) const {
        const Call* found = nullptr;
        for (const Call& c : calls)
            if (c.op == Op::Place && c.sound == sound) found = &c;
        return found;
    }
};

// The lambdas in kRecording capture nothing, so they reach the running test's log through this
// pointer. It is null outside a CarSounds test.
Recorder* recorder = nullptr;

void record(Op op, CarSound sound, float value = 0, PhysVec position = PhysVec()) {
    recorder->calls.push_back({op, sound, value, position});
}

// The entries are matched to the members of CarSoundCalls by position, so their order must follow
// that struct. The second vector of the last call is not recorded.
const CarSoundCalls kRecording = {
    [] { return recorder->switchOn; },
    [](CarSound s) { record(Op::Play, s); },
    [](CarSound s) { record(Op::Stop, s); },
    [](CarSound s) { return recorder->playing[static_cast<int>(s)]; },
    [](CarSound s, float gain) { record(Op::Gain, s, gain); },
    [](CarSound s, float pitch) { record(Op::Pitch, s, pitch); },
    [](CarSound s, const PhysVec& p, const PhysVec&) { record(Op::Place, s, 0, p); },
};

class CarSounds : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, as PlayerSounds does, or the first
    // recorded call would go through a null pointer.
    void SetUp() override {
        recorder = &log;
        carSoundCalls = kRecording;
    }
    void TearDown() override {
        // The empty table goes back before recorder is cleared, so nothing can call the recording
        // lambdas once the pointer is null.
        carSoundCalls = CarSoundCalls{};
        recorder = nullptr;
    }
    Recorder log;
};

// The player's car in the air, its route far ahead.
class PlayerSounds : public CarSounds {
protected:
    // world has to be declared before car, because members are initialised in order and car refers
    // to what world.place returns. Both exist by the time SetUp writes the route.
    carworld::World world{false};
    Car& car = world.place(0, 0, 100, 0);

    void SetUp() override {
        CarSounds::SetUp();
        routePointCount = 2;
        routePoints[0] = {1000, 100, 0, 0, 0};
        routePoints[1] = {-1000, 100, 0, 0, 0};
    }
};

// A reached point places the sound even with the switch off; only Play depends on the switch. A
// point out of reach does neither.
TEST_F(PlayerSounds, CheckpointAtARoutePointInReachWhenTheSwitchIsOn) {
    struct Case {
        const char* what;
        float pointX;  // route point 0 on the car's line
        bool switchOn;
        int placed, played;
    };
    const Case cases[] = {
        {"reached, sound on", 5, true, 1, 1},
        {"reached, sound off", 5, false, 1, 0},
        {"out of reach", 40, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log = Recorder();
        log.switchOn = c.switchOn;
        // The same car serves all the cases, so it is pointed back at route point 0, which the
        // next line moves to the case's distance.
        car.nextRoutePoint = 0;
        routePoints[0] = {c.pointX, 100, 0, 0, 0};
        car.drivePlayer(1);
        EXPECT_EQ(log.count(Op::Place, CarSound::Checkpoint), c.placed);
        EXPECT_EQ(log.count(Op::Play, CarSound::Checkpoint), c.played);
        if (const Call* place = log.lastPlace(CarSound::Checkpoint)) {
            // The route point is at x 5 and the car was placed at x 0, so this tolerance tells the
            // car's position from the point's.
            EXPECT_NEAR(place->position.x, car.body->getPosition().x, 1e-4);
            EXPECT_NEAR(place->position.y, car.body->getPosition().y, 1e-4);
        }
    }
}

// Whether nitro already plays is what the recorder answers, not what an earlier case did, so the
// cases don't depend on each other's sounds. In the last one a tank of 0.1 and a step of 2 run it
// dry, and Stop is expected although space is still held.
TEST_F(PlayerSounds, NitroStartsOnceWithSpaceAndStopsOnReleaseOrWhenEmpty) {
    struct Case {
        const char* what;
        bool space, playing, switchOn;
        float nitro, dt;
        int plays, stops;
    };
    const Case cases[] = {
        {"space pressed", true, false, true, 50, 1, 1, 0},
        {"space held, already playing", true, true, true, 50, 1, 0, 0},
        {"space, sound off", true, false, false, 50, 1, 0, 0},
        {"space released while playing", false, true, true, 50, 1, 0, 1},
        {"released, not playing", false, false, true, 50, 1, 0, 0},
        {"the tank runs dry", true, true, true, 0.1f, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log = Recorder();
        log.switchOn = c.switchOn;
        log.playing[static_cast<int>(CarSound::Nitro)] = c.playing;
        keyDown[VK_SPACE] = c.space;
        car.nitro = c.nitro;
        car.drivePlayer(c.dt);
        EXPECT_EQ(log.count(Op::Play, CarSound::Nitro), c.plays);
        EXPECT_EQ(log.count(Op::Stop, CarSound::Nitro), c.stops);
    }
    // keyDown is global and outlives the fixture, so a key left down would reach later tests. The
    // EXPECT checks above don't leave the test early, so this line is reached even when they fail.
    keyDown[VK_SPACE] = 0;
}

// The two layers share the throttle between them: at 0.3 the gain of Engine0 is 0.3 and that of
// EngineCoast 0.7. Both run at the same pitch.
TEST_F(PlayerSounds, EngineLayersFollowTheThrottleAndTheRevs) {
    for (float throttle : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(throttle);
        log = Recorder();
        throttleLevel = throttle;
        car.rpm = 3000;
        car.targetRpm = 3000;
        car.drivePlayer(1);
        EXPECT_FLOAT_EQ(log.last(Op::Gain, CarSound::Engine0), throttle);
        EXPECT_FLOAT_EQ(log.last(Op::Gain, CarSound::EngineCoast), 1 - throttle);
        // car.rpm is read after drivePlayer, so the check holds even if that call has changed the
        // revs.
        EXPECT_FLOAT_EQ(log.last(Op::Pitch, CarSound::Engine0), enginePitch(car.rpm));
        EXPECT_FLOAT_EQ(log.last(Op::Pitch, CarSound::EngineCoast), enginePitch(car.rpm));
        // Without this, an enginePitch that returned 0 would satisfy both comparisons above.
        EXPECT_GT(log.last(Op::Pitch, CarSound::Engine0), 0);
    }
}

// The gain is 0.4 times the pitch, held within 0.15 to 1: a pitch of 1 gives 0.4, one of 0.2 is
// lifted to 0.15 and one of 3 is cut to 1.
TEST_F(CarSounds, ComputerEngineGainFollowsItsPitchWithinLimits) {
    carworld::World world{false};
    routePointCount = 1;
    routePoints[0] = {1000, 100, 0, 0, 0};
    Car& car = world.place(2, 0, 100, 0);
    for (float rpm : {500.0f, 3000.0f, 9000.0f}) {
        SCOPED_TRACE(rpm);
        log = Recorder();
        car.rpm = rpm;
        car.targetRpm = rpm;
        car.driveComputer(1);
        const float pitch = log.last(Op::Pitch, CarSound::Engine2);
        EXPECT_FLOAT_EQ(pitch, enginePitch(car.rpm));
        EXPECT_FLOAT_EQ(log.last(Op::Gain, CarSound::Engine2), std::fmin(std::fmax(pitch * 0.4f, 0.15f), 1.0f));
        EXPECT_EQ(log.count(Op::Gain, CarSound::Engine0), 0) << "the player's engine is not the computer's";
    }
}

// The momenta fall one into each band, with 500 below the lowest. The last case repeats 1200 with
// the switch off: its crash is still placed but not played.
TEST_F(CarSounds, ThePlayersImpactPlaysTheCrashOfItsBand) {
    struct Case {
        float momentum;
        int band;  // -1: none
        bool switchOn;
    };
    const Case cases[] = {{500, -1, true}, {800, 0, true}, {1200, 1, true}, {1800, 2, true},
                          {5000, 3, true}, {1200, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.momentum);
        // A new world for each case keeps the motion left by one impact out of the next.
        carworld::World world(false);
        Car& player = world.place(0, 0, 10, 0);
        Car& rival = world.place(1, 0, 10, 20);
        // Both cars get the same spin, so a count of exactly 1 below also shows that the rival
        // adds no crash of its own.
        for (Car* car : {&player, &rival}) {
            car->impactCooldown = 2;
            car->body->setAngularMomentum(vec(0, c.momentum, 0));
        }
        // Cleared after the cars are set up, so only calls made during the advance are counted.
        log = Recorder();
        log.switchOn = c.switchOn;
        frameTime = 1;
        simulator->advance(0.007f, 1);
        // All four bands are checked, so a crash from a neighbouring band fails the test as well.
        for (int band = 0; band < 4; ++band) {
            const bool placed = band == c.band;
            EXPECT_EQ(log.count(Op::Place, crashSound(band)), placed ? 1 : 0) << band;
            EXPECT_EQ(log.count(Op::Play, crashSound(band)), placed && c.switchOn ? 1 : 0) << band;
        }
    }
}

TEST_F(CarSounds, RaceSetUpStartsTheLoopsSilentAndTheEndStopsThem) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        carworld::resetRaceGlobals();
        careerRewardPending = 0;
        fastRaceTrack = 1;
        log = Recorder();
        log.switchOn = on;
        setupRace();
        const CarSound loops[] = {CarSound::Engine0, CarSound::Engine1,     CarSound::Engine2, CarSound::Engine3,
                                  CarSound::EngineCoast, CarSound::Skid, CarSound::Wind};
        for (CarSound s : loops) {
            // One Play or several will do with the switch on; with it off there must be none.
            EXPECT_EQ(log.count(Op::Play, s) > 0, on) << static_cast<int>(s);
            if (on) {
                EXPECT_FLOAT_EQ(log.last(Op::Gain, s), 0) << static_cast<int>(s);
            }
        }
        if (!on) {
            EXPECT_EQ(log.count(Op::Play), 0);
        }
        // The fresh recorder has the switch on and answers that nothing plays, and still one Stop
        // is expected for each loop and for nitro.
        log = Recorder();
        stopRaceSounds();
        for (CarSound s : loops) EXPECT_EQ(log.count(Op::Stop, s), 1) << static_cast<int>(s);
        EXPECT_EQ(log.count(Op::Stop, CarSound::Nitro), 1);
        unloadTrackWorld();
    }
}

// A plain TEST without the fixture, so recorder is null here. The empty table is assigned again so
// that the result doesn't rest on which test ran before.
TEST(CarSoundsUnconnected, EveryCallDoesNothingAndNothingPlays) {
    carSoundCalls = CarSoundCalls{};
    EXPECT_FALSE(carSoundsEnabled());
    EXPECT_FALSE(carSoundPlaying(CarSound::Nitro));
    playCarSound(CarSound::Nitro);
    stopCarSound(CarSound::Nitro);
    setCarSoundGain(CarSound::Skid, 1);
    setCarSoundPitch(CarSound::Skid, 1);
    placeCarSound(CarSound::Skid, PhysVec(), PhysVec());
    // Asked a second time to show that the calls in between left nothing playing.
    EXPECT_FALSE(carSoundPlaying(CarSound::Nitro));
}

}  // namespace
