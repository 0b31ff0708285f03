#pragma once
// Independent readers of the generated files, for the content tests: they
// parse the bytes themselves rather than through the generator's code.
#include <cstdint>
#include <string>
#include <vector>

namespace contenttest {

// The base/ folder the build generated.
std::string baseDir();

struct Picture {
    int width = 0;
    int height = 0;
    int bits = 0;               // 24 or 32
    std::vector<uint8_t> rgba;  // rows from the top down
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads a 24-bit uncompressed BMP with the 14-byte file header and the 40-byte
// info header, checking every header field; the error says what is wrong.
bool readBmp(const std::string& path, Picture* out, std::string* error);
// Reads an uncompressed type-2 TGA with the exact 12 leading bytes the game
// compares, rows stored bottom first.
bool readTga(const std::string& path, Picture* out, std::string* error);

struct Wave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int format = 0;
    std::vector<int16_t> samples;
};
bool readWav(const std::string& path, Wave* out, std::string* error);

bool isPowerOfTwo(int v);
uint32_t word(const std::string& bytes, size_t index);

}  // namespace contenttest
