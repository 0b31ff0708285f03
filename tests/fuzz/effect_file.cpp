// Feeds arbitrary bytes to the effect file reader, then initialises, updates
// and writes the emitter as the game and the editor would.
#include "graphics/particle_emitter.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParticleEmitter emitter;
    readEffectWords(emitter, data, size);
    emitter.initParticles();
    if (emitter.count < 0 || emitter.count > kMaxParticles) __builtin_trap();
    if (emitter.count > 0 && !emitter.alive) __builtin_trap();
    // A frame time from the bytes past the file, so long sub-step runs are reached too.
    float dt = 1.6f;
    if (size >= kEffectFileSize + 4) std::memcpy(&dt, data + kEffectFileSize, 4);
    for (int frame = 0; frame < 3; ++frame) emitter.update(dt, -120, 0, 35);

    uint8_t out[kEffectFileSize];
    writeEffectWords(emitter, out);
    // Every word the input reached comes back as it was, word 2 aside (word 24 replaces it).
    const size_t words = (size < kEffectFileSize ? size : kEffectFileSize) / 4;
    for (size_t w = 0; w < words; ++w) {
        if (w == 0 || w == 1) continue;  // count may be clamped; blendMode is word 24's
        if (std::memcmp(out + 4 * w, data + 4 * w, 4) != 0) __builtin_trap();
    }
    return 0;
}
