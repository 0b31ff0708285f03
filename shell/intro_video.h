#pragma once
// The intro video player: an AVI shown frame by frame as the texture of a
// screen-filling quad, looping. The game does not play it.
#include <cstdint>

#include "platform/video_decoder.h"

// Memory DC the player's frames are drawn into; made before the program's
// entry runs and kept to the end of the process.
extern MemoryDCHandle aviMemoryDC;

struct IntroVideo {
    AviStreamHandle aviStream;        // the file's video stream; null when not open
    AviFrameGetterHandle frameGetter; // decompresses single frames; null when not open
    DrawDibHandle drawDib;            // stretches a frame into aviMemoryDC
    BitmapHandle dibSection;          // 256 x 256 bitmap selected into aviMemoryDC
    uint8_t* frameBits;               // its pixels: 256 x 256 x 3 bytes, rows bottom-up, BGR until swapped
    BitmapInfoHeader frameHeader;     // 40, 256 x 256, 1 plane, 24 bits, BI_RGB
    int32_t videoWidth;               // pixels, from the stream's frame rectangle
    int32_t videoHeight;              // pixels
    int32_t frameCount;               // frames in the stream, >= 0
    int32_t msPerFrame;               // ms; 0 for a stream without frames
    int32_t elapsedMs;                // ms played since the last wrap
    int32_t currentFrame;             // frame to show, 0 .. frameCount - 1
};
extern IntroVideo introVideo;

// Makes aviMemoryDC if it is not made yet.
void makeAviMemoryDC();

// Opens "base/video/intro.avi" into the texture bound now (the player makes
// no texture of its own) and defines that texture as 256 x 256 RGB.
void startIntroVideo();
// Opens path's video stream and the bitmap and decompressor for its frames;
// failures show "Failed To Open The AVI Stream" or "Failed To Open The AVI Frame".
void openAviStream(const char* path);
// Decompresses frame, stretches it to 256 x 256 and replaces the bound
// texture's image with it. Nothing without a frame getter.
void uploadAviFrame(int32_t frame);
// Exchanges the first and third byte of each of the 65536 pixels.
void swapFrameRedBlue(uint8_t* pixels);
// Moves the clock on by ms and picks the frame; wraps to 0 at the end.
void advanceIntroVideo(int32_t ms);
// Clears the screen and draws the current frame on a 16:10 quad at depth -20.
void drawIntroVideo();
void closeAviStream();
void stopIntroVideo();
