// Feeds arbitrary bytes to the TGA decoder.
#include "assets/tga_texture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TgaImage image;
    if (decodeTgaImage(data, size, image)) {
        const size_t bytes = size_t(image.width) * image.height * image.channels;
        if (bytes + 18 > size || (image.channels != 3 && image.channels != 4)) __builtin_trap();
        // The volatile read survives optimisation, so AddressSanitizer can report a pixel block
        // shorter than the dimensions imply.
        volatile uint8_t sink = image.pixels[bytes - 1];
        (void)sink;
        std::free(image.pixels);
    } else if (image.pixels) {
        // A failed decode must not leave the caller a block to free.
        __builtin_trap();
    }
    return 0;
}
