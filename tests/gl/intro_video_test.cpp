// The intro player on a real GL context: frames reach the quad upright and in
// their colours, the clock picks and loops them, and the generated video shows.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "shell/intro_video.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "video/avi_writer.h"
#include "video/title_sequence.h"

namespace {

// Screen and video frames are both 16:10, so the quad leaves the same share of the screen free on
// each axis.
constexpr int kScreenW = 320, kScreenH = 200;

std::vector<std::string> shownTexts;

// Records the message and answers at once, so a failure in the player shows up in shownTexts and
// no dialog holds up the test.
int recordBox(const char* text, const char*, unsigned) {
    shownTexts.push_back(text);
    return IDOK;
}

struct Rgb8 {
    int r, g, b;
};

// Frame 0: four quadrants; frame 1: one colour.
constexpr Rgb8 kTopLeft = {255, 0, 0}, kTopRight = {0, 255, 0}, kBottomLeft = {0, 0, 255},
               kBottomRight = {255, 255, 255}, kSolid = {200, 100, 30};

// Row 0 is the top of the picture. The four colours tell mistakes apart: upside down, the top
// right turns from green to white; with red and blue exchanged it stays green while the top left
// turns blue.
basegen::Image fixtureFrame(int n) {
    const int w = 64, h = 40;
    basegen::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb8 c = kSolid;
            if (n == 0) c = y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight);
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = 255;
        }
    return image;
}

// The context is a member, so it exists before SetUp and is destroyed only after TearDown, which
// still needs it to delete the texture. The work directory gives each test its own relative base/
// path.
class IntroDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        shownTexts.clear();
        setMessageBoxHandler(recordBox);
        // The player's state is global; a fresh value keeps the stream and frame number of an
        // earlier test out of this one.
        introVideo = IntroVideo{};
        glViewport(0, 0, kScreenW, kScreenH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, double(kScreenW) / kScreenH, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0, 0, 0, 0);
        glGenTextures(1, &texture);
        // The texture stays bound, because the parameter and size queries in the tests read
        // whatever is bound to GL_TEXTURE_2D.
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    void TearDown() override {
        // The player stops before its texture goes and while recordBox is still installed.
        stopIntroVideo();
        glDeleteTextures(1, &texture);
        setMessageBoxHandler(nullptr);
    }
    // The back buffer as RGB rows from the bottom.
    std::vector<uint8_t> readScreen() {
        std::vector<uint8_t> pixels(size_t(kScreenW) * kScreenH * 3);
        // Without padding the rows lie exactly 960 bytes apart, which the index in at() relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kScreenW, kScreenH, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static Rgb8 at(const std::vector<uint8_t>& screen, int x, int yFromBottom) {
        // Pixel (80, 150) starts at byte (150 x 320 + 80) x 3 = 144240. There is no range check,
        // so callers must keep x below 320 and y below 200.
        const uint8_t* p = &screen[(size_t(yFromBottom) * kScreenW + x) * 3];
        return {p[0], p[1], p[2]};
    }
    testsupport::GlContext gl{kScreenW, kScreenH};
    testsupport::ScopedWorkDir work{"glintro"};
    GLuint texture = 0;
};

void expectColour(Rgb8 got, Rgb8 want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 3) << where;
    EXPECT_NEAR(got.g, want.g, 3) << where;
    EXPECT_NEAR(got.b, want.b, 3) << where;
}

