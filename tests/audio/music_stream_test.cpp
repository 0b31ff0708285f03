/*
 * Checks streamed music by comparing the bytes queued on a source with a reference decode of the
 * same file. Each test writes a sweep as Ogg, loads it into a SoundSource as a stream, and calls
 * updateStream as a game loop would. Most of the checking is done without waiting for sound:
 * stopping a source makes OpenAL count its queued buffers as played, so the next update refills
 * them. One test runs in real time instead, and the last uses the global music sources with
 * backslash paths.
 */
#include <chrono>
#include <thread>

#include "audio/music.h"
#include "audio/sound_source.h"
#include "audio_fixtures.h"
#include "support/paths.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

using namespace audiotest;

namespace {

class MusicStreamTest : public AlTest {};


// The chunk sizes a gapless looping stream queues: buffers of the stream size,
// with a short one wherever the piece ends.
std::vector<size_t> expectedLoopChunks(size_t piece, size_t chunks) {
    // A chunk never crosses the end of the piece. With buffers of 262144 bytes, 150000 stereo
    // frames (600000 bytes) give 262144, 262144, 75712 and then 262144 again.
    std::vector<size_t> out;
    size_t at = 0;
    while (out.size() < chunks) {
        const size_t n = std::min<size_t>(streamBufferBytes, piece - at);
        out.push_back(n);
        at += n;
        if (at == piece) at = 0;
    }
    return out;
}

// Where the played stream first differs from the piece repeated; npos if never.
size_t firstMismatch(const std::string& played, const std::string& piece) {
    // An empty stream also returns npos, so callers check the length or the number of chunks
    // separately.
    for (size_t i = 0; i < played.size(); ++i)
        if (played[i] != piece[i % piece.size()]) return i;
    return std::string::npos;
}

struct StreamCase {
    const char* name;
    int channels, rate, frames;
};

// Lengths on and around the buffer size, where a loop is most easily cut wrong. At 2 bytes a
// sample, 65536 stereo frames and 131072 mono frames both come to 262144 bytes.
const StreamCase loopCases[] = {
    {"stereo, shorter than a buffer", 2, 44100, 20000},
    {"stereo, exactly one buffer", 2, 44100, 65536},
    {"stereo, exactly two buffers", 2, 44100, 131072},
    {"stereo, two and a bit", 2, 44100, 150000},
    {"mono, shorter than a buffer", 1, 22050, 30000},
    {"mono, exactly one buffer", 1, 22050, 131072},
    {"mono, one and a half", 1, 22050, 200000},
};

TEST_F(MusicStreamTest, LoopingStreamQueuesThePieceOverAndOverWithoutGapOrStaleData) {
    for (const StreamCase& c : loopCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/piece.ogg";
        ASSERT_TRUE(writeOgg(path, c.channels, c.rate, sweepSamples(c.channels, c.rate, c.frames)));
        const std::string piece = decodeOgg(path);
        // The expected chunks are worked out from this size, so a piece that lost frames in
        // encoding must stop the test here.
        ASSERT_EQ(piece.size(), static_cast<size_t>(c.frames * c.channels * 2)) << "fixture decodes whole";
        resetAlRecord();

        SoundSource music;
        ASSERT_TRUE(music.load(path, true, true));
        // Played and stopped: a stopped source counts every queued buffer as
        // played, so each update refills both, as after a long stall.
        music.play();
        music.stop();
        const int updates = 8;
        for (int i = 0; i < updates; ++i) music.updateStream();
        EXPECT_EQ(sourceInt(music.source, AL_SOURCE_STATE), AL_STOPPED) << "refills never restart a stopped stream";
        EXPECT_EQ(sourceInt(music.source, AL_BUFFERS_QUEUED), 2);

        std::vector<size_t> sizes;
        for (const QueuedChunk& q : queuedChunks)
            if (q.source == music.source) sizes.push_back(q.data.size());
        // Two buffers queued at the start plus two for each of 8 updates makes 18 chunks.
        const std::vector<size_t> expected = expectedLoopChunks(piece.size(), 2 + 2 * updates);
        EXPECT_EQ(sizes, expected);
        const std::string played = queuedStream(music.source);
        // Makes sure the comparison below crosses the loop point several times. The longest case,
        // three chunks a piece, still gives six rounds.
        EXPECT_GE(played.size(), 3 * piece.size());
        EXPECT_EQ(firstMismatch(played, piece), std::string::npos);
        music.close();
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(MusicStreamTest, StreamWithoutLoopPlaysOnceThenStopsRewound) {
    const StreamCase cases[] = {
        {"shorter than a buffer", 2, 44100, 20000},
        {"exactly two buffers", 2, 44100, 131072},
        {"two and a bit", 2, 44100, 150000},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/once.ogg";
        ASSERT_TRUE(writeOgg(path, c.channels, c.rate, sweepSamples(c.channels, c.rate, c.frames)));
        const std::string piece = decodeOgg(path);
        resetAlRecord();
        SoundSource s;
        ASSERT_TRUE(s.load(path, false, true));
        s.play();
        // Each round stops the source to make its buffers count as played, then updates.
        // AL_INITIAL is the state of a rewound source; the limit of 6 keeps a stream that never
        // ends from hanging the test.
        for (int i = 0; i < 6 && sourceInt(s.source, AL_SOURCE_STATE) != AL_INITIAL; ++i) {
            s.stop();
            s.updateStream();
        }
        EXPECT_EQ(sourceInt(s.source, AL_SOURCE_STATE), AL_INITIAL);
        // The decoder must be back at the first frame too, not only the source.
        EXPECT_EQ(ov_pcm_tell(s.decoder), 0);
        EXPECT_EQ(queuedStream(s.source), piece);
        // Rewound, nothing counts as played: it stays silent until played again.
        const size_t queued = queuedChunks.size();
        s.updateStream();
        EXPECT_EQ(queuedChunks.size(), queued);
        s.close();
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(MusicStreamTest, PlayingStreamKeepsPlayingAsItIsRefilled) {
    // 0.1 s a piece at 44.1 kHz: the buffers run out many times in a second
    // unless the refills keep up.
    const std::string path = dir + "/short.ogg";
    // 4410 frames of 4 bytes are 17640 bytes, so two queued buffers hold only 0.2 s of sound.
    ASSERT_TRUE(writeOgg(path, 2, 44100, sweepSamples(2, 44100, 4410)));
    const std::string piece = decodeOgg(path);
    ASSERT_EQ(piece.size(), 4410u * 4);
    SoundSource music;
    ASSERT_TRUE(music.load(path, true, true));
    alSourcef(music.source, AL_GAIN, 1.0f);
    music.play();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < until) {
        music.updateStream();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(sourceInt(music.source, AL_SOURCE_STATE), AL_PLAYING);
    // In 700 ms about seven pieces of 0.1 s play. Asking for six chunks, the first two included,
    // leaves room for a slow machine.
    EXPECT_GE(queuedChunks.size(), 6u);
    EXPECT_EQ(firstMismatch(queuedStream(music.source), piece), std::string::npos);
    music.close();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicStreamTest, GameMusicLoadsFromItsBackslashPaths) {
    testsupport::ScopedWorkDir work("music");
    // writeOgg opens its file with fopen, which makes no folders, so base/music has to exist
    // first.
    ASSERT_TRUE(testsupport::writeFile("base/music/.keep", "", 0));
    ASSERT_TRUE(writeOgg("base/music/menu.ogg", 2, 44100, sweepSamples(2, 44100, 30000)));
    EXPECT_TRUE(menuMusic.load(".\\base\\music\\menu.ogg", true, true));
    EXPECT_EQ(sourceInt(menuMusic.source, AL_BUFFERS_QUEUED), 2);
    // The cache must keep the name exactly as given, backslashes included, with one entry for each
    // of the two stream buffers.
    size_t named = 0;
    for (const auto& e : bufferCache) named += e.second.fileName == ".\\base\\music\\menu.ogg";
    EXPECT_EQ(named, 2u);
    // No race music file: the race runs silent, and the frame's gain through
    // source raises nothing.
    EXPECT_FALSE(raceMusic.load(".\\base\\music\\3.ogg", true, true));
    alSourcef(raceMusic.source, AL_GAIN, 0.5f);
    raceMusic.updateStream();
    raceMusic.play();
    raceMusic.rewind();
    raceMusic.close();
    menuMusic.updateStream();
    // menuMusic is global and outlives the test, so it is closed while the context its source
    // belongs to is still current.
    menuMusic.close();
    // OpenAL holds the first error until it is read, so one check here covers the calls on the
    // source that failed to load.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

}  // namespace
