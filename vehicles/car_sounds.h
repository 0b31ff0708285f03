#pragma once
// The sounds that the drivers, the car forces and the race set-up start, stop
// and steer, by name. The game connects them to its sound effects at start-up
// (connectCarSounds); until then, as in a headless race, every call does
// nothing, a sound is never playing and the switch reads off.
#include <cstdint>

#include "math/phys_types.h"

enum class CarSound : int32_t {
    Engine0,      // engine loops of cars 0 (the player) to 3
    Engine1,
    Engine2,
    Engine3,
    EngineCoast,  // the player's off-throttle engine layer
    Gear,         // the player's gear change
    Nitro,
    Wind,
    Skid,         // the player's tyres
    Checkpoint,   // a route point reached
    Crash0,       // the player's impacts, lightest to heaviest
    Crash1,
    Crash2,
    Crash3,
};
constexpr int kCarSoundCount = 14;

// Engine loop of car 0 to 3; crash sound of band 0 to 3.
CarSound engineSound(int32_t car);
CarSound crashSound(int32_t band);

struct CarSoundCalls {
    bool (*enabled)();  // the player's sound switch
    void (*play)(CarSound sound);  // from the start, also when already playing
    void (*stop)(CarSound sound);
    bool (*playing)(CarSound sound);
    void (*setGain)(CarSound sound, float gain);
    void (*setPitch)(CarSound sound, float pitch);
    void (*place)(CarSound sound, const PhysVec& position, const PhysVec& velocity);
};
extern CarSoundCalls carSoundCalls;

// The calls above, each doing nothing while it is not connected.
bool carSoundsEnabled();
void playCarSound(CarSound sound);
void stopCarSound(CarSound sound);
bool carSoundPlaying(CarSound sound);
void setCarSoundGain(CarSound sound, float gain);
void setCarSoundPitch(CarSound sound, float pitch);
void placeCarSound(CarSound sound, const PhysVec& position, const PhysVec& velocity);
