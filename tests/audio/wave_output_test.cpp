// What reaches the speakers, recorded by OpenAL Soft's wave writer. Each test
// runs its sound in a fresh copy of this binary: the library reads its
// configuration once per process, and this one already uses the null device.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "audio/al_errors.h"
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "audio_fixtures.h"
#include "platform/message_box.h"
#include "support/paths.h"
#include "support/wave_capture.h"

using namespace audiotest;

namespace {

const int outputRate = 44100;

std::string childDir() {
    const char* d = std::getenv("KORVESSA_AUDIO_DIR");
    return d ? d : ".";
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool openDefault(ALCdevice** device, ALCcontext** context) {
    *device = alcOpenDevice(nullptr);
    if (!*device) return false;
    *context = alcCreateContext(*device, nullptr);
    alcMakeContextCurrent(*context);
    alGetError();
    return true;
}

void closeDefault(ALCdevice* device, ALCcontext* context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Plays one effect file for a while; pitch below 0 leaves the source's own.
int playEffect(const std::string& file, bool loop, float pitch) {
    ALCdevice* device;
    ALCcontext* context;
    if (!openDefault(&device, &context)) return 2;
    SoundEffect fx = {};
    fx.load(file.c_str(), loop);
    if (pitch > 0.0f) alSourcef(fx.source, AL_PITCH, pitch);
    pause(100);
    fx.play();
    pause(500);
    // On a loaded machine the mixer can trail the clock: a sound that does
    // not loop is given time to play to its end, and the writer time to
    // catch up, before the device closes.
    ALint state = AL_PLAYING;
    for (int i = 0; !loop && state == AL_PLAYING && i < 100; ++i) {
        alGetSourcei(fx.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) pause(50);
    }
    if (!loop) pause(200);
    fx.stop();
    fx.release();
    const bool clean = alGetError() == AL_NO_ERROR;
    closeDefault(device, context);
    return clean ? 0 : 3;
}

std::string lastBox;
int noteBox(const char* text, const char* caption, unsigned type) {
    lastBox = std::string(text) + "|" + caption + "|" + std::to_string(type);
    return IDOK;
}

int runScenario(const std::string& name) {
    const std::string dir = childDir();
    if (name == "effect") return playEffect(dir + "/fx.wav", false, -1.0f);
    if (name == "missing") return playEffect(dir + "/none.wav", false, -1.0f);
    if (name == "pitch") return playEffect(dir + "/tone.wav", true, std::strtof(std::getenv("KORVESSA_AUDIO_PITCH"), nullptr));
    if (name == "nodevice") {
        setMessageBoxHandler(noteBox);
        const bool opened = openSoundDevice();
        std::ofstream(dir + "/result.txt") << (opened ? "opened" : "failed") << "\n"
                                            << lastBox << "\n"
                                            << (soundContext ? "context" : "no context") << "\n";
        return 0;
    }
    return 9;
}

// The copy started by runChild does its scenario before any test runs, then
// leaves; it uses nothing but plain records, so no other file's statics matter.
int runChildIfAsked() {
    const char* scenario = std::getenv("KORVESSA_AUDIO_CHILD");
    if (!scenario) return 0;
    const int code = runScenario(scenario);
    std::fflush(nullptr);
    _exit(code);
}
const int childStatus = runChildIfAsked();

// Starts this binary on one scenario with the wave writer recording 16-bit
// samples (or with the given drivers) and waits for it; returns its exit code.
int runChild(const std::string& scenario, const std::string& dir, const std::string& drivers,
             const std::string& pitch = std::string()) {
    std::vector<std::string> env = {"KORVESSA_AUDIO_CHILD=" + scenario, "KORVESSA_AUDIO_DIR=" + dir};
    if (!pitch.empty()) env.push_back("KORVESSA_AUDIO_PITCH=" + pitch);
    if (!drivers.empty()) env.push_back("ALSOFT_DRIVERS=" + drivers);
    else if (testsupport::writeWaveConf(dir, testsupport::WaveSamples::Int16))
        env.push_back("ALSOFT_CONF=" + dir + "/alsoft.conf");
    else return -1;
    return testsupport::runSelf(env, "WaveOutputTest.*");
}

// The left channel of the recorded file, as floats in -1..1; empty when unread.
std::vector<float> recordedLeft(const std::string& path) {
    testsupport::WaveRecording rec;
    std::vector<float> left;
    if (!testsupport::readWaveRecording(path, &rec)) return left;
    for (size_t i = 0; i + rec.channels <= rec.samples.size(); i += rec.channels) left.push_back(rec.samples[i]);
    return left;
}

// Frequency over the loud part, from the rising zero crossings.
double loudFrequency(const std::vector<float>& s) {
    const float limit = 0.1f * testsupport::wavePeak(s);
    size_t first = 0, last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > limit) {
            if (!first) first = i;
            last = i;
        }
    // Leave out the edges, where the sound starts and stops.
    first += 2000;
    last -= 2000;
    if (last <= first) return 0.0;
    size_t rises = 0, firstRise = 0, lastRise = 0;
    for (size_t i = first + 1; i < last; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (!rises) firstRise = i;
            lastRise = i;
            ++rises;
        }
    if (rises < 2) return 0.0;
    return (rises - 1) * static_cast<double>(outputRate) / static_cast<double>(lastRise - firstRise);
}

class WaveOutputTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::makeTempDir("wave"); }
    void TearDown() override { testsupport::removeTree(dir); }
    void put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(testsupport::writeFile(dir + "/" + name, bytes.data(), bytes.size()));
    }
    std::string dir;
};

