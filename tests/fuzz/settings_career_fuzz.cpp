// Any bytes as menu.inf or career.inf load to settings the options screen
// offers and a career whose competition stays inside the five.
#include <cstddef>
#include <cstdint>

#include "race/career.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    settingsFromBytes(data, size);
    const GameSettings& s = settings;
    const bool sized = (s.resolutionIndex == 0 && s.screenWidth == 640 && s.screenHeight == 480) ||
                       (s.resolutionIndex == 1 && s.screenWidth == 800 && s.screenHeight == 600) ||
                       (s.resolutionIndex == 2 && s.screenWidth == 1024 && s.screenHeight == 768);
    if (!sized || (s.colourBits != 16 && s.colourBits != 32) || (s.depthBits != 16 && s.depthBits != 24) ||
        s.soundEnabled > 1 || s.musicEnabled > 1)
        __builtin_trap();

    careerFromBytes(data, size);
    if (highestCompetition < 0 || highestCompetition > 4) __builtin_trap();
    for (uint8_t c : carUnlocked)
        if (c > 1) __builtin_trap();
    uint8_t out[kCareerFileBytes];
    encodeCareer(out);
    if (size >= kCareerFileBytes) {
        auto same = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                if (out[i] != data[i]) __builtin_trap();
        };
        same(72, 288);  // tuning words
        for (int i = 0; i < kRacePlacings; ++i) same(292 + 8 * i, 296 + 8 * i);  // places
        same(484, 492);  // points and money
    }
    return 0;
}
