// The video-file library stand-in: streams, frames by number, DrawDib and the
// memory DC, on files the tests write themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/video_decoder.h"
#include "support/paths.h"
#include "video/avi_writer.h"

namespace {

// At 10 frames per second each frame lasts 100 ms, so the six frames make 600 ms.
constexpr int kW = 64, kH = 32, kFrames = 6, kFps = 10;

// Frame n: left half one colour, right half another, and the top row white,
// so frame number, sides and row order can all be read back.
uint8_t shadeOf(int n, int channel) { return uint8_t(20 + 37 * n + 61 * channel); }

// Writes R, G, B, A, while the decoder returns B, G, R. Frame 3 has shades 131, 192 and 253, so
// its left half is (131, 192, 253) and its right half (124, 192, 10). Shades wrap at 256: channel
// 2 of frame 4 is 290 - 256 = 34.
basegen::Image patternFrame(int n, int w, int h) {
    basegen::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            const bool right = x >= w / 2;
            p[0] = y == 0 ? 255 : (right ? uint8_t(255 - shadeOf(n, 0)) : shadeOf(n, 0));
            p[1] = y == 0 ? 255 : shadeOf(n, 1);
            p[2] = y == 0 ? 255 : (right ? 10 : shadeOf(n, 2));
            p[3] = 255;
        }
    return image;
}

// Returns an empty path when writing fails, which is why callers assert on the path before opening
// it.
std::string writeFixture(const std::string& dir, const char* name, basegen::AviCodec codec, int frames,
                         int w = kW, int h = kH) {
    basegen::AviSettings s;
    s.width = w;
    s.height = h;
    s.framesPerSecond = kFps;
    s.codec = codec;
    s.quality = 2;
    const std::string path = dir + "/" + name;
    // The writer asks for pictures by frame number, so the lambda builds them one at a time and no
    // list of images is needed.
    const bool ok = basegen::writeAvi(path, s, frames, [w, h](int n) { return patternFrame(n, w, h); });
    return ok ? path : std::string();
}

// Picture pixel (x, y from the top) of a packed 24-bit bottom-up bitmap, as B, G, R.
const uint8_t* packedPixel(const BitmapInfoHeader* header, int x, int y) {
    // The pixels follow the header and its colour table of four bytes an entry. With no colours
    // used and a 40-byte header they start at offset 40.
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(header) + header->size + header->clrUsed * 4;
    // Rows are padded to a multiple of four bytes: 64 pixels take 192 bytes and need none, 33
    // pixels take 99 and are padded to 100.
    const size_t row = (size_t(header->width) * 3 + 3) & ~size_t(3);
    // The bottom row is stored first, so in a picture 32 high y = 0 is stored row 31. This holds
    // for a positive height only.
    return bits + row * size_t(header->height - 1 - y) + size_t(x) * 3;
}

// Gives each test its own directory and an initialised library. Tests close their frame getter and
// then their stream before the body ends, so TearDown can shut the library down and delete the
// files after that.
class VideoFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir("video");
        ASSERT_FALSE(dir.empty());
        aviFileInit();
    }
    void TearDown() override {
        aviFileExit();
        testsupport::removeTree(dir);
    }
    std::string dir;
};

TEST_F(VideoFiles, StreamInfoGivesSizeLengthAndRate) {
    const std::string path = writeFixture(dir, "raw.avi", basegen::AviCodec::Raw, kFrames);
    ASSERT_FALSE(path.empty());
    AviStreamHandle stream = nullptr;
    ASSERT_EQ(aviStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ), AVIERR_OK);
    ASSERT_NE(stream, nullptr);
    AviStreamInfo info = {};
    ASSERT_EQ(aviStreamInfo(stream, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.fccType, streamtypeVIDEO);
    EXPECT_EQ(info.frame.right - info.frame.left, kW);
    EXPECT_EQ(info.frame.bottom - info.frame.top, kH);
    EXPECT_EQ(info.length, kFrames);
    // Only the quotient matters: 10 over 1 and 10000 over 1000 both mean ten frames per second.
    EXPECT_EQ(double(info.rate) / info.scale, double(kFps));
    EXPECT_EQ(aviStreamLength(stream), kFrames);
    EXPECT_EQ(aviStreamSampleToTime(stream, 0), 0);
    EXPECT_EQ(aviStreamSampleToTime(stream, 3), 300);
    // Frame 6 is one past the last, so its start time is the length of the whole stream: 6 x 1000
    // / 10 = 600 ms.
    EXPECT_EQ(aviStreamSampleToTime(stream, kFrames), 600);
    aviStreamRelease(stream);
}