TEST_F(WaveOutputTest, PlayedEffectReachesTheOutput) {
    // A quarter second of 1 kHz.
    put("fx.wav", wavImage(1, 16, outputRate, sineSamples(1, outputRate, outputRate / 4, 1000.0, 0.5)));
    ASSERT_EQ(runChild("effect", dir, ""), 0);
    const std::vector<float> out = recordedLeft(dir + "/out.wav");
    ASSERT_GT(out.size(), static_cast<size_t>(outputRate / 2)) << "the recording is too short";
    EXPECT_GT(testsupport::wavePeak(out), 0.1f);
    size_t loud = 0;
    for (float v : out) loud += std::fabs(v) > 0.05f;
    // About half of every 1 kHz period is above the mark, for 0.25 s.
    EXPECT_GT(loud, static_cast<size_t>(outputRate / 4 / 4));
    EXPECT_LT(loud, static_cast<size_t>(outputRate / 4 + 2000));
    EXPECT_NEAR(loudFrequency(out), 1000.0, 20.0);
}

TEST_F(WaveOutputTest, MissingEffectFilePlaysSilence) {
    ASSERT_EQ(runChild("missing", dir, ""), 0);
    const std::vector<float> out = recordedLeft(dir + "/out.wav");
    ASSERT_GT(out.size(), static_cast<size_t>(outputRate / 2));
    // The writer dithers: a few steps of 1/32768 are silence.
    EXPECT_LT(testsupport::wavePeak(out), 0.001f);
}

TEST_F(WaveOutputTest, PitchChangesWhatIsHeard) {
    // A one-second loop of 500 Hz, whole periods, played at engine pitches.
    put("tone.wav", wavImage(1, 16, outputRate, sineSamples(1, outputRate, outputRate, 500.0, 0.5)));
    const struct {
        const char* pitch;
        double heard;
    } cases[] = {{"0.5", 250.0}, {"1.5", 750.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        std::remove((dir + "/out.wav").c_str());
        ASSERT_EQ(runChild("pitch", dir, "", c.pitch), 0);
        const std::vector<float> out = recordedLeft(dir + "/out.wav");
        EXPECT_NEAR(loudFrequency(out), c.heard, c.heard * 0.03);
    }
}

TEST_F(WaveOutputTest, OpenSoundDeviceWithoutADeviceWarnsAndFails) {
    ASSERT_EQ(runChild("nodevice", dir, "no-such-driver"), 0);
    std::ifstream in(dir + "/result.txt");
    std::string opened, box, context;
    std::getline(in, opened);
    std::getline(in, box);
    std::getline(in, context);
    EXPECT_EQ(opened, "failed");
    EXPECT_EQ(box, "Default sound device not present|Error|" + std::to_string(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(context, "no context");
}

}  // namespace
