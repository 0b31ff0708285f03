/*
 * Checks the BMP decoder against pictures built in memory, so no sample files are needed. encode
 * writes one small fixed picture in any layout that a Format describes, and the tests decode the
 * bytes and compare the pixels with the same palette and index table. Other tests damage or
 * shorten those bytes and expect either a null image or a tolerated loss. Pictures with an RLE
 * delta are written by hand, as encode does not produce them. Decoded images are given back
 * through freeBmpImage.
 */
#include "platform/bmp_reader.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};
// Channels are only 0 or 255, so the 16-bit formats can be compared exactly: 255 is stored as 31
// or 63, the full value of its field, and is expected back as 255.
const Rgb kPalette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// A 5 x 3 picture of palette indices, row 0 at the bottom.
constexpr int kW = 5, kH = 3;
const int kIndices[kH][kW] = {{0, 1, 2, 3, 0}, {3, 3, 1, 1, 2}, {2, 0, 0, 1, 3}};

// One BMP layout to encode. Compression uses the format's own codes: 0 plain, 1 RLE8, 2 RLE4, 3
// bit fields.
struct Format {
    const char* name;
    bool fileHeader;
    uint32_t infoSize;  // 40 or 12
    int bits;
    uint32_t compression;
    bool topDown;
    int colours;  // palette size used by the picture: 2 for 1-bit pictures
};

