#pragma once
// One sample from a WAV file with an OpenAL source and buffer of its own.
#include <AL/al.h>

// Static instances start zeroed; load sets each up once, release frees it.
// Nothing here checks OpenAL errors or the sound switch: callers test
// settings.soundEnabled before play.
struct SoundEffect {
    ALuint source;     // copy of alSource once load has run (0 before); callers set AL_PITCH and query AL_SOURCE_STATE through it
    ALvoid* samples;   // sample data the WAV loader reported; freed inside load, stale afterwards
    ALenum format;     // AL_FORMAT_MONO8, MONO16, STEREO8 or STEREO16
    ALsizei frequency; // sample rate, Hz
    ALsizei size;      // bytes of sample data, >= 0
    ALuint alSource;   // the source this effect owns
    ALuint alBuffer;   // the buffer this effect owns; never shared

    // Reads path (a missing or damaged file gives a silent effect and is named
    // on standard error), makes the source and buffer; pitch 1, looping from
    // loop, gain at most 1, maximum distance 8, reference distance 10.
    // Returns *this.
    SoundEffect& load(const char* path, bool loop);
    // Starts from the beginning, also when already playing.
    void play();
    void stop();
    // AL_GAIN; AL_MAX_GAIN 1 caps what is heard.
    void setGain(float gain);
    // World position and velocity (y up, the listener's space).
    void setPositionVelocity(float px, float py, float pz, float vx, float vy, float vz);
    // Deletes the source, then the buffer.
    void release();
    // Position taken relative to the listener from now on.
    void makeRelative();
};

void setListenerPosition(float x, float y, float z);
// The facing vector, then the up vector.
void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ);
