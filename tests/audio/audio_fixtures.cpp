/*
 * Builds WAV and Ogg Vorbis input for the audio tests and records what reaches OpenAL. The extern
 * "C" functions carry the library's own names, note their arguments in shared records and forward
 * to the real function. Bytes are remembered at alBufferData and copied into queuedChunks at queue
 * time, so queuedStream can rebuild what a source received even after its buffers are refilled.
 * The records belong to the whole process, and AlTest::SetUp clears them through resetAlRecord
 * before a test body runs. writeOgg and decodeOgg call the Vorbis libraries directly, which gives
 * tests a reference apart from SoundSource.
 */
#include "audio_fixtures.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <dlfcn.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "audio/sound_source.h"
#include "platform/message_box.h"
#include "support/paths.h"

namespace audiotest {

std::vector<QueuedChunk> queuedChunks;
std::vector<ALuint> deletedBuffers;
int pcmSeeks = 0;
// The latest bytes given to each buffer name. Deleting a buffer leaves its entry, and the next
// alBufferData on a reused name replaces it.
static std::map<ALuint, std::string> bufferContents;

// Forgets buffer contents too, so call it before a load: a buffer filled before the reset and
// queued after it is recorded with empty data.
void resetAlRecord() {
    queuedChunks.clear();
    deletedBuffers.clear();
    bufferContents.clear();
    pcmSeeks = 0;
}

// A page is 27 fixed bytes, a table with one length byte per segment, then the body. With segment
// lengths 255, 255 and 10 the page takes 27 + 3 + 520 = 550 bytes.
std::vector<std::pair<size_t, size_t>> oggPages(const std::string& bytes) {
    std::vector<std::pair<size_t, size_t>> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        // The cast matters: where char is signed, a count of 128 or more would turn negative and
        // become a huge size_t.
        const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (at + 27 + segments > bytes.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(bytes[at + 27 + i]);
        const size_t length = 27 + segments + body;
        if (at + length > bytes.size()) break;
        pages.emplace_back(at, length);
        at += length;
    }
    return pages;
}

// A buffer queued several times counts each time, with the bytes it held at that queue call.
std::string queuedStream(ALuint source) {
    std::string out;
    for (const QueuedChunk& c : queuedChunks)
        if (c.source == source) out += c.data;
    return out;
}

}  // namespace audiotest

// The test binary's own entry points stand in front of the library's: they note
// what each buffer holds and what is queued, then pass the call on.
extern "C" {
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    typedef void (*Fn)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);
    // RTLD_NEXT finds the definition after this one; a default lookup could return this very
    // function and recurse. The static keeps the lookup to the first call.
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "alBufferData"));
    if (data && size > 0)
        audiotest::bufferContents[buffer].assign(static_cast<const char*>(data), static_cast<size_t>(size));
    else
        audiotest::bufferContents[buffer].clear();
    real(buffer, format, data, size, freq);
}

void alSourceQueueBuffers(ALuint source, ALsizei nb, const ALuint* buffers) {
    typedef void (*Fn)(ALuint, ALsizei, const ALuint*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "alSourceQueueBuffers"));
    // The contents are copied, not referenced, because a stream refills the same buffers later.
    for (ALsizei i = 0; i < nb; ++i)
        audiotest::queuedChunks.push_back({source, buffers[i], audiotest::bufferContents[buffers[i]]});
    real(source, nb, buffers);
}

void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    typedef void (*Fn)(ALsizei, const ALuint*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "alDeleteBuffers"));
    for (ALsizei i = 0; i < n; ++i) audiotest::deletedBuffers.push_back(buffers[i]);
    real(n, buffers);
}

int ov_pcm_seek(OggVorbis_File* vf, ogg_int64_t pos) {
    typedef int (*Fn)(OggVorbis_File*, ogg_int64_t);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "ov_pcm_seek"));
    ++audiotest::pcmSeeks;
    return real(vf, pos);
}
}

namespace audiotest {

// Low byte first, as RIFF files need: 0x1234 is stored as 34 12.
static void putU16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
static void putU32(std::string& s, uint32_t v) {
    putU16(s, v & 0xFFFF);
    putU16(s, v >> 16);
}

// The parts are built before their headers, since each chunk states its size ahead of its bytes.
// Any bits value but 8 writes two bytes per sample.
std::string wavImage(int channels, int bits, int rate, const std::vector<int16_t>& samples,
                     const std::string& extraChunk) {
    std::string data;
    for (int16_t v : samples) {
        // 8-bit WAV samples are unsigned around 128: 0 becomes 128, 32767 becomes 255 and -32768
        // becomes 0.
        if (bits == 8)
            data += static_cast<char>(((v >> 8) + 128) & 0xFF);
        else
            putU16(data, static_cast<uint16_t>(v));
    }
    std::string fmt;
    putU16(fmt, 1);
    putU16(fmt, static_cast<uint32_t>(channels));
    putU32(fmt, static_cast<uint32_t>(rate));
    putU32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
    putU16(fmt, static_cast<uint32_t>(channels * bits / 8));
    putU16(fmt, static_cast<uint32_t>(bits));

    std::string body = "WAVEfmt ";
    putU32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += extraChunk;
    body += "data";
    putU32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts "WAVE" and all chunks but not its own 8 header bytes. 1234 mono 16-bit
    // samples without an extra chunk give 36 + 2468 = 2504.
    putU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string smplLoopChunk(uint32_t frames) {
    std::string c = "smpl";
    // Nine 32-bit words of fixed fields, then six words for the single loop.
    putU32(c, 36 + 24);
    for (int i = 0; i < 7; ++i) putU32(c, 0);
    putU32(c, 1);  // one loop
    putU32(c, 0);
    putU32(c, 0);  // cue id
    putU32(c, 0);  // forward
    putU32(c, 0);  // start
    // The loop end is the last frame played, so 500 frames give 499. frames must be at least 1, or
    // the subtraction wraps.
    putU32(c, frames - 1);
    putU32(c, 0);
    putU32(c, 0);  // play count 0: for ever
    return c;
}

std::vector<int16_t> sineSamples(int channels, int rate, int frames, double freq, double amplitude) {
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * freq * i / rate);
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(std::lround(v * 32767.0)));
    }
    return out;
}

