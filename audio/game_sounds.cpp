/*
 * Defines the sound effects and one table that ties each of them to its wave file and loop flag.
 * Loading and releasing both walk that table from top to bottom, so a row's position sets its turn
 * in both.
 */
#include "audio/game_sounds.h"

SoundEffect engineSounds[4];
SoundEffect crashSounds[4];
SoundEffect skidSound;
SoundEffect checkpointSound;
SoundEffect engineCoastSound;
SoundEffect gearSound;
SoundEffect nitroSound;
SoundEffect windSound;
SoundEffect clickSound;
SoundEffect hoverSound;

struct EffectFile {
    SoundEffect* effect;
    const char* path;
    bool loop;
};

// With the size fixed at 16, a surplus row does not compile, while a removed row leaves a null
// effect that both loops would dereference. Change the number together with the rows.
static const EffectFile effectFiles[16] = {
    {&engineSounds[0], "base/sound/en1.wav", true},
    {&engineSounds[1], "base/sound/en2.wav", true},
    {&engineSounds[2], "base/sound/en3.wav", true},
    {&engineSounds[3], "base/sound/en4.wav", true},
    {&crashSounds[0], "base/sound/cr0.wav", false},
    {&crashSounds[1], "base/sound/cr1.wav", false},
    {&crashSounds[2], "base/sound/cr2.wav", false},
    {&crashSounds[3], "base/sound/cr3.wav", false},
    {&skidSound, "base/sound/st.wav", true},
    {&checkpointSound, "base/sound/point.wav", false},
    {&engineCoastSound, "base/sound/en_pass.wav", true},
    {&gearSound, "base/sound/gear.wav", false},
    {&nitroSound, "base/sound/nitro.wav", true},
    {&windSound, "base/sound/wind.wav", true},
    {&clickSound, "base/sound/menu1.wav", false},
    {&hoverSound, "base/sound/menu2.wav", false},
};

void loadSoundEffects() {
    for (const EffectFile& f : effectFiles) f.effect->load(f.path, f.loop);
}

void releaseSoundEffects() {
    for (const EffectFile& f : effectFiles) f.effect->release();
}
