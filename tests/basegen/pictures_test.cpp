// The generated pictures: every file the texture sets load, read back through
// independent readers, at the sizes and with the content the game's drawing
// code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "content_files.h"

using contenttest::Picture;

namespace {

std::string texturePath(int index, const char* ext) {
    char name[64];
    std::snprintf(name, sizeof name, "/textures/tex%02d.%s", index, ext);
    return contenttest::baseDir() + name;
}

Picture loadBmp(const std::string& path) {
    Picture p;
    std::string error;
    EXPECT_TRUE(contenttest::readBmp(path, &p, &error)) << path << ": " << error;
    return p;
}

Picture loadTga(const std::string& path) {
    Picture p;
    std::string error;
    EXPECT_TRUE(contenttest::readTga(path, &p, &error)) << path << ": " << error;
    return p;
}

double luminance(const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3.0; }

double meanLuminance(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) sum += luminance(p.at(x, y));
    return n ? sum / n : 0;
}

}  // namespace

TEST(Pictures, EveryBmpTextureReadsBackWithItsShape) {
    // Width over height of each quad the game draws the picture on; 0 = any.
    struct Case {
        int index;
        double aspect;
    };
    const Case shaped[] = {{6, 1},   {7, 1},   {8, 0.2}, {9, 0.2},  {12, 2},  {17, 2},     {14, 1},  {15, 4.0 / 3},
                           {16, 4.0 / 3}, {18, 4.0 / 3}, {19, 4.0 / 3}, {20, 4.0 / 3}, {21, 2}, {22, 2}, {23, 1},
                           {27, 1},  {28, 1},  {37, 1},  {41, 4.0 / 3}, {42, 4.0 / 3}, {43, 2}, {44, 1}, {45, 1}, {46, 1}};
    for (int i = 0; i <= 50; ++i) {
        const Picture p = loadBmp(texturePath(i, "bmp"));
        if (i >= 1 && i <= 5) {
            // Uploaded at their own size without mipmaps.
            EXPECT_TRUE(contenttest::isPowerOfTwo(p.width) && contenttest::isPowerOfTwo(p.height)) << "tex" << i;
        }
        for (const Case& c : shaped) {
            if (c.index == i) {
                EXPECT_NEAR(static_cast<double>(p.width) / p.height, c.aspect, 0.01) << "tex" << i;
            }
        }
    }
    const Picture bar = loadBmp(texturePath(29, "bmp"));
    EXPECT_GE(static_cast<double>(bar.width) / bar.height, 7.0);
}

TEST(Pictures, TgaTexturesHaveTheDepthTheirBlendingNeeds) {
    const int alpha[] = {1, 4, 5, 9, 10};
    for (int i = 0; i <= 10; ++i) {
        const Picture p = loadTga(texturePath(i, "tga"));
        bool needsAlpha = false;
        for (int a : alpha) needsAlpha |= a == i;
        EXPECT_EQ(p.bits, needsAlpha ? 32 : 24) << "tex" << i << ".tga";
    }
}

TEST(Pictures, GlyphSheetInksEveryPrintableCharacterInTheLeftOfItsCell) {
    const Picture sheet = loadTga(texturePath(1, "tga"));
    ASSERT_EQ(sheet.width, sheet.height);
    ASSERT_EQ(sheet.width % 16, 0);
    const int cell = sheet.width / 16;
    auto ink = [&](int glyph, int x0, int x1) {
        int n = 0;
        const int cx = (glyph % 16) * cell, cy = (glyph / 16) * cell;  // rows from the top
        for (int y = cy; y < cy + cell; ++y)
            for (int x = cx + x0; x < cx + x1; ++x) n += sheet.at(x, y)[3] > 100;
        return n;
    };
    const int leftPart = static_cast<int>(cell * 0.53);
    for (int set = 0; set < 2; ++set) {
        // "A" is glyph 33 of set 0 and 161 of set 1; the blank is glyph 0 / 128.
        EXPECT_GT(ink(65 - 32 + 128 * set, 0, leftPart), cell * cell / 20) << "set " << set;
        EXPECT_EQ(ink(128 * set, 0, cell), 0) << "the blank of set " << set;
        for (int c = 33; c <= 126; ++c) {
            const int g = c - 32 + 128 * set;
            EXPECT_GT(ink(g, 0, leftPart), 0) << "char " << c << " set " << set;
            EXPECT_EQ(ink(g, leftPart + 1, cell), 0) << "char " << c << " set " << set << " spills right";
        }
    }
    // The unused glyph after "~" stays blank.
    EXPECT_EQ(ink(127 - 32, 0, cell), 0);
    // Rows run from the top: the apex of "A" (set 1) is narrower than its feet.
    const int a = 65 - 32 + 128, ax = (a % 16) * cell, ay = (a / 16) * cell;
    std::vector<int> rows;
    for (int y = ay; y < ay + cell; ++y) {
        int n = 0;
        for (int x = ax; x < ax + cell; ++x) n += sheet.at(x, y)[3] > 100;
        if (n) rows.push_back(n);
    }
    ASSERT_GE(rows.size(), 6u);
    EXPECT_LT(rows[0] + rows[1], rows[rows.size() - 1] + rows[rows.size() - 2]);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        if (sheet.rgba[i + 3]) {
            ASSERT_TRUE(sheet.rgba[i] == 255 && sheet.rgba[i + 1] == 255 && sheet.rgba[i + 2] == 255);
        }
    }
}

