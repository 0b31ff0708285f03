/*
 * Gives the shared sound objects storage and their SoundEffect and SoundSource calls empty bodies.
 * sound_effect.cpp defines the same SoundEffect members, so a program can link only one of the
 * two.
 */
#include "audio/pending.h"

SoundEffect engineSounds[4];
SoundEffect crashSounds[4];
SoundEffect skidSound, checkpointSound, engineCoastSound, gearSound, nitroSound, windSound;
SoundEffect clickSound, hoverSound;

SoundEffect& SoundEffect::load(const char*, bool) { return *this; }
void SoundEffect::release() {}
void SoundEffect::play() {}
void SoundEffect::stop() {}
void SoundEffect::setGain(float) {}
void SoundEffect::setPositionVelocity(float, float, float, float, float, float) {}

SoundSource menuMusic, raceMusic;

SoundSource::~SoundSource() {}
// Reports success without looking for the file.
bool SoundSource::load(const std::string&, bool, bool) { return true; }
void SoundSource::play() {}
void SoundSource::stop() {}
void SoundSource::rewind() {}
void SoundSource::close() {}
void SoundSource::updateStream() {}
