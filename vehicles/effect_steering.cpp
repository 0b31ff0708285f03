#include "vehicles/effect_steering.h"

CarEffectSteering carEffectSteering[4];

void setColor(EffectSteering& effect, float r, float g, float b) {
    effect.color[0] = r;
    effect.color[1] = g;
    effect.color[2] = b;
}
