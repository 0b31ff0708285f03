#pragma once
// The platform's BMP image loader: Windows (40-byte) and OS/2 (12-byte) info
// headers, with or without the 14-byte file header, at 1, 4, 8 (palettised,
// RLE8 and RLE4 too), 16, 24 and 32 bits, converted to 24-bit RGB rows.
#include <cstddef>
#include <cstdint>

// Rows from the bottom up, 3 bytes red, green, blue per pixel, no gap between
// rows. The record and its pixels are separate malloc blocks the caller frees.
struct BmpImage {
    int32_t width;   // pixels, 1 or more
    int32_t height;  // pixels, 1 or more
    uint8_t* pixels; // width * height * 3 bytes
};

// A new image from the file, or nullptr when it cannot be read as a BMP.
BmpImage* readBmpImage(const char* path);
// The same from a whole file image in memory.
BmpImage* decodeBmpImage(const uint8_t* data, size_t size);
// Frees the record and its pixels; nullptr is allowed.
void freeBmpImage(BmpImage* image);