// Raw frames come back exactly, in any order, as bottom-up BGR.
TEST_F(VideoFiles, RawFramesByNumberInAnyOrder) {
    const std::string path = writeFixture(dir, "raw.avi", basegen::AviCodec::Raw, kFrames);
    ASSERT_FALSE(path.empty());
    AviStreamHandle stream = nullptr;
    ASSERT_EQ(aviStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ), AVIERR_OK);
    AviFrameGetterHandle getter = aviStreamGetFrameOpen(stream, nullptr);
    ASSERT_NE(getter, nullptr);
    // Mixes steps forward over skipped frames, steps back, and the same frame twice in a row, so a
    // decoder that only reads onward or returns its last picture would fail.
    const int order[] = {0, 3, 1, 5, 5, 2, 0, 4, 4, 1};
    for (int n : order) {
        const BitmapInfoHeader* h = aviStreamGetFrame(getter, n);
        ASSERT_NE(h, nullptr) << n;
        EXPECT_EQ(h->size, 40u);
        EXPECT_EQ(h->width, kW);
        EXPECT_EQ(h->height, kH);
        EXPECT_EQ(h->bitCount, 24);
        EXPECT_EQ(h->compression, BI_RGB);
        // The white row must come out at the top. Were the rows stored the other way round, this
        // would read the coloured bottom row.
        const uint8_t* top = packedPixel(h, 5, 0);
        EXPECT_EQ(top[0], 255);
        EXPECT_EQ(top[2], 255);
        const uint8_t* left = packedPixel(h, 3, kH - 1);
        EXPECT_EQ(left[0], shadeOf(n, 2)) << n;  // blue first
        EXPECT_EQ(left[1], shadeOf(n, 1)) << n;
        EXPECT_EQ(left[2], shadeOf(n, 0)) << n;
        // A pixel from the right half catches a mirrored picture: blue is fixed at 10 there and
        // red is inverted, 124 for frame 3.
        const uint8_t* right = packedPixel(h, kW - 2, kH / 2);
        EXPECT_EQ(right[0], 10) << n;
        EXPECT_EQ(right[2], uint8_t(255 - shadeOf(n, 0))) << n;
    }
    // Valid numbers run from 0 to 5. Both neighbours of that range and one far beyond it must give
    // null, not a clamped frame.
    for (int outside : {-1, kFrames, kFrames + 40}) EXPECT_EQ(aviStreamGetFrame(getter, outside), nullptr) << outside;
    aviStreamGetFrameClose(getter);
    aviStreamRelease(stream);
}

// Motion JPEG, far seeks back and forth over a longer stream.
TEST_F(VideoFiles, JpegFramesAfterSeeks) {
    const int frames = 130;
    const std::string path = writeFixture(dir, "mjpg.avi", basegen::AviCodec::MotionJpeg, frames);
    ASSERT_FALSE(path.empty());
    AviStreamHandle stream = nullptr;
    ASSERT_EQ(aviStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ), AVIERR_OK);
    EXPECT_EQ(aviStreamLength(stream), frames);
    AviFrameGetterHandle getter = aviStreamGetFrameOpen(stream, nullptr);
    ASSERT_NE(getter, nullptr);
    // Jumps far ahead to 120, back to 7, on to the last frame 129, and returns to the first, with
    // a few neighbouring frames between the jumps.
    for (int n : {0, 1, 2, 120, 7, 129, 60, 61, 0}) {
        const BitmapInfoHeader* h = aviStreamGetFrame(getter, n);
        ASSERT_NE(h, nullptr) << n;
        // Lies away from the white row at y = 0 and the colour edge at x = 32, where JPEG
        // compression would blur the shades.
        const uint8_t* left = packedPixel(h, 8, kH / 2);
        // Lossy: near the colour, and far from every other frame's colour.
        EXPECT_NEAR(left[2], shadeOf(n, 0), 6) << n;
        EXPECT_NEAR(left[1], shadeOf(n, 1), 6) << n;
        EXPECT_NEAR(left[0], shadeOf(n, 2), 6) << n;
    }
    aviStreamGetFrameClose(getter);
    aviStreamRelease(stream);
}

TEST_F(VideoFiles, StreamWithoutFramesHasNone) {
    const std::string path = writeFixture(dir, "empty.avi", basegen::AviCodec::Raw, 0);
    ASSERT_FALSE(path.empty());
    AviStreamHandle stream = nullptr;
    // A file with no frames is still a valid video: it opens and reports length zero.
    ASSERT_EQ(aviStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ), AVIERR_OK);
    EXPECT_EQ(aviStreamLength(stream), 0);
    EXPECT_EQ(aviStreamSampleToTime(stream, 0), 0);
    AviFrameGetterHandle getter = aviStreamGetFrameOpen(stream, nullptr);
    // Either outcome is accepted, no getter at all or one that gives no frame.
    if (getter) {
        EXPECT_EQ(aviStreamGetFrame(getter, 0), nullptr);
        aviStreamGetFrameClose(getter);
    }
    aviStreamRelease(stream);
}

