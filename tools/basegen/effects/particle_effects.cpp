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
    case 0:  // exhaust fire: short, additive, quick to fade
        e.count = 20;
        e.blendMode = 1;
        e.maxSize = 0.35f;
        e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 0.0006f;
        e.velocityRange[0] = e.velocityRange[1] = e.velocityRange[2] = 20;
        e.velocityOffset[0] = e.velocityOffset[1] = e.velocityOffset[2] = 10;
        e.fadeDivisor = 100;
        e.fadeBase = 0.08f;
        e.sizeGrowth = 0.005f;
        e.startSize = 0.15f;
        e.energyDecay = 0.01f;
        e.startLife = 1;
        break;
    case 1:  // exhaust smoke: rises slowly and spreads
        e.count = 30;
        e.maxSize = 1.2f;
        e.gravity[1] = 0.5f;
        e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 0.0005f;
        e.velocityRange[0] = e.velocityRange[1] = e.velocityRange[2] = 20;
        e.velocityOffset[0] = 10;
        e.velocityOffset[1] = 5;
        e.velocityOffset[2] = 10;
        e.fadeDivisor = 1000;
        e.fadeBase = 0.02f;
        e.sizeGrowth = 0.02f;
        e.startSize = 0.2f;
        e.energyDecay = 0.005f;
        e.startLife = 1;
        break;
    default:  // wheel dust: wide, low, long-lived; its life is the skid level
        e.count = 30;
        e.maxSize = 2.5f;
        e.gravity[1] = 0.3f;
        e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 0.0008f;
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
