/*
 * Gives each effect an OpenAL source bound to one buffer, which load fills from a WAV file. The
 * other methods act on that source in the current context, so load must come before them and
 * release before the context is destroyed.
 */
#include "audio/sound_effect.h"

#include "audio/sound_file_faults.h"
#include "audio/wav_samples.h"

SoundEffect& SoundEffect::load(const char* path, bool loop) {
    std::string problem;
    WavSamples wav = readWavSamples(path, &problem);
    // A fault is reported but does not end the load: the source and buffer are still made, so play
    // and the setters have something to act on.
    if (!problem.empty()) nameUnplayableSound(path, problem);
    samples = wav.data;
    format = wav.format;
    size = wav.size;
    frequency = wav.frequency;

    alGenSources(1, &alSource);
    alGenBuffers(1, &alBuffer);
    alBufferData(alBuffer, format, samples, size, frequency);
    alSourcei(alSource, AL_BUFFER, static_cast<ALint>(alBuffer));
    // alBufferData has copied the samples, so they can be freed here.
    releaseWavSamples(wav);

    alSourcef(alSource, AL_PITCH, 1.0f);
    alSourcei(alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(alSource, AL_MAX_GAIN, 1.0f);
    alSourcef(alSource, AL_MAX_DISTANCE, 8.0f);
    alSourcef(alSource, AL_REFERENCE_DISTANCE, 10.0f);
    source = alSource;
    return *this;
}

void SoundEffect::play() { alSourcePlay(alSource); }

void SoundEffect::stop() { alSourceStop(alSource); }

void SoundEffect::setGain(float gain) { alSourcef(alSource, AL_GAIN, gain); }

void SoundEffect::setPositionVelocity(float px, float py, float pz, float vx, float vy, float vz) {
    alSource3f(alSource, AL_POSITION, px, py, pz);
    alSource3f(alSource, AL_VELOCITY, vx, vy, vz);
}

void SoundEffect::release() {
    // Source first: OpenAL refuses to delete a buffer that is still attached to one.
    alDeleteSources(1, &alSource);
    alDeleteBuffers(1, &alBuffer);
}

void SoundEffect::makeRelative() { alSourcei(alSource, AL_SOURCE_RELATIVE, AL_TRUE); }

void setListenerPosition(float x, float y, float z) { alListener3f(AL_POSITION, x, y, z); }

void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ) {
    const ALfloat orientation[6] = {atX, atY, atZ, upX, upY, upZ};
    alListenerfv(AL_ORIENTATION, orientation);
}
