/*
 * Plays an AVI file as a texture on one quad. openAviStream prepares the decoder and a 256 by 256
 * bitmap whose memory is frameBits; each drawIntroVideo has the current frame decoded, drawn into
 * that bitmap, colour-swapped and uploaded. advanceIntroVideo only moves the time and picks the
 * frame number. startIntroVideo comes first, and stopIntroVideo releases the stream, decoder and
 * bitmap, after which frameBits is null and uploads do nothing.
 */
#include "shell/intro_video.h"

#include <GL/gl.h>

#include "platform/message_box.h"

MemoryDCHandle aviMemoryDC = nullptr;
IntroVideo introVideo = {};

void makeAviMemoryDC() {
    if (!aviMemoryDC) aviMemoryDC = createCompatibleDC(nullptr);
}

// Made before the program's entry runs, as the player expects it to be there.
static const bool aviMemoryDCMade = (makeAviMemoryDC(), true);

static const int kFrameSize = 256;  // pixels, both sides of the texture

void startIntroVideo() {
    introVideo.drawDib = drawDibOpen();
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    openAviStream("base/video/intro.avi");
    // Allocates the texture once, after openAviStream has set frameBits; later frames only replace
    // its contents. With a null frameBits OpenGL reserves the storage and leaves it unfilled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kFrameSize, kFrameSize, 0, GL_RGB, GL_UNSIGNED_BYTE, introVideo.frameBits);
}

void openAviStream(const char* path) {
    aviFileInit();
    if (aviStreamOpenFromFile(&introVideo.aviStream, path, streamtypeVIDEO, 0, OF_READ) != AVIERR_OK) {
        introVideo.aviStream = nullptr;
        messageBox("Failed To Open The AVI Stream", "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AviStreamInfo info = {};
    aviStreamInfo(introVideo.aviStream, &info, sizeof info);
    introVideo.videoWidth = info.frame.right - info.frame.left;
    introVideo.videoHeight = info.frame.bottom - info.frame.top;
    introVideo.frameCount = aviStreamLength(introVideo.aviStream);
    if (introVideo.frameCount < 0) introVideo.frameCount = 0;
    // A stream without frames has no frame time; the player then stays on frame 0.
    introVideo.msPerFrame = introVideo.frameCount > 0
                                ? aviStreamSampleToTime(introVideo.aviStream, introVideo.frameCount) /
                                      introVideo.frameCount
                                : 0;

    BitmapInfoHeader& h = introVideo.frameHeader;
    h = BitmapInfoHeader{};
    h.size = sizeof(BitmapInfoHeader);
    // 256 pixels of 3 bytes make 768-byte rows, a multiple of 4, so there is no row padding and
    // swapFrameRedBlue can walk the pixels in one run. A positive height stores the bottom row
    // first, as OpenGL expects.
    h.width = kFrameSize;
    h.height = kFrameSize;
    h.planes = 1;
    h.bitCount = 24;
    h.compression = BI_RGB;
    introVideo.dibSection = createDibSection(aviMemoryDC, &h, DIB_RGB_COLORS, &introVideo.frameBits);
    // Drawing into aviMemoryDC lands in frameBits only while this bitmap is selected.
    selectObject(aviMemoryDC, introVideo.dibSection);

    introVideo.frameGetter = aviStreamGetFrameOpen(introVideo.aviStream, nullptr);
    if (!introVideo.frameGetter)
        messageBox("Failed To Open The AVI Frame", "Error", MB_OK | MB_ICONEXCLAMATION);
}

void uploadAviFrame(int32_t frame) {
    if (!introVideo.frameGetter || !introVideo.frameBits) return;
    const BitmapInfoHeader* packed = aviStreamGetFrame(introVideo.frameGetter, frame);
    if (!packed) return;
    // The pixels follow the header and the colour table of 4-byte entries: a 40-byte header with
    // no colours puts them at byte 40.
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(packed) + packed->size + packed->clrUsed * 4;
    // A frame that cannot be drawn leaves the last one on the texture; swapping
    // the old pixels again would turn its colours back.
    if (!drawDibDraw(introVideo.drawDib, aviMemoryDC, 0, 0, kFrameSize, kFrameSize, packed, pixels, 0, 0,
                     introVideo.videoWidth, introVideo.videoHeight, 0))
        return;
    swapFrameRedBlue(introVideo.frameBits);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kFrameSize, kFrameSize, GL_RGB, GL_UNSIGNED_BYTE, introVideo.frameBits);
}

void swapFrameRedBlue(uint8_t* pixels) {
    for (int i = 0; i < kFrameSize * kFrameSize; ++i) {
        uint8_t* p = pixels + i * 3;
        // Windows 24-bit bitmaps store blue first, while GL_RGB reads red first.
        const uint8_t first = p[0];
        p[0] = p[2];
        p[2] = first;
    }
}

void advanceIntroVideo(int32_t ms) {
    if (introVideo.msPerFrame <= 0 || introVideo.frameCount <= 0) {
        introVideo.elapsedMs = 0;
        introVideo.currentFrame = 0;
        return;
    }
    // Summed wide: a long pause wraps instead of overflowing.
    const int64_t elapsed = int64_t(introVideo.elapsedMs) + ms;
    // Taken from the total time, so rounding does not build up from call to call: at 33 ms a
    // frame, 1006 ms is frame 30. Past the last frame the video starts over.
    const int64_t frame = elapsed / introVideo.msPerFrame;
    if (frame >= introVideo.frameCount) {
        introVideo.currentFrame = 0;
        introVideo.elapsedMs = 0;
        return;
    }
    introVideo.elapsedMs = static_cast<int32_t>(elapsed);
    introVideo.currentFrame = static_cast<int32_t>(frame);
}

void drawIntroVideo() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uploadAviFrame(introVideo.currentFrame);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The square texture is stretched to 20.48 by 12.8, a 16:10 picture.
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(10.24f, 6.4f, -20.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-10.24f, 6.4f, -20.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-10.24f, -6.4f, -20.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(10.24f, -6.4f, -20.0f);
    glEnd();
    glFlush();
}

void closeAviStream() {
    deleteObject(introVideo.dibSection);
    introVideo.dibSection = nullptr;
    // The pixel memory goes with the bitmap, so the pointer must not outlive it.
    introVideo.frameBits = nullptr;
    drawDibClose(introVideo.drawDib);
    introVideo.drawDib = nullptr;
    // The frame getter was opened from the stream, so it is closed before the stream is released.
    aviStreamGetFrameClose(introVideo.frameGetter);
    introVideo.frameGetter = nullptr;
    aviStreamRelease(introVideo.aviStream);
    introVideo.aviStream = nullptr;
    aviFileExit();
}

void stopIntroVideo() { closeAviStream(); }
