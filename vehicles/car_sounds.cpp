/*
 * Passes sound requests from the driving code to a table of function pointers. An empty entry
 * turns its request into a no-op, or into false for the two queries, so the cars can run with no
 * sound code attached.
 */
#include "vehicles/car_sounds.h"

#include <cassert>

CarSoundCalls carSoundCalls = {};

CarSound engineSound(int32_t car) {
    assert(car >= 0 && car <= 3);
    return static_cast<CarSound>(static_cast<int32_t>(CarSound::Engine0) + car);
}

// The Crash values must stay consecutive: band 2 gives Crash0 + 2. Callers filter out
// crashSoundBand's -1 first, as applyForces does.
CarSound crashSound(int32_t band) {
    assert(band >= 0 && band <= 3);
    return static_cast<CarSound>(static_cast<int32_t>(CarSound::Crash0) + band);
}

bool carSoundsEnabled() { return carSoundCalls.enabled && carSoundCalls.enabled(); }

void playCarSound(CarSound sound) {
    if (carSoundCalls.play) carSoundCalls.play(sound);
}

void stopCarSound(CarSound sound) {
    if (carSoundCalls.stop) carSoundCalls.stop(sound);
}

bool carSoundPlaying(CarSound sound) { return carSoundCalls.playing && carSoundCalls.playing(sound); }

void setCarSoundGain(CarSound sound, float gain) {
    if (carSoundCalls.setGain) carSoundCalls.setGain(sound, gain);
}

void setCarSoundPitch(CarSound sound, float pitch) {
    if (carSoundCalls.setPitch) carSoundCalls.setPitch(sound, pitch);
}

void placeCarSound(CarSound sound, const PhysVec& position, const PhysVec& velocity) {
    if (carSoundCalls.place) carSoundCalls.place(sound, position, velocity);
}
