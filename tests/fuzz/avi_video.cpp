// Any bytes as the intro video: opened, measured and drawn frame by frame as
// the intro player does, with frames asked for in the orders a player can
// (on, back to the start, a jump, past the end). A frame handed back is a whole
// bitmap of the stream's size inside the getter's memory, and drawing it into
// the 256 x 256 section stays inside both.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video_decoder.h"
#include "fuzz/fuzz_files.h"
#include "support/paths.h"
#include "video/avi_writer.h"

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// A broken promise: says which before the trap, for the crash report.
#define FAIL_IF(condition)                                                              \
    do {                                                                                \
        if (condition) {                                                                \
            std::fprintf(stderr, "failed at line %d: %s\n", __LINE__, #condition);     \
            __builtin_trap();                                                           \
        }                                                                               \
    } while (0)

namespace {

using fuzzfiles::emptyDirectory;
using fuzzfiles::scratchDir;
using fuzzfiles::writeBytes;

std::string workDir;  // scratch folder for the file under test
std::string aviPath;

void removeWorkDir() { testsupport::removeTree(workDir); }

basegen::Image stripes(int n, int w, int h) {
    basegen::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(40 * n + 9 * x);
            p[1] = static_cast<uint8_t>(200 - 13 * y);
            p[2] = static_cast<uint8_t>(x < w / 2 ? 255 : 30);
            p[3] = 255;
        }
    return image;
}

// The first folder named, when it is empty, gets small videos of both codecs
// the content uses, and a cut copy.
void seedCorpus(int argc, char** argv) {
    const char* corpus = nullptr;
    for (int i = 1; i < argc && !corpus; ++i)
        if (argv[i][0] != '-') corpus = argv[i];
    if (!corpus || !emptyDirectory(corpus)) return;
    const std::string dir = corpus;
    basegen::AviSettings raw;
    raw.width = 8;
    raw.height = 6;
    raw.framesPerSecond = 10;
    raw.codec = basegen::AviCodec::Raw;
    basegen::writeAvi(dir + "/seed-raw", raw, 3, [](int n) { return stripes(n, 8, 6); });
    basegen::AviSettings jpeg;
    jpeg.width = 16;
    jpeg.height = 16;
    jpeg.framesPerSecond = 20;
    jpeg.codec = basegen::AviCodec::MotionJpeg;
    jpeg.quality = 20;
    basegen::writeAvi(dir + "/seed-mjpeg", jpeg, 3, [](int n) { return stripes(n, 16, 16); });
    const std::string whole = testsupport::readFile(dir + "/seed-mjpeg");
    const std::string cut = whole.substr(0, whole.size() * 2 / 3);
    writeBytes(dir + "/seed-mjpeg-cut", cut.data(), cut.size());
}

constexpr int kFrameSize = 256;  // the intro player's section, pixels a side

MemoryDCHandle memoryDC;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    seedCorpus(*argc, *argv);
    workDir = scratchDir("fuzz-avi");
    std::atexit(removeWorkDir);
    aviPath = workDir + "/intro.avi";
    memoryDC = createCompatibleDC(nullptr);
    aviFileInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeBytes(aviPath, data, size)) std::abort();

    AviStreamHandle stream = nullptr;
    const long opened = aviStreamOpenFromFile(&stream, aviPath.c_str(), streamtypeVIDEO, 0, OF_READ);
    FAIL_IF((opened == AVIERR_OK) != (stream != nullptr));
    if (!stream) return 0;

    AviStreamInfo info = {};
    FAIL_IF(aviStreamInfo(stream, &info, sizeof info) != AVIERR_OK);
    const int32_t frames = aviStreamLength(stream);
    FAIL_IF(frames < 0 || frames != info.length || info.rate == 0 || info.scale == 0);
    // The player's frame time: frames * 1000 * scale / rate, clamped, exact
    // even where the product passes 64 bits (crashes/avi_video-1).
    const __int128 wanted = __int128(frames) * 1000 * info.scale / info.rate;
    const int32_t ms = aviStreamSampleToTime(stream, frames);
    FAIL_IF(ms != (wanted > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(wanted)));
    const int videoWidth = info.frame.right - info.frame.left;
    const int videoHeight = info.frame.bottom - info.frame.top;

    BitmapInfoHeader h = {};
    h.size = sizeof h;
    h.width = kFrameSize;
    h.height = kFrameSize;
    h.planes = 1;
    h.bitCount = 24;
    h.compression = BI_RGB;
    uint8_t* frameBits = nullptr;
    BitmapHandle section = createDibSection(memoryDC, &h, DIB_RGB_COLORS, &frameBits);
    FAIL_IF(!section || !frameBits);
    selectObject(memoryDC, section);
    DrawDibHandle drawDib = drawDibOpen();

    AviFrameGetterHandle getter = aviStreamGetFrameOpen(stream, nullptr);
    if (getter) {
        // Frames in the order the input's last bytes ask: on by one, back to
        // the start, a jump, the last one and past it.
        std::vector<int32_t> asks = {0, 1};
        const uint8_t* tail = size >= 4 ? data + size - 4 : data;
        for (size_t i = 0; i < 4 && i < size; ++i) {
            const uint8_t b = tail[i];
            if (b < 64) asks.push_back(b % 8);
            else if (b < 128) asks.push_back(frames - 1);
            else if (b < 192) asks.push_back(b - 128 + 49);
            else asks.push_back(frames);
        }
        asks.push_back(-1);
        for (int32_t frame : asks) {
            const BitmapInfoHeader* packed = aviStreamGetFrame(getter, frame);
            if (frame < 0 || frame >= frames) FAIL_IF(packed != nullptr);
            if (!packed) continue;
            FAIL_IF(packed->size != sizeof(BitmapInfoHeader) || packed->bitCount != 24 || packed->planes != 1 ||
                    packed->compression != BI_RGB || packed->width != videoWidth ||
                    packed->height != videoHeight || packed->clrUsed != 0);
            const size_t row = (size_t(packed->width) * 3 + 3) & ~size_t(3);
            const size_t bytes = row * size_t(packed->height);
            FAIL_IF(packed->sizeImage != bytes);
            const uint8_t* pixels = reinterpret_cast<const uint8_t*>(packed) + packed->size + packed->clrUsed * 4;
            // Every pixel byte lies inside the getter's bitmap.
            std::vector<uint8_t> copy(bytes);
            std::memcpy(copy.data(), pixels, bytes);
            // The player's stretch of the whole frame, into a 16 x 16 corner of
            // its section: the same source reads, 256 times fewer (at the full
            // size the stretch took nine tenths of every input).
            const int side = 16;
            FAIL_IF(!drawDibDraw(drawDib, memoryDC, 0, 0, side, side, packed, pixels, 0, 0, videoWidth, videoHeight,
                                 0));
        }
        aviStreamGetFrameClose(getter);
    }
    deleteObject(section);
    drawDibClose(drawDib);
    FAIL_IF(selectedBitmap(memoryDC) != nullptr);
    aviStreamRelease(stream);
    return 0;
}
