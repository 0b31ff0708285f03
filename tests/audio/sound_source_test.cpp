/*
 * Drives SoundSource through loading, playing, refilling, rewinding and closing on an OpenAL
 * device, and checks the extension helper and the file callbacks beside it. Tests write their
 * files into the fixture's folder, load them, then compare OpenAL's answers, the entries of
 * bufferCache and the recorded queue calls with expected values. Two kinds of ownership run
 * through the cases: a whole file has one buffer, shared by path and kept after close, while a
 * streamed load has two of its own that close deletes. A failed load must still leave a usable
 * source, because callers set its gain regardless.
 */
#include "audio/al_errors.h"
#include "audio/sound_source.h"
#include "audio_fixtures.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

using namespace audiotest;

namespace {

class SoundSourceTest : public AlTest {};

// The cache is keyed by buffer name, so a path has to be counted by a scan. Each comparison adds 0
// or 1.
size_t cacheEntriesNamed(const std::string& name) {
    size_t n = 0;
    for (const auto& e : bufferCache) n += e.second.fileName == name;
    return n;
}

// Folder separators get no special treatment: in "dir.d/file" the last dot is in the folder name,
// so the result is "D/FILE". No dot, or nothing after it, gives an empty string.
TEST(FileExtension, TakesWhatFollowsTheLastDotInCapitals) {
    const struct {
        const char* path;
        const char* ext;
    } cases[] = {
        {"a.wav", "WAV"},
        {"base/music/x.OgG", "OGG"},
        {".\\base\\music\\menu.ogg", "OGG"},
        {"two.dots.wav", "WAV"},
        {"", ""},
        {"noext", ""},
        {"ends.", ""},
        {"dir.d/file", "D/FILE"},
        {"x.Wa1", "WA1"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileExtension(c.path), c.ext) << c.path;
}

TEST_F(SoundSourceTest, WavLoadsOnceIntoTheCacheAndIsShared) {
    const std::string path = dir + "/fx.wav";
    put("fx.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 1234, 440, 0.5)));
    SoundSource a, b;
    EXPECT_TRUE(a.load(path, true, false));
    EXPECT_TRUE(b.load(path, false, true));  // stream means nothing for a WAV
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    ASSERT_EQ(bufferCache.size(), 1u);
    // A reference into the cache, not a copy. It is used again after both closes, which relies on
    // the entry surviving them.
    const CachedBuffer& entry = bufferCache.begin()->second;
    EXPECT_EQ(entry.buffer, bufferCache.begin()->first);
    EXPECT_EQ(entry.fileName, path);
    EXPECT_EQ(entry.format, AL_FORMAT_MONO16);
    EXPECT_EQ(entry.frequency, 22050);
    // Two sources play one buffer, so each keeps its own looping flag, gain and position.
    EXPECT_NE(a.source, b.source);
    EXPECT_EQ(a.source, a.alSource);
    EXPECT_EQ(sourceInt(a.source, AL_BUFFER), static_cast<ALint>(entry.buffer));
    EXPECT_EQ(sourceInt(b.source, AL_BUFFER), static_cast<ALint>(entry.buffer));
    // 1234 mono frames of 2 bytes each.
    EXPECT_EQ(bufferInt(entry.buffer, AL_SIZE), 2468);
    EXPECT_EQ(sourceInt(a.source, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(sourceInt(b.source, AL_LOOPING), AL_FALSE);
    // A loaded source starts silent; it is heard only once the caller raises the gain.
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_GAIN), 0.0f);
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_PITCH), 1.0f);
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_MAX_GAIN), 0.8f);
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_MAX_DISTANCE), 8.0f);
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_REFERENCE_DISTANCE), 10.0f);
    EXPECT_FALSE(b.isStreaming());
    a.close();
    b.close();
    // Closing keeps the buffer and its entry.
    EXPECT_EQ(bufferCache.size(), 1u);
    EXPECT_TRUE(alIsBuffer(entry.buffer));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

