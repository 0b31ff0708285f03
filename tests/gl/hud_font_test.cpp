// The two bitmap fonts drawn: glyph cells, sets, sizes, advances, colours and the state left behind.
#include "gl/hud_fixtures.h"

namespace {

using hudtest::Pixel;
using hudtest::readPixel;

// Each cell of the coded sheet carries its glyph number in its colour, so one pixel tells which
// glyph was drawn there. This needs white text at full alpha, which OverlayTest::SetUp selects.
class FontDrawing : public hudtest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        tgaTextures[1].glName = hudtest::codedGlyphSheet();
    }
    // The glyph whose cell covers the pixel, or -1 for the background.
    int glyphAt(int x, int y) {
        const Pixel p = readPixel(x, y);
        // Red and green of a coded cell add up to 255, while the black background adds up to 0.
        // 'A' in set 0 is glyph 33 and reads as (33, 222).
        if (p.r + p.g != 255) return -1;
        return p.r;
    }
};

TEST_F(FontDrawing, CellsSetsAndPlaces) {
    struct Case {
        const char* text;
        bool large;
        int set;
        // The first glyph's quad and the advance to the second glyph.
        int width, height, advance, bottom;
        int first, second;
    };
    // A glyph number is the character code less 32, plus 128 in set 1: 'A' is 65 - 32 = 33, or 161
    // in set 1, and '~' is 126 - 32 + 128 = 222. Small text printed at y = 100 has its lower edge
    // at 97, large text at 100.
    const Case cases[] = {
        {"AB", false, 0, 19, 20, 10, 97, 33, 34},
        {"AB", false, 1, 19, 20, 10, 97, 161, 162},
        {"AB", false, 4, 19, 20, 10, 97, 161, 162},  // a set above 1 counts as 1
        {"AB", true, 0, 25, 27, 13, 100, 33, 34},
        {"~!", true, 1, 25, 27, 13, 100, 222, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.large ? " large" : " small") + " set " + std::to_string(c.set));
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.large)
            printLargeText(200, 100, c.set, "%s", c.text);
        else
            printText(200, 100, 1.0f, c.set, "%s", c.text);
        // A quad is wider than the advance, so neighbours overlap. In small text the first covers
        // 200 to 219 and the second 210 to 229: the samples at 202 and 209 lie in the first alone,
        // the one at 227 in the second alone.
        EXPECT_EQ(glyphAt(202, c.bottom + 1), c.first);                          // bottom left of the first
        EXPECT_EQ(glyphAt(200 + c.advance - 1, c.bottom + c.height - 2), c.first);
        EXPECT_EQ(glyphAt(200 + c.advance + c.width - 2, c.bottom + 2), c.second);  // only the second
        EXPECT_EQ(glyphAt(202, c.bottom - 2), -1);                               // below the bottom edge
        EXPECT_EQ(glyphAt(202, c.bottom + c.height + 1), -1);                    // above the top
        EXPECT_EQ(glyphAt(200 + c.advance + c.width + 1, c.bottom + 2), -1);     // past the second
    }
}

TEST_F(FontDrawing, PrintfValuesAndBlanks) {
    printText(100, 300, 1.0f, 1, "FPS:%2i", 7);
    // "FPS:" then a blank (glyph 128) and the digit 7 (glyph 151) at the sixth place.
    EXPECT_EQ(glyphAt(100 + 4 * 10 + 2, 300), 128);
    // The sample lies 12 into the digit's quad, at 162, past the blank's quad, which ends at 159.
    EXPECT_EQ(glyphAt(100 + 5 * 10 + 12, 300), 151);
}

