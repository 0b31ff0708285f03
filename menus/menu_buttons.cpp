/*
 * Holds the slide offsets that the button drawing adds to each rest position; scattering sets them
 * and each menu frame shrinks them towards 0.
 */
#include "menus/menu_buttons.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "menus/window_proc.h"
#include "platform/frame_time.h"

float bottomButtonOffsets[kButtonOffsetCount];
float topButtonOffsets[kButtonOffsetCount];

void scatterMenuButtons() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (float& v : topButtonOffsets) v = static_cast<float>(std::rand() % 1800 - 900 + 1400);
    for (float& v : bottomButtonOffsets) v = static_cast<float>(std::rand() % 1800 - 900 - 1400);
}

// The floor keeps small offsets moving: at frameTime 1, 100 moves by 7, but 0.5 by 0.05 instead of
// 0.035.
static float slideStep(float v) {
    const float step = std::fabs(0.07f * v) * frameTime;
    return step < 0.05f ? 0.05f : step;
}

void slideMenuButtons() {
    for (float& v : topButtonOffsets) {
        if (v > 0.0f) v -= slideStep(v);
        if (v < 1.0f) v = 0.0f;
    }
    for (float& v : bottomButtonOffsets) {
        if (v < 0.0f) v += slideStep(v);
        // Catches the step that passes 0.
        if (v > 0.0f) v = 0.0f;
    }
}

void resetMenuButtons() {
    std::memset(hoverFlags, 0, sizeof hoverFlags);
    scatterMenuButtons();
}
