/*
 * Tests TGA decoding, saving and the failure paths of texture loading without GL. tga builds an
 * uncompressed image in memory, which tests decode as it is or after damaging it. A successful
 * decodeTgaImage leaves a buffer that the caller releases with std::free; a refused one leaves
 * pixels null. Files hold blue, green, red and decoded images red, green, blue, so both decoding
 * and saving swap the first and third byte of a pixel.
 */
#include "assets/tga_texture.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> tga(int width, int height, int bits, const std::vector<uint8_t>& pixels) {
    // The header is 18 bytes: these twelve, then width and height with the low byte first, the
    // bits per pixel and a descriptor. Type 2 in the third byte means uncompressed true colour.
    std::vector<uint8_t> d = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.push_back(uint8_t(width & 0xFF));
    d.push_back(uint8_t(width >> 8));
    d.push_back(uint8_t(height & 0xFF));
    d.push_back(uint8_t(height >> 8));
    d.push_back(uint8_t(bits));
    // The low bits of the descriptor give the number of alpha bits per pixel, 8 for a 32-bit
    // image.
    d.push_back(bits == 32 ? 8 : 0);
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

bool decode(const std::vector<uint8_t>& bytes, TgaImage& image) {
    return decodeTgaImage(bytes.data(), bytes.size(), image);
}

}  // namespace

TEST(TgaDecode, TwentyFourBitsBecomeRgb) {
    // Two pixels, blue-green-red in the file.
    TgaImage image;
    ASSERT_TRUE(decode(tga(2, 1, 24, {10, 20, 30, 40, 50, 60}), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.channels, 3);
    const uint8_t expected[6] = {30, 20, 10, 60, 50, 40};
    EXPECT_EQ(std::memcmp(image.pixels, expected, 6), 0);
    std::free(image.pixels);
}

TEST(TgaDecode, ThirtyTwoBitsKeepAlpha) {
    TgaImage image;
    ASSERT_TRUE(decode(tga(1, 2, 32, {1, 2, 3, 128, 4, 5, 6, 0}), image));
    EXPECT_EQ(image.channels, 4);
    // Alpha stays in fourth place; only blue and red change places.
    const uint8_t expected[8] = {3, 2, 1, 128, 6, 5, 4, 0};
    EXPECT_EQ(std::memcmp(image.pixels, expected, 8), 0);
    std::free(image.pixels);
}

TEST(TgaDecode, WideAndTallSizesReadBothBytes) {
    // 300 is 0x012C, so a reader that took only the low byte would see 44; likewise 258 would
    // become 2.
    std::vector<uint8_t> pixels(300 * 1 * 3, 7);
    TgaImage image;
    ASSERT_TRUE(decode(tga(300, 1, 24, pixels), image));
    EXPECT_EQ(image.width, 300);
    std::free(image.pixels);
    ASSERT_TRUE(decode(tga(1, 258, 24, std::vector<uint8_t>(258 * 3, 1)), image));
    EXPECT_EQ(image.height, 258);
    std::free(image.pixels);
}

TEST(TgaDecode, RefusedFiles) {
    const std::vector<uint8_t> good = tga(2, 2, 24, std::vector<uint8_t>(12, 9));
    // Each edit spoils a fresh copy of the good image. The offsets are header positions: 0 id
    // length, 1 colour map, 2 type, 8 x origin, 12 width, 16 bits per pixel. At 16 bits the 12
    // pixel bytes are more than the 8 needed, so the depth itself causes the refusal.
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
    } cases[] = {
        {"run-length encoded", [](std::vector<uint8_t>& d) { d[2] = 10; }},
        {"colour-mapped", [](std::vector<uint8_t>& d) { d[1] = 1; d[2] = 1; }},
        {"id field", [](std::vector<uint8_t>& d) { d[0] = 4; }},
        {"grey", [](std::vector<uint8_t>& d) { d[2] = 3; }},
        {"x origin", [](std::vector<uint8_t>& d) { d[8] = 1; }},
        {"16 bits", [](std::vector<uint8_t>& d) { d[16] = 16; }},
        {"8 bits", [](std::vector<uint8_t>& d) { d[16] = 8; }},
        {"pixels cut short", [](std::vector<uint8_t>& d) { d.pop_back(); }},
        {"header cut short", [](std::vector<uint8_t>& d) { d.resize(17); }},
        {"width 0", [](std::vector<uint8_t>& d) { d[12] = 0; }},
        {"empty", [](std::vector<uint8_t>& d) { d.clear(); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.edit(bytes);
        TgaImage image;
        EXPECT_FALSE(decode(bytes, image)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
    TgaImage image;
    // The unedited image decodes, which shows that the refusals above come from the edits.
    EXPECT_TRUE(decode(good, image));
    std::free(image.pixels);
}

TEST(TgaSave, WritesHeaderAndSwapsTheCallersBuffer) {
    testsupport::ScopedWorkDir dir("tga");
    uint8_t pixels[6] = {255, 0, 0, 0, 0, 255};  // red, then blue
    ASSERT_TRUE(saveTgaFile("out.tga", 2, 1, pixels));
    const std::string file = testsupport::readFile("out.tga");
    // 18 header bytes with width 2, height 1 and 24 bits, then red as 0, 0, 255 and blue as 255,
    // 0, 0.
    const uint8_t expected[24] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 0, 0, 255, 255, 0, 0};
    ASSERT_EQ(file.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(file.data(), expected, sizeof expected), 0);
    // saveTgaFile swaps in place and does not swap back, so a caller that needs the picture
    // afterwards must keep a copy or swap again.
    const uint8_t afterwards[6] = {0, 0, 255, 255, 0, 0};
    EXPECT_EQ(std::memcmp(pixels, afterwards, 6), 0);

    // The written file reads back as the picture it was given.
    TgaImage image;
    ASSERT_TRUE(decodeTgaImage(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image));
    const uint8_t rgb[6] = {255, 0, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(image.pixels, rgb, 6), 0);
    std::free(image.pixels);
}

TEST(TgaSave, UnwritablePathFailsAndLeavesTheBuffer) {
    testsupport::ScopedWorkDir dir("tga");
    uint8_t pixels[3] = {1, 2, 3};
    // The folder does not exist, and the failure must come before the swap, so the buffer keeps
    // its order.
    EXPECT_FALSE(saveTgaFile("no/such/folder/out.tga", 1, 1, pixels));
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(pixels[2], 3);
}

TEST(TgaTextureObject, StartsUnloadedAndFailsQuietly) {
    testsupport::ScopedWorkDir dir("tga");
    TgaTexture t;
    // 0xFFFFFFFF marks an object without a texture, unlike createTgaTexture, which returns 0 on
    // failure.
    EXPECT_EQ(t.glName, 0xFFFFFFFFu);
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.channels, 0);
    EXPECT_FALSE(t.loadFile("base/textures/none.tga", 0));
    EXPECT_FALSE(t.loadFile(nullptr, 0));
    EXPECT_EQ(t.glName, 0xFFFFFFFFu);
    // The pixel data is complete at two bytes, so this file exists and is refused for its depth of
    // 16 bits.
    const std::vector<uint8_t> bad = tga(1, 1, 16, {0, 0});
    ASSERT_TRUE(testsupport::writeFile("bad.tga", bad.data(), bad.size()));
    EXPECT_FALSE(t.loadFile("bad.tga", 0));
    EXPECT_EQ(createTgaTexture("bad.tga"), 0u);
    EXPECT_EQ(createTgaTexture(nullptr), 0u);
    EXPECT_EQ(t.glName, 0xFFFFFFFFu);
}