// Collects bytes in little-endian order, as BMP stores its numbers: u16(0x1234) appends 0x34, then
// 0x12.
struct Writer {
    std::vector<uint8_t> d;
    void u8(unsigned v) { d.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
};

// The modulus folds the picture into the format's palette: with 2 colours, row 0 turns from 0 1 2
// 3 0 into 0 1 0 1 0. The encoder and the expected pixels both use it, so they agree.
int indexAt(const Format& f, int x, int y) { return kIndices[y][x] % f.colours; }

// Encodes one row so that both kinds of run are decoded. Row 0 in RLE8 becomes 1 0, 1 1, 0 3 2 3 0
// 0, 0 0; in RLE4 it becomes 2 0x01, 0 3 0x23 0x00, 0 0.
std::vector<uint8_t> rleRow(const Format& f, int y) {
    // One repeated run of the first two pixels, then the rest as an absolute run.
    std::vector<uint8_t> out;
    const bool four = f.compression == 2;
    const int a = indexAt(f, 0, y), b = indexAt(f, 1, y);
    out.push_back(2);
    // An RLE4 run alternates between the two halves of its byte, so a run of 2 draws a and then b.
    out.push_back(uint8_t(four ? (a << 4 | b) : a));
    if (!four) {
        // An 8-bit run repeats one index; redo pixel 1 on its own.
        out.back() = uint8_t(a);
        out[0] = 1;
        out.push_back(1);
        out.push_back(uint8_t(b));
    }
    const int rest = kW - 2;
    // A zero followed by a count starts an absolute run. The count must be at least 3, because 0,
    // 1 and 2 after a zero mean end of line, end of bitmap and delta; the 3 pixels left here just
    // qualify.
    out.push_back(0);
    out.push_back(uint8_t(rest));
    std::vector<uint8_t> abs;
    if (four) {
        for (int x = 2; x < kW; x += 2) {
            // The fifth pixel has no partner, so the low half of its byte is filled with 0 and
            // lies beyond the run's count.
            const int hi = indexAt(f, x, y), lo = x + 1 < kW ? indexAt(f, x + 1, y) : 0;
            abs.push_back(uint8_t(hi << 4 | lo));
        }
    } else {
        for (int x = 2; x < kW; ++x) abs.push_back(uint8_t(indexAt(f, x, y)));
    }
    // Absolute runs are padded to an even number of bytes: 3 indices in RLE8 take 4 bytes, while
    // the 2 bytes of RLE4 need no padding.
    if (abs.size() & 1) abs.push_back(0);
    out.insert(out.end(), abs.begin(), abs.end());
    out.push_back(0);
    out.push_back(0);  // end of line
    return out;
}

// Builds the pixel data first, because the headers hold its size. The parts are then joined in
// file order: file header, info header with any masks, palette, pixels.
std::vector<uint8_t> encode(const Format& f) {
    Writer pix;
    const bool rle = f.compression == 1 || f.compression == 2;
    if (rle) {
        for (int y = 0; y < kH; ++y) {
            const std::vector<uint8_t> row = rleRow(f, y);
            pix.d.insert(pix.d.end(), row.begin(), row.end());
        }
        // Zero and one together are the end-of-bitmap code.
        pix.u8(0);
        pix.u8(1);
    } else {
        for (int fy = 0; fy < kH; ++fy) {
            // A top-down file stores the top row first, so file row 0 takes picture row 2. The
            // decoder is expected to turn it back.
            const int y = f.topDown ? kH - 1 - fy : fy;
            Writer row;
            uint32_t bitBuffer = 0;
            int bitCount = 0;
            for (int x = 0; x < kW; ++x) {
                const int i = indexAt(f, x, y);
                const Rgb c = kPalette[i];
                switch (f.bits) {
                case 1: case 4: case 8:
                    // The leftmost pixel ends up in the highest bits: at 4 bits, indices 2 and 3
                    // give 0x23.
                    bitBuffer = bitBuffer << f.bits | unsigned(i);
                    bitCount += f.bits;
                    if (bitCount == 8) { row.u8(bitBuffer); bitBuffer = 0; bitCount = 0; }
                    break;
                // Bit fields use 5-6-5 to match the masks written below; a plain 16-bit picture is
                // 5-5-5 with the top bit unused.
                case 16:
                    if (f.compression == 3)
                        row.u16(unsigned(c.r >> 3) << 11 | unsigned(c.g >> 2) << 5 | unsigned(c.b >> 3));
                    else
                        row.u16(unsigned(c.r >> 3) << 10 | unsigned(c.g >> 3) << 5 | unsigned(c.b >> 3));
                    break;
                case 24: row.u8(c.b); row.u8(c.g); row.u8(c.r); break;
                // The fourth byte is deliberately not 0, so a decoder that mixed it into a colour
                // would fail the comparison.
                case 32: row.u8(c.b); row.u8(c.g); row.u8(c.r); row.u8(0x77); break;
                }
            }
            // Moves a partly filled last byte up to its high bits. Row 0 at 1 bit is 01010, which
            // becomes 0x50 after a shift by 3.
            if (bitCount) row.u8(bitBuffer << (8 - bitCount));
            while (row.d.size() % 4) row.u8(0);
            pix.d.insert(pix.d.end(), row.d.begin(), row.d.end());
        }
    }

    Writer info;
    // The palette is written at its full length, since the colours-used field below is 0 and the
    // 12-byte header has no such field.
    const int paletteEntries = f.bits <= 8 ? (1 << f.bits) : 0;
    if (f.infoSize == 12) {
        info.u32(12);
        // This older header holds width and height in 16 bits each, so it cannot express a
        // negative height for top-down rows.
        info.u16(kW);
        info.u16(kH);
        info.u16(1);
        info.u16(f.bits);
    } else {
        info.u32(40);
        info.u32(kW);
        // A negative height marks the rows as top-down.
        info.u32(uint32_t(f.topDown ? -kH : kH));
        info.u16(1);
        info.u16(f.bits);
        info.u32(f.compression);
        info.u32(uint32_t(pix.d.size()));
        info.u32(2835);
        info.u32(2835);
        info.u32(0);
        info.u32(0);
        // With a 40-byte header the red, green and blue masks follow it directly, ahead of the
        // pixels.
        if (f.compression == 3) {
            info.u32(0xF800);
            info.u32(0x07E0);
            info.u32(0x001F);
        }
    }
    for (int k = 0; k < paletteEntries; ++k) {
        // Entries past the four real colours get a grey that is in no expected pixel, so a wrong
        // index shows up.
        const Rgb c = k < 4 ? kPalette[k] : Rgb{9, 9, 9};
        info.u8(c.b);
        info.u8(c.g);
        info.u8(c.r);
        // Palette entries take 4 bytes after the 40-byte header but 3 after the 12-byte one.
        if (f.infoSize == 40) info.u8(0);
    }
    Writer file;
    if (f.fileHeader) {
        file.u8('B');
        file.u8('M');
        file.u32(uint32_t(14 + info.d.size() + pix.d.size()));
        file.u32(0);
        // Offset of the pixels from the start of the file: 54 for the plain 24-bit picture, whose
        // whole size is 102 bytes.
        file.u32(uint32_t(14 + info.d.size()));
    }
    file.d.insert(file.d.end(), info.d.begin(), info.d.end());
    file.d.insert(file.d.end(), pix.d.begin(), pix.d.end());
    return file.d;
}

BmpImage* decode(const std::vector<uint8_t>& bytes) { return decodeBmpImage(bytes.data(), bytes.size()); }

// The first entry is also the plain picture that later tests edit, shorten or write to disk.
const Format kFormats[] = {
    {"24-bit", true, 40, 24, 0, false, 4},
    {"24-bit without file header", false, 40, 24, 0, false, 4},
    {"24-bit top-down", true, 40, 24, 0, true, 4},
    {"24-bit OS/2", true, 12, 24, 0, false, 4},
    {"24-bit OS/2 without file header", false, 12, 24, 0, false, 4},
    {"32-bit", true, 40, 32, 0, false, 4},
    {"32-bit top-down", true, 40, 32, 0, true, 4},
    {"16-bit 555", true, 40, 16, 0, false, 4},
    {"16-bit 565 bit fields", true, 40, 16, 3, false, 4},
    {"16-bit 565 without file header", false, 40, 16, 3, false, 4},
    {"8-bit", true, 40, 8, 0, false, 4},
    {"8-bit without file header", false, 40, 8, 0, false, 4},
    {"8-bit top-down", true, 40, 8, 0, true, 4},
    {"8-bit OS/2", true, 12, 8, 0, false, 4},
    {"4-bit", true, 40, 4, 0, false, 4},
    {"4-bit OS/2 without file header", false, 12, 4, 0, false, 4},
    {"1-bit", true, 40, 1, 0, false, 2},
    {"1-bit OS/2", true, 12, 1, 0, false, 2},
    {"RLE8", true, 40, 8, 1, false, 4},
    {"RLE4", true, 40, 4, 2, false, 4},
    {"RLE8 without file header", false, 40, 8, 1, false, 4},
};

}  // namespace