TEST_F(IntroDrawing, FramesShowUprightOnTheQuadAndLoop) {
    basegen::AviSettings s;
    s.width = 64;
    s.height = 40;
    s.framesPerSecond = 10;
    // Uncompressed frames keep the colours close enough for a tolerance of 3.
    s.codec = basegen::AviCodec::Raw;
    ASSERT_TRUE(basegen::writeAvi("base/video/intro.avi", s, 2, fixtureFrame));

    startIntroVideo();
    EXPECT_TRUE(shownTexts.empty());
    ASSERT_NE(introVideo.frameGetter, nullptr);
    // Ten frames a second make 100 ms each, the step used with the clock below.
    EXPECT_EQ(introVideo.msPerFrame, 100);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    // The texture measures 256 x 256 although the frames are 64 x 40, so each frame is stretched
    // to fill it.
    EXPECT_EQ(value, 256);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
    EXPECT_EQ(value, 256);

    // The quad covers the middle 77% of the screen both ways (16:10 under a
    // 45 degree, 16:10 projection); probe well inside each quadrant.
    advanceIntroVideo(0);
    drawIntroVideo();
    std::vector<uint8_t> screen = readScreen();
    expectColour(at(screen, 80, 150), kTopLeft, "top left");
    expectColour(at(screen, 240, 150), kTopRight, "top right");
    expectColour(at(screen, 80, 50), kBottomLeft, "bottom left");
    expectColour(at(screen, 240, 50), kBottomRight, "bottom right");
    // The quad spans about x 37 to 283 and y 23 to 177, so x 10 and y 192 fall outside it and keep
    // the clear colour.
    expectColour(at(screen, 10, 100), {0, 0, 0}, "left of the quad");
    expectColour(at(screen, 160, 192), {0, 0, 0}, "above the quad");
    // The bitmap was swapped to red-green-blue; its first row is the bottom.
    ASSERT_NE(introVideo.frameBits, nullptr);
    // Blue reads (0, 0, 255) here; in the blue-green-red order of a bitmap it would read (255, 0,
    // 0).
    expectColour({introVideo.frameBits[0], introVideo.frameBits[1], introVideo.frameBits[2]}, kBottomLeft,
                 "first pixel of the bitmap");

    // 100 ms in all, divided by 100 ms a frame, selects frame 1.
    advanceIntroVideo(100);
    EXPECT_EQ(introVideo.currentFrame, 1);
    drawIntroVideo();
    screen = readScreen();
    expectColour(at(screen, 160, 100), kSolid, "frame 1");
    expectColour(at(screen, 80, 150), kSolid, "frame 1");

    advanceIntroVideo(100);  // past the last frame: back to frame 0
    EXPECT_EQ(introVideo.currentFrame, 0);
    drawIntroVideo();
    screen = readScreen();
    expectColour(at(screen, 80, 150), kTopLeft, "looped to frame 0");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(IntroDrawing, TheGeneratedVideoShowsTheTitleOverTheRoad) {
    // The player opens a path relative to the work directory, so the built video is copied there
    // first.
    const std::string video = testsupport::readFile(testsupport::buildDir() + "/base/video/intro.avi");
    ASSERT_FALSE(video.empty());
    ASSERT_TRUE(testsupport::writeFile("base/video/intro.avi", video.data(), video.size()));
    startIntroVideo();
    ASSERT_TRUE(shownTexts.empty());
    ASSERT_EQ(introVideo.frameCount, basegen::kIntroFrames);

    // It starts from black.
    drawIntroVideo();
    std::vector<uint8_t> screen = readScreen();
    int brightest = 0;
    for (uint8_t v : screen) brightest = v > brightest ? v : brightest;
    EXPECT_LT(brightest, 40);

    // Two seconds in: the orange name in the upper part, dark road below.
    advanceIntroVideo(2000);
    // Whole frames only: the division drops a frame that has just begun. At 100 ms a frame, for
    // example, this would be frame 20.
    EXPECT_EQ(introVideo.currentFrame, 2000 / introVideo.msPerFrame);
    drawIntroVideo();
    screen = readScreen();
    int orange = 0, lit = 0;
    // Both search areas stay inside the quad. This one has 57 x 240 = 13680 pixels, of which about
    // 6% must be orange.
    for (int y = 120; y < 177; ++y)
        for (int x = 40; x < 280; ++x) {
            const Rgb8 c = at(screen, x, y);
            // Strong red, medium green and little blue: white lettering would fail on both green
            // and blue.
            if (c.r > 180 && c.g > 60 && c.g < 220 && c.b < 120) ++orange;
        }
    for (int y = 25; y < 80; ++y)
        for (int x = 40; x < 280; ++x) {
            const Rgb8 c = at(screen, x, y);
            // A sum above 240 means more than 80 a channel on average.
            if (c.r + c.g + c.b > 240) ++lit;
        }
    EXPECT_GT(orange, 800) << "the title";
    EXPECT_GT(lit, 200) << "road markings and lamp light";
    // The lower area has 240 x 55 = 13200 pixels, and fewer than half of them may be lit.
    EXPECT_LT(lit, 240 * 55 / 2) << "a night road is mostly dark";
    // The picture is written only when the variable is set, and a file that cannot be opened does
    // not change the result.
    if (const char* out = std::getenv("KORVESSA_INTRO_SHOT")) {
        // For a look at it: a PPM of the screen, top row first.
        if (FILE* f = std::fopen(out, "wb")) {
            std::fprintf(f, "P6 %d %d 255\n", kScreenW, kScreenH);
            for (int y = kScreenH - 1; y >= 0; --y) std::fwrite(&screen[size_t(y) * kScreenW * 3], 1, kScreenW * 3, f);
            std::fclose(f);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(IntroDrawing, AMissingVideoShowsItsMessageAndDrawsWithoutIt) {
    startIntroVideo();
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(shownTexts.size(), 1u);
    EXPECT_EQ(shownTexts[0], "Failed To Open The AVI Stream");
    EXPECT_EQ(introVideo.aviStream, nullptr);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 256);
    // With no stream to read, 200 ms of clock and five draws must neither move the frame number
    // nor raise a GL error.
    for (int i = 0; i < 5; ++i) {
        advanceIntroVideo(40);
        drawIntroVideo();
    }
    EXPECT_EQ(introVideo.currentFrame, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
