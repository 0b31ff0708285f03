#pragma once
// The two bitmap fonts cut from the glyph sheet tgaTextures[1], and formatted
// text in the 800 x 600 overlay (origin bottom left, y up).
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// First display-list name of each font's block of 256 glyph lists; 0 until built.
struct FontLists {
    uint32_t small;  // glyph quad 19 x 20, advance 10
    uint32_t large;  // glyph quad 25 x 27, advance 13
};
extern FontLists fontLists;

extern int32_t textColor;  // 0 white, 1 red, 2 green; any other keeps the current GL colour
extern float textAlpha;    // alpha of printed text, 0..1; starts 1

constexpr int kTextBufferSize = 256;  // formatted text, terminator included
constexpr int kGlyphsPerFont = 256;

// Glyph cell of character c in set s (0 or 1; above 1 counts as 1, below 0 as 0): c - 32 + 128 s.
int32_t glyphOfCharacter(unsigned char c, int32_t set);

// printf into a kTextBufferSize buffer; longer text is cut at 255 characters.
// Bytes outside 32..126 become blanks: they would call lists outside the set's
// printable glyphs. Returns the length written.
int formatText(char (&out)[kTextBufferSize], const char* format, va_list values);

// Each reserves 256 list names and compiles one quad plus the advance per glyph.
void buildSmallFont();
void buildLargeFont();
// Delete the 256 lists of a font; called while the window's context is current.
void deleteSmallFont();
void deleteLargeFont();

// Small font; the glyphs' bottom edge lies at y - 3. The float is ignored
// (callers pass 1.0). Resets the colour to white afterwards. A null format draws nothing.
void printText(int32_t x, int32_t y, float unused, int32_t set, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Large font; the bottom edge lies at y. Leaves the colour as printing set it.
void printLargeText(int32_t x, int32_t y, int32_t set, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Test seam: when set, every print call hands its formatted text here before drawing.
struct PrintedText {
    int32_t x, y;
    int32_t set;  // after the above-1 rule
    bool large;
    const char* text;
};
extern void (*textRecorder)(const PrintedText& printed);
