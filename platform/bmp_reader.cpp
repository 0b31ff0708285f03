/*
 * Turns a BMP held in memory into tightly packed bottom-up RGB. decodeBmpImage reads the headers,
 * masks and palette in file order, checking sizes against the bytes left as it goes, and fills a
 * Decoder with what it finds. Depending on the compression, decodeRle or decodeUncompressed then
 * writes into the Decoder's out buffer, which must already have its full size. Only a complete
 * decode is copied into the malloc blocks handed to the caller, so failures before that need no
 * cleanup. readBmpImage merely loads the file first.
 */
#include "platform/bmp_reader.h"

#include "platform/data_file.h"
#include "platform/little_endian.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Larger pictures are refused: no texture of the game comes near, and a lying
// header must not make the reader allocate gigabytes.
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // A zero mask leaves max at 0, and get must then return early or it would divide by zero.
    // Example: 0x03E0 gives shift 5 and max 31.
    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1u)) ++shift;
        max = mask >> shift;
    }
    uint8_t get(uint32_t v) const {
        if (!mask) return 0;
        // Widened to 64 bits because a mask covering all 32 bits would overflow the product with
        // 255.
        const uint64_t c = (v & mask) >> shift;
        // Adding max / 2 rounds to nearest: with max 31, a value of 16 gives (4080 + 15) / 31 =
        // 132, and 31 gives exactly 255.
        return static_cast<uint8_t>((c * 255 + max / 2) / max);
    }
};

struct Decoder {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = kBiRgb;
    uint8_t palette[256][3] = {};  // RGB
    Channel red, green, blue;
    std::vector<uint8_t> out;      // bottom-up RGB

    uint8_t* pixelAt(int32_t x, int32_t rowFromBottom) {
        return &out[(static_cast<size_t>(rowFromBottom) * width + x) * 3];
    }
    // Clips instead of failing, since RLE runs and deltas may carry the position outside the
    // picture. Palette entries the file did not supply stay black.
    void putIndex(int64_t x, int64_t rowFromBottom, unsigned index) {
        if (x < 0 || x >= width || rowFromBottom < 0 || rowFromBottom >= height) return;
        uint8_t* p = pixelAt(static_cast<int32_t>(x), static_cast<int32_t>(rowFromBottom));
        const uint8_t* c = palette[index & 0xFF];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
    }

