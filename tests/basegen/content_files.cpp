/*
 * Reads BMP, TGA and WAV files strictly, turning pictures into top-down RGBA and sound into 16-bit
 * samples. Each reader takes the whole file into a string, compares its header fields with the
 * real size, and stops at the first mismatch by way of fail, which sets the message. The picture
 * readers write to out only after every check has passed, while readWav fills it as it goes, so
 * its contents count only when it returned true.
 */
#include "content_files.h"

#include <cstring>

#include "support/paths.h"

namespace contenttest {

namespace {

// The casts to uint8_t matter where char is signed: a byte of 0xFF would otherwise widen to -1 and
// spoil the upper bits. Nothing is checked here, so the caller must know that o + 1 is inside the
// string.
uint32_t le16(const std::string& b, size_t o) {
    return static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8);
}
uint32_t le32(const std::string& b, size_t o) { return le16(b, o) | (le16(b, o + 2) << 16); }

// Returns false so that a reader can set the message and leave in one statement.
bool fail(std::string* error, const std::string& what) {
    *error = what;
    return false;
}

}  // namespace

std::string baseDir() { return testsupport::buildDir() + "/base"; }

// v & (v - 1) clears the lowest set bit, which leaves 0 only for a single bit: 12 & 11 is 8, 16 &
// 15 is 0. Zero and negative values are ruled out first.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// The index counts 32-bit words, not bytes: index 2 reads bytes 8 to 11.
uint32_t word(const std::string& bytes, size_t index) { return le32(bytes, index * 4); }

bool readBmp(const std::string& path, Picture* out, std::string* error) {
    const std::string b = testsupport::readFile(path);
    if (b.size() < 54) return fail(error, "shorter than the headers");
    if (b[0] != 'B' || b[1] != 'M') return fail(error, "no BM signature");
    if (le32(b, 2) != b.size()) return fail(error, "file size field differs from the file");
    if (le32(b, 10) != 54) return fail(error, "pixel offset is not 54");
    if (le32(b, 14) != 40) return fail(error, "info header is not 40 bytes");
    const int w = static_cast<int>(le32(b, 18)), h = static_cast<int>(le32(b, 22));
    if (w <= 0 || h <= 0) return fail(error, "not a bottom-up image of positive size");
    if (le16(b, 26) != 1 || le16(b, 28) != 24 || le32(b, 30) != 0) return fail(error, "not 24-bit uncompressed");
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    // An exact match, so trailing bytes fail as well as missing ones.
    if (b.size() != 54 + row * h) return fail(error, "pixel data size wrong");
    out->width = w;
    out->height = h;
    out->bits = 24;
    // BMP pixels carry no alpha here, so the fill of 255 leaves the picture opaque.
    out->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = 54 + row * (h - 1 - y) + 3 * x;
            uint8_t* q = &out->rgba[(static_cast<size_t>(y) * w + x) * 4];
            q[0] = static_cast<uint8_t>(b[p + 2]);
            q[1] = static_cast<uint8_t>(b[p + 1]);
            q[2] = static_cast<uint8_t>(b[p]);
        }
    return true;
}

bool readTga(const std::string& path, Picture* out, std::string* error) {
    const std::string b = testsupport::readFile(path);
    if (b.size() < 18) return fail(error, "shorter than the header");
    const char lead[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (std::memcmp(b.data(), lead, 12) != 0) return fail(error, "first 12 bytes differ from type 2 with no id or map");
    const int w = static_cast<int>(le16(b, 12)), h = static_cast<int>(le16(b, 14)), bits = static_cast<uint8_t>(b[16]);
    if (bits != 24 && bits != 32) return fail(error, "depth is not 24 or 32");
    const int n = bits / 8;
    // Unlike BMP rows, these have no padding, so the size is exactly the header plus w * h * n.
    if (w <= 0 || h <= 0 || b.size() != 18 + static_cast<size_t>(w) * h * n) return fail(error, "pixel data size wrong");
    out->width = w;
    out->height = h;
    out->bits = bits;
    out->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The game uploads rows in file order with t = 0 first: the bottom.
            const size_t p = 18 + (static_cast<size_t>(h - 1 - y) * w + x) * n;
            uint8_t* q = &out->rgba[(static_cast<size_t>(y) * w + x) * 4];
            q[0] = static_cast<uint8_t>(b[p + 2]);
            q[1] = static_cast<uint8_t>(b[p + 1]);
            q[2] = static_cast<uint8_t>(b[p]);
            // A 24-bit picture keeps the 255 from the fill.
            if (n == 4) q[3] = static_cast<uint8_t>(b[p + 3]);
        }
    return true;
}

bool readWav(const std::string& path, Wave* out, std::string* error) {
    const std::string b = testsupport::readFile(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail(error, "not a RIFF WAVE file");
    // The RIFF size does not count its own 8 bytes of id and length.
    if (le32(b, 4) != b.size() - 8) return fail(error, "RIFF size differs from the file");
    size_t p = 12;
    bool haveFormat = false;
    while (p + 8 <= b.size()) {
        const std::string id = b.substr(p, 4);
        const size_t size = le32(b, p + 4);
        if (p + 8 + size > b.size()) return fail(error, "chunk runs past the end");
        if (id == "fmt ") {
            if (size < 16) return fail(error, "short fmt chunk");
            out->format = static_cast<int>(le16(b, p + 8));
            out->channels = static_cast<int>(le16(b, p + 10));
            out->rate = static_cast<int>(le32(b, p + 12));
            out->bits = static_cast<int>(le16(b, p + 22));
            // For 22050 Hz, mono, 16-bit the byte rate must be 44100.
            if (le32(b, p + 16) != static_cast<uint32_t>(out->rate * out->channels * out->bits / 8))
                return fail(error, "byte rate inconsistent");
            haveFormat = true;
        } else if (id == "data") {
            // The sample width has to be known before the data can be read, so the order of these
            // chunks matters.
            if (!haveFormat) return fail(error, "data before fmt");
            if (out->bits != 16) return fail(error, "not 16-bit");
            out->samples.resize(size / 2);
            for (size_t i = 0; i < size / 2; ++i) out->samples[i] = static_cast<int16_t>(le16(b, p + 8 + 2 * i));
            // The first data chunk ends the reading; whatever follows it is not examined.
            return true;
        }
        // Chunks start at even offsets, so one of 5 bytes moves on by 8 + 5 + 1 = 14. Unknown
        // chunks are passed over this way.
        p += 8 + size + (size & 1);
    }
    return fail(error, "no data chunk");
}

}  // namespace contenttest
