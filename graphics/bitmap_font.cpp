#include "graphics/bitmap_font.h"

#include <GL/gl.h>

#include <cstdio>

#include "assets/bmp_textures.h"
#include "assets/tga_texture.h"

FontLists fontLists = {0, 0};
int32_t textColor = 0;
float textAlpha = 1.0f;
void (*textRecorder)(const PrintedText& printed) = nullptr;

namespace {

constexpr float kCell = 0.0625f;  // one of 16 cells across and down the sheet

uint32_t buildFont(float width, float height, float advance) {
    const GLuint base = glGenLists(kGlyphsPerFont);
    if (base == 0) return 0;
    // Bound while compiling only; the binding is not part of the lists.
    glBindTexture(GL_TEXTURE_2D, screenTextures[2]);
    for (int g = 0; g < kGlyphsPerFont; g++) {
        const float u = static_cast<float>(g % 16) / 16.0f;
        const float v = 1.0f - static_cast<float>(g / 16) / 16.0f;  // rows from the top of the sheet
        glNewList(base + g, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(u, v - kCell);
        glVertex2i(0, 0);
        glTexCoord2f(u + kCell, v - kCell);
        glVertex2f(width, 0);
        glTexCoord2f(u + kCell, v);
        glVertex2f(width, height);
        glTexCoord2f(u, v);
        glVertex2f(0, height);
        glEnd();
        glTranslated(advance, 0, 0);
        glEndList();
    }
    return base;
}

void deleteFont(uint32_t& base) {
    if (base != 0) glDeleteLists(base, kGlyphsPerFont);
    base = 0;
}

// Above 1 counts as 1; below 0 as 0, which would otherwise reach lists below the block.
// An unloaded sheet holds the all-ones name; binding that makes the driver
// invent a texture object (llvmpipe later crashes on it), so 0 stands in: untextured.
GLuint boundName(const TgaTexture& texture) {
    return texture.glName == kUnloadedTexture ? 0 : texture.glName;
}

int32_t clampSet(int32_t set) { return set > 1 ? 1 : (set < 0 ? 0 : set); }

void applyTextColor() {
    switch (textColor) {
    case 0: glColor4f(1, 1, 1, textAlpha); break;
    case 1: glColor4f(1, 0, 0, textAlpha); break;
    case 2: glColor4f(0, 1, 0, textAlpha); break;
    default: break;  // the colour left by whoever drew last
    }
}

void drawText(uint32_t fontBase, int32_t x, int32_t y, int32_t set, const char* text, int length) {
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(x, y, 0);
    glListBase(fontBase + 128 * set - 32);
    glEnable(GL_BLEND);
    applyTextColor();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, boundName(tgaTextures[1]));
    // Before the fonts are built the list names belong to nothing of ours.
    if (length > 0 && fontBase != 0) glCallLists(length, GL_BYTE, text);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glBlendFunc(GL_ONE, GL_ONE);
}

void printWith(bool large, int32_t x, int32_t y, int32_t set, const char* format, va_list values) {
    char text[kTextBufferSize];
    const int length = formatText(text, format, values);
    set = clampSet(set);
    if (textRecorder) textRecorder(PrintedText{x, y, set, large, text});
    drawText(large ? fontLists.large : fontLists.small, x, large ? y : y - 3, set, text, length);
}

}  // namespace

int32_t glyphOfCharacter(unsigned char c, int32_t set) {
    return static_cast<int32_t>(c) - 32 + 128 * clampSet(set);
}

int formatText(char (&out)[kTextBufferSize], const char* format, va_list values) {
    int length = std::vsnprintf(out, kTextBufferSize, format, values);
    if (length < 0) length = 0;
    if (length > kTextBufferSize - 1) length = kTextBufferSize - 1;
    out[length] = '\0';
    for (int i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 32 || c > 126) out[i] = ' ';
    }
    return length;
}

void buildSmallFont() { fontLists.small = buildFont(19, 20, 10); }
void buildLargeFont() { fontLists.large = buildFont(25, 27, 13); }
void deleteSmallFont() { deleteFont(fontLists.small); }
void deleteLargeFont() { deleteFont(fontLists.large); }

void printText(int32_t x, int32_t y, float, int32_t set, const char* format, ...) {
    if (!format) return;
    va_list values;
    va_start(values, format);
    printWith(false, x, y, set, format, values);
    va_end(values);
    glColor4f(1, 1, 1, 1);
}

void printLargeText(int32_t x, int32_t y, int32_t set, const char* format, ...) {
    if (!format) return;
    va_list values;
    va_start(values, format);
    printWith(true, x, y, set, format, values);
    va_end(values);
}