    bool decodeUncompressed(const uint8_t* data, size_t size) {
        // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, so rowBytes is 12 while
        // lastRow is 9.
        const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
        // Some writers drop the padding after the last row.
        const size_t lastRow = (static_cast<size_t>(width) * bits + 7) / 8;
        // Relies on height being at least 1, which decodeBmpImage checks beforehand. This one test
        // covers every read in the loops below.
        if (rowBytes * (height - 1) + lastRow > size) return false;
        for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
            const uint8_t* src = data + rowBytes * fileRow;
            // The output is bottom-up whatever the file's order, so a top-down file has its first
            // row stored at height - 1.
            const int32_t row = topDown ? height - 1 - fileRow : fileRow;
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* p = pixelAt(x, row);
                switch (bits) {
                // The leftmost pixel sits in the highest bit; likewise the high nibble comes first
                // at 4 bits.
                case 1: putIndex(x, row, (src[x >> 3] >> (7 - (x & 7))) & 1u); break;
                case 4: putIndex(x, row, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu); break;
                case 8: putIndex(x, row, src[x]); break;
                case 16: {
                    const uint32_t v = readLe16(src + 2 * x);
                    p[0] = red.get(v);
                    p[1] = green.get(v);
                    p[2] = blue.get(v);
                    break;
                }
                case 24:
                    // The file stores blue, green, red; the output wants red first.
                    p[0] = src[3 * x + 2];
                    p[1] = src[3 * x + 1];
                    p[2] = src[3 * x];
                    break;
                case 32: {
                    const uint32_t v = readLe32(src + 4 * x);
                    p[0] = red.get(v);
                    p[1] = green.get(v);
                    p[2] = blue.get(v);
                    break;
                }
                }
            }
        }
        return true;
    }

    // RLE8 and RLE4: rows bottom-up; pixels the codes never reach stay black.
    // The codes must end at end-of-bitmap or move past the top row: data that
    // stops before either is a cut file, refused like a short uncompressed one.
    bool decodeRle(const uint8_t* data, size_t size) {
        const bool four = compression == kBiRle4;
        int64_t x = 0, y = 0;  // wide: a long run of codes must not overflow
        size_t i = 0;
        while (i + 1 < size) {
            const unsigned count = data[i];
            const unsigned value = data[i + 1];
            i += 2;
            if (count > 0) {
                for (unsigned k = 0; k < count; ++k, ++x) {
                    // RLE4 alternates the two nibbles, high one first: count 3 with value 0x12
                    // paints 1, 2, 1.
                    const unsigned index = four ? ((k & 1) ? (value & 0xF) : (value >> 4)) : value;
                    putIndex(x, y, index);
                }
                continue;
            }
            if (value == 0) {  // end of line
                x = 0;
                ++y;
            } else if (value == 1) {  // end of bitmap
                return true;
            } else if (value == 2) {  // delta
                // The two offsets follow the escape pair, so they need their own bounds check.
                if (i + 1 >= size) return false;
                x += data[i];
                y += data[i + 1];
                i += 2;
            } else {  // absolute run of value pixels, padded to a word
                const size_t bytes = four ? (value + 1) / 2 : value;
                if (bytes > size - i) return false;
                for (unsigned k = 0; k < value; ++k, ++x) {
                    const unsigned index = four ? ((k & 1) ? (data[i + k / 2] & 0xF) : (data[i + k / 2] >> 4))
                                                : data[i + k];
                    putIndex(x, y, index);
                }
                // The padding byte is skipped too: 5 RLE4 pixels take 3 bytes, and i advances by
                // 4.
                i += bytes + (bytes & 1);
            }
            // Reached only after an escape code, because encoded runs continue above and never
            // change y.
            if (y >= height) return true;
        }
        return false;
    }
};

}  // namespace

