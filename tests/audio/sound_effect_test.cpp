/*
 * Loads generated WAV files through SoundEffect and through the global effects, then asks OpenAL
 * itself what arrived, so a wrong field and a wrong OpenAL call both show. Each test follows the
 * life of an effect: a zeroed struct, load, play or settings, then release, after which its source
 * and buffer must no longer exist. OpenAL keeps its first error until someone reads it, so one
 * alGetError near the end of a test covers the calls made since the last read. The last test fills
 * global effects and therefore has to put them back.
 */
#include <chrono>
#include <thread>

#include "audio/game_sounds.h"
#include "audio/sound_effect.h"
#include "audio_fixtures.h"
#include "support/paths.h"

using namespace audiotest;

namespace {

class SoundEffectTest : public AlTest {};


// Covers mono and stereo, 8 and 16 bits, with frame counts that differ so that a mixed-up factor
// changes the size. The cases also pair the loop argument with a file that says the opposite, to
// show which of the two wins.
TEST_F(SoundEffectTest, LoadsEachPcmLayoutWithItsSourceSettings) {
    struct Case {
        int channels, bits, rate, frames;
        bool loop;
        bool fileLoops;  // the file carries a loop chunk of its own
    } cases[] = {
        {1, 16, 22050, 1000, true, false},  {1, 8, 11025, 777, false, false},
        {2, 16, 44100, 500, false, true},   {2, 8, 8000, 321, true, false},
        {1, 16, 22050, 256, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit loop " << c.loop);
        const std::string file = dir + "/fx.wav";
        put("fx.wav", wavImage(c.channels, c.bits, c.rate, sineSamples(c.channels, c.rate, c.frames, 440, 0.5),
                               c.fileLoops ? smplLoopChunk(static_cast<uint32_t>(c.frames)) : ""));
        // The struct has to be zeroed first: source 0 is the mark of an effect that has not been
        // loaded, and the check after load relies on seeing it change.
        SoundEffect fx = {};
        EXPECT_EQ(fx.source, 0u);
        fx.load(file.c_str(), c.loop);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        EXPECT_NE(fx.source, 0u);
        EXPECT_EQ(fx.source, fx.alSource);
        EXPECT_TRUE(alIsSource(fx.alSource));
        EXPECT_TRUE(alIsBuffer(fx.alBuffer));
        EXPECT_EQ(sourceInt(fx.alSource, AL_BUFFER), static_cast<ALint>(fx.alBuffer));
        // Bytes are frames times channels times bytes per sample: 500 stereo frames of 16 bits
        // give 500 * 2 * 16 / 8 = 2000, and 777 mono frames of 8 bits give 777.
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_SIZE), c.frames * c.channels * c.bits / 8);
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_FREQUENCY), c.rate);
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_CHANNELS), c.channels);
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_BITS), c.bits);
        EXPECT_EQ(fx.size, c.frames * c.channels * c.bits / 8);
        EXPECT_EQ(fx.frequency, c.rate);
        // Only the argument decides, whatever the file asks for.
        EXPECT_EQ(sourceInt(fx.alSource, AL_LOOPING), c.loop ? AL_TRUE : AL_FALSE);
        EXPECT_FLOAT_EQ(sourceFloat(fx.alSource, AL_PITCH), 1.0f);
        EXPECT_FLOAT_EQ(sourceFloat(fx.alSource, AL_MAX_GAIN), 1.0f);
        EXPECT_FLOAT_EQ(sourceFloat(fx.alSource, AL_MAX_DISTANCE), 8.0f);
        EXPECT_FLOAT_EQ(sourceFloat(fx.alSource, AL_REFERENCE_DISTANCE), 10.0f);
        fx.release();
        EXPECT_FALSE(alIsSource(fx.alSource));
        EXPECT_FALSE(alIsBuffer(fx.alBuffer));
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
    EXPECT_TRUE(boxes->boxes().empty());
}

// Builds a header whose data length is whatever the caller claims, by replacing the last four of
// its 44 bytes. The caller appends the samples, so claim and content can disagree. The length is
// copied in host byte order, which matches WAV only on a little-endian machine.
std::string header44(int channels, int bits, int rate, uint32_t dataBytes) {
    return wavImage(channels, bits, rate, {}).substr(0, 40) +
           std::string(reinterpret_cast<const char*>(&dataBytes), 4);
}