TEST(Pictures, TachometerLayersCentreOnThePivot) {
    const Picture mul = loadBmp(texturePath(6, "bmp")), add = loadBmp(texturePath(7, "bmp"));
    const int w = mul.width, h = mul.height;
    // Multiply: white (scene unchanged) in the corners, dark glass in the middle.
    EXPECT_GT(luminance(mul.at(1, 1)), 250);
    EXPECT_GT(luminance(mul.at(w - 2, h - 2)), 250);
    EXPECT_LT(luminance(mul.at(w / 2, h / 2)), 120);
    // Add: black corners; the rim is a circle about the centre: equally bright
    // at the four compass points.
    EXPECT_LT(luminance(add.at(1, 1)), 5);
    double rim[4] = {0, 0, 0, 0};
    const int r = static_cast<int>(w * 93.0 / 200);
    for (int d = -3; d <= 3; ++d) {
        rim[0] = std::fmax(rim[0], luminance(add.at(w / 2 + r + d, h / 2)));
        rim[1] = std::fmax(rim[1], luminance(add.at(w / 2 - r + d, h / 2)));
        rim[2] = std::fmax(rim[2], luminance(add.at(w / 2, h / 2 + r + d)));
        rim[3] = std::fmax(rim[3], luminance(add.at(w / 2, h / 2 - r + d)));
    }
    for (double v : rim) EXPECT_GT(v, 100);
}

TEST(Pictures, NeedlePointsUpFromItsPivot) {
    const Picture add = loadBmp(texturePath(9, "bmp")), mul = loadBmp(texturePath(8, "bmp"));
    const int w = add.width, h = add.height;
    const int pivotY = static_cast<int>(std::lround(h - h * 6.0 / 110));
    EXPECT_GT(luminance(add.at(w / 2, pivotY)), 40) << "hub at the pivot";
    EXPECT_GT(luminance(add.at(w / 2, h / 8)), 80) << "needle towards the top";
    EXPECT_LT(luminance(add.at(0, h / 8)), 5);
    EXPECT_LT(luminance(mul.at(w / 2, h / 2)), 30);
    EXPECT_GT(luminance(mul.at(0, h / 2)), 250);
}

TEST(Pictures, NitroFillGrowsFromTheBottomRow) {
    const Picture fill = loadTga(texturePath(10, "tga"));
    int bottom = 0, top = 0;
    for (int x = 0; x < fill.width; ++x) {
        for (int y = fill.height - fill.height / 10; y < fill.height; ++y) bottom += fill.at(x, y)[3] > 128;
        for (int y = 0; y < fill.height / 10; ++y) top += fill.at(x, y)[3] > 128;
    }
    EXPECT_GT(bottom, 0);
    EXPECT_GT(top, 0);
    // Nothing of the gauge lies where the quad is off screen (x < 30 of 200).
    const Picture frame = loadTga(texturePath(9, "tga"));
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width * 30 / 200; ++x) ASSERT_EQ(frame.at(x, y)[3], 0);
}

