/*
 * Writes images as uncompressed BMP or TGA files, and plain byte blocks for other writers. Both
 * image writers build the whole file in memory, header first and then the rows from bottom to top,
 * and pass it to writeBytes. That creates the parent folders through makeParentDirs before it
 * opens the file. Failures come back as false.
 */
#include "writers/image.h"

#include <cstdio>
#include <filesystem>

namespace basegen {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool makeParentDirs(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and needs no folder.
    if (parent.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    // Success is judged by whether the folder exists now, so one that was already there counts;
    // the error code overloads keep file system errors from throwing.
    return std::filesystem::is_directory(parent, ec);
}

bool writeBytes(const std::string& path, const void* data, size_t size) {
    if (!makeParentDirs(path)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose writes out buffered data and can fail even when fwrite succeeded. It stands first so
    // that the file is closed after a short write too.
    return (std::fclose(f) == 0) && ok;
}

bool writeBmp(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15, rounded up to 16, so one
    // zero byte follows each row.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    // Pixels begin after the 14-byte file header and the 40-byte info header.
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(image.width));
    // A positive height declares the rows bottom-up, which the loop below must match.
    put32(out, static_cast<uint32_t>(image.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // no compression
    put32(out, pixelBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return writeBytes(path, out.data(), out.size());
}

bool writeTga(const std::string& path, const Image& image, int bitsPerPixel) {
    // The header stores each side in 16 bits, so larger images are refused rather than cut short.
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF) return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    const int bytes = bitsPerPixel / 8;
    std::vector<uint8_t> out;
    out.reserve(18 + static_cast<size_t>(image.width) * image.height * bytes);
    // The 2 marks uncompressed true colour; the zeros leave out an ID field and colour map and put
    // the origin at 0, 0.
    const uint8_t header[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), header, header + 12);
    put16(out, static_cast<uint32_t>(image.width));
    put16(out, static_cast<uint32_t>(image.height));
    out.push_back(static_cast<uint8_t>(bitsPerPixel));
    out.push_back(bitsPerPixel == 32 ? 8 : 0);  // alpha bits; origin bottom-left
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            // Pixels are stored blue first, with alpha last at 32 bits; unlike BMP, rows have no
            // padding.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (bytes == 4) out.push_back(p[3]);
        }
    }
    return writeBytes(path, out.data(), out.size());
}

}  // namespace basegen
