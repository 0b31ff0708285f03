#pragma once
// Helpers of the HUD, text and camera GL tests: an 800 x 600 context, plain
// and coded textures, glyph sheets, back-buffer reads and a text recorder.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/tga_texture.h"
#include "graphics/bitmap_font.h"
#include "support/gl_context.h"

namespace hudtest {

struct Pixel {
    int r, g, b, a;
};

inline Pixel readPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

inline GLuint uploadTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

inline GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> p;
    for (int i = 0; i < 16; i++) p.insert(p.end(), {r, g, b, a});
    return uploadTexture(4, 4, p);
}

// A 256 x 256 sheet of 16 x 16 cells, row 0 at the top of the image (the
// last texture row). cell(g) gives the RGBA of glyph g's whole cell.
template <class CellColour>
GLuint glyphSheet(CellColour cell) {
    std::vector<uint8_t> p(256 * 256 * 4);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            const int row = 15 - y / 16;  // texture rows count from the bottom
            const int g = row * 16 + x / 16;
            const std::vector<uint8_t> c = cell(g);
            for (int k = 0; k < 4; k++) p[(y * 256 + x) * 4 + k] = c[k];
        }
    return uploadTexture(256, 256, p);
}

// Each cell names its glyph: red = glyph, green = 255 - glyph, opaque.
inline GLuint codedGlyphSheet() {
    return glyphSheet([](int g) { return std::vector<uint8_t>{uint8_t(g), uint8_t(255 - g), 77, 255}; });
}

// White opaque ink in every cell but the two blanks (glyphs 0 and 128).
inline GLuint inkGlyphSheet() {
    return glyphSheet([](int g) {
        const uint8_t a = (g == 0 || g == 128) ? 0 : 255;
        return std::vector<uint8_t>{255, 255, 255, a};
    });
}

// Every text printed while it lives, with the text colour and alpha it was printed in.
struct Printed {
    int x, y, set;
    bool large;
    std::string text;
    int color;
    float alpha;
};

class TextLog {
public:
    TextLog() {
        log().clear();
        textRecorder = [](const PrintedText& p) {
            log().push_back({p.x, p.y, p.set, p.large, p.text, textColor, textAlpha});
        };
    }
    ~TextLog() { textRecorder = nullptr; }
    const std::vector<Printed>& all() const { return log(); }
    // The texts printed at one place laid over each other, as the screen shows
    // them: a later non-blank character covers the one below it.
    std::string overlaid(int x, int y) const {
        std::string line;
        for (const Printed& p : log()) {
            if (p.x != x || p.y != y) continue;
            if (line.size() < p.text.size()) line.resize(p.text.size(), ' ');
            for (size_t i = 0; i < p.text.size(); i++)
                if (p.text[i] != ' ') line[i] = p.text[i];
        }
        return line;
    }
    const Printed* find(const std::string& text) const {
        for (const Printed& p : log())
            if (p.text == text) return &p;
        return nullptr;
    }

private:
    static std::vector<Printed>& log() {
        static std::vector<Printed> entries;
        return entries;
    }
};

// An 800 x 600 window whose pixels map 1:1 onto the overlay, with both fonts built.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        buildSmallFont();
        buildLargeFont();
        textColor = 0;
        textAlpha = 1;
    }
    void TearDown() override {
        deleteSmallFont();
        deleteLargeFont();
        tgaTextures[1].glName = kUnloadedTexture;
    }
    testsupport::GlContext gl{800, 600};
};

}  // namespace hudtest