// Two loads of one path must decode into a single cached buffer. Stereo and mono are both run
// because the buffer format follows the channel count.
TEST_F(SoundSourceTest, WholeOggDecodesExactlyAndIsSharedByName) {
    const struct {
        int channels, rate, frames;
    } cases[] = {{2, 44100, 30000}, {1, 22050, 12345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        // Drops the entry of the previous case, so that exactly one entry is expected below.
        bufferCache.clear();
        const std::string path = dir + "/whole" + std::to_string(c.channels) + ".ogg";
        ASSERT_TRUE(writeOgg(path, c.channels, c.rate, sweepSamples(c.channels, c.rate, c.frames)));
        const std::string pcm = decodeOgg(path);
        // The encoder must give back the exact frame count: 30000 * 2 * 2 = 120000 bytes for the
        // first case, 12345 * 1 * 2 = 24690 for the second.
        ASSERT_EQ(pcm.size(), static_cast<size_t>(c.frames * c.channels * 2));
        SoundSource a, b;
        ASSERT_TRUE(a.load(path, true, false));
        ASSERT_TRUE(b.load(path, true, false));
        ASSERT_EQ(bufferCache.size(), 1u);
        const CachedBuffer& entry = bufferCache.begin()->second;
        EXPECT_EQ(entry.format, c.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        EXPECT_EQ(entry.frequency, c.rate);
        EXPECT_EQ(bufferInt(entry.buffer, AL_SIZE), static_cast<ALint>(pcm.size()));
        EXPECT_EQ(sourceInt(a.source, AL_BUFFER), static_cast<ALint>(entry.buffer));
        EXPECT_EQ(sourceInt(b.source, AL_BUFFER), static_cast<ALint>(entry.buffer));
        EXPECT_EQ(sourceInt(a.source, AL_LOOPING), AL_TRUE);
        EXPECT_FALSE(a.isStreaming());
        a.updateStream();  // only streams refill: nothing happens
        EXPECT_EQ(sourceInt(a.source, AL_BUFFER), static_cast<ALint>(entry.buffer));
        a.close();
        b.close();
        EXPECT_EQ(a.decoder, nullptr);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

// Loads and closes the same object three times, with an effect cached beside it, to show that
// close removes the stream's buffers and nothing else.
TEST_F(SoundSourceTest, EachStreamLoadAddsTwoBuffersUnderItsPathAndItsCloseTakesThem) {
    const std::string path = dir + "/menu.ogg";
    ASSERT_TRUE(writeOgg(path, 2, 44100, sweepSamples(2, 44100, 100000)));
    put("fx.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 300, 440, 0.5)));
    SoundSource effect;
    ASSERT_TRUE(effect.load(dir + "/fx.wav", false, false));
    effect.close();
    // The effect is the only entry at this point, so the first one is its buffer.
    const ALuint effectBuffer = bufferCache.begin()->first;
    SoundSource music;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(music.load(path, true, true));
        EXPECT_TRUE(music.isStreaming());
        EXPECT_NE(music.decoder, nullptr);
        EXPECT_EQ(cacheEntriesNamed(path), 2u);
        // Collected in cache order. The comparison with deletedBuffers below also checks order, so
        // close has to delete in that same order.
        std::vector<ALuint> streamBuffers;
        for (const auto& e : bufferCache)
            if (e.second.fileName == path) streamBuffers.push_back(e.first);
        EXPECT_EQ(sourceInt(music.source, AL_BUFFERS_QUEUED), 2);
        EXPECT_EQ(sourceInt(music.source, AL_SOURCE_TYPE), AL_STREAMING);
        // A looping stream must not loop its queue: it loops by refilling.
        EXPECT_EQ(sourceInt(music.source, AL_LOOPING), AL_FALSE);
        EXPECT_FLOAT_EQ(sourceFloat(music.source, AL_GAIN), 0.0f);
        music.play();
        music.updateStream();
        // Emptied right before close, so only the deletions made by close are compared.
        deletedBuffers.clear();
        music.close();
        // Nothing else plays a stream's buffers: they go with it, and a race
        // after race leaves no memory behind.
        EXPECT_EQ(cacheEntriesNamed(path), 0u);
        EXPECT_EQ(deletedBuffers, streamBuffers);
        for (ALuint b : streamBuffers) EXPECT_FALSE(alIsBuffer(b));
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
    // The effect's whole-file buffer stays cached for its next load.
    ASSERT_EQ(bufferCache.size(), 1u);
    EXPECT_EQ(bufferCache.begin()->first, effectBuffer);
    EXPECT_TRUE(alIsBuffer(effectBuffer));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundSourceTest, BothCasesOfAnExtensionLoad) {
    put("a.WAV", wavImage(1, 8, 8000, sineSamples(1, 8000, 80, 440, 0.5)));
    ASSERT_TRUE(writeOgg(dir + "/b.Ogg", 1, 22050, sweepSamples(1, 22050, 5000)));
    SoundSource a, b;
    EXPECT_TRUE(a.load(dir + "/a.WAV", false, false));
    EXPECT_TRUE(b.load(dir + "/b.Ogg", true, true));
    // One buffer for the WAV and two for the stream.
    EXPECT_EQ(bufferCache.size(), 3u);
    a.close();
    b.close();
}

// Whatever the reason for the refusal, the source must exist, accept every call, survive a second
// close and leave no OpenAL error for later code to find.
TEST_F(SoundSourceTest, FailedLoadsLeaveASilentSourceAndNoPendingError) {
    ASSERT_TRUE(writeOgg(dir + "/good.ogg", 2, 44100, sweepSamples(2, 44100, 40000)));
    const std::string good = readFileBytes(dir + "/good.ogg");
    put("mp3.mp3", "ID3 not ours");
    put("text.ogg", "this is not an Ogg Vorbis stream, just text");
    put("empty.ogg", "");
    // The first 200 bytes begin as a real Ogg file but end before the headers are complete.
    put("headers.ogg", good.substr(0, 200));

    struct Case {
        const char* name;
        std::string path;
        bool stream;
    } cases[] = {
        {"missing", dir + "/none.ogg", true},
        {"other extension", dir + "/mp3.mp3", true},
        {"not ogg", dir + "/text.ogg", true},
        {"not ogg, whole", dir + "/text.ogg", false},
        {"empty", dir + "/empty.ogg", true},
        {"cut in the headers", dir + "/headers.ogg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSource s;
        // Looping is asked for each time, so a refused stream must not try to refill or start over
        // in the calls that follow.
        EXPECT_FALSE(s.load(c.path, true, c.stream));
        // The frame function sets the gain through source whatever load said.
        ASSERT_NE(s.source, 0u);
        EXPECT_TRUE(alIsSource(s.source));
        alSourcef(s.source, AL_GAIN, 1.0f);
        s.play();
        s.updateStream();
        s.rewind();
        s.stop();
        s.close();
        s.close();
        // Checked inside the loop, so an error is reported under the case that caused it.
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
    EXPECT_TRUE(boxes->boxes().empty());
}

// Three kinds of damage to one good file. Cut or zeroed in its second half, it must load and keep
// looping over what is left; with bytes changed throughout the later part, it must be refused
// before anything is queued.
TEST_F(SoundSourceTest, DamagedOggStillPlaysWhatItCanWithoutHangingOrIsRefused) {
    ASSERT_TRUE(writeOgg(dir + "/good.ogg", 2, 44100, sweepSamples(2, 44100, 150000)));
    const std::string good = readFileBytes(dir + "/good.ogg");
    std::string flipped = good;
    // Changes every 61st byte from a third of the way in. An exclusive or with a non-zero value
    // always alters the byte.
    for (size_t i = good.size() / 3; i < good.size(); i += 61) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::string zeroed = good;
    for (size_t i = good.size() / 2; i < good.size(); ++i) zeroed[i] = 0;
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;  // false: nothing decodes, so the stream is refused
    } cases[] = {
        {"cut in the middle", good.substr(0, good.size() / 2), true},
        {"bytes flipped", flipped, false},
        {"second half zeroed", zeroed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("bad.ogg", c.bytes);
        resetAlRecord();
        SoundSource s;
        if (!c.loads) {
            // decodeOgg returns an empty string both when the file does not open and when no block
            // decodes, so either outcome meets the fixture.
            EXPECT_TRUE(decodeOgg(dir + "/bad.ogg").empty()) << "fixture";
            EXPECT_FALSE(s.load(dir + "/bad.ogg", true, true));
            EXPECT_TRUE(queuedChunks.empty());
            s.close();
            continue;
        }
        ASSERT_TRUE(s.load(dir + "/bad.ogg", true, true));
        s.play();
        s.stop();  // a stopped source counts all its buffers as played
        // A fixed number of updates: a refill that never finished would hang here.
        for (int i = 0; i < 10; ++i) s.updateStream();
        EXPECT_EQ(sourceInt(s.source, AL_BUFFERS_QUEUED), 2);
        // Two buffers queued by load, then both refilled by each of the ten updates: 2 + 10 * 2 =
        // 22.
        EXPECT_EQ(queuedChunks.size(), 22u);
        // Whatever it decoded comes in whole stereo frames.
        EXPECT_EQ(queuedStream(s.source).size() % 4, 0u);
        s.close();
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Covers a source that was never loaded, one with a whole buffer, one that streams and one already
// closed.
TEST_F(SoundSourceTest, RewindAndCloseAreSafeInEveryState) {
    put("fx.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 500, 440, 0.5)));
    ASSERT_TRUE(writeOgg(dir + "/m.ogg", 2, 44100, sweepSamples(2, 44100, 20000)));
    SoundSource never, wav, ogg;
    never.rewind();
    never.stop();
    never.play();
    never.close();
    ASSERT_TRUE(wav.load(dir + "/fx.wav", true, false));
    wav.play();
    wav.rewind();
    EXPECT_EQ(sourceInt(wav.source, AL_SOURCE_STATE), AL_INITIAL);
    ASSERT_TRUE(ogg.load(dir + "/m.ogg", true, true));
    ogg.play();
    ogg.rewind();
    EXPECT_EQ(sourceInt(ogg.source, AL_SOURCE_STATE), AL_INITIAL);
    // Rewinding a stream has to move the decoder as well as the source, or the next refill would
    // carry on from the old place.
    EXPECT_EQ(ov_pcm_tell(ogg.decoder), 0);
    // Saved before close, so the check below does not depend on what close leaves in the member.
    const ALuint oggSource = ogg.alSource;
    ogg.close();
    EXPECT_FALSE(alIsSource(oggSource));
    EXPECT_EQ(ogg.decoder, nullptr);
    EXPECT_FALSE(ogg.fileStream.is_open());
    // A name freed by close may be handed out again; a second close must not
    // take it from its new owner.
    ALuint other = 0;
    alGenSources(1, &other);
    ogg.close();
    ogg.rewind();
    EXPECT_TRUE(alIsSource(other));
    alDeleteSources(1, &other);
    wav.close();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

// The position and velocity members are applied at load; setPositionVelocity then changes the
// OpenAL source and leaves the members alone.
TEST_F(SoundSourceTest, SetPositionVelocityMovesOnlyTheOpenAlSource) {
    put("fx.wav", wavImage(1, 16, 22050, sineSamples(1, 22050, 50, 440, 0.5)));
    SoundSource s;
    s.position[0] = 3.0f;
    s.velocity[2] = -1.0f;
    ASSERT_TRUE(s.load(dir + "/fx.wav", false, false));
    ALfloat p[3], v[3];
    alGetSourcefv(s.source, AL_POSITION, p);
    alGetSourcefv(s.source, AL_VELOCITY, v);
    EXPECT_FLOAT_EQ(p[0], 3.0f);
    EXPECT_FLOAT_EQ(v[2], -1.0f);
    // The position comes first, then the velocity, so index 1 reads 2 and 5.
    s.setPositionVelocity(1, 2, 3, 4, 5, 6);
    alGetSourcefv(s.source, AL_POSITION, p);
    alGetSourcefv(s.source, AL_VELOCITY, v);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    EXPECT_FLOAT_EQ(v[1], 5.0f);
    // Still the values from before the load: 3 was set by hand and index 1 was never touched.
    EXPECT_FLOAT_EQ(s.position[0], 3.0f);
    EXPECT_FLOAT_EQ(s.position[1], 0.0f);
    s.close();
}

// These callbacks serve vorbisfile, which expects the manners of fread, fseek and ftell: a short
// count at the end, 0 for a seek that worked and -1 for one that did not.
TEST_F(SoundSourceTest, StreamCallbacksReadSeekAndTellTheFile) {
    put("bytes.bin", "0123456789");
    std::ifstream in(dir + "/bytes.bin", std::ios::binary);
    char got[16] = {};
    EXPECT_EQ(streamRead(got, 1, 4, &in), 4u);
    EXPECT_EQ(std::string(got, 4), "0123");
    EXPECT_EQ(streamTell(&in), 4);
    EXPECT_EQ(streamRead(got, 1, 16, &in), 6u);  // the end: what there was
    // Reading past the end sets the stream's fail state, in which tellg answers -1. The callback
    // must still report 10, and the seeks after it must work.
    EXPECT_EQ(streamTell(&in), 10);
    EXPECT_EQ(streamRead(got, 1, 4, &in), 0u);
    EXPECT_EQ(streamSeek(&in, 2, SEEK_SET), 0);
    EXPECT_EQ(streamTell(&in), 2);
    EXPECT_EQ(streamSeek(&in, 3, SEEK_CUR), 0);
    EXPECT_EQ(streamTell(&in), 5);
    // One byte before the end of ten: 10 - 1 = 9.
    EXPECT_EQ(streamSeek(&in, -1, SEEK_END), 0);
    EXPECT_EQ(streamTell(&in), 9);
    // An unknown origin is refused and the position stays at 9.
    EXPECT_EQ(streamSeek(&in, 0, 7), -1);
    EXPECT_EQ(streamTell(&in), 9);
    EXPECT_EQ(streamSeek(&in, -100, SEEK_SET), -1);
    // Reports success but leaves the file open: closing it is up to the stream's owner.
    EXPECT_EQ(streamClose(&in), 0);
    EXPECT_TRUE(in.is_open());
}

}  // namespace
