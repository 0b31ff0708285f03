/*
 * Packs an effect's settings into a fixed 96-byte record and writes it as a file. encodeEffect
 * places each value by word index through the put helpers, which all end in putWord, and
 * writeEffect passes the result to writeBytes.
 */
#include "writers/eff.h"

#include <cstring>

#include "writers/image.h"

namespace basegen {

namespace {

// Shifts fix the byte order whatever the host's: 300 is stored as 2C 01 00 00.
void putWord(uint8_t* out, int word, uint32_t v) {
    uint8_t* p = out + 4 * word;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void putInt(uint8_t* out, int word, int32_t v) { putWord(out, word, static_cast<uint32_t>(v)); }

void putFloat(uint8_t* out, int word, float v) {
    uint32_t bits;
    // Copies the bit pattern rather than converting the value, so 1.0 becomes 0x3F800000.
    std::memcpy(&bits, &v, 4);
    putWord(out, word, bits);
}

}  // namespace

// Word indices count from 0 and cover 0 to 23 without a gap, so out needs no clearing beforehand.
void encodeEffect(const EffectSettings& e, uint8_t out[96]) {
    putInt(out, 0, e.count);
    putInt(out, 1, e.blendMode);
    putFloat(out, 2, e.maxSize);
    for (int i = 0; i < 3; ++i) putFloat(out, 3 + i, e.gravity[i]);
    for (int i = 0; i < 3; ++i) putFloat(out, 6 + i, e.speedScale[i]);
    putFloat(out, 9, e.fadeScale);
    for (int i = 0; i < 3; ++i) putInt(out, 10 + i, e.velocityRange[i]);
    for (int i = 0; i < 3; ++i) putFloat(out, 13 + i, e.velocityOffset[i]);
    putInt(out, 16, e.fadeRange);
    putFloat(out, 17, e.fadeDivisor);
    putFloat(out, 18, e.fadeBase);
    putFloat(out, 19, e.sizeGrowth);
    putFloat(out, 20, e.startSize);
    putFloat(out, 21, e.energyDecay);
    putFloat(out, 22, e.startLife);
    putInt(out, 23, e.blendMode);
}

bool writeEffect(const std::string& path, const EffectSettings& e) {
    uint8_t bytes[96];
    encodeEffect(e, bytes);
    return writeBytes(path, bytes, sizeof bytes);
}

}  // namespace basegen
