#include "effects/particle_effects.h"

namespace basegen {

const char* const kEffectFiles[3] = {"firepipe.eff", "smokepipe.eff", "dust.eff"};

EffectSettings effectSettings(int which) {
    // The base velocity handed to each restart is about 100-120 units per
    // sub-step, so the speed scales are small: particles drift 0.03-0.1 a step.
    EffectSettings e;
    e.fadeScale = 1;
    e.fadeRange = 10;
    switch (which) {
    case 0:  // exhaust fire: a short flame at the pipe, additive, quick to fade
        // Many small particles overlap into one flame whose young end is its
        // hot core. One moves 0.07 a sub-step at first, less as its energy
        // runs out; at full throttle (start life 1) it lives 8 to 12 sub-steps
        // and ends some 0.5 behind the pipe, a tenth of a car length; a
        // computer car's start life passes 1 and its flame reaches a little
        // further.
        e.count = 36;
        e.blendMode = 1;
        e.maxSize = 0.2f;
        e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 0.0006f;
        e.velocityRange[0] = e.velocityRange[1] = e.velocityRange[2] = 6;
        e.velocityOffset[0] = e.velocityOffset[1] = e.velocityOffset[2] = 3;
        e.fadeRange = 5;
        e.fadeDivisor = 100;
        e.fadeBase = 0.1f;
        e.sizeGrowth = 0.01f;
        e.startSize = 0.1f;
        e.energyDecay = 0.05f;
        e.startLife = 1;
        break;
    case 1:  // exhaust smoke: a thin grey wisp that rises a little and spreads
        // Few puffs: seen from behind, as the chase camera sees the car, they
        // stack on each other. They live 26 to 34 sub-steps and drift up to
        // 1.7 behind the pipe; the energy ends their drift short of 1.9.
        e.count = 4;
        e.maxSize = 0.6f;
        e.gravity[1] = 0.35f;
        e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 0.0006f;
        e.velocityRange[0] = 12;
        e.velocityRange[1] = 10;
        e.velocityRange[2] = 12;
        e.velocityOffset[0] = 6;
        e.velocityOffset[1] = 2;
        e.velocityOffset[2] = 6;
        e.fadeDivisor = 1000;
        e.fadeBase = 0.03f;
        e.sizeGrowth = 0.02f;
        e.startSize = 0.12f;
        e.energyDecay = 0.02f;
        e.startLife = 1;
        break;
    default:  // wheel dust: wide, low, long-lived; its life is the skid level
        e.count = 30;
        e.maxSize = 2.5f;
        e.gravity[1] = 0.3f;
        e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 0.0005f;
        e.velocityRange[0] = 40;
        e.velocityRange[1] = 20;
        e.velocityRange[2] = 40;
        e.velocityOffset[0] = 20;
        e.velocityOffset[1] = 0;
        e.velocityOffset[2] = 20;
        e.fadeDivisor = 1000;
        e.fadeBase = 0.015f;
        e.sizeGrowth = 0.04f;
        e.startSize = 0.4f;
        e.energyDecay = 0.01f;
        e.startLife = 0;
        break;
    }
    return e;
}

bool generateEffects(const std::string& baseDir) {
    for (int i = 0; i < 3; ++i)
        if (!writeEffect(baseDir + "/effects/" + kEffectFiles[i], effectSettings(i))) return false;
    return true;
}

}  // namespace basegen