TEST(Pictures, SpritesDrawnOnACornerAreRadialAndFadeBeforeTheEdge) {
    struct Case {
        std::string path;
        bool tga;
        bool darkEdge;  // additive sprites must add nothing at their border
        int centre;     // the least the centre shows (alpha for a TGA)
    };
    // The smoke and dust sprite is a thin haze, 0.1 alpha at its centre: the
    // exhaust's few puffs stay faint and the dust's many build up a cloud.
    const Case cases[] = {{texturePath(23, "bmp"), false, true, 60}, {texturePath(28, "bmp"), false, true, 60},
                          {texturePath(4, "tga"), true, true, 20}, {texturePath(5, "tga"), true, true, 60}};
    for (const Case& c : cases) {
        const Picture p = c.tga ? loadTga(c.path) : loadBmp(c.path);
        const int n = p.width;
        ASSERT_EQ(p.width, p.height) << c.path;
        double worst = 0;
        for (int y = 0; y < n; y += 3)
            for (int x = 0; x < n; x += 3) {
                const uint8_t* a = p.at(x, y);
                const uint8_t* b = p.at(n - 1 - y, x);  // the same pixel turned by 90 degrees
                for (int k = 0; k < 4; ++k) worst = std::fmax(worst, std::fabs(a[k] - b[k]));
            }
        EXPECT_LE(worst, 2) << c.path;
        const uint8_t* edge = p.at(n / 2, 0);
        EXPECT_LE(c.tga ? edge[3] : luminance(edge), 8) << c.path;
        const uint8_t* centre = p.at(n / 2, n / 2);
        EXPECT_GT(c.tga ? centre[3] : std::fmax(luminance(centre), luminance(p.at(n / 2, n / 8 + 2))), c.centre)
            << c.path;
    }
}

TEST(Pictures, FireIsAYellowCoreInOrangeInsideABlueRimAndSmokeIsGrey) {
    // The fire is added over the scene: colour times alpha is the light it
    // gives, here at distances r from the centre in half widths.
    const Picture fire = loadTga(texturePath(5, "tga"));
    auto light = [&](double r) {
        const uint8_t* p = fire.at(fire.width / 2 + static_cast<int>(r * fire.width / 2), fire.height / 2);
        struct Rgb {
            double r, g, b;
        };
        return Rgb{p[0] * p[3] / 255.0, p[1] * p[3] / 255.0, p[2] * p[3] / 255.0};
    };
    // A yellow core, green enough to show under the nitro tint (0, 1, 0).
    const auto core = light(0);
    EXPECT_GT(core.r, 0);
    EXPECT_GE(core.g, 0.5 * core.r);
    EXPECT_LT(core.b, 0.5 * core.g);
    // Orange round it: less green than the core, hardly any blue.
    const auto flame = light(0.45);
    EXPECT_GT(flame.r, 0);
    EXPECT_LT(flame.g, 0.45 * flame.r);
    EXPECT_LT(flame.b, 0.2 * flame.r);
    EXPECT_LT(flame.g / flame.r, core.g / core.r);
    // Blue at the edge.
    const auto rim = light(0.75);
    EXPECT_GT(rim.b, 1.5 * rim.r);
    EXPECT_GT(rim.b, 1.5 * rim.g);
    // Smoke and dust share a grey without a tint.
    const Picture smoke = loadTga(texturePath(4, "tga"));
    for (double r : {0.0, 0.5}) {
        const uint8_t* p = smoke.at(smoke.width / 2 + static_cast<int>(r * smoke.width / 2), smoke.height / 2);
        EXPECT_LE(std::abs(p[0] - p[1]), 8) << "r " << r;
        EXPECT_LE(std::abs(p[1] - p[2]), 12) << "r " << r;
    }
}

TEST(Pictures, CountdownAndCursorPictures) {
    for (int i = 43; i <= 46; ++i) {
        const Picture p = loadBmp(texturePath(i, "bmp"));
        EXPECT_LT(luminance(p.at(0, 0)), 10) << "added over the race: black background, tex" << i;
        EXPECT_GT(meanLuminance(p, p.width / 4, p.height / 4, 3 * p.width / 4, 3 * p.height / 4), 25) << "tex" << i;
    }
    // The cursor is drawn opaque as the triangle from the top centre to the bottom corners.
    const Picture cursor = loadBmp(texturePath(14, "bmp"));
    EXPECT_GT(luminance(cursor.at(cursor.width / 2, cursor.height * 3 / 4)), 150);
    EXPECT_GT(luminance(cursor.at(cursor.width / 2, cursor.height / 4)), 150);
}

TEST(Pictures, GaragePanelLeavesTheStatBarSlotsClear) {
    // The stat bars are drawn under the multiply panel at (364, 492/452/412).
    const Picture p = loadBmp(texturePath(19, "bmp"));
    const double sx = p.width / 800.0, sy = p.height / 600.0;
    const int ys[3] = {492, 452, 412};
    for (int y : ys)
        for (int x = 370; x < 720; x += 25) {
            const uint8_t* px = p.at(static_cast<int>(x * sx), static_cast<int>((600 - y - 5) * sy));
            EXPECT_GT(luminance(px), 245) << x << "," << y;
        }
    // And the lock mark in the middle of the screen.
    EXPECT_GT(luminance(p.at(p.width / 2, p.height * 350 / 600)), 245);
}