TEST_F(VideoFiles, BadFilesDoNotOpen) {
    const std::string good = writeFixture(dir, "good.avi", basegen::AviCodec::Raw, kFrames);
    ASSERT_FALSE(good.empty());
    // The last two cases are cut from a valid file. Twelve bytes hold just the RIFF header with
    // its form type, and 40 bytes end inside the headers that follow.
    const std::string bytes = testsupport::readFile(good);
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty.avi", ""},
        {"text.avi", "this is not a video at all, just some words in a file"},
        {"riff.avi", bytes.substr(0, 12)},
        {"header.avi", bytes.substr(0, 40)},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(testsupport::writeFile(path, c.content.data(), c.content.size()));
        // Starts as a non-null value, so the check below proves that a failed open clears the
        // handle rather than leaving it untouched.
        AviStreamHandle stream = reinterpret_cast<AviStreamHandle>(1);
        EXPECT_NE(aviStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ), AVIERR_OK) << c.name;
        EXPECT_EQ(stream, nullptr) << c.name;
    }
    AviStreamHandle stream = nullptr;
    EXPECT_NE(aviStreamOpenFromFile(&stream, (dir + "/missing.avi").c_str(), streamtypeVIDEO, 0, OF_READ), AVIERR_OK);
    EXPECT_EQ(stream, nullptr);
    // Only video streams are asked for.
    EXPECT_NE(aviStreamOpenFromFile(&stream, good.c_str(), makeFourCC('a', 'u', 'd', 's'), 0, OF_READ), AVIERR_OK);
    EXPECT_EQ(stream, nullptr);
}

// Cut anywhere, a file either fails to open or gives whole frames or none:
// never a read past what is there (the sanitizer build watches).
TEST_F(VideoFiles, TruncatedFilesGiveWholeFramesOrNone) {
    for (basegen::AviCodec codec : {basegen::AviCodec::Raw, basegen::AviCodec::MotionJpeg}) {
        const std::string good = writeFixture(dir, "cut-source.avi", codec, kFrames);
        ASSERT_FALSE(good.empty());
        const std::string bytes = testsupport::readFile(good);
        // The cuts fall at a quarter, a half and three quarters of the file, and nine bytes before
        // its end, so both the early data and the tail get damaged.
        for (size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4, bytes.size() - 9}) {
            const std::string path = dir + "/cut.avi";
            ASSERT_TRUE(testsupport::writeFile(path, bytes.data(), cut));
            AviStreamHandle stream = nullptr;
            // Refusing a cut file is a valid outcome, so only files that open are examined
            // further.
            if (aviStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ) != AVIERR_OK) continue;
            const int length = aviStreamLength(stream);
            EXPECT_GE(length, 0);
            // A cut may lower the frame count but must not raise it above what was written.
            EXPECT_LE(length, kFrames);
            AviFrameGetterHandle getter = aviStreamGetFrameOpen(stream, nullptr);
            if (getter) {
                // With six frames this asks for 0, 5, 1 and 6, the last being out of range. With
                // none it asks for 0, -1, 1 and 0. A null frame is accepted; a returned one must
                // have the full size.
                for (int n : {0, length - 1, 1, length})
                    if (const BitmapInfoHeader* h = aviStreamGetFrame(getter, n)) {
                        EXPECT_EQ(h->width, kW);
                        EXPECT_EQ(h->height, kH);
                    }
                aviStreamGetFrameClose(getter);
            }
            aviStreamRelease(stream);
        }
    }
}

// A bitmap of w x h with picture pixel (x, y) = (x, y, 100) as R, G, B.
std::vector<uint8_t> gradientBitmap(int w, int h, BitmapInfoHeader* header) {
    *header = BitmapInfoHeader{};
    header->size = 40;
    header->width = w;
    header->height = h;
    header->planes = 1;
    header->bitCount = 24;
    header->compression = BI_RGB;
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    // Pixels overwrite the filler, so 0xEE stays only in the padding, one byte a row at width 33.
    // A reader that mistakes padding for picture data would pick up 238.
    std::vector<uint8_t> bits(row * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Stores the picture's top row last, as a positive height demands, with the bytes in
            // B, G, R order.
            uint8_t* p = &bits[row * (h - 1 - y) + x * 3];
            p[0] = 100;
            p[1] = uint8_t(y);
            p[2] = uint8_t(x);
        }
    return bits;
}

