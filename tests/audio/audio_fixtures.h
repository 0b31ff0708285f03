#pragma once
// Fixtures of the audio tests: WAV and Ogg files written by the test itself, an
// OpenAL device per test, a recorder of message boxes and of what reaches the
// OpenAL buffer queues.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace audiotest {

// A PCM WAV file: channels 1 or 2, bits 8 or 16; samples interleaved (for 8
// bits only the low byte of each value + 128 is written). extraChunk, when
// given, is placed between the fmt and data chunks (e.g. a "smpl" loop chunk).
std::string wavImage(int channels, int bits, int rate, const std::vector<int16_t>& samples,
                     const std::string& extraChunk = std::string());
// A "smpl" chunk that asks for the whole sample to loop forever.
std::string smplLoopChunk(uint32_t frames);
// frames of a sine of freq Hz at amplitude (of 32767), per channel.
std::vector<int16_t> sineSamples(int channels, int rate, int frames, double freq, double amplitude);
// frames of a sweep that never repeats, so any two stretches differ.
std::vector<int16_t> sweepSamples(int channels, int rate, int frames);

// The whole of a file; empty when missing.
std::string readFileBytes(const std::string& path);

// Encodes interleaved samples as Ogg Vorbis; true when the file was written.
bool writeOgg(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples);
// Decodes a whole Ogg file as the game asks for it (16-bit signed little
// endian); empty when it does not open.
std::string decodeOgg(const std::string& path, int* channels = nullptr, int* rate = nullptr);

// One buffer as it was when it was queued on a source.
struct QueuedChunk {
    ALuint source;
    ALuint buffer;
    std::string data;
};
// The pages of an Ogg file as offset and length, in file order; stops at the
// first bytes that are not a whole page.
std::vector<std::pair<size_t, size_t>> oggPages(const std::string& bytes);

// Every queue call since the last reset, in order, with the content each
// buffer held at that moment; the buffer names handed to alDeleteBuffers; and
// the calls of ov_pcm_seek.
extern std::vector<QueuedChunk> queuedChunks;
extern std::vector<ALuint> deletedBuffers;
extern int pcmSeeks;
void resetAlRecord();
// The queued data of one source, concatenated in queue order.
std::string queuedStream(ALuint source);

// Message boxes shown through the platform seam while a recorder lives.
struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type;
};
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    const std::vector<ShownBox>& boxes() const;
};

// A null-driver device with a current context for each test, and a temporary
// working folder; the buffer cache starts empty.
class AlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes bytes to a file under the working folder.
    void put(const std::string& relativePath, const std::string& bytes);
    std::string dir;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    BoxRecorder* boxes = nullptr;
};

// Source and buffer queries; -12345 when OpenAL wrote nothing.
inline ALint sourceInt(ALuint source, ALenum what) {
    ALint v = -12345;
    alGetSourcei(source, what, &v);
    return v;
}
inline float sourceFloat(ALuint source, ALenum what) {
    ALfloat v = -12345.0f;
    alGetSourcef(source, what, &v);
    return v;
}
inline ALint bufferInt(ALuint buffer, ALenum what) {
    ALint v = -12345;
    alGetBufferi(buffer, what, &v);
    return v;
}

}  // namespace audiotest
