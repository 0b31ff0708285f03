#include "audio/wav_samples.h"

#include <AL/alut.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/data_file.h"

int bytesPerFrame(ALenum format) {
    switch (format) {
    case AL_FORMAT_MONO8: return 1;
    case AL_FORMAT_MONO16: return 2;
    case AL_FORMAT_STEREO8: return 2;
    case AL_FORMAT_STEREO16: return 4;
    default: return 0;
    }
}

// Why the loader gave nothing usable: the file does not open, ALUT's own
// word on it, or what is wrong with what it reported.
static std::string wavProblem(const std::string& name, const WavSamples& wav, ALenum alutError) {
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        std::fclose(f);
    } else {
        return std::strerror(errno);
    }
    if (!wav.data) {
        if (alutError == ALUT_ERROR_NO_ERROR) return "not a WAV file ALUT can read";
        return std::string("not a WAV file ALUT can read (") + alutGetErrorString(alutError) + ")";
    }
    if (bytesPerFrame(wav.format) == 0) return "not mono or stereo PCM of 8 or 16 bits";
    if (wav.frequency < 1) return "its sample rate is not a positive number";
    return "it holds no samples";
}

WavSamples readWavSamples(const char* path, std::string* problem) {
    // What the loader reports for a file it cannot read.
    WavSamples wav = {nullptr, AL_FORMAT_MONO16, 0, 22050};
    ALboolean fileLoops = AL_FALSE;
    std::string name = dataPath(path);
    if (problem) problem->clear();
    alutGetError();  // the first error since the last query is what it keeps
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    alutLoadWAVFile(reinterpret_cast<ALbyte*>(&name[0]), &wav.format, &wav.data, &wav.size,
                    &wav.frequency, &fileLoops);
#pragma GCC diagnostic pop
    (void)fileLoops;
    const ALenum alutError = alutGetError();

    const int frame = bytesPerFrame(wav.format);
    if (!wav.data || frame == 0 || wav.frequency < 1 || wav.size < frame) {
        if (problem) *problem = wavProblem(name, wav, alutError);
        // A damaged file: alBufferData would refuse these values and leave an
        // error pending for the next check to report out of place.
        releaseWavSamples(wav);
        return WavSamples{nullptr, AL_FORMAT_MONO16, 0, 22050};
    }
    // A cut-off last frame is dropped for the same reason.
    wav.size -= wav.size % frame;
    return wav;
}

void releaseWavSamples(WavSamples& samples) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (samples.data) alutUnloadWAV(samples.format, samples.data, samples.size, samples.frequency);
#pragma GCC diagnostic pop
    samples.data = nullptr;
}