// Whatever the layout, the result must be the same: RGB byte order, bottom row first.
TEST(BmpReader, EveryFormatGivesBottomUpRgb) {
    for (const Format& f : kFormats) {
        BmpImage* image = decode(encode(f));
        ASSERT_NE(image, nullptr) << f.name;
        EXPECT_EQ(image->width, kW) << f.name;
        EXPECT_EQ(image->height, kH) << f.name;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Rgb c = kPalette[indexAt(f, x, y)];
                // Decoded rows have no padding, so pixel 1 of row 2 starts at byte (2 * 5 + 1) * 3
                // = 33.
                const uint8_t* p = image->pixels + (y * kW + x) * 3;
                EXPECT_EQ(p[0], c.r) << f.name << " at " << x << "," << y;
                EXPECT_EQ(p[1], c.g) << f.name << " at " << x << "," << y;
                EXPECT_EQ(p[2], c.b) << f.name << " at " << x << "," << y;
            }
        }
        freeBmpImage(image);
    }
}

// Each case spoils one thing in a picture that otherwise decodes. Offsets of the form 14 + n point
// into the info header after the file header; setting the top width byte, for instance, turns 5
// into 0x7F000005.
TEST(BmpReader, RefusesWhatItCannotRead) {
    const Format plain = kFormats[0];
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
    } cases[] = {
        {"version 4 info header", [](std::vector<uint8_t>& d) { d[14] = 108; }},
        {"version 5 info header", [](std::vector<uint8_t>& d) { d[14] = 124; }},
        {"JPEG compression", [](std::vector<uint8_t>& d) { d[14 + 16] = 4; }},
        {"2 bits per pixel", [](std::vector<uint8_t>& d) { d[14 + 14] = 2; }},
        {"width 0", [](std::vector<uint8_t>& d) { std::memset(&d[14 + 4], 0, 4); }},
        {"height 0", [](std::vector<uint8_t>& d) { std::memset(&d[14 + 8], 0, 4); }},
        {"huge width", [](std::vector<uint8_t>& d) { d[14 + 7] = 0x7F; }},
        {"pixel data cut short", [](std::vector<uint8_t>& d) { d.resize(d.size() - 4); }},
        {"pixel offset past the end", [](std::vector<uint8_t>& d) { d[10] = 0xFF; d[11] = 0xFF; }},
        {"only the file header", [](std::vector<uint8_t>& d) { d.resize(14); }},
        {"cut inside the info header", [](std::vector<uint8_t>& d) { d.resize(30); }},
        {"empty", [](std::vector<uint8_t>& d) { d.clear(); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = encode(plain);
        c.edit(bytes);
        BmpImage* image = decode(bytes);
        EXPECT_EQ(image, nullptr) << c.what;
        // The expectation above does not end the test, so an image returned by mistake is still
        // released.
        freeBmpImage(image);
    }
    // A TGA file is not a BMP.
    const uint8_t tga[18 + 3] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
    EXPECT_EQ(decodeBmpImage(tga, sizeof tga), nullptr);
}

TEST(BmpReader, MissingLastRowPaddingIsAccepted) {
    std::vector<uint8_t> bytes = encode(kFormats[0]);
    // The file shrinks from 102 to 101 bytes, which removes padding but no pixel.
    bytes.resize(bytes.size() - 1);  // 5 pixels of 3 bytes: one pad byte per row
    BmpImage* image = decode(bytes);
    ASSERT_NE(image, nullptr);
    freeBmpImage(image);
}

TEST(BmpReader, ReadsFromAFile) {
    testsupport::ScopedWorkDir dir("bmp");
    const std::vector<uint8_t> bytes = encode(kFormats[0]);
    ASSERT_TRUE(testsupport::writeFile("base/a.bmp", bytes.data(), bytes.size()));
    // The file was written with a forward slash and is asked for with a backslash, so the reader
    // must accept both separators.
    BmpImage* image = readBmpImage("base\\a.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, kW);
    freeBmpImage(image);
    EXPECT_EQ(readBmpImage("base/none.bmp"), nullptr);
    EXPECT_EQ(readBmpImage(nullptr), nullptr);
}

TEST(BmpReader, RleDeltaSkipsPixelsThatStayBlack) {
    // 4 x 2, RLE8: one red pixel, a delta of (2, 1), one green pixel, end of bitmap.
    Writer w;
    // Two palette entries of 4 bytes follow the headers, so the pixels start at 14 + 40 + 8 = 62.
    // The file size field is left 0.
    w.u8('B'); w.u8('M'); w.u32(0); w.u32(0); w.u32(14 + 40 + 8);
    w.u32(40); w.u32(4); w.u32(2); w.u16(1); w.u16(8); w.u32(1);
    w.u32(0); w.u32(0); w.u32(0); w.u32(2); w.u32(0);
    w.u8(0); w.u8(0); w.u8(255); w.u8(0);  // palette 0: red
    w.u8(0); w.u8(255); w.u8(0); w.u8(0);  // palette 1: green
    // Red is drawn at (0, 0), which leaves the position at (1, 0). The delta 0 2 2 1 moves it to
    // (3, 1), where green is drawn, and 0 1 ends the bitmap.
    const uint8_t codes[] = {1, 0, 0, 2, 2, 1, 1, 1, 0, 1};
    for (uint8_t c : codes) w.u8(c);
    BmpImage* image = decode(w.d);
    ASSERT_NE(image, nullptr);
    const uint8_t expected[2][4][3] = {{{255, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 255, 0}}};
    EXPECT_EQ(std::memcmp(image->pixels, expected, sizeof expected), 0);
    freeBmpImage(image);

    // A run that would run off the row stays inside it: row 0 all red, and the
    // green pixel, moved 200 to the right with it, falls outside row 1.
    std::vector<uint8_t> wild = w.d;
    // The codes are the last 10 bytes, so this is the length of the first run, changed from 1 to
    // 200.
    wild[wild.size() - 10] = 200;
    image = decode(wild);
    ASSERT_NE(image, nullptr);
    const uint8_t wideRun[2][4][3] = {{{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}},
                                      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    EXPECT_EQ(std::memcmp(image->pixels, wideRun, sizeof wideRun), 0);
    freeBmpImage(image);
}

TEST(BmpReader, RleCodesCutShortAreRefused) {
    // Each RLE picture cut after every byte of its codes. Only a cut inside the
    // final end-of-bitmap code keeps it: the end-of-line after the top row has
    // already drawn every row. Any other cut leaves rows undrawn.
    struct Picture {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t pixelStart;
        size_t keepsFrom;  // the shortest length still accepted
    };
    std::vector<Picture> pictures;
    for (const Format& f : kFormats) {
        if (f.compression != 1 && f.compression != 2) continue;
        std::vector<uint8_t> bytes = encode(f);
        // Where the codes start: 14 + 40 + 4 * 256 = 1078 for RLE8 with a file header, 14 + 40 + 4
        // * 16 = 118 for RLE4.
        const size_t header = (f.fileHeader ? 14 : 0) + 40 + 4 * (size_t(1) << f.bits);
        const size_t size = bytes.size();
        // The last two bytes are the end-of-bitmap code, so a file cut by 1 or 2 bytes still
        // decodes. The size was taken before the bytes are moved away.
        pictures.push_back({f.name, std::move(bytes), header, size - 2});
    }
    // One pixel, a delta up a row, one pixel, end of bitmap: no end-of-line
    // passes the top row, so only the whole file is a picture.
    Writer w;
    w.u8('B'); w.u8('M'); w.u32(0); w.u32(0); w.u32(14 + 40 + 8);
    w.u32(40); w.u32(4); w.u32(2); w.u16(1); w.u16(8); w.u32(1);
    w.u32(0); w.u32(0); w.u32(0); w.u32(2); w.u32(0);
    w.u8(0); w.u8(0); w.u8(255); w.u8(0);
    w.u8(0); w.u8(255); w.u8(0); w.u8(0);
    const uint8_t codes[] = {1, 0, 0, 2, 2, 1, 1, 1, 0, 1};
    for (uint8_t c : codes) w.u8(c);
    pictures.push_back({"RLE8 with a delta", w.d, 14 + 40 + 8, w.d.size()});

    for (const Picture& p : pictures) {
        ASSERT_LT(p.pixelStart, p.bytes.size()) << p.name;
        // Runs from no code bytes at all up to and including the whole file.
        for (size_t size = p.pixelStart; size <= p.bytes.size(); ++size) {
            BmpImage* image = decodeBmpImage(p.bytes.data(), size);
            if (size >= p.keepsFrom)
                EXPECT_NE(image, nullptr) << p.name << " cut to " << size << " of " << p.bytes.size();
            else
                EXPECT_EQ(image, nullptr) << p.name << " cut to " << size << " of " << p.bytes.size();
            freeBmpImage(image);
        }
    }
}