TEST(DrawDib, StretchesIntoTheSelectedBitmapUpright) {
    MemoryDCHandle dc = createCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // A row of 256 pixels takes 768 bytes, already a multiple of four, so the target has no
    // padding and can be checked as one run of bytes.
    BitmapInfoHeader target = {40, 256, 256, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t* bits = nullptr;
    BitmapHandle dib = createDibSection(dc, &target, DIB_RGB_COLORS, &bits);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    for (int i = 0; i < 256 * 256 * 3; ++i) ASSERT_EQ(bits[i], 0) << i;
    // Selecting returns the bitmap that was selected before, and a new DC has none.
    EXPECT_EQ(selectObject(dc, dib), nullptr);
    EXPECT_EQ(selectedBitmap(dc), dib);

    // An odd width exercises the padded rows of the source.
    BitmapInfoHeader source;
    const std::vector<uint8_t> src = gradientBitmap(33, 20, &source);
    DrawDibHandle drawDib = drawDibOpen();
    ASSERT_TRUE(drawDibDraw(drawDib, dc, 0, 0, 256, 256, &source, src.data(), 0, 0, 33, 20, 0));
    // Turns picture coordinates into an address in the bottom-up target, where y = 255 is the
    // first stored row.
    auto picture = [bits](int x, int y) { return bits + size_t(255 - y) * 256 * 3 + size_t(x) * 3; };
    // Corners land on the source's corners; the middle on its middle.
    struct Probe {
        int x, y, red, green;
    } probes[] = {{0, 0, 0, 0}, {255, 0, 32, 0}, {0, 255, 0, 19}, {255, 255, 32, 19}, {128, 128, 16, 10}};
    // Each target pixel maps to x * 33 / 256 and y * 20 / 256 in the source: 255 gives 32 and 19,
    // 128 gives 16 and 10. Red holds the source x and green the source y, so the colour tells
    // where a pixel came from. One step of rounding is allowed.
    for (const Probe& p : probes) {
        const uint8_t* px = picture(p.x, p.y);
        EXPECT_EQ(px[0], 100) << p.x << "," << p.y;
        EXPECT_NEAR(px[1], p.green, 1) << p.x << "," << p.y;
        EXPECT_NEAR(px[2], p.red, 1) << p.x << "," << p.y;
    }
    // Only the part of the source rectangle inside the bitmap is read, only
    // the part of the target inside the DIB written.
    EXPECT_TRUE(drawDibDraw(drawDib, dc, -10, 200, 300, 100, &source, src.data(), -5, -5, 60, 60, 0));
    // Unlike a source rectangle that sticks out, this one starts at x = 40, wholly beyond the 33
    // columns, so nothing is left to draw.
    EXPECT_FALSE(drawDibDraw(drawDib, dc, 0, 0, 256, 256, &source, src.data(), 40, 0, 10, 10, 0));
    // A target of zero width is refused as well.
    EXPECT_FALSE(drawDibDraw(drawDib, dc, 0, 0, 0, 256, &source, src.data(), 0, 0, 33, 20, 0));

    // Deleting the selected bitmap leaves the DC with nothing to draw into.
    EXPECT_TRUE(deleteObject(dib));
    EXPECT_EQ(selectedBitmap(dc), nullptr);
    EXPECT_FALSE(drawDibDraw(drawDib, dc, 0, 0, 256, 256, &source, src.data(), 0, 0, 33, 20, 0));
    drawDibClose(drawDib);
    deleteDC(dc);
}

// Sides may be up to 4096 pixels. A negative height, which means rows stored from the top down, is
// accepted and its size counts without the sign: -3 is made, -4097 is not. A zero side, another
// depth, a compression other than BI_RGB and a 12-byte header are refused.
TEST(DrawDib, OnlyTwentyFourBitSectionsAreMade) {
    MemoryDCHandle dc = createCompatibleDC(nullptr);
    struct Case {
        BitmapInfoHeader header;
        bool made;
    } cases[] = {
        {{40, 256, 256, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, true},
        {{40, 7, -3, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, true},
        {{40, 256, 256, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, false},
        {{40, 256, 256, 1, 24, 1, 0, 0, 0, 0, 0}, false},
        {{40, 0, 256, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, false},
        {{40, 256, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, false},
        {{40, 4096, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, true},
        {{40, 4097, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, false},
        {{40, 1, -4097, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, false},
        {{12, 256, 256, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Preset to a non-null value, so a refused header must actively clear the pointer to pass.
        uint8_t* bits = reinterpret_cast<uint8_t*>(1);
        BitmapHandle dib = createDibSection(dc, &c.header, DIB_RGB_COLORS, &bits);
        EXPECT_EQ(dib != nullptr, c.made) << c.header.width << "x" << c.header.height << "x" << c.header.bitCount;
        EXPECT_EQ(bits != nullptr, c.made);
        // Also runs with a null handle for the refused headers, so deleteObject has to accept one.
        deleteObject(dib);
    }
    deleteDC(dc);
}

}  // namespace
