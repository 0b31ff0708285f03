// Feeds arbitrary bytes to the BMP reader.
#include "platform/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpImage* image = decodeBmpImage(data, size);
    if (image) {
        if (image->width <= 0 || image->height <= 0 || !image->pixels) __builtin_trap();
        // Touches the last byte of width x height x 3, index 11 for 2 x 2, so a memory checker
        // catches a short buffer.
        volatile uint8_t sink = image->pixels[size_t(image->width) * image->height * 3 - 1];
        (void)sink;
        freeBmpImage(image);
    }
    return 0;
}
