/*
 * Maps texture numbers to the functions that draw them and writes each result to a numbered file.
 * The BMP and TGA series are numbered separately, so one index can stand for two different
 * pictures. Writing stops at the first failure.
 */
#include "art/textures.h"

#include <cstdio>

#include "art/pictures.h"

namespace basegen {

namespace {

// Numbers without a picture fall through to the placeholder, so the series has no gaps.
Image bmpPicture(int index) {
    switch (index) {
    case 6: return tachometerDial(false);
    case 7: return tachometerDial(true);
    case 8: return tachometerNeedle(false);
    case 9: return tachometerNeedle(true);
    case 12: return buttonFrame(false);
    case 14: return cursorArrow();
    case 15: case 16: case 18: case 19: case 20: return menuPanel(index);
    case 17: return buttonFrame(true);
    case 21: return logo(false);
    case 22: return logo(true);
    case 23: return checkpointMarker();
    case 27: return turnArrow();
    case 28: return lampGlow();
    case 29: return topBar(true);
    case 30: return topBar(false);
    case 33: return statBar();
    case 37: return lockedMark();
    case 41: return loadingPicture();
    case 42: return splashPicture();
    case 43: return startPicture();
    case 44: return countdownDigit(1);
    case 45: return countdownDigit(2);
    case 46: return countdownDigit(3);
    default: return placeholder(index);
    }
}

// Returns the picture and its bit depth (24 or 32).
Image tgaPicture(int index, int* bits) {
    *bits = 32;
    // The drawn pictures keep the 32 bits set above for their alpha channel. Only the placeholder
    // drops to 24, as it is opaque throughout.
    switch (index) {
    case 1: return glyphSheet();
    case 4: return smokeSprite();
    case 5: return fireSprite();
    case 9: return nitroGauge(false);
    case 10: return nitroGauge(true);
    default: *bits = 24; return placeholder(index);
    }
}

}  // namespace

bool generateTextures(const std::string& baseDir) {
    char path[512];
    for (int i = 0; i <= 50; ++i) {
        std::snprintf(path, sizeof path, "%s/textures/tex%02d.bmp", baseDir.c_str(), i);
        if (!writeBmp(path, bmpPicture(i))) return false;
    }
    for (int i = 0; i <= 10; ++i) {
        int bits = 24;
        const Image image = tgaPicture(i, &bits);
        std::snprintf(path, sizeof path, "%s/textures/tex%02d.tga", baseDir.c_str(), i);
        // bits must come from the tgaPicture call for this same index.
        if (!writeTga(path, image, bits)) return false;
    }
    return true;
}

}  // namespace basegen
