#pragma once
// WAV samples read through ALUT's loader, made safe to hand to alBufferData.
#include <AL/al.h>

#include <string>

struct WavSamples {
    ALvoid* data;      // sample bytes owned by ALUT; null when nothing was read
    ALenum format;     // AL_FORMAT_MONO8, MONO16, STEREO8 or STEREO16
    ALsizei size;      // bytes in data, a whole number of sample frames, >= 0
    ALsizei frequency; // Hz, >= 1
};

// Reads the file at path (".\" and backslashes allowed). A file that is missing
// or damaged, or reports a format OpenAL cannot take, gives no data, size 0,
// AL_FORMAT_MONO16 and 22050 Hz, so the buffer made from it plays silence
// without raising an OpenAL error; problem, when given, then says why in
// words (and is emptied otherwise). The file's own loop flag is not reported.
WavSamples readWavSamples(const char* path, std::string* problem = nullptr);

// Hands the data back to ALUT's matching unload call.
void releaseWavSamples(WavSamples& samples);

// Bytes in one sample frame of an OpenAL PCM format; 0 for any other format.
int bytesPerFrame(ALenum format);
