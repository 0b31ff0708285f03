// Ogg files the game cannot play as they claim: streams whose decode gives
// nothing or fails part-way, and pieces of more than two channels. libogg can
// crash re-reading a damaged file after a seek back to its start, so a
// damaged stream must never be sought again: it is refused or it ends.
#include "audio/sound_effect.h"
#include "audio/sound_source.h"
#include "audio_fixtures.h"

using namespace audiotest;

namespace {

class DamagedStreamTest : public AlTest {};

size_t cacheEntriesNamed(const std::string& name) {
    size_t n = 0;
    for (const auto& e : bufferCache) n += e.second.fileName == name;
    return n;
}

// A stereo piece of several audio pages after its two header pages.
std::string goodPiece(const std::string& dir) {
    const std::string path = dir + "/good.ogg";
    if (!writeOgg(path, 2, 44100, sweepSamples(2, 44100, 150000))) return std::string();
    return readFileBytes(path);
}

// Every audio page's body with one byte changed: the headers open, every
// page after them fails its checksum, so nothing decodes.
std::string everyAudioPageDamaged(const std::string& good) {
    std::string out = good;
    const auto pages = oggPages(good);
    for (size_t i = 2; i < pages.size(); ++i) out[pages[i].first + pages[i].second - 1] ^= 0x5A;
    return out;
}

// One audio page in the middle left out: the decoder meets a hole there.
std::string middlePageLost(const std::string& good) {
    const auto pages = oggPages(good);
    const auto lost = pages[2 + (pages.size() - 2) / 2];
    return good.substr(0, lost.first) + good.substr(lost.first + lost.second);
}

TEST_F(DamagedStreamTest, AStreamThatDecodesNothingIsRefusedWithoutASeek) {
    const std::string good = goodPiece(dir);
    ASSERT_GE(oggPages(good).size(), 5u) << "fixture: headers and several audio pages";
    const std::string bad = everyAudioPageDamaged(good);
    put("bad.ogg", bad);
    ASSERT_TRUE(decodeOgg(dir + "/bad.ogg").empty()) << "fixture: opens, decodes nothing";
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        resetAlRecord();
        SoundSource s;
        EXPECT_FALSE(s.load(dir + "/bad.ogg", loop, true));
        EXPECT_EQ(pcmSeeks, 0) << "the decoder was sought after a pass that gave nothing";
        EXPECT_EQ(s.decoder, nullptr);
        EXPECT_EQ(cacheEntriesNamed(dir + "/bad.ogg"), 0u) << "the refused stream's buffers stay behind";
        // The frame still sets the gain and plays through the silent source.
        ASSERT_NE(s.source, 0u);
        EXPECT_TRUE(alIsSource(s.source));
        EXPECT_EQ(sourceInt(s.source, AL_BUFFERS_QUEUED), 0);
        alSourcef(s.source, AL_GAIN, 1.0f);
        s.play();
        s.updateStream();
        s.rewind();
        s.close();
        EXPECT_EQ(pcmSeeks, 0);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(DamagedStreamTest, AStreamThatFailsPartWayPlaysWhatItDecodedOnceThenEnds) {
    const std::string good = goodPiece(dir);
    ASSERT_GE(oggPages(good).size(), 5u);
    put("holed.ogg", middlePageLost(good));
    const std::string onePass = decodeOgg(dir + "/holed.ogg");
    ASSERT_FALSE(onePass.empty());
    ASSERT_LT(onePass.size(), decodeOgg(dir + "/good.ogg").size()) << "fixture: a page's worth is missing";
    testing::internal::CaptureStderr();
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        resetAlRecord();
        SoundSource s;
        ASSERT_TRUE(s.load(dir + "/holed.ogg", loop, true));
        s.play();
        // Stopped, every queued buffer counts as played: each update refills
        // all it can, as after a long stall.
        s.stop();
        for (int i = 0; i < 12; ++i) s.updateStream();
        EXPECT_EQ(pcmSeeks, 0) << "the damaged piece was sought back to its start";
        // What decoded reached the queue once, in order, and nothing after it.
        EXPECT_EQ(queuedStream(s.source), onePass);
        // Looping, nothing is queued again; once, the end rewound the source.
        if (loop)
            EXPECT_EQ(sourceInt(s.source, AL_BUFFERS_QUEUED), 0);
        else
            EXPECT_EQ(sourceInt(s.source, AL_SOURCE_STATE), AL_INITIAL);
        // The game rewinds and plays the music again: still no seek.
        s.rewind();
        s.play();
        s.stop();
        for (int i = 0; i < 4; ++i) s.updateStream();
        EXPECT_EQ(pcmSeeks, 0);
        EXPECT_EQ(queuedStream(s.source), onePass);
        s.close();
        EXPECT_EQ(cacheEntriesNamed(dir + "/holed.ogg"), 0u);
    }
    // Named when the damage is met, and only once over both loads.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "korvessa: cannot play " + dir + "/holed.ogg: its data is damaged part-way\n");
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(DamagedStreamTest, AStreamWithoutDamageStillLoopsBySeeking) {
    const std::string good = goodPiece(dir);
    const std::string piece = decodeOgg(dir + "/good.ogg");
    ASSERT_FALSE(piece.empty());
    SoundSource s;
    ASSERT_TRUE(s.load(dir + "/good.ogg", true, true));
    s.play();
    s.stop();
    for (int i = 0; i < 6; ++i) s.updateStream();
    EXPECT_GE(pcmSeeks, 1);
    const std::string played = queuedStream(s.source);
    ASSERT_GT(played.size(), 2 * piece.size());
    size_t mismatch = std::string::npos;
    for (size_t i = 0; i < played.size() && mismatch == std::string::npos; ++i)
        if (played[i] != piece[i % piece.size()]) mismatch = i;
    EXPECT_EQ(mismatch, std::string::npos) << "the piece does not repeat whole";
    s.close();
}

struct ChannelCase {
    int channels;
    bool loads;
};

const ChannelCase channelCases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {6, false}, {8, false}};

TEST_F(DamagedStreamTest, OggOfMoreThanTwoChannelsIsRefusedStreamedOrWhole) {
    for (const ChannelCase& c : channelCases) {
        const std::string path = dir + "/ch" + std::to_string(c.channels) + ".ogg";
        ASSERT_TRUE(writeOgg(path, c.channels, 22050, sweepSamples(c.channels, 22050, 30000)));
        int channels = 0;
        ASSERT_FALSE(decodeOgg(path, &channels).empty());
        ASSERT_EQ(channels, c.channels) << "fixture";
        for (const bool stream : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.channels << " channels, " << (stream ? "streamed" : "whole"));
            bufferCache.clear();
            SoundSource s;
            EXPECT_EQ(s.load(path, true, stream), c.loads);
            EXPECT_EQ(s.decoder != nullptr, c.loads);
            if (c.loads) {
                ASSERT_FALSE(bufferCache.empty());
                const ALint frame = 2 * c.channels;
                for (const auto& e : bufferCache) {
                    EXPECT_EQ(e.second.format, c.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
                    EXPECT_EQ(bufferInt(e.first, AL_SIZE) % frame, 0) << "a buffer of part frames";
                }
            } else {
                EXPECT_TRUE(bufferCache.empty()) << "a buffer was made for a refused piece";
                EXPECT_TRUE(alIsSource(s.source));
                EXPECT_EQ(sourceInt(s.source, AL_BUFFERS_QUEUED), 0);
                EXPECT_EQ(sourceInt(s.source, AL_BUFFER), 0);
            }
            s.play();
            s.updateStream();
            s.close();
        }
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

// ALUT's WAV loader takes one or two channels only; what it refuses gives the
// silent effect of any file it cannot read.
TEST_F(DamagedStreamTest, WavEffectsOfMoreThanTwoChannelsAreSilent) {
    for (const ChannelCase& c : channelCases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels");
        const int frames = 600;
        put("fx.wav", wavImage(c.channels, 16, 22050, sineSamples(c.channels, 22050, frames, 440, 0.5)));
        SoundEffect fx = {};
        fx.load((dir + "/fx.wav").c_str(), false);
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_SIZE), c.loads ? frames * c.channels * 2 : 0);
        EXPECT_EQ(bufferInt(fx.alBuffer, AL_CHANNELS), c.loads ? c.channels : 1);
        fx.play();
        fx.release();
        // The sound source's WAV path shares the loader and its refusal.
        bufferCache.clear();
        SoundSource s;
        EXPECT_EQ(s.load(dir + "/fx.wav", false, false), c.loads);
        const ALuint buffer = static_cast<ALuint>(sourceInt(s.source, AL_BUFFER));
        if (c.loads) {
            EXPECT_EQ(bufferInt(buffer, AL_SIZE), frames * c.channels * 2);
        } else {
            EXPECT_EQ(buffer, 0u) << "a refused file leaves the source without a buffer";
        }
        s.close();
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(boxes->boxes().empty());
}

}  // namespace
