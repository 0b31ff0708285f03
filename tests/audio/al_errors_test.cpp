/*
 * Checks how OpenAL and ALC errors turn into message boxes, and how the sound device is opened,
 * described and closed. Errors are provoked through real calls, and recorded boxes show what the
 * user would have seen. The device tests work on the global soundDevice, soundContext and
 * bufferCache, so they depend on starting with no device open and clear the cache themselves.
 */
#include "audio/al_errors.h"
#include "audio/sound_device.h"
#include "audio/sound_source.h"
#include "audio_fixtures.h"
#include "platform/message_box.h"
#include "support/paths.h"

using namespace audiotest;

namespace {

class AlErrorTest : public AlTest {};

TEST_F(AlErrorTest, NoPendingErrorShowsNothing) {
    EXPECT_TRUE(checkAlError());
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(AlErrorTest, PendingErrorBecomesAWarningBoxAndIsConsumed) {
    // A real source is needed so that the enum and value cases fail for their own reason and not
    // for a bad name.
    ALuint source = 0;
    alGenSources(1, &source);
    const struct {
        const char* name;
        void (*provoke)(ALuint source);
        const char* text;
    } cases[] = {
        {"bad name", [](ALuint) { alSourcef(0x7FFF0000u, AL_GAIN, 1.0f); }, "OpenAL error: Invalid Name"},
        {"bad enum", [](ALuint s) { ALint v; alGetSourcei(s, 0x7FFF, &v); }, "OpenAL error: Invalid Enum"},
        {"bad value", [](ALuint s) { alSourcef(s, AL_PITCH, -1.0f); }, "OpenAL error: Invalid Value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case keeps the box count at 1 whatever the earlier cases
        // showed.
        BoxRecorder local;
        c.provoke(source);
        EXPECT_FALSE(checkAlError());
        ASSERT_EQ(local.boxes().size(), 1u);
        EXPECT_EQ(local.boxes()[0].text, c.text);
        EXPECT_EQ(local.boxes()[0].caption, "Error");
        EXPECT_EQ(local.boxes()[0].type, MB_OK | MB_ICONWARNING);
        // The first check took the error away, so a second one succeeds and adds no box.
        EXPECT_TRUE(checkAlError());
        EXPECT_EQ(local.boxes().size(), 1u);
    }
    alDeleteSources(1, &source);
}

TEST_F(AlErrorTest, SoundSourceGivesUpWhenOpenAlFails) {
    put("fx.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 100, 440, 0.5)));
    alcMakeContextCurrent(nullptr);  // no context: every call fails
    SoundSource s;
    EXPECT_FALSE(s.load(dir + "/fx.wav", false, false));
    // The context is restored before the results are checked and the source goes out of scope, so
    // later calls have one again.
    alcMakeContextCurrent(context);
    // A single box shows that loading stopped at the first failure, and the empty cache that it
    // registered no buffer.
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "OpenAL error: Invalid Operation");
    EXPECT_EQ(boxes->boxes()[0].caption, "Error");
    EXPECT_TRUE(bufferCache.empty());
}

TEST(SoundDevice, DescribeBeforeOpenHandsNullToAlcWithoutCrashing) {
    ASSERT_EQ(soundDevice, nullptr);
    alcMakeContextCurrent(nullptr);
    const std::string text = describeSoundDevice();
    EXPECT_EQ(text.rfind("ALC info: \nDEFAULT_DEVICE_SPECIFIER: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nAL info: \nVERSION: "), std::string::npos) << text;
    BoxRecorder boxes;
    // Describing a null device may leave an ALC error pending; reading it here clears it, so the
    // check below starts with none.
    alcGetError(nullptr);
    EXPECT_TRUE(checkAlcError());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(SoundDevice, OpenDescribeCheckAndCloseTheDefaultDevice) {
    BoxRecorder boxes;
    // The cache and the call record are shared between tests, so both are emptied before buffers
    // are counted.
    bufferCache.clear();
    resetAlRecord();
    ASSERT_TRUE(openSoundDevice());
    ASSERT_NE(soundDevice, nullptr);
    ASSERT_NE(soundContext, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), soundContext);
    ALfloat orientation[6];
    alGetListenerfv(AL_ORIENTATION, orientation);
    // The listener looks along negative z with positive y up.
    const ALfloat facing[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(orientation[i], facing[i]) << i;
    ALfloat p[3];
    alGetListenerfv(AL_POSITION, p);
    // A sum of squares is 0 only when all three coordinates are 0.
    EXPECT_FLOAT_EQ(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 0.0f);

    const std::string text = describeSoundDevice();
    const std::string version = alGetString(AL_VERSION);
    const std::string device = alcGetString(soundDevice, ALC_DEVICE_SPECIFIER);
    // Start positions of the headings in their expected order; the loop checks that each exists
    // and comes after the one before. The last EXTENSIONS line is searched from the end, so an
    // earlier one in the ALC part is not taken for it.
    const size_t at[] = {text.find("ALC info: \n"), text.find("\nDEVICE_SPECIFIER: " + device + "\n"),
                         text.find("\n\nAL info: \n"), text.find("\nVERSION: " + version + "\n"),
                         text.find("\nRENDERER: "), text.find("\nVENDOR: "),
                         text.rfind("\nEXTENSIONS: ")};
    for (size_t i = 0; i < sizeof at / sizeof at[0]; ++i) {
        ASSERT_NE(at[i], std::string::npos) << i << "\n" << text;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    EXPECT_EQ(text.back(), '\n');

    EXPECT_TRUE(checkAlcError());
    ALCint value = 0;
    // An unknown query leaves an Invalid Enum error on the device for the next check to report.
    alcGetIntegerv(soundDevice, 0x7FFF, 1, &value);
    EXPECT_FALSE(checkAlcError());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "ALC error: Invalid Enum");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.boxes()[0].type, MB_OK | MB_ICONWARNING);

    // Closing deletes every registered buffer: the closed effect's, and those
    // of a stream still open (a closed stream has taken its own).
    const std::string dir = testsupport::makeTempDir("device");
    const std::string wav = wavImage(1, 16, 22050, sineSamples(1, 22050, 100, 440, 0.5));
    ASSERT_TRUE(testsupport::writeFile(dir + "/fx.wav", wav.data(), wav.size()));
    ASSERT_TRUE(writeOgg(dir + "/m.ogg", 2, 44100, sweepSamples(2, 44100, 20000)));
    SoundSource effect, music;
    ASSERT_TRUE(effect.load(dir + "/fx.wav", false, false));
    ASSERT_TRUE(music.load(dir + "/m.ogg", true, true));
    effect.close();
    std::vector<ALuint> keys;
    for (const auto& e : bufferCache) keys.push_back(e.first);
    ASSERT_EQ(keys.size(), 3u);
    // OpenAL refuses to delete a buffer that is still attached to a source, so the stream's source
    // goes first.
    alSourceStop(music.alSource);
    alDeleteSources(1, &music.alSource);
    deletedBuffers.clear();
    closeSoundDevice();
    // Buffers are deleted in the order the cache lists them.
    EXPECT_EQ(deletedBuffers, keys);
    // Closing the device leaves the cache entries in place, so the test clears them at its end.
    EXPECT_EQ(bufferCache.size(), 3u);
    EXPECT_EQ(soundDevice, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    music.close();
    testsupport::removeTree(dir);
    bufferCache.clear();
}

}  // namespace
