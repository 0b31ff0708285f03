#pragma once
// The video-file library, DrawDib and the memory device context of the window
// system, as far as the intro player uses them, on FFmpeg. A stream yields each
// frame by number as a packed bitmap (24-bit blue-green-red, rows bottom-up);
// DrawDib stretches it into the 24-bit DIB section selected into a memory DC.
#include <cstdint>

#include "platform/window.h"

// Bitmap info header, the 40-byte layout of the window system.
struct BitmapInfoHeader {
    uint32_t size;           // bytes of this header, 40
    int32_t width;           // pixels
    int32_t height;          // pixels; positive: rows bottom-up
    uint16_t planes;         // 1
    uint16_t bitCount;       // bits per pixel; 24 is the only depth drawn
    uint32_t compression;    // BI_RGB
    uint32_t sizeImage;      // bytes of pixels, 0 allowed for BI_RGB
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;        // colour table entries after the header
    uint32_t clrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "bitmap info header is 40 bytes");

enum : uint32_t { BI_RGB = 0 };
enum : unsigned { DIB_RGB_COLORS = 0 };

// Memory device context and the bitmap selected into it.
struct MemoryDC;
typedef MemoryDC* MemoryDCHandle;
struct DibSection;
typedef DibSection* BitmapHandle;

// A memory DC compatible with the screen (the argument is the screen's DC:
// nullptr). Never fails; nothing needs a display.
MemoryDCHandle createCompatibleDC(void* screenDC);
bool deleteDC(MemoryDCHandle dc);
// A 24-bit bitmap of header's size (sides up to 4096) whose pixels, zeroed,
// are returned in *bits; nullptr for any other header.
BitmapHandle createDibSection(MemoryDCHandle dc, const BitmapInfoHeader* header, unsigned usage, uint8_t** bits);
// Selects bitmap into dc; returns the bitmap selected before.
BitmapHandle selectObject(MemoryDCHandle dc, BitmapHandle bitmap);
// Deletes the bitmap, which no DC draws into afterwards.
bool deleteObject(BitmapHandle bitmap);
// The bitmap selected into dc (for tests).
BitmapHandle selectedBitmap(MemoryDCHandle dc);

// DrawDib.
struct DrawDib;
typedef DrawDib* DrawDibHandle;
DrawDibHandle drawDibOpen();
bool drawDibClose(DrawDibHandle drawDib);
// Stretches the source rectangle (srcX, srcY, srcWidth, srcHeight; bitmap
// coordinates, y from the bottom row) of a 24-bit bitmap with header and bits
// into the rectangle (x, y, width, height) of the bitmap selected into dc.
// Parts outside either bitmap are left out. False when nothing can be drawn.
bool drawDibDraw(DrawDibHandle drawDib, MemoryDCHandle dc, int x, int y, int width, int height,
                 const BitmapInfoHeader* header, const uint8_t* bits, int srcX, int srcY, int srcWidth,
                 int srcHeight, unsigned flags);

// The video-file library.
struct AviStream;
typedef AviStream* AviStreamHandle;
struct AviFrameGetter;
typedef AviFrameGetter* AviFrameGetterHandle;

constexpr uint32_t makeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t streamtypeVIDEO = makeFourCC('v', 'i', 'd', 's');
enum : unsigned { OF_READ = 0 };
enum : long { AVIERR_OK = 0, AVIERR_FILEOPEN = -2147205009L, AVIERR_NODATA = -2147205005L };

struct AviStreamInfo {
    uint32_t fccType;        // streamtypeVIDEO
    uint32_t fccHandler;     // codec four-character code from the file
    uint32_t scale;          // frame rate is rate / scale frames per second
    uint32_t rate;
    int32_t start;           // first frame number, 0
    int32_t length;          // frames
    Rect frame;              // frame rectangle in pixels
};

// Counted start-up and shut-down of the library.
void aviFileInit();
void aviFileExit();
// Opens the first video stream of an AVI file. fccType must be
// streamtypeVIDEO and mode OF_READ. AVIERR_OK and *stream set, or an error
// and *stream null.
long aviStreamOpenFromFile(AviStreamHandle* stream, const char* path, uint32_t fccType, long param, unsigned mode);
long aviStreamInfo(AviStreamHandle stream, AviStreamInfo* info, long size);
// Frames in the stream.
int32_t aviStreamLength(AviStreamHandle stream);
// Start time of frame sample in milliseconds (rounded down).
int32_t aviStreamSampleToTime(AviStreamHandle stream, int32_t sample);
// Frees the stream; the frame getters opened on it must be closed first.
long aviStreamRelease(AviStreamHandle stream);

// A decompressor for single frames of stream; wanted null asks for the
// default format (24 bits per pixel, the stream's size). Null when the
// stream's codec cannot be decoded or its frames are over 4096 pixels a side.
AviFrameGetterHandle aviStreamGetFrameOpen(AviStreamHandle stream, const BitmapInfoHeader* wanted);
// Frame number frame as a packed bitmap: a BitmapInfoHeader, no colour table,
// then the pixels. Owned by the getter and valid until its next call. Null
// for a frame number outside the stream or a frame that does not decode.
const BitmapInfoHeader* aviStreamGetFrame(AviFrameGetterHandle getter, int32_t frame);
long aviStreamGetFrameClose(AviFrameGetterHandle getter);