BmpImage* decodeBmpImage(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    size_t infoStart = 0;
    bool hasFileHeader = false;
    uint32_t pixelOffset = 0;
    // The file header is optional. A bare info header starts with its own size, 40 or 12, so it
    // cannot be mistaken for the letters BM.
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        hasFileHeader = true;
        pixelOffset = readLe32(data + 10);
        infoStart = 14;
    }
    if (size < infoStart + 4) return nullptr;
    const uint8_t* info = data + infoStart;
    const uint32_t infoSize = readLe32(info);
    if (infoSize != 40 && infoSize != 12) return nullptr;
    if (size - infoStart < infoSize) return nullptr;

    Decoder d;
    int64_t width = 0, height = 0;
    uint32_t paletteEntries = 0;
    size_t paletteEntrySize = 4;
    size_t masksSize = 0;
    if (infoSize == 12) {
        width = readLe16(info + 4);
        height = readLe16(info + 6);
        d.bits = readLe16(info + 10);
        paletteEntrySize = 3;
        if (d.bits <= 8) paletteEntries = 1u << d.bits;
    } else {
        // Signed in the file, as a negative height marks top-down rows. Holding it in 64 bits lets
        // even the lowest 32-bit value be negated below without overflow.
        width = static_cast<int32_t>(readLe32(info + 4));
        height = static_cast<int32_t>(readLe32(info + 8));
        d.bits = readLe16(info + 14);
        d.compression = readLe32(info + 16);
        const uint32_t used = readLe32(info + 32);
        // Deeper images may carry an optional table, which still sits before the pixels.
        paletteEntries = d.bits <= 8 ? (used ? used : (1u << d.bits)) : used;
        // Three 4-byte masks sit between the info header and the palette, so they shift
        // paletteStart.
        if (d.compression == kBiBitfields) masksSize = 12;
    }
    if (height < 0) {
        d.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return nullptr;
    d.width = static_cast<int32_t>(width);
    d.height = static_cast<int32_t>(height);

    switch (d.compression) {
    case kBiRgb:
        if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 16 && d.bits != 24 && d.bits != 32)
            return nullptr;
        break;
    case kBiRle8:
        // decodeRle ignores topDown and always fills from the bottom, so such files are refused
        // here.
        if (d.bits != 8 || d.topDown) return nullptr;
        break;
    case kBiRle4:
        if (d.bits != 4 || d.topDown) return nullptr;
        break;
    case kBiBitfields:
        if (d.bits != 16 && d.bits != 32) return nullptr;
        break;
    default:
        return nullptr;
    }
    const size_t afterInfo = infoStart + infoSize;
    if (masksSize > size - afterInfo) return nullptr;
    if (masksSize) {
        d.red = Channel(readLe32(data + afterInfo));
        d.green = Channel(readLe32(data + afterInfo + 4));
        d.blue = Channel(readLe32(data + afterInfo + 8));
    } else if (d.bits == 16) {
        d.red = Channel(0x7C00);
        d.green = Channel(0x03E0);
        d.blue = Channel(0x001F);
    } else if (d.bits == 32) {
        d.red = Channel(0x00FF0000);
        d.green = Channel(0x0000FF00);
        d.blue = Channel(0x000000FF);
    }

    const size_t paletteStart = afterInfo + masksSize;
    const size_t paletteBytes = static_cast<size_t>(paletteEntries) * paletteEntrySize;
    if (paletteBytes > size - paletteStart) return nullptr;
    // Entries beyond 256 are not stored, but paletteBytes still counts them so that the computed
    // pixel start lies after the whole table.
    for (uint32_t k = 0; k < paletteEntries && k < 256; ++k) {
        const uint8_t* e = data + paletteStart + k * paletteEntrySize;
        d.palette[k][0] = e[2];
        d.palette[k][1] = e[1];
        d.palette[k][2] = e[0];
    }

    size_t pixelStart = paletteStart + paletteBytes;
    // A nonzero offset in the file header overrides the computed position; it is untrusted until
    // the size check that follows.
    if (hasFileHeader && pixelOffset != 0) pixelStart = pixelOffset;
    if (pixelStart > size) return nullptr;

    // The zero fill is what makes pixels skipped by RLE codes black.
    d.out.assign(static_cast<size_t>(d.width) * d.height * 3, 0);
    const bool ok = (d.compression == kBiRle8 || d.compression == kBiRle4)
                        ? d.decodeRle(data + pixelStart, size - pixelStart)
                        : d.decodeUncompressed(data + pixelStart, size - pixelStart);
    if (!ok) return nullptr;

    BmpImage* image = static_cast<BmpImage*>(std::malloc(sizeof(BmpImage)));
    // GLU's mipmap builder reads a little past the end of tightly packed RGB
    // rows; zeroed slack keeps that read inside the block.
    const size_t kGluSlack = 16;
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(d.out.size() + kGluSlack, 1));
    // Either allocation may have failed alone; free accepts null, so both are released.
    if (!image || !pixels) {
        std::free(image);
        std::free(pixels);
        return nullptr;
    }
    std::memcpy(pixels, d.out.data(), d.out.size());
    image->width = d.width;
    image->height = d.height;
    image->pixels = pixels;
    return image;
}

// An empty file also yields nullptr, as the decoder needs at least 4 bytes.
BmpImage* readBmpImage(const char* path) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, bytes)) return nullptr;
    return decodeBmpImage(bytes.data(), bytes.size());
}

void freeBmpImage(BmpImage* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}