TEST_F(FontDrawing, StateLeftBehind) {
    struct Case {
        const char* name;
        bool large;
        const char* text;
    };
    const Case cases[] = {{"small", false, "Hi"}, {"large", true, "Hi"}, {"small empty", false, ""},
                          {"large empty", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blending, depth test and blend function start out different from what is expected after
        // the call, so the checks prove that the print set them. Empty strings must leave the same
        // state.
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The translation marks the caller's matrix. Elements 12 and 14 hold its x and z and would
        // differ if the print did not restore it.
        glTranslatef(3, 4, 5);
        if (c.large)
            printLargeText(10, 10, 1, "%s", c.text);
        else
            printText(10, 10, 1.0f, 1, "%s", c.text);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_ONE);
        EXPECT_EQ(dst, GL_ONE);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_FLOAT_EQ(m[12], 3);  // the caller's matrix is back
        EXPECT_FLOAT_EQ(m[14], 5);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Unlike an empty string, a null format leaves the state alone: blending stays on, the depth test
// stays off and the current colour is kept.
TEST_F(FontDrawing, NullFormatChangesNothing) {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    printText(10, 10, 1.0f, 1, nullptr);
    printLargeText(10, 10, 1, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
}

// Text colours over a mid-grey background; the sheet is white ink.
class FontColours : public hudtest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        tgaTextures[1].glName = hudtest::inkGlyphSheet();
        glClearColor(0.4f, 0.4f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(FontColours, ColourIndexAndAlpha) {
    struct Case {
        int color;
        float alpha;
        Pixel expected;
    };
    // The clear colour 0.4 is 102. Red at alpha 0.5 gives 0.5 * 255 + 0.5 * 102 = 178.5, about
    // 179, with 0.5 * 102 = 51 in green and blue. Alpha 0 leaves the 102 as it was.
    const Case cases[] = {
        {0, 1.0f, {255, 255, 255, 0}}, {1, 1.0f, {255, 0, 0, 0}},   {2, 1.0f, {0, 255, 0, 0}},
        {1, 0.5f, {179, 51, 51, 0}},   {0, 0.0f, {102, 102, 102, 0}},
    };
    int x = 20;
    for (const Case& c : cases) {
        textColor = c.color;
        textAlpha = c.alpha;
        printLargeText(x, 200, 1, "M");
        const Pixel p = readPixel(x + 5, 210);
        EXPECT_NEAR(p.r, c.expected.r, 2) << "colour " << c.color << " alpha " << c.alpha;
        EXPECT_NEAR(p.g, c.expected.g, 2) << "colour " << c.color << " alpha " << c.alpha;
        EXPECT_NEAR(p.b, c.expected.b, 2) << "colour " << c.color << " alpha " << c.alpha;
        // 40 is more than the 25 of a large quad, so one letter does not reach the next sample.
        x += 40;
    }
}

TEST_F(FontColours, AnotherIndexKeepsTheColourLeftBehind) {
    // Red at half alpha, then index 3: printText reset the colour to white,
    // printLargeText left it red at half alpha.
    textColor = 1;
    textAlpha = 0.5f;
    printText(20, 300, 1.0f, 1, "M");
    // Index 3 sets no colour of its own, so the current GL colour shows. Here that is opaque
    // white, although textAlpha is still 0.5.
    textColor = 3;
    printText(60, 300, 1.0f, 1, "M");
    const Pixel afterSmall = readPixel(65, 305);
    EXPECT_NEAR(afterSmall.r, 255, 2);
    EXPECT_NEAR(afterSmall.g, 255, 2);

    textColor = 1;
    printLargeText(100, 300, 1, "M");
    // The current colour is still red at half alpha from the print before, which over the grey
    // gives 179 in red and 51 in green.
    textColor = 3;
    printLargeText(140, 300, 1, "M");
    const Pixel afterLarge = readPixel(145, 310);
    EXPECT_NEAR(afterLarge.r, 179, 2);
    EXPECT_NEAR(afterLarge.g, 51, 2);
}

// A space in set 1 is glyph 128, whose cell has alpha 0 in the ink sheet, so blending leaves the
// grey of 102.
TEST_F(FontColours, BlankDrawsNothing) {
    printLargeText(300, 300, 1, "  ");
    const Pixel p = readPixel(305, 310);
    EXPECT_NEAR(p.r, 102, 1);
}

// Makes its own context instead of using OverlayTest, whose SetUp and TearDown would build and
// delete the fonts themselves.
TEST(FontLists, BuiltAndDeletedWithTheContext) {
    testsupport::GlContext gl{32, 32};
    ASSERT_TRUE(gl.ok());
    buildSmallFont();
    buildLargeFont();
    ASSERT_NE(fontLists.small, 0u);
    ASSERT_NE(fontLists.large, 0u);
    // The bases are copied because deleting sets fontLists.small back to 0, while the old list
    // names are still needed for the checks.
    const GLuint small = fontLists.small, large = fontLists.large;
    // Samples the first, a middle and the last of a font's 256 lists, so a range built or deleted
    // too short would be noticed.
    for (GLuint g : {0u, 127u, 255u}) {
        EXPECT_TRUE(glIsList(small + g));
        EXPECT_TRUE(glIsList(large + g));
    }
    deleteSmallFont();
    deleteLargeFont();
    for (GLuint g : {0u, 127u, 255u}) {
        EXPECT_FALSE(glIsList(small + g));
        EXPECT_FALSE(glIsList(large + g));
    }
    EXPECT_EQ(fontLists.small, 0u);
    deleteSmallFont();  // twice is harmless
}

}  // namespace
