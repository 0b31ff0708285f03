#pragma once
// The one writer of particle effect files: 24 little-endian words, 96 bytes.
#include <cstdint>
#include <string>

namespace basegen {

// The settings of one effect, named as the game's emitter names them.
struct EffectSettings {
    int32_t count = 0;               // particles, >= 0
    int32_t blendMode = 0;           // 1 additive, anything else alpha blending
    float maxSize = 0;               // growth stops here, world units
    float gravity[3] = {0, 0, 0};    // added to the velocity per sub-step
    float speedScale[3] = {0, 0, 0}; // velocity to offset factor per axis
    float fadeScale = 1;             // factor on the fade rate
    int32_t velocityRange[3] = {1, 1, 1};  // rand modulus per axis, never 0
    float velocityOffset[3] = {0, 0, 0};   // subtracted from the random part
    int32_t fadeRange = 1;           // rand modulus of the fade rate, never 0
    float fadeDivisor = 1;           // divides the random fade part, never 0
    float fadeBase = 0;              // added to the fade rate
    float sizeGrowth = 0;            // added to the size per sub-step
    float startSize = 0;             // size at a restart
    float energyDecay = 0;           // subtracted from the energy per sub-step
    float startLife = 0;             // life (alpha) at a restart
};

// Lays the settings out in file order (gravity before speedScale) with the
// blend mode in words 2 and 24.
void encodeEffect(const EffectSettings& e, uint8_t out[96]);

bool writeEffect(const std::string& path, const EffectSettings& e);

}  // namespace basegen
