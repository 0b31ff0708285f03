// The race mix as the speakers get it: a race of the game's own frames, with
// every race sound at its loudest at once, recorded by OpenAL Soft's wave
// writer in a fresh copy of this binary.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "assets/car_models.h"
#include "audio/game_sounds.h"
#include "audio/music.h"
#include "graphics/render_targets.h"
#include "graphics/renderer.h"
#include "menus/game_screen.h"
#include "platform/key_state.h"
#include "platform/message_box.h"
#include "platform/perf_counter.h"
#include "platform/sound_device.h"
#include "platform/win_messages.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "shell/car_sound_link.h"
#include "shell/frame.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "sim/race_driver.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "support/platform_seams.h"
#include "support/wave_capture.h"
#include "vehicles/car.h"

namespace {

const char* const kChildVariable = "KORVESSA_MIX_CHILD";
const char* const kDirVariable = "KORVESSA_MIX_DIR";

// The loud moments forced in one race: each puts a crash and a checkpoint on
// top of the engine high in its gear, the nitro, the skid, the computer cars'
// engines and the music.
constexpr int kMoments = 4;

// 40 ms a frame on the fake clock: the race runs the same on any machine.
void frame() {
    testsupport::fakeTicks += 40000;
    runFrame();
}

bool playing(const SoundEffect& fx) {
    ALint state = 0;
    alGetSourcei(fx.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float sourceFloat(uint32_t source, ALenum what) {
    ALfloat v = -1.0f;
    alGetSourcef(source, what, &v);
    return v;
}

float distanceToNextPoint() {
    const RoutePoint& t = routePoints[cars[0].nextRoutePoint];
    const PhysVec p = cars[0].body->getPosition();
    return std::sqrt((t.x - p.x) * (t.x - p.x) + (t.y - p.y) * (t.y - p.y) + (t.z - p.z) * (t.z - p.z));
}

// One frame of the player flat out: Up held toward the next route point,
// nitro burning and kept full, the rear tyres squealing at full level.
void flatOutFrame() {
    racedriver::scriptPlayer();
    keyDown[VK_SPACE] = 1;
    cars[0].nitro = 100;
    skidLevel = 1;
    frame();
}

// Runs such frames for the given wall-clock time, so that what was started is
// heard to its end by the writer, which plays in real time.
void keepDriving(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) flatOutFrame();
}

// The race with sound and music on, as WinMain sets up the sound and the
// frame function runs it; the facts of each loud moment go to result.txt.
int raceMix(const std::string& dir) {
    // The drawing only costs time here: the smallest window, the game's
    // display-mode viewport left out, small post-processing targets.
    testsupport::GlContext window(320, 240);
    if (!window.ok()) return 2;
    ALCdevice* device = openAudioDevice("DirectSound3D");
    if (!device) return 3;
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    alGetError();
    loadSoundEffects();
    connectCarSounds();
    alDistanceModel(AL_INVERSE_DISTANCE);

    setMessageBoxHandler(testsupport::answerOk);
    setClockSource(&testsupport::kFakeClock);
    settings.resolutionIndex = -1;
    settings.soundEnabled = 1;
    settings.musicEnabled = 1;
    postTargetSize[0] = 128;
    postTargetSize[1] = 128;
    if (!initRenderer()) return 4;
    loadMenuAssets();
    loadingPending = 0;
    screenId = GameScreen::Race;
    careerRace = 0;
    careerRewardPending = 0;
    fastRaceTrack = 1;
    selectedCar = 0;
    // The strongest car: the highest revs in the shortest time.
    playerStats = {1, 1, 0};
    for (const CarSpec& spec : carSpecs) playerStats.power = std::fmax(playerStats.power, spec.power);
    loadTrack(1);
    if (!simulator || routePointCount < 2) return 5;

    std::ofstream out(dir + "/result.txt");
    // The countdown, revving with the nitro burning; the music fades in.
    for (int i = 0; countdownRunning && i < 1000; ++i) {
        keyDown[VK_UP] = 1;
        keyDown[VK_SPACE] = 1;
        cars[0].nitro = 100;
        frame();
    }
    // Away from the grid, the computer cars still close by: whenever the
    // driving is to play the checkpoint this frame (within 15 of the next
    // route point) with the engine high in its gear, the heaviest crash band
    // goes with it, from a spin that the first sub-step's impact test reads.
    int moments = 0;
    for (int i = 0; i < 3000 && moments < kMoments; ++i) {
        const bool moment = distanceToNextPoint() < 15.0f && cars[0].impactCooldown > 1.0f && cars[0].rpm > 6000.0f;
        if (!moment) {
            flatOutFrame();
            continue;
        }
        const PhysVec before = cars[0].body->getAngularMomentum();
        PhysVec spin;
        spin.set(0, 2500, 0);
        cars[0].body->setAngularMomentum(spin);
        flatOutFrame();
        // Only the first sub-step was meant to feel the blow.
        cars[0].body->setAngularMomentum(before);
        ++moments;
        out << playing(crashSounds[3]) << " " << playing(checkpointSound) << " " << playing(nitroSound) << " "
            << playing(skidSound) << " " << sourceFloat(engineSounds[0].source, AL_GAIN) << " "
            << sourceFloat(engineSounds[0].source, AL_PITCH) << " " << sourceFloat(skidSound.source, AL_GAIN) << " "
            << sourceFloat(checkpointSound.source, AL_GAIN) << " " << sourceFloat(raceMusic.source, AL_GAIN) << "\n";
        keepDriving(1.2);
    }
    out.close();
    keepDriving(0.3);
    std::memset(keyDown, 0, sizeof keyDown);
    unloadTrack();
    releaseSoundEffects();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    setClockSource(nullptr);
    setMessageBoxHandler(nullptr);
    return moments == kMoments ? 0 : 6;
}

// The copy started by the test does its race once main has begun (the game's
// globals are built by then) and before any test runs, then leaves.
class RaceMixChild : public ::testing::Environment {
public:
    void SetUp() override {
        const char* scenario = std::getenv(kChildVariable);
        if (!scenario) return;
        const char* dir = std::getenv(kDirVariable);
        const int code = std::strcmp(scenario, "race") == 0 && dir ? raceMix(dir) : 9;
        std::fflush(nullptr);
        _exit(code);
    }
};
::testing::Environment* const raceMixChild = ::testing::AddGlobalTestEnvironment(new RaceMixChild);

bool contentPresent() {
    return testsupport::filesPresent({"base/maps/1/mapvisual.ms3d", "base/sound/en1.wav", "base/music/1.ogg"});
}

class RaceMix : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::makeTempDir("mix"); }
    void TearDown() override { testsupport::removeTree(dir); }
    std::string dir;
};

