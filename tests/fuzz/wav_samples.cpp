// Any bytes as a sound effect's WAV file: the samples handed on are a whole
// number of frames inside what the loader allocated, OpenAL takes them (or the
// silence that stands for a damaged file) without an error, and an effect made
// from the file loads and plays on OpenAL's null device.
#include <AL/al.h>
#include <AL/alc.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_effect.h"
#include "audio/wav_samples.h"
#include "fuzz/fuzz_files.h"
#include "support/paths.h"

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
// ALUT allocates whatever size a header claims before it reads. Past what any
// sound effect needs the allocation fails here, as it does in the C library
// for sizes past memory, and ALUT then reports a damaged file.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=32"; }

namespace {

using fuzzfiles::emptyDirectory;
using fuzzfiles::scratchDir;
using fuzzfiles::writeBytes;

std::string workDir;  // scratch folder for the file under test
std::string wavPath;

void removeWorkDir() { testsupport::removeTree(workDir); }

ALCdevice* openDevice;
ALCcontext* openContext;
void closeDevice() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(openContext);
    alcCloseDevice(openDevice);
}

// An empty corpus folder (the first folder named) gets the seeds.
void seedCorpus(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& seeds) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        if (emptyDirectory(argv[i]))
            for (const auto& seed : seeds)
                writeBytes(std::string(argv[i]) + "/" + seed.first, seed.second.data(), seed.second.size());
        return;
    }
}

void putLE(std::string& out, uint32_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}

void putBE(std::string& out, uint32_t v) {
    for (int b = 3; b >= 0; --b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}

// A RIFF WAVE file; dataClaim, when not ~0, is the data chunk size written
// in place of the true one.
std::string wav(int tag, int channels, int bits, uint32_t rate, const std::string& samples,
                uint32_t dataClaim = ~0u, const std::string& extraChunk = std::string()) {
    std::string fmt;
    putLE(fmt, tag, 2);
    putLE(fmt, channels, 2);
    putLE(fmt, rate, 4);
    putLE(fmt, rate * channels * ((bits + 7) / 8), 4);
    putLE(fmt, channels * ((bits + 7) / 8), 2);
    putLE(fmt, bits, 2);
    std::string body = "WAVEfmt ";
    putLE(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt + extraChunk + "data";
    putLE(body, dataClaim != ~0u ? dataClaim : static_cast<uint32_t>(samples.size()), 4);
    body += samples;
    std::string out = "RIFF";
    putLE(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

// A Sun/NeXT .snd file (big-endian header).
std::string au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& samples) {
    std::string out = ".snd";
    putBE(out, 24);
    putBE(out, static_cast<uint32_t>(samples.size()));
    putBE(out, encoding);
    putBE(out, rate);
    putBE(out, channels);
    return out + samples;
}

std::string ramp(size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>(i * 37 + (i >> 3)));
    return out;
}

bool alClean() { return alGetError() == AL_NO_ERROR; }

// ALUT is not instrumented: a branch per outcome (format, size class, rate
// class) lets the fuzzer keep inputs that reach different results.
volatile int outcomeSink;
void noteOutcome(const WavSamples& wav) {
    switch (wav.format) {
    case AL_FORMAT_MONO8: outcomeSink = 1; break;
    case AL_FORMAT_MONO16: outcomeSink = 2; break;
    case AL_FORMAT_STEREO8: outcomeSink = 3; break;
    case AL_FORMAT_STEREO16: outcomeSink = 4; break;
    default: outcomeSink = 5; break;
    }
    if (!wav.data) outcomeSink = 6;
    for (ALsizei s = wav.size; s > 0; s >>= 2) outcomeSink = s;
    if (wav.frequency < 8000) outcomeSink = 7;
    else if (wav.frequency > 48000) outcomeSink = 8;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string smpl = "smpl";
    putLE(smpl, 60, 4);
    smpl += std::string(28, '\0');
    putLE(smpl, 1, 4);  // one loop
    smpl += std::string(4, '\0');
    putLE(smpl, 0, 4);
    putLE(smpl, 0, 4);
    putLE(smpl, 0, 4);
    putLE(smpl, 15, 4);
    putLE(smpl, 0, 4);
    putLE(smpl, 0, 4);
    seedCorpus(*argc, *argv,
               {{"seed-mono16", wav(1, 1, 16, 22050, ramp(64))},
                {"seed-stereo8", wav(1, 2, 8, 11025, ramp(40))},
                {"seed-stereo16-cut-frame", wav(1, 2, 16, 44100, ramp(30))},
                {"seed-data-claims-more", wav(1, 1, 16, 22050, ramp(16), 4000)},
                {"seed-loop-chunk", wav(1, 1, 16, 8000, ramp(32), ~0u, smpl)},
                {"seed-mulaw", wav(7, 1, 8, 8000, ramp(48))},
                {"seed-ima-adpcm", wav(0x11, 1, 4, 22050, ramp(36))},
                {"seed-24bit", wav(1, 1, 24, 22050, ramp(30))},
                {"seed-au16", au(3, 22050, 1, ramp(32))},
                {"seed-au-mulaw", au(1, 8000, 2, ramp(20))}});
    workDir = scratchDir("fuzz-wav");
    std::atexit(removeWorkDir);
    wavPath = workDir + "/effect.wav";

    setenv("ALSOFT_DRIVERS", "null", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        std::fprintf(stderr, "no OpenAL device (ALSOFT_DRIVERS=null expected)\n");
        std::abort();
    }
    openDevice = device;
    openContext = context;
    std::atexit(closeDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeBytes(wavPath, data, size)) std::abort();
    alGetError();

    WavSamples wav = readWavSamples(wavPath.c_str());
    noteOutcome(wav);
    const int frame = bytesPerFrame(wav.format);
    if (wav.data) {
        if (frame == 0 || wav.size < frame || wav.size % frame != 0 || wav.frequency < 1) __builtin_trap();
        // Every byte reported lies inside the loader's allocation.
        std::vector<uint8_t> copy(static_cast<size_t>(wav.size));
        std::memcpy(copy.data(), wav.data, copy.size());
    } else if (wav.size != 0 || wav.format != AL_FORMAT_MONO16 || wav.frequency != 22050) {
        __builtin_trap();
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, wav.format, wav.data, wav.size, wav.frequency);
    if (!alClean()) __builtin_trap();
    alDeleteBuffers(1, &buffer);
    releaseWavSamples(wav);
    if (wav.data) __builtin_trap();

    // The game's own use of the file.
    SoundEffect effect = {};
    effect.load(wavPath.c_str(), size > 0 && (data[0] & 1));
    if (effect.source == 0 || effect.source != effect.alSource || effect.alBuffer == 0) __builtin_trap();
    ALint queued = -1;
    alGetSourcei(effect.alSource, AL_BUFFER, &queued);
    if (queued != static_cast<ALint>(effect.alBuffer)) __builtin_trap();
    effect.setGain(0.5f);
    effect.play();
    effect.stop();
    if (!alClean()) __builtin_trap();
    effect.release();
    if (!alClean()) __builtin_trap();
    return 0;
}