TEST(Pictures, SkyFacesArePowersOfTwoAndMeetWithoutSeams) {
    auto face = [](int set, int f) {
        char name[64];
        std::snprintf(name, sizeof name, "/sky/tex%02d.bmp", set * 5 + f);
        return loadBmp(contenttest::baseDir() + name);
    };
    // Left to right round the horizon: face 0, 4, 1, 3, and back to 0.
    const int order[5] = {0, 4, 1, 3, 0};
    for (int set = 0; set < 4; ++set) {
        Picture faces[5];
        for (int f = 0; f < 5; ++f) {
            faces[f] = face(set, f);
            EXPECT_TRUE(contenttest::isPowerOfTwo(faces[f].width) && contenttest::isPowerOfTwo(faces[f].height));
        }
        for (int k = 0; k < 4; ++k) {
            const Picture& a = faces[order[k]];
            const Picture& b = faces[order[k + 1]];
            ASSERT_EQ(a.height, b.height);
            double seam = 0, inside = 0;
            for (int y = 0; y < a.height; ++y) {
                seam += std::fabs(luminance(a.at(a.width - 1, y)) - luminance(b.at(0, y)));
                inside += std::fabs(luminance(a.at(a.width - 2, y)) - luminance(a.at(a.width - 1, y)));
            }
            EXPECT_LE(seam, inside * 2 + a.height * 1.0) << "set " << set << " faces " << order[k] << "|" << order[k + 1];
        }
        // The top face's edge at t = 1 meets the top row of face 0 (mirrored in s).
        const Picture& top = faces[2];
        const Picture& wall = faces[0];
        double diff = 0;
        for (int x = 0; x < wall.width; ++x) {
            const int tx = top.width - 1 - x * top.width / wall.width;
            diff += std::fabs(luminance(wall.at(x, 0)) - luminance(top.at(tx, 0)));
        }
        EXPECT_LT(diff / wall.width, 6) << "set " << set;
        // Dark ground below the horizon, a third of the way up the walls.
        const Picture& w = faces[1];
        EXPECT_LT(meanLuminance(w, 0, w.height * 5 / 6, w.width, w.height), 12) << "set " << set;
    }
}

// What stands round a circuit shows dark against the sky's band just over the
// horizon: on every wall of every sky that band is light, well above the sky
// higher up, and its mean stays under the race's bright pass (0.45) so that it
// does not bloom.
TEST(Pictures, SkyBandOverTheHorizonIsLightButUnderTheBrightPass) {
    const double kPi = 3.14159265358979;
    for (int set = 0; set < 4; ++set)
        for (int f : {0, 1, 3, 4}) {
            char name[64];
            std::snprintf(name, sizeof name, "/sky/tex%02d.bmp", set * 5 + f);
            const Picture p = loadBmp(contenttest::baseDir() + name);
            ASSERT_GT(p.width, 0);
            // Mean over the wall of the directions between two elevations
            // (degrees), seen from the box's centre: the wall is 4000 away
            // square on, y -1000 at its foot and 2000 at its top.
            int over = 0, inBand = 0;  // band pixels with a channel over the bright pass
            auto meanBetween = [&](double lo, double hi) {
                double sum = 0;
                int count = 0;
                for (int x = 0; x < p.width; ++x) {
                    const double across = (x + 0.5) / p.width * 8000 - 4000;
                    const double distance = std::sqrt(across * across + 4000.0 * 4000.0);
                    for (int y = 0; y < p.height; ++y) {
                        const double t = 1 - (y + 0.5) / p.height;
                        const double elevation = std::atan((t * 3000 - 1000) / distance) * 180 / kPi;
                        if (elevation < lo || elevation > hi) continue;
                        const uint8_t* c = p.at(x, y);
                        sum += luminance(c);
                        ++count;
                        if (lo == 3) {
                            ++inBand;
                            over += std::max({c[0], c[1], c[2]}) > 0.45 * 255;
                        }
                    }
                }
                return count ? sum / count : 0.0;
            };
            const double band = meanBetween(3, 8), high = meanBetween(18, 24);
            EXPECT_GT(band, 55) << name;
            EXPECT_LT(band, 0.45 * 255) << name;
            EXPECT_GT(band, 2 * high) << name << ": band " << band << ", higher up " << high;
            // Stars may: a few pixels.
            EXPECT_LT(over, inBand / 50) << name << ": " << over << " of " << inBand << " pixels over the bright pass";
        }
}
