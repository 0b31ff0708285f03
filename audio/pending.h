#pragma once
// Placeholders for the audio subsystem until its own files arrive: the names
// and signatures the shell calls, with bodies that do nothing.
#include <cstdint>
#include <string>

struct SoundEffect {
    uint32_t source;
    void* samples;
    int32_t format;
    int32_t frequency;
    int32_t size;
    uint32_t alSource;
    uint32_t alBuffer;

    SoundEffect& load(const char* path, bool loop);
    void release();
    void play();
    void stop();
    void setGain(float gain);
    void setPositionVelocity(float px, float py, float pz, float vx, float vy, float vz);
};

extern SoundEffect engineSounds[4];
extern SoundEffect crashSounds[4];
extern SoundEffect skidSound, checkpointSound, engineCoastSound, gearSound, nitroSound, windSound;
extern SoundEffect clickSound, hoverSound;

class SoundSource {
public:
    virtual ~SoundSource();
    uint32_t source = 0;

    bool load(const std::string& path, bool loop, bool stream);
    void play();
    void stop();
    void rewind();
    void close();
    void updateStream();
};

extern SoundSource menuMusic, raceMusic;
