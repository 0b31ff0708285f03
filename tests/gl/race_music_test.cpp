// The race music through the game's own frames: its stream holds two
// buffers, and only the race frame's refill keeps it playing past them.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>
#include <vorbis/codec.h>

#include <chrono>

#include "audio/game_sounds.h"
#include "audio/music.h"
#include "audio/sound_source.h"
#include "menus/game_screen.h"
#include "platform/perf_counter.h"
#include "platform/sound_device.h"
#include "race/race_state.h"
#include "shell/car_sound_link.h"
#include "shell/frame.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "support/platform_seams.h"
#include "tests/gl/renderer_suite.h"

using namespace rendererscene;

namespace {

ALint sourceInt(ALuint source, ALenum what) {
    ALint v = -1;
    alGetSourcei(source, what, &v);
    return v;
}

// A race with sound and music on, as the game's start-up sets the sound up,
// on OpenAL Soft's null device, which mixes in real time.
class RaceMusic : public RendererSuite {
protected:
    static void SetUpTestSuite() {
        startSuite({"base/maps/1/mapvisual.ms3d", "base/music/1.ogg", "base/music/2.ogg", "base/music/3.ogg",
                    "base/music/4.ogg"});
    }
    void SetUp() override {
        RendererSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        device = openAudioDevice("DirectSound3D");
        ASSERT_NE(device, nullptr) << "no OpenAL device (ALSOFT_DRIVERS=null expected)";
        audio = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(audio);
        alGetError();
        ASSERT_TRUE(alcIsExtensionPresent(device, "ALC_SOFT_device_clock"));
        deviceClock = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        ASSERT_NE(deviceClock, nullptr);
        loadSoundEffects();
        connectCarSounds();
        setClockSource(&testsupport::kFakeClock);
        settings.soundEnabled = 1;
        settings.musicEnabled = 1;
        loadingPending = 0;
    }
    void TearDown() override {
        if (cars[0].body) unloadTrack();
        screenId = GameScreen::MainMenu;
        releaseSoundEffects();
        setClockSource(nullptr);
        alcMakeContextCurrent(nullptr);
        if (audio) alcDestroyContext(audio);
        if (device) alcCloseDevice(device);
    }
    // Seconds of sound the device has mixed since it opened.
    double mixedSeconds() {
        ALCint64SOFT ns = 0;
        deviceClock(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
        return ns * 1e-9;
    }
    ALCdevice* device = nullptr;
    ALCcontext* audio = nullptr;
    LPALCGETINTEGER64VSOFT deviceClock = nullptr;
};

TEST_F(RaceMusic, PlaysOnPastItsFirstTwoBuffers) {
    ASSERT_TRUE(loadQuickRace(1));
    ASSERT_TRUE(raceMusic.isStreaming());
    ASSERT_EQ(sourceInt(raceMusic.source, AL_SOURCE_STATE), AL_PLAYING);
    ASSERT_EQ(sourceInt(raceMusic.source, AL_BUFFERS_QUEUED), 2);
    const double bufferSeconds =
        static_cast<double>(streamBufferBytes) / (2 * raceMusic.info->channels) / raceMusic.info->rate;

    // Frames of 10 ms on the fake clock, for as long as the mixer takes to
    // play three buffers' worth: the drawing's speed decides only how many
    // frames that is. The deadline is for a mixer starved by a busy machine.
    const double start = mixedSeconds();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    double mixed = 0;
    ALint state = AL_PLAYING;
    int frames = 0;
    while (state == AL_PLAYING && mixed < 3 * bufferSeconds && std::chrono::steady_clock::now() < deadline) {
        testsupport::fakeTicks += 10000;
        runFrame();
        ++frames;
        ASSERT_EQ(screenId, GameScreen::Race);
        state = sourceInt(raceMusic.source, AL_SOURCE_STATE);
        mixed = mixedSeconds() - start;
    }
    RecordProperty("frames", frames);
    ASSERT_EQ(state, AL_PLAYING) << "the race music stopped within " << mixed << " s of mixing, over " << frames
                                 << " frames; its first two buffers last " << 2 * bufferSeconds << " s";
    ASSERT_GE(mixed, 3 * bufferSeconds) << "the device mixed only " << mixed << " s in two minutes";
    EXPECT_EQ(sourceInt(raceMusic.source, AL_BUFFERS_QUEUED), 2) << "both buffers queued again";
}

}  // namespace