// Every failure must still yield a real source and buffer, so that callers can use the effect
// without asking whether its file was good.
TEST_F(SoundEffectTest, MissingOrDamagedFileGivesASilentEffectWithoutErrors) {
    const std::string good = wavImage(2, 16, 22050, sineSamples(2, 22050, 1000, 440, 0.5));
    std::string wrongBits = good;
    wrongBits[34] = 24;  // 24-bit samples: no OpenAL format
    std::string zeroRate = good;
    // Bytes 24 to 27 of the header hold the sample rate; all four are cleared so that no part of
    // 22050 remains.
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
    std::string threeChannels = good;
    // The low byte of the channel count, raised from 2 to 3 while the rest of the header still
    // describes stereo.
    threeChannels[22] = 3;
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        // Bytes expected in the buffer. A file cut short counts as damaged and gives 0, not the
        // 1001 bytes that are there. A complete but uneven length is rounded down to whole frames:
        // at 4 bytes per stereo frame, 4003 becomes 4000 and 3 becomes 0.
        int expectedSize;
    } cases[] = {
        {"missing", false, "", 0},
        {"empty", true, "", 0},
        {"text", true, "this is not a sound at all", 0},
        {"riff only", true, "RIFF", 0},
        {"cut in fmt", true, good.substr(0, 30), 0},
        {"cut in data", true, good.substr(0, 44 + 1001), 0},
        {"data longer than claimed file", true, header44(1, 16, 22050, 0xFFFFFFF0u) + "abcd", 0},
        {"24 bit", true, wrongBits, 0},
        {"zero rate", true, zeroRate, 0},
        {"three channels", true, threeChannels, 0},
        {"odd byte count", true, header44(2, 16, 22050, 4003) + std::string(4003, '\x10'), 4000},
        {"half a frame", true, header44(2, 16, 22050, 3) + std::string(3, '\x10'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/bad.wav";
        // All cases share one path, so the previous file is removed first; otherwise a case that
        // writes nothing could load its neighbour's bytes.
        std::remove(file.c_str());
        if (c.write) put("bad.wav", c.bytes);
        SoundEffect fx = {};
        fx.load(file.c_str(), true);
        EXPECT_TRUE(alIsSource(fx.source));
        EXPECT_TRUE(alIsBuffer(fx.alBuffer));
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_SIZE), c.expectedSize);
        fx.play();
        fx.setGain(0.5f);
        fx.setPositionVelocity(1, 2, 3, 0, 0, 0);
        fx.stop();
        fx.release();
        // A damaged file must not leave an error for some later check to report.
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        EXPECT_FALSE(alIsSource(fx.alSource));
        EXPECT_FALSE(alIsBuffer(fx.alBuffer));
    }
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(SoundEffectTest, PlayRestartsAndStopHolds) {
    const std::string file = dir + "/long.wav";
    // Two seconds of sound, 44100 frames, so the offset cannot wrap round the loop during the wait
    // of about one second below.
    put("long.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 22050 * 2, 300, 0.5)));
    SoundEffect fx = {};
    fx.load(file.c_str(), true);
    fx.play();
    EXPECT_EQ(sourceInt(fx.source, AL_SOURCE_STATE), AL_PLAYING);
    ALint before = 0;
    // Waits for progress instead of a fixed time: 2000 frames take about 91 ms at 22050 Hz, and
    // the loop gives up after 100 naps of 10 ms.
    for (int i = 0; i < 100 && before < 2000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        before = sourceInt(fx.source, AL_SAMPLE_OFFSET);
    }
    ASSERT_GE(before, 2000) << "the null device did not advance the source";
    fx.play();
    EXPECT_EQ(sourceInt(fx.source, AL_SOURCE_STATE), AL_PLAYING);
    // A second play starts again from the beginning. The 2000 frames already played leave room for
    // the few that may be mixed between play and this reading.
    EXPECT_LT(sourceInt(fx.source, AL_SAMPLE_OFFSET), before);
    fx.stop();
    EXPECT_EQ(sourceInt(fx.source, AL_SOURCE_STATE), AL_STOPPED);
    fx.play();
    EXPECT_EQ(sourceInt(fx.source, AL_SOURCE_STATE), AL_PLAYING);

    // Deleting a buffer that a live source still holds fails, so a release
    // in the wrong order would leave the buffer behind with an error.
    fx.release();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_FALSE(alIsSource(fx.alSource));
    EXPECT_FALSE(alIsBuffer(fx.alBuffer));
}

TEST_F(SoundEffectTest, GainPlaceAndListenerReachOpenAl) {
    const std::string file = dir + "/a.wav";
    put("a.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 100, 300, 0.5)));
    SoundEffect fx = {};
    fx.load(file.c_str(), false);
    fx.setGain(0.25f);
    EXPECT_FLOAT_EQ(sourceFloat(fx.source, AL_GAIN), 0.25f);
    // Six different values, some negative, so that swapped axes or a mix-up of position and
    // velocity cannot pass.
    fx.setPositionVelocity(1.5f, -2.0f, 3.25f, 4.0f, 5.0f, -6.0f);
    ALfloat p[3], v[3];
    alGetSource3f(fx.source, AL_POSITION, &p[0], &p[1], &p[2]);
    alGetSource3f(fx.source, AL_VELOCITY, &v[0], &v[1], &v[2]);
    EXPECT_FLOAT_EQ(p[0], 1.5f);
    EXPECT_FLOAT_EQ(p[1], -2.0f);
    EXPECT_FLOAT_EQ(p[2], 3.25f);
    EXPECT_FLOAT_EQ(v[0], 4.0f);
    EXPECT_FLOAT_EQ(v[1], 5.0f);
    EXPECT_FLOAT_EQ(v[2], -6.0f);
    EXPECT_EQ(sourceInt(fx.source, AL_SOURCE_RELATIVE), AL_FALSE);
    fx.makeRelative();
    EXPECT_EQ(sourceInt(fx.source, AL_SOURCE_RELATIVE), AL_TRUE);

    setListenerPosition(7.0f, 8.0f, 9.0f);
    ALfloat l[3];
    alGetListener3f(AL_POSITION, &l[0], &l[1], &l[2]);
    EXPECT_FLOAT_EQ(l[0], 7.0f);
    EXPECT_FLOAT_EQ(l[1], 8.0f);
    EXPECT_FLOAT_EQ(l[2], 9.0f);
    // The first three numbers are the direction the listener faces and the last three are up;
    // OpenAL returns them in that same order.
    setListenerOrientation(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    ALfloat o[6];
    alGetListenerfv(AL_ORIENTATION, o);
    const ALfloat want[6] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(o[i], want[i]) << i;
    fx.release();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundEffectTest, TheSixteenLoadFromTheirFilesAndRelease) {
    // Comes before the first write because base/sound is a relative path, both here and for the
    // loader.
    testsupport::ScopedWorkDir work("sixteen");
    // This list, effects and loops below run in parallel: index i must mean the same sound in all
    // three.
    const char* files[16] = {"en1", "en2", "en3", "en4", "cr0", "cr1", "cr2", "cr3",
                             "st", "point", "en_pass", "gear", "nitro", "wind", "menu1", "menu2"};
    // Each file has its own length, so a swapped path shows in the buffer size;
    // one file is missing and must give a silent effect.
    for (int i = 0; i < 16; ++i) {
        // Index 9 is the missing file, point.wav, which belongs to checkpointSound.
        if (i == 9) continue;
        const std::string img = wavImage(1, 16, 22050, sineSamples(1, 22050, 100 + i, 300, 0.3));
        ASSERT_TRUE(testsupport::writeFile(std::string("base/sound/") + files[i] + ".wav", img.data(), img.size()));
    }
    loadSoundEffects();
    SoundEffect* effects[16] = {&engineSounds[0], &engineSounds[1], &engineSounds[2], &engineSounds[3],
                                &crashSounds[0],  &crashSounds[1],  &crashSounds[2],  &crashSounds[3],
                                &skidSound,       &checkpointSound, &engineCoastSound, &gearSound,
                                &nitroSound,      &windSound,       &clickSound,      &hoverSound};
    const bool loops[16] = {true, true, true, true, false, false, false, false,
                            true, false, true, false, true, true, false, false};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_TRUE(alIsSource(effects[i]->source));
        // Two bytes per mono frame: nitro.wav at index 12 has 112 frames and must give 224 bytes.
        EXPECT_EQ(bufferInt(effects[i]->alBuffer, AL_SIZE), i == 9 ? 0 : 2 * (100 + i));
        EXPECT_EQ(sourceInt(effects[i]->source, AL_LOOPING), loops[i] ? AL_TRUE : AL_FALSE);
        for (int j = 0; j < i; ++j) EXPECT_NE(effects[i]->alBuffer, effects[j]->alBuffer);
    }
    releaseSoundEffects();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(alIsSource(effects[i]->alSource));
        EXPECT_FALSE(alIsBuffer(effects[i]->alBuffer));
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // These are globals that outlive the test, so they are zeroed again, but only after the checks
    // above have used their old names.
    for (SoundEffect* e : effects) *e = SoundEffect{};
}

}  // namespace
