/*
 * Translates the CarSound values into loaded sound effects and offers small operations on them
 * through the carSoundCalls table. Functions that take a sound find its effect through effectOf on
 * each call. The settings' switch is only reported, by soundSwitch; play and the others here do
 * not test it.
 */
#include "shell/car_sound_link.h"

#include <AL/al.h>

#include "audio/game_sounds.h"
#include "shell/settings.h"
#include "vehicles/car_sounds.h"

namespace {

SoundEffect& effectOf(CarSound sound) {
    switch (sound) {
    case CarSound::Engine0: return engineSounds[0];
    case CarSound::Engine1: return engineSounds[1];
    case CarSound::Engine2: return engineSounds[2];
    case CarSound::Engine3: return engineSounds[3];
    case CarSound::EngineCoast: return engineCoastSound;
    case CarSound::Gear: return gearSound;
    case CarSound::Nitro: return nitroSound;
    case CarSound::Wind: return windSound;
    case CarSound::Skid: return skidSound;
    case CarSound::Checkpoint: return checkpointSound;
    case CarSound::Crash0: return crashSounds[0];
    case CarSound::Crash1: return crashSounds[1];
    case CarSound::Crash2: return crashSounds[2];
    case CarSound::Crash3: return crashSounds[3];
    }
    // Reached only by a value that matches no case; it then acts on the first engine's effect.
    return engineSounds[0];
}

bool soundSwitch() { return settings.soundEnabled != 0; }

void play(CarSound sound) { effectOf(sound).play(); }

void stop(CarSound sound) { effectOf(sound).stop(); }

bool playing(CarSound sound) {
    // Zero is not AL_PLAYING, so a query that fails and writes nothing reads as not playing.
    ALint state = 0;
    alGetSourcei(effectOf(sound).source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void setGain(CarSound sound, float gain) { effectOf(sound).setGain(gain); }

void setPitch(CarSound sound, float pitch) { alSourcef(effectOf(sound).source, AL_PITCH, pitch); }

void place(CarSound sound, const PhysVec& p, const PhysVec& v) {
    effectOf(sound).setPositionVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
}

}  // namespace

// Filled by position: play and stop share a signature, as do setGain and setPitch, so a swapped
// pair would still compile.
void connectCarSounds() { carSoundCalls = CarSoundCalls{soundSwitch, play, stop, playing, setGain, setPitch, place}; }
