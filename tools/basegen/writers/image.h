#pragma once
// The generator's picture type and its two file writers. Every BMP and TGA of
// base/ goes through these.
#include <cstdint>
#include <string>
#include <vector>

namespace basegen {

// Straight (not premultiplied) RGBA, rows from the top down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// 24-bit BMP: 14-byte file header, 40-byte info header, rows bottom-up, each
// padded to four bytes; alpha is dropped.
bool writeBmp(const std::string& path, const Image& image);

// Uncompressed TGA (type 2), 24 or 32 bits per pixel, rows bottom-up.
bool writeTga(const std::string& path, const Image& image, int bitsPerPixel);

// Creates the folders above path; true when they exist afterwards.
bool makeParentDirs(const std::string& path);

// Writes bytes to path, creating its folders.
bool writeBytes(const std::string& path, const void* data, size_t size);

}  // namespace basegen
