// Text formatting and the glyph cells characters address.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "graphics/bitmap_font.h"

namespace {

// Passes variable arguments on to formatText as a va_list and checks that the returned length
// matches the text up to its terminator.
std::string format(const char* fmt, ...) {
    char out[kTextBufferSize];
    va_list values;
    va_start(values, fmt);
    const int length = formatText(out, fmt, values);
    va_end(values);
    EXPECT_EQ(static_cast<size_t>(length), std::string(out).size());
    return out;
}

TEST(FontFormat, PrintfRules) {
    EXPECT_EQ(format("FPS:%2i", 7), "FPS: 7");
    EXPECT_EQ(format("Race Time   %2i", 1), "Race Time    1");
    EXPECT_EQ(format("              :%2i", 5), "              : 5");
    EXPECT_EQ(format("%2i", 123), "123");
    EXPECT_EQ(format("Drift: +%2i", 0), "Drift: + 0");
    EXPECT_EQ(format(""), "");
}

TEST(FontFormat, LongTextIsCutAtTheBuffer) {
    const std::string longText(1000, 'x');
    // The last byte of the buffer is the terminator, so the cut falls inside the x's and the ! is
    // lost.
    const std::string out = format("%s!", longText.c_str());
    EXPECT_EQ(out.size(), static_cast<size_t>(kTextBufferSize - 1));
    EXPECT_EQ(out, std::string(kTextBufferSize - 1, 'x'));
}

TEST(FontFormat, BytesOutsideThePrintableGlyphsBecomeBlanks) {
    // The tab, 0xC4 and 127 each become one blank, while ~ (126) is kept, so the text keeps its
    // length.
    EXPECT_EQ(format("a\tb%c%c~", static_cast<char>(0xC4), 127), "a b  ~");
}

TEST(FontGlyphs, CharacterToCell) {
    struct Case {
        unsigned char c;
        int set;
        int glyph;
    };
    // The cell is the character minus 32, plus 128 for sets of 1 and above: 'A' is 65 - 32 = 33,
    // or 161. Set 5 acts as 1 and -3 as 0.
    const Case cases[] = {{' ', 0, 0}, {'A', 0, 33}, {'A', 1, 161}, {' ', 1, 128},
                          {'~', 1, 222}, {'A', 5, 161}, {'A', -3, 33}};
    for (const Case& c : cases) EXPECT_EQ(glyphOfCharacter(c.c, c.set), c.glyph) << c.c << " set " << c.set;
}

}  // namespace
