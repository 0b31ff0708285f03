/*
 * Tests the player that copies a whole Ogg file into memory and streams it from there through two
 * OpenAL buffers. The usual path is openFile, start, then refill over and over until it returns
 * false, then stopSource and releaseAll; the recorded queue is compared with decodeOgg's output
 * for the same file. Other tests feed it short, cut, damaged or missing files and check the thrown
 * text and that the copy is freed. The last test calls the decoder's memory callbacks directly on
 * a small array, without OpenAL.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "audio/ogg_memory_player.h"
#include "audio_fixtures.h"
#include "support/paths.h"

using namespace audiotest;

namespace {

// Ogg Vorbis through libvorbisenc, with user comments of the test's choosing.
bool encodeOgg(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples,
               const std::vector<std::string>& comments) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // Comments must be in place before the headers are made, since the second header packet
    // carries them.
    for (const std::string& c : comments) vorbis_comment_add(&vc, c.c_str());
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &commentPacket);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Writes whatever page the last flush or pageout filled in, so it may be called only after one
    // of them succeeded.
    auto writePage = [&]() {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    };
    while (ogg_stream_flush(&os, &page)) writePage();
    // Has to run after each write to the encoder, and once more after the end mark, or finished
    // blocks stay inside it.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) writePage();
            }
        }
    };
    // Counts whole frames only; leftover samples that don't fill all channels are dropped.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t at = 0; at < frames;) {
        // The last block is shorter: 70000 frames make 17 blocks of 4096 and one of 368.
        const size_t n = std::min<size_t>(4096, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buf[c][i] = samples[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
        at += n;
    }
    // Without this end mark the last frames would not come out, and decoded sizes would not match
    // the frame count.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) writePage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}

class OggMemoryPlayerTest : public AlTest {
protected:
    // A piece of frames sample frames written under the working folder.
    std::string piece(const char* name, int channels, int rate, int frames,
                      const std::vector<std::string>& comments = {}) {
        const std::string path = dir + "/" + name;
        // ASSERT can't be used in a function that returns a value, so a failed encode is only
        // noted here and the path is returned all the same.
        EXPECT_TRUE(encodeOgg(path, channels, rate, sweepSamples(channels, rate, frames), comments));
        return path;
    }
};

// Drives a started player as the frames would, with the source sped up so the
// null device plays a buffer in a few milliseconds. False when it did not end.
bool playToTheEnd(OggMemoryPlayer& player, int* refills) {
    // By the play cases below, a chunk is 32768 stereo frames, or 0.74 s at 44100 Hz; at 200 times
    // the speed that is under 4 ms.
    alSourcef(player.source, AL_PITCH, 200.0f);
    *refills = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        // Counted before the call, so the final refill that returns false is included and the
        // count is at least 1.
        ++*refills;
        // refill comes before the restart on purpose. Playing a stopped source begins again at the
        // head of its queue, so played buffers must be taken off first or they would be heard
        // twice.
        if (!player.refill()) return true;
        // An underrun stops the source; start plays the queue on.
        if (!player.isSourcePlaying()) alSourcePlay(player.source);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Returns the thrown text, or a marker that can't be confused with an empty one. Only std::string
// is caught; an exception of another type passes through and fails the test.
std::string thrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::string& text) {
        return text;
    }
    return "(nothing thrown)";
}

// Five codes have their own text and everything else shares one. The table includes codes lying
// between the listed ones (-130, -131) as well as 0 and a positive value. -3 is vorbisfile's code
// for a hole in the data, which the damaged file further down runs into.
TEST(OggErrorText, EveryCodeHasItsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {-128, "Read from media."},
        {-129, "Internal logic fault (bug or heap/stack corruption."},
        {-132, "Not Vorbis data."},
        {-133, "Invalid Vorbis header."},
        {-134, "Vorbis version mismatch."},
        {-3, "Unknown Ogg error."},
        {-130, "Unknown Ogg error."},
        {-131, "Unknown Ogg error."},
        {-137, "Unknown Ogg error."},
        {0, "Unknown Ogg error."},
        {1, "Unknown Ogg error."},
    };
    for (const auto& c : cases) EXPECT_EQ(oggErrorText(c.code), c.text) << c.code;
}

struct PlayCase {
    const char* name;
    int channels, rate, frames;
    ALenum format;
};

TEST_F(OggMemoryPlayerTest, PlaysTheWholePieceFromItsMemoryCopyOnce) {
    // At 2 bytes a sample, 65536 stereo frames are 262144 bytes, or two chunks of 131072. 100000
    // stereo frames are 400000 bytes: three full chunks and one of 6784.
    const PlayCase cases[] = {
        {"stereo, three and a bit chunks", 2, 44100, 100000, AL_FORMAT_STEREO16},
        {"stereo, exactly two chunks", 2, 44100, 65536, AL_FORMAT_STEREO16},
        {"mono, two and a half chunks", 1, 22050, 163840, AL_FORMAT_MONO16},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetAlRecord();
        const std::string path = piece("piece.ogg", c.channels, c.rate, c.frames);
        // The bytes and the reference decode are both taken now, because the file is deleted
        // before playing starts.
        const std::string file = readFileBytes(path);
        const std::string pcm = decodeOgg(path);
        ASSERT_EQ(pcm.size(), static_cast<size_t>(c.frames * c.channels * 2));

        OggMemoryPlayer player;
        player.openFile(path);
        // Everything from here on comes from the copy.
        ASSERT_EQ(unlink(path.c_str()), 0);
        // This has to hold before the next check, which reads file.size() bytes from the copy.
        ASSERT_EQ(player.imageSize, static_cast<int32_t>(file.size()));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(player.fileImage), file.size()), file);
        EXPECT_EQ(player.format, c.format);
        EXPECT_EQ(player.info->rate, c.rate);
        EXPECT_TRUE(alIsSource(player.source));

        ALint relative = 0;
        alGetSourcei(player.source, AL_SOURCE_RELATIVE, &relative);
        // A source placed relative to the listener and with no rolloff sounds the same wherever
        // the listener goes, as music should.
        EXPECT_EQ(relative, AL_TRUE);
        // Starts at a value the player would not set, so a query that writes nothing fails the
        // check.
        ALfloat rolloff = -1.0f;
        alGetSourcef(player.source, AL_ROLLOFF_FACTOR, &rolloff);
        EXPECT_EQ(rolloff, 0.0f);

        ASSERT_TRUE(player.start());
        EXPECT_TRUE(player.isSourcePlaying());
        // start fills and queues both buffers before playing; the rest of the piece comes from
        // refill.
        ASSERT_EQ(queuedChunks.size(), 2u);
        int refills = 0;
        ASSERT_TRUE(playToTheEnd(player, &refills));
        EXPECT_GE(refills, 1);

        // Every byte of the piece queued once, in order, in whole chunks but the last.
        EXPECT_EQ(queuedStream(player.source), pcm);
        for (size_t i = 0; i + 1 < queuedChunks.size(); ++i)
            EXPECT_EQ(queuedChunks[i].data.size(), static_cast<size_t>(oggMemoryChunkBytes)) << i;
        // Once the data is out, nothing more is queued: the player does not loop.
        const size_t queued = queuedChunks.size();
        // Goes on calling refill after the end, with pauses, so that buffers still playing have
        // time to finish and be offered for refilling.
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            player.refill();
        }
        EXPECT_EQ(queuedChunks.size(), queued);
        EXPECT_FALSE(player.decodeChunk(player.buffers[0]));

        // The names are copied because they are needed after releaseAll, when the player's own
        // fields can no longer be relied on.
        const ALuint source = player.source;
        const ALuint buffers[2] = {player.buffers[0], player.buffers[1]};
        player.stopSource();
        EXPECT_FALSE(player.isSourcePlaying());
        player.releaseAll();
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        EXPECT_FALSE(alIsSource(source));
        EXPECT_FALSE(alIsBuffer(buffers[0]));
        EXPECT_FALSE(alIsBuffer(buffers[1]));
        EXPECT_EQ(player.fileImage, nullptr);
        // Released twice: nothing left to free, nothing raised.
        player.releaseAll();
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(OggMemoryPlayerTest, PieceShorterThanTwoChunksDoesNotStart) {
    // Shorter than one chunk: decoded into the first buffer, nothing for the second.
    const std::string path = piece("short.ogg", 2, 44100, 20000);
    OggMemoryPlayer player;
    player.openFile(path);
    EXPECT_FALSE(player.start());
    EXPECT_FALSE(player.isSourcePlaying());
    // A start that can't fill both buffers must queue neither, or half a start would be left on
    // the source.
    EXPECT_TRUE(queuedChunks.empty());
    ALint queued = -1;
    alGetSourcei(player.source, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 0);
    player.releaseAll();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OggMemoryPlayerTest, StartWhilePlayingChangesNothing) {
    // 800000 bytes of PCM leave plenty undecoded after the first two chunks, so a second start
    // that decoded again would have data to take.
    const std::string path = piece("long.ogg", 2, 44100, 200000);
    OggMemoryPlayer player;
    player.openFile(path);
    ASSERT_TRUE(player.start());
    // Two positions are kept: readPos is in the compressed copy, ov_pcm_tell in the decoded sound.
    // The decoder reads ahead, so it could decode more without readPos moving.
    const int32_t readPos = player.readPos;
    const ogg_int64_t decodedAt = ov_pcm_tell(&player.decoder);
    EXPECT_TRUE(player.start());
    EXPECT_EQ(queuedChunks.size(), 2u);
    EXPECT_EQ(player.readPos, readPos);
    EXPECT_EQ(ov_pcm_tell(&player.decoder), decodedAt);
    player.stopSource();
    player.releaseAll();
}

TEST_F(OggMemoryPlayerTest, MissingOrDamagedFilesThrowTheirText) {
    const std::string good = readFileBytes(piece("good.ogg", 2, 44100, 70000));
    // Keeps the cuts at 40 and 200 bytes well inside the file. The first Ogg page of a Vorbis
    // stream is 58 bytes, so 40 ends within the first header and 200 after it, with the other
    // headers incomplete.
    ASSERT_GT(good.size(), 4000u);
    std::string notVorbis = good;
    // The identification packet's "vorbis" signature.
    const size_t sig = notVorbis.find("vorbis");
    ASSERT_NE(sig, std::string::npos);
    notVorbis[sig] = 'X';

    // A null file name leaves the path at absent.ogg, which no case writes. The missing file gets
    // the text for opening; the rest open but hold no usable Vorbis stream and share the text for
    // reading.
    const struct {
        const char* name;
        const char* file;  // null: no file at all
        std::string bytes;
        const char* text;
        bool folder = false;  // file names a folder instead
    } cases[] = {
        {"missing", nullptr, "", "Could not open Ogg file."},
        {"empty", "empty.ogg", "", "Could not read Ogg file from memory"},
        {"text", "text.ogg", "this is no music at all, only words", "Could not read Ogg file from memory"},
        {"first bytes only", "cut.ogg", good.substr(0, 40), "Could not read Ogg file from memory"},
        {"headers cut", "headers.ogg", good.substr(0, 200), "Could not read Ogg file from memory"},
        {"not vorbis", "other.ogg", notVorbis, "Could not read Ogg file from memory"},
        {"a folder", "folder.ogg", "", "Could not read Ogg file from memory", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/absent.ogg";
        if (c.folder) {
            // Writing a file inside is what makes the folder. On Linux a folder can be opened for
            // reading but yields no data, hence the text for reading and not the one for opening.
            put(std::string(c.file) + "/inside", "x");
            path = dir + "/" + c.file;
        } else if (c.file) {
            put(c.file, c.bytes);
            path = dir + "/" + c.file;
        }
        // A new player for each case, so the null copy and the source of 0 show the result of this
        // attempt alone.
        OggMemoryPlayer player;
        EXPECT_EQ(thrownBy([&] { player.openFile(path); }), c.text);
        // Nothing of the attempt stays allocated, and releasing is harmless.
        EXPECT_EQ(player.fileImage, nullptr);
        EXPECT_EQ(player.source, 0u);
        EXPECT_EQ(thrownBy([&] { player.releaseAll(); }), "(nothing thrown)");
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(OggMemoryPlayerTest, FileCutShortPlaysWhatIsThere) {
    const std::string path = piece("whole.ogg", 2, 44100, 150000);
    const std::string whole = readFileBytes(path);
    // Two thirds of 600000 decoded bytes is about 400000, enough for the two chunks that start
    // needs. The cut may fall within a page, which is then lost as a whole.
    put("cut.ogg", whole.substr(0, whole.size() * 2 / 3));
    OggMemoryPlayer player;
    player.openFile(dir + "/cut.ogg");
    ASSERT_TRUE(player.start());
    int refills = 0;
    ASSERT_TRUE(playToTheEnd(player, &refills));
    const std::string played = queuedStream(player.source);
    const std::string pcm = decodeOgg(path);
    // Compared with another decode of the cut file, since how many frames survive depends on where
    // the page ends fall.
    EXPECT_EQ(played, decodeOgg(dir + "/cut.ogg"));
    EXPECT_GT(played.size(), static_cast<size_t>(oggMemoryChunkBytes));
    // Shows that the cut did remove sound; the next check shows that what remains is the
    // beginning, unchanged.
    EXPECT_LT(played.size(), pcm.size());
    EXPECT_EQ(played, pcm.substr(0, played.size()));
    player.releaseAll();
}

TEST_F(OggMemoryPlayerTest, DecoderErrorInTheMiddleThrowsOutOfRefill) {
    const std::string path = piece("long.ogg", 2, 44100, 400000);
    // 1600000 bytes of PCM make a little over 12 chunks, so damage three quarters of the way
    // through lies near the ninth. XOR with a mask that isn't zero changes each of the 64 bytes,
    // whatever it held.
    std::string bytes = readFileBytes(path);
    // Damage a page well past the first two chunks: its checksum fails.
    for (size_t i = bytes.size() * 3 / 4; i < bytes.size() * 3 / 4 + 64; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    put("damaged.ogg", bytes);

    OggMemoryPlayer player;
    player.openFile(dir + "/damaged.ogg");
    ASSERT_TRUE(player.start());
    alSourcef(player.source, AL_PITCH, 200.0f);
    std::string thrown;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (thrown.empty() && std::chrono::steady_clock::now() < giveUp) {
        // The try is inside the loop because the first refills must succeed; the text caught ends
        // the loop.
        try {
            // Reaching the end with no error leaves thrown empty, and the comparison below then
            // fails.
            if (!player.refill()) break;
        } catch (const std::string& text) {
            thrown = text;
        }
        if (!player.isSourcePlaying()) alSourcePlay(player.source);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A hole in the data is not one of the listed codes.
    EXPECT_EQ(thrown, "Unknown Ogg error.");
    // After the throw the player must still be able to stop and free everything.
    player.stopSource();
    player.releaseAll();
    EXPECT_EQ(player.fileImage, nullptr);
}

TEST_F(OggMemoryPlayerTest, OpeningAgainReleasesTheFirstFile) {
    OggMemoryPlayer player;
    player.openFile(piece("a.ogg", 2, 44100, 70000));
    const ALuint firstBuffers[2] = {player.buffers[0], player.buffers[1]};
    // Mono at another rate, so the format and size checked below can only come from the second
    // file.
    player.openFile(piece("b.ogg", 1, 22050, 70000));
    // Deletion is checked through the recorded calls and not with alIsBuffer, because OpenAL may
    // give the freed names to the second file's buffers.
    ASSERT_EQ(deletedBuffers.size(), 2u);
    EXPECT_EQ(deletedBuffers[0], firstBuffers[0]);
    EXPECT_EQ(deletedBuffers[1], firstBuffers[1]);
    EXPECT_TRUE(alIsSource(player.source));
    EXPECT_EQ(player.imageSize, static_cast<int32_t>(readFileBytes(dir + "/b.ogg").size()));
    EXPECT_EQ(player.format, AL_FORMAT_MONO16);
    player.releaseAll();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OggMemoryPlayerTest, OpenAlErrorPendingAtOpenThrowsAndFreesTheCopy) {
    const std::string path = piece("a.ogg", 2, 44100, 70000);
    // Source 0 is never a valid name. The error stays pending until somebody reads it, which here
    // is openFile's own check.
    alSourcef(0, AL_PITCH, 1.0f);  // leaves AL_INVALID_NAME pending
    OggMemoryPlayer player;
    EXPECT_EQ(thrownBy([&] { player.openFile(path); }), "OpenAL error was raised.");
    EXPECT_EQ(player.fileImage, nullptr);
    // openFile read the error when it threw, and its cleanup raised no new one.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Builds the expected text from a separate vorbisfile read of the same file, without the user
// comments, which each case adds itself. The column spacing is part of what is compared.
std::string expectedInfo(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return "(no file)";
    const vorbis_info* vi = ov_info(&vf, -1);
    const vorbis_comment* vc = ov_comment(&vf, -1);
    std::ostringstream s;
    s << "version         " << vi->version << "\n"
      << "channels        " << vi->channels << "\n"
      << "rate (hz)       " << vi->rate << "\n"
      << "bitrate upper   " << vi->bitrate_upper << "\n"
      << "bitrate nominal " << vi->bitrate_nominal << "\n"
      << "bitrate lower   " << vi->bitrate_lower << "\n"
      << "bitrate window  " << vi->bitrate_window << "\n\n"
      << "vendor " << vc->vendor << "\n";
    // vi and vc point into vf, so the text has to be complete before this call.
    ov_clear(&vf);
    return s.str();
}

TEST_F(OggMemoryPlayerTest, PrintInfoListsTheStreamAndItsComments) {
    const struct {
        const char* name;
        int channels, rate;
        std::vector<std::string> comments;
        std::string commentLines;
    } cases[] = {
        {"no comments", 2, 44100, {}, ""},
        {"two comments", 1, 22050, {"TITLE=Night Run", "ARTIST=Korvessa"}, "   TITLE=Night Run\n   ARTIST=Korvessa\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = piece("info.ogg", c.channels, c.rate, 30000, c.comments);
        const std::string fixed = expectedInfo(path);
        // expectedInfo returns a short marker when the file does not open; this stops the test
        // before such a text is compared. It comes before the capture starts, so leaving here
        // keeps no capture open.
        ASSERT_NE(fixed.find("rate (hz)       " + std::to_string(c.rate) + "\n"), std::string::npos);
        OggMemoryPlayer player;
        player.openFile(path);
        testing::internal::CaptureStdout();
        player.printInfo();
        const std::string printed = testing::internal::GetCapturedStdout();
        // Each comment stands on its own line after three spaces, and an empty line closes the
        // list even when there are none.
        EXPECT_EQ(printed, fixed + c.commentLines + "\n");
        player.releaseAll();
    }
}

TEST(OggMemoryCallbacks, ReadSeekAndTellStayInsideTheCopy) {
    uint8_t image[100];
    // Each byte holds its own index, so a byte read back tells where it came from.
    for (int i = 0; i < 100; ++i) image[i] = static_cast<uint8_t>(i);
    OggMemoryPlayer player;
    // The player only borrows this stack array; it must be taken away again before anything could
    // free it.
    player.fileImage = image;
    player.imageSize = 100;

    // Every target is held between 0 and the size of 100: from 50, a step of 80 gives 130 and ends
    // at 100, and a step of -80 gives -30 and ends at 0. For the huge forward step from the end,
    // 100 + INT64_MAX does not fit 64 bits, so the limit can't be applied to a plain sum.
    const struct {
        const char* name;
        int32_t from;
        int64_t offset;
        int origin;
        int32_t to;
    } seeks[] = {
        {"start", 50, 10, SEEK_SET, 10},
        {"start past the end", 50, 500, SEEK_SET, 100},
        {"start before it", 50, -5, SEEK_SET, 0},
        {"current forward", 50, 20, SEEK_CUR, 70},
        {"current past the end", 50, 80, SEEK_CUR, 100},
        {"current back", 50, -30, SEEK_CUR, 20},
        {"current back past the start", 50, -80, SEEK_CUR, 0},
        {"current, huge back", 50, INT64_MIN, SEEK_CUR, 0},
        {"end", 50, -10, SEEK_END, 90},
        {"end itself", 50, 0, SEEK_END, 100},
        {"end forward", 50, 7, SEEK_END, 100},
        {"end, huge back", 50, INT64_MIN, SEEK_END, 0},
        {"end, huge forward", 50, INT64_MAX, SEEK_END, 100},
    };
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.name);
        player.readPos = s.from;
        EXPECT_EQ(VorbisSeek(&player, s.offset, s.origin), 0);
        EXPECT_EQ(player.readPos, s.to);
        EXPECT_EQ(memoryTell(&player), s.to);
    }

    player.readPos = 40;
    testing::internal::CaptureStdout();
    // An unknown origin is reported on stdout, yet still returns 0 and leaves the position alone.
    EXPECT_EQ(VorbisSeek(&player, 3, 7), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** ERROR *** Unknown seek command in VorbisSeek\n");
    EXPECT_EQ(player.readPos, 40);

    uint8_t out[128] = {};
    player.readPos = 90;
    // Asked for 4 items of 4 bytes with 10 bytes left, it returns 10: the result counts bytes, not
    // whole items as fread's would.
    EXPECT_EQ(memoryRead(out, 4, 4, &player), 10u);
    EXPECT_EQ(out[0], 90);
    EXPECT_EQ(out[9], 99);
    EXPECT_EQ(player.readPos, 100);
    // An old error is planted first, so the check after the read shows that the callback itself
    // clears errno.
    errno = EIO;
    EXPECT_EQ(memoryRead(out, 1, 64, &player), 0u);
    // The end is no read error to the decoder.
    EXPECT_EQ(errno, 0);
    player.readPos = 0;
    // The product of size and count is too large for size_t, and the answer must still be just the
    // 100 bytes there are. That also keeps the copy within the 128 bytes of out.
    EXPECT_EQ(memoryRead(out, SIZE_MAX / 2, 4, &player), 100u);
    EXPECT_EQ(memoryRead(out, 0, 4, &player), 0u);
    EXPECT_EQ(memoryClose(&player), 1);
    player.fileImage = nullptr;  // the test's own array
}

}  // namespace