TEST_F(RaceMix, LoudestMomentStaysOneDecibelBelowFullScale) {
    if (!contentPresent()) GTEST_SKIP() << "no generated content in base/";
    const int code = testsupport::runSelfRecordingWave(kChildVariable, kDirVariable, "race", dir, "RaceMix.*");
    ASSERT_NE(code, 6) << "the race never met a route point with the engine high in its gear";
    ASSERT_EQ(code, 0) << "the race did not run (2 no GL, 3 no sound device, 4 no renderer, 5 no track)";

    // Each forced moment had all of it at once: the crash and the checkpoint
    // started, nitro and skid running, the engine, skid, checkpoint and music
    // at full gain and the engine high.
    std::ifstream in(dir + "/result.txt");
    int moments = 0;
    int crash, checkpoint, nitro, skid;
    float engineGain, pitch, skidGain, checkpointGain, musicGain;
    while (in >> crash >> checkpoint >> nitro >> skid >> engineGain >> pitch >> skidGain >> checkpointGain >> musicGain) {
        SCOPED_TRACE(moments);
        ++moments;
        EXPECT_TRUE(crash);
        EXPECT_TRUE(checkpoint);
        EXPECT_TRUE(nitro);
        EXPECT_TRUE(skid);
        EXPECT_FLOAT_EQ(engineGain, 1.0f);
        EXPECT_GT(pitch, 1.3f);
        EXPECT_GT(skidGain, 0.9f);
        EXPECT_FLOAT_EQ(checkpointGain, 1.0f);
        EXPECT_FLOAT_EQ(musicGain, 1.0f);
    }
    EXPECT_EQ(moments, kMoments);

    testsupport::WaveRecording rec;
    ASSERT_TRUE(testsupport::readWaveRecording(dir + "/out.wav", &rec));
    ASSERT_EQ(rec.channels, 2);
    ASSERT_EQ(rec.rate, 44100);
    // Every moment is followed by 1.2 s of wall clock, which the writer keeps up with.
    ASSERT_GT(rec.samples.size(), static_cast<size_t>(2 * 44100 * kMoments)) << "the recording is too short";
    const double peakDb = testsupport::toDbfs(testsupport::wavePeak(rec.samples));
    RecordProperty("peak_dbfs", std::to_string(peakDb));
    // A mix that plays is well above silence; one without headroom is over the line.
    EXPECT_GT(peakDb, -20.0);
    EXPECT_LE(peakDb, -1.0);
}

}  // namespace
