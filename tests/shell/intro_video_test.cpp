// The intro player without a display: opening the video, its clock and the
// colour swap. Drawing is in tests/gl.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "shell/intro_video.h"
#include "support/paths.h"
#include "video/avi_writer.h"
#include "video/title_sequence.h"

namespace {

// One message box call. The strings are copied, so they can be compared after the call that showed
// the box has returned.
struct ShownBox {
    std::string text, caption;
    unsigned type;
};
std::vector<ShownBox> shownBoxes;

// Takes the place of the real box, so no test waits for a click, and gives the answer of an OK
// button.
int recordBox(const char* text, const char* caption, unsigned type) {
    shownBoxes.push_back({text, caption, type});
    return IDOK;
}

class IntroPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        shownBoxes.clear();
        setMessageBoxHandler(recordBox);
        introVideo = IntroVideo{};
    }
    void TearDown() override {
        // The next SetUp() overwrites introVideo, so the stream must be closed while its handles
        // are still there. Some tests have closed it already, which means closeAviStream() has to
        // accept a second call.
        closeAviStream();
        setMessageBoxHandler(nullptr);
    }
};

basegen::Image grey(int w, int h, uint8_t v) {
    basegen::Image image(w, h);
    // A pixel takes four bytes. Those at index 3, 7, 11 and so on are alpha and stay opaque; the
    // other three get the same value, which makes grey.
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = (i % 4 == 3) ? 255 : v;
    return image;
}

// A small raw video of frameCount frames at fps.
std::string writeVideo(const std::string& path, int frameCount, int fps) {
    basegen::AviSettings s;
    s.width = 40;
    s.height = 24;
    s.framesPerSecond = fps;
    s.codec = basegen::AviCodec::Raw;
    // Frame n has the grey level n * 9, so frame 3 is 27. An empty string reports a failed write,
    // which callers check before they open the file.
    return basegen::writeAvi(path, s, frameCount, [](int n) { return grey(40, 24, uint8_t(n * 9)); }) ? path
                                                                                                    : std::string();
}

// The memory DC has to exist before the first video is opened, and a repeated makeAviMemoryDC()
// must keep the handle it finds.
TEST_F(IntroPlayer, MemoryDCIsMadeBeforeTheTestsRun) {
    ASSERT_NE(aviMemoryDC, nullptr);
    MemoryDCHandle before = aviMemoryDC;
    makeAviMemoryDC();
    EXPECT_EQ(aviMemoryDC, before);
}

TEST_F(IntroPlayer, OpensTheGeneratedVideo) {
    openAviStream((testsupport::buildDir() + "/base/video/intro.avi").c_str());
    EXPECT_TRUE(shownBoxes.empty());
    ASSERT_NE(introVideo.aviStream, nullptr);
    ASSERT_NE(introVideo.frameGetter, nullptr);
    EXPECT_EQ(introVideo.frameCount, basegen::kIntroFrames);
    // Whole milliseconds: the integer division drops any fraction.
    EXPECT_EQ(introVideo.msPerFrame, 1000 / basegen::kIntroFramesPerSecond);
    EXPECT_EQ(introVideo.videoWidth, basegen::kIntroWidth);
    EXPECT_EQ(introVideo.videoHeight, basegen::kIntroHeight);
    // A few seconds, looping.
    EXPECT_GE(introVideo.frameCount * introVideo.msPerFrame, 2000);
    EXPECT_LE(introVideo.frameCount * introVideo.msPerFrame, 8000);
    // This header describes the bitmap that frames are drawn into, not the video itself. 256 x 256
    // pixels of 3 bytes make the 196608 bytes that other tests here read from frameBits, even for
    // a 32 x 32 video.
    const BitmapInfoHeader& h = introVideo.frameHeader;
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 256);
    EXPECT_EQ(h.height, 256);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_EQ(h.compression, BI_RGB);
    ASSERT_NE(introVideo.dibSection, nullptr);
    EXPECT_EQ(selectedBitmap(aviMemoryDC), introVideo.dibSection);
    EXPECT_NE(introVideo.frameBits, nullptr);

    closeAviStream();
    EXPECT_EQ(introVideo.aviStream, nullptr);
    EXPECT_EQ(introVideo.frameGetter, nullptr);
    EXPECT_EQ(introVideo.dibSection, nullptr);
    EXPECT_EQ(introVideo.frameBits, nullptr);
    // The DC outlives the stream, so it must not keep a bitmap that closing has released.
    EXPECT_EQ(selectedBitmap(aviMemoryDC), nullptr);
}

