#include "audio/wav_samples.h"

#include <AL/alut.h>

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

WavSamples readWavSamples(const char* path) {
    // What the loader reports for a file it cannot read.
    WavSamples wav = {nullptr, AL_FORMAT_MONO16, 0, 22050};
    ALboolean fileLoops = AL_FALSE;
    std::string name = dataPath(path);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    alutLoadWAVFile(reinterpret_cast<ALbyte*>(&name[0]), &wav.format, &wav.data, &wav.size,
                    &wav.frequency, &fileLoops);
#pragma GCC diagnostic pop
    (void)fileLoops;

    const int frame = bytesPerFrame(wav.format);
    if (!wav.data || frame == 0 || wav.frequency < 1 || wav.size < frame) {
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
