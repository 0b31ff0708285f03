// The all-or-nothing rule of the fixed sets, without GL: a set stops at its
// first missing file before it makes any texture.
#include "assets/bmp_textures.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// A one-pixel, 24-bit BMP of 58 bytes: 54 bytes of headers, then blue 10, green 20, red 30 and one
// padding byte, because BMP rows are padded to a multiple of four.
std::vector<uint8_t> tinyBmp() {
    std::vector<uint8_t> d = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                              1, 0, 24, 0};
    // Fills the header fields after the first 30 bytes with zero before the pixel is appended at
    // offset 54.
    d.resize(54, 0);
    d.insert(d.end(), {10, 20, 30, 0});
    return d;
}

// Writes tex00.bmp up to count - 1 and leaves out the index skip; -1 leaves out none.
void writeSet(const char* dir, int count, int skip) {
    const std::vector<uint8_t> bmp = tinyBmp();
    for (int k = 0; k < count; ++k) {
        if (k == skip) continue;
        char path[64];
        std::snprintf(path, sizeof path, "%s/tex%02d.bmp", dir, k);
        ASSERT_TRUE(testsupport::writeFile(path, bmp.data(), bmp.size()));
    }
}

}  // namespace

TEST(TextureSets, MissingFileLeavesTheWholeSetUnloaded) {
    testsupport::ScopedWorkDir dir("sets");
    writeSet("base/textures", 51, 30);
    // Here only the last file is absent, so 19 readable files before it must still leave no names
    // behind.
    writeSet("base/sky", 20, 19);
    EXPECT_FALSE(loadBmpTextures());
    for (uint32_t name : bmpTextures) EXPECT_EQ(name, 0u);
    EXPECT_FALSE(loadSkyTextures());
    for (uint32_t name : skyTextures) EXPECT_EQ(name, 0u);
}

TEST(TextureSets, ScreenSetNeedsItsFourFiles) {
    testsupport::ScopedWorkDir dir("sets");
    writeSet("base/textures", 42, -1);  // tex00 .. tex41, not tex42
    EXPECT_FALSE(loadScreenTextures());
    for (uint32_t name : screenTextures) EXPECT_EQ(name, 0u);
}

TEST(TextureSets, UnreadableFileCountsAsMissing) {
    testsupport::ScopedWorkDir dir("sets");
    writeSet("base/sky", 20, -1);
    const char junk[] = "not a picture";
    // Replaces one file of a complete set, so the failure comes from its content and not from a
    // gap.
    ASSERT_TRUE(testsupport::writeFile("base/sky/tex07.bmp", junk, sizeof junk));
    EXPECT_FALSE(loadSkyTextures());
    for (uint32_t name : skyTextures) EXPECT_EQ(name, 0u);
}

TEST(TextureSets, LoadTextureBmp) {
    testsupport::ScopedWorkDir dir("sets");
    writeSet("base/textures", 1, -1);
    EXPECT_EQ(loadTextureBmp(nullptr), nullptr);
    EXPECT_EQ(loadTextureBmp("base/textures/tex01.bmp"), nullptr);
    // The caller owns the returned image and gives it back through freeBmpImage.
    BmpImage* image = loadTextureBmp("base/textures/tex00.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->pixels[0], 30);  // red comes from the third stored byte
    EXPECT_EQ(image->pixels[2], 10);
    freeBmpImage(image);
    // Failure is reported as texture name 0.
    EXPECT_EQ(createBmpTexture("base/textures/tex01.bmp"), 0u);
    EXPECT_EQ(createBmpTexture(nullptr), 0u);
}