// The phase is summed step by step because the frequency changes with each frame, from 200 Hz
// towards 3200 Hz. Channel c runs at c + 1 times the phase, so channels differ from each other.
// The slow rise adds up to 0.2, which keeps the peak below 0.7 of full scale.
std::vector<int16_t> sweepSamples(int channels, int rate, int frames) {
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames * channels));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double freq = 200.0 + 3000.0 * i / frames;
        phase += 2.0 * M_PI * freq / rate;
        for (int c = 0; c < channels; ++c) {
            const double v = 0.5 * std::sin(phase * (c + 1)) + 0.2 * i / frames;
            out.push_back(static_cast<int16_t>(std::lround(v * 32767.0)));
        }
    }
    return out;
}

bool writeOgg(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The encoder can refuse a channel count or rate; the file then exists but is empty.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 4711);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the header packets out, so audio starts on a fresh page as Vorbis in Ogg
    // requires.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }
    // Takes every block the encoder has ready through analysis and bitrate management into pages.
    // ogg_stream_pageout gives only pages that are due; the rest waits for the final flush.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
                    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
                }
            }
        }
    };
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t at = 0; at < frames;) {
        // 30000 frames go in as seven lots of 4096 and one of 1328.
        const size_t n = std::min<size_t>(4096, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buf[c][i] = samples[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
        at += n;
    }
    // Zero frames mark the end of input: the encoder then releases its held-back tail and marks
    // the last packet.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }
    // Torn down in reverse, since the block refers to the dsp state and that to the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}

std::string decodeOgg(const std::string& path, int* channels, int* rate) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return std::string();
    vorbis_info* vi = ov_info(&vf, -1);
    if (channels) *channels = vi->channels;
    if (rate) *rate = static_cast<int>(vi->rate);
    std::string out;
    char block[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section);
        if (got == 0) break;
        // A negative result reports a hole or bad data. Reading goes on past it, so a damaged file
        // yields everything that still decodes.
        if (got > 0) out.append(block, static_cast<size_t>(got));
    }
    ov_clear(&vf);
    return out;
}

// Kept at file level because recordBox has no object to reach. One recorder at a time, then: a new
// one empties the list.
static std::vector<ShownBox> shownBoxes;
static int recordBox(const char* text, const char* caption, unsigned type) {
    shownBoxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

BoxRecorder::BoxRecorder() {
    shownBoxes.clear();
    setMessageBoxHandler(recordBox);
}
BoxRecorder::~BoxRecorder() { setMessageBoxHandler(nullptr); }
const std::vector<ShownBox>& BoxRecorder::boxes() const { return shownBoxes; }

// A failed ASSERT leaves SetUp early and googletest still calls TearDown, which is why that checks
// the context and device for null.
void AlTest::SetUp() {
    dir = testsupport::makeTempDir("audio");
    ASSERT_FALSE(dir.empty());
    boxes = new BoxRecorder();
    device = alcOpenDevice(nullptr);
    ASSERT_NE(device, nullptr) << "no OpenAL device (ALSOFT_DRIVERS=null expected)";
    context = alcCreateContext(device, nullptr);
    ASSERT_NE(context, nullptr);
    alcMakeContextCurrent(context);
    // Drops any error left by the setup, so a test sees only its own.
    alGetError();
    bufferCache.clear();
    resetAlRecord();
}

void AlTest::TearDown() {
    // The context must stop being current before it is destroyed, and must be gone before its
    // device closes.
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    delete boxes;
    testsupport::removeTree(dir);
}

// A failed write ends only this helper; the calling test is marked failed but runs on.
void AlTest::put(const std::string& relativePath, const std::string& bytes) {
    ASSERT_TRUE(testsupport::writeFile(dir + "/" + relativePath, bytes.data(), bytes.size()));
}

}  // namespace audiotest

namespace audiotest {
std::string readFileBytes(const std::string& path) { return testsupport::readFile(path); }
}  // namespace audiotest