// Generates the video again in a fresh folder and compares it byte for byte with the built one, so
// the generator's output must not depend on the time, the folder or random numbers.
TEST_F(IntroPlayer, TheGeneratedVideoIsSmallAndTheSameEveryRun) {
    const std::string built = testsupport::readFile(testsupport::buildDir() + "/base/video/intro.avi");
    ASSERT_FALSE(built.empty());
    EXPECT_LT(built.size(), 400u * 1024);
    const std::string dir = testsupport::makeTempDir("introgen");
    ASSERT_TRUE(basegen::generateVideo(dir));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary content of both
    // files.
    EXPECT_TRUE(testsupport::readFile(dir + "/video/intro.avi") == built);
    testsupport::removeTree(dir);
}

TEST_F(IntroPlayer, FrameTimeFromTheStreamRate) {
    // The frame time is 1000 / fps cut to a whole number: 30 fps gives 33 ms, so 30 frames last
    // 990 ms and not a full second.
    struct Case {
        int frames, fps, msPerFrame;
    } cases[] = {{10, 25, 40}, {9, 30, 33}, {1, 1, 1000}, {5, 20, 50}};
    testsupport::ScopedWorkDir work("introrate");
    for (const Case& c : cases) {
        const std::string path = writeVideo("v.avi", c.frames, c.fps);
        ASSERT_FALSE(path.empty());
        openAviStream(path.c_str());
        EXPECT_EQ(introVideo.frameCount, c.frames) << c.fps;
        EXPECT_EQ(introVideo.msPerFrame, c.msPerFrame) << c.fps;
        EXPECT_EQ(introVideo.videoWidth, 40);
        EXPECT_EQ(introVideo.videoHeight, 24);
        // Closed before the next case writes v.avi again and opens it into the same introVideo.
        closeAviStream();
    }
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(IntroPlayer, UnreadableFilesShowTheStreamMessage) {
    testsupport::ScopedWorkDir work("introbad");
    ASSERT_FALSE(writeVideo("good.avi", 4, 10).empty());
    const std::string good = testsupport::readFile("good.avi");
    const std::string garbage(3000, '\x5A');
    // Four ways to fail before there is a stream: no file at all, no bytes, bytes without a valid
    // header, and a valid file that ends after 100 bytes.
    struct Case {
        const char* path;
        std::string content;
        bool write;
    } cases[] = {
        {"missing.avi", "", false},
        {"empty.avi", "", true},
        {"garbage.avi", garbage, true},
        {"cut.avi", good.substr(0, 100), true},
    };
    for (const Case& c : cases) {
        if (c.write) {
            ASSERT_TRUE(testsupport::writeFile(c.path, c.content.data(), c.content.size()));
        }
        // A box left from the previous case would break the count of exactly one.
        shownBoxes.clear();
        openAviStream(c.path);
        ASSERT_EQ(shownBoxes.size(), 1u) << c.path;
        EXPECT_EQ(shownBoxes[0].text, "Failed To Open The AVI Stream") << c.path;
        EXPECT_EQ(shownBoxes[0].caption, "Error");
        EXPECT_EQ(shownBoxes[0].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(introVideo.aviStream, nullptr) << c.path;
        EXPECT_EQ(introVideo.frameGetter, nullptr) << c.path;
        // Nothing to draw, nothing to crash on.
        uploadAviFrame(0);
        closeAviStream();
    }
}

// An AVI whose codec nothing can decode opens its stream but not its frames.
TEST_F(IntroPlayer, AnUnknownCodecShowsTheFrameMessage) {
    testsupport::ScopedWorkDir work("introcodec");
    // The codec stays at its default, which has to write the name MJPG for the search below to
    // find it.
    basegen::AviSettings s;
    s.width = 32;
    s.height = 32;
    s.framesPerSecond = 10;
    ASSERT_TRUE(basegen::writeAvi("mjpg.avi", s, 3, [](int) { return grey(32, 32, 90); }));
    std::string bytes = testsupport::readFile("mjpg.avi");
    int renamed = 0;
    // The name can stand in more than one header, so each occurrence is replaced. The new name is
    // four bytes long as well, which keeps the chunk sizes and offsets of the file valid, and the
    // search goes on behind it.
    for (size_t at = bytes.find("MJPG"); at != std::string::npos; at = bytes.find("MJPG", at + 4)) {
        bytes.replace(at, 4, "QZ7X");
        ++renamed;
    }
    // Without a replacement the codec would still be known and the test would say nothing about an
    // unknown one.
    ASSERT_GE(renamed, 1);
    ASSERT_TRUE(testsupport::writeFile("odd.avi", bytes.data(), bytes.size()));
    openAviStream("odd.avi");
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text, "Failed To Open The AVI Frame");
    EXPECT_EQ(shownBoxes[0].caption, "Error");
    EXPECT_EQ(shownBoxes[0].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
    // Opening stops halfway here: stream and bitmap exist, the frame getter does not. TearDown()
    // then has to close this partial state.
    EXPECT_NE(introVideo.aviStream, nullptr);
    EXPECT_EQ(introVideo.frameGetter, nullptr);
    EXPECT_NE(introVideo.frameBits, nullptr);
    uploadAviFrame(0);  // without a frame getter: nothing
    // Untouched bits read 0, so another value would mean that something was drawn. ASSERT stops at
    // the first such byte instead of reporting thousands.
    for (int i = 0; i < 256 * 256 * 3; ++i) ASSERT_EQ(introVideo.frameBits[i], 0) << i;
}

TEST_F(IntroPlayer, AdvanceWrapsAtTheEnd) {
    // Each step: milliseconds added, then the frame and clock expected.
    struct Step {
        int32_t ms, frame, elapsed;
    } steps[] = {
        {0, 0, 0},       {39, 0, 39},     {1, 1, 40},        {40, 2, 80},        {319, 9, 399},
        {1, 0, 0},       // 400 ms is frame 10 of 10: back to the start, remainder dropped
        {85, 2, 85},     {1000000, 0, 0}, {INT_MAX, 0, 0},   {40, 1, 40},
    };
    // No file is opened, since the clock needs just these two values. Together they make a video
    // of 400 ms.
    introVideo.frameCount = 10;
    introVideo.msPerFrame = 40;
    for (const Step& s : steps) {
        advanceIntroVideo(s.ms);
        EXPECT_EQ(introVideo.currentFrame, s.frame) << "after +" << s.ms;
        EXPECT_EQ(introVideo.elapsedMs, s.elapsed) << "after +" << s.ms;
    }
    // From the last frame, a step that passes the end wraps too.
    introVideo.elapsedMs = 399;
    introVideo.currentFrame = 9;
    // 399 + INT_MAX does not fit in 32 bits, so this step also covers a sum beyond the range of
    // elapsedMs.
    advanceIntroVideo(INT_MAX);
    EXPECT_EQ(introVideo.currentFrame, 0);
    EXPECT_EQ(introVideo.elapsedMs, 0);
}

TEST_F(IntroPlayer, AVideoWithoutFramesStaysOnFrameZero) {
    testsupport::ScopedWorkDir work("introempty");
    ASSERT_FALSE(writeVideo("none.avi", 0, 25).empty());
    openAviStream("none.avi");
    EXPECT_EQ(introVideo.frameCount, 0);
    // The file's rate is 25, yet the frame time is 0 as well. The clock then has nothing to divide
    // by or wrap at and must stay at 0 for any step.
    EXPECT_EQ(introVideo.msPerFrame, 0);
    for (int32_t ms : {0, 16, 1000, INT_MAX}) {
        advanceIntroVideo(ms);
        EXPECT_EQ(introVideo.currentFrame, 0);
        EXPECT_EQ(introVideo.elapsedMs, 0);
    }
    // Opening may or may not leave a bitmap for such a file. The test accepts both and checks the
    // bits only if they exist.
    if (introVideo.frameBits) {
        uploadAviFrame(0);
        for (int i = 0; i < 256 * 256 * 3; ++i) ASSERT_EQ(introVideo.frameBits[i], 0) << i;
    }
}

TEST(IntroSwap, ExchangesFirstAndThirdByteOfEveryPixel) {
    const size_t bytes = 256 * 256 * 3;
    // The 16 extra bytes behind the frame keep their value unless the swap writes too far.
    std::vector<uint8_t> pixels(bytes + 16, 0xA5);
    // Within a pixel i / 3 is constant, so the third byte is the first plus 14, modulo 256. They
    // always differ, and a pixel that was not swapped cannot pass.
    for (size_t i = 0; i < bytes; ++i) pixels[i] = uint8_t(i * 7 + i / 3);
    const std::vector<uint8_t> before = pixels;
    swapFrameRedBlue(pixels.data());
    for (size_t p = 0; p < bytes; p += 3) {
        ASSERT_EQ(pixels[p], before[p + 2]) << p / 3;
        ASSERT_EQ(pixels[p + 1], before[p + 1]) << p / 3;
        ASSERT_EQ(pixels[p + 2], before[p]) << p / 3;
    }
    for (size_t i = bytes; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0xA5) << "past the frame";
    // A second swap must restore each byte, as exchanging two values twice changes nothing.
    swapFrameRedBlue(pixels.data());
    EXPECT_TRUE(pixels == before);
}

}  // namespace
