#pragma once
// The game's time base: the frame timer, the clock that moves the smoothed
// frame duration (frameTime) once per frame, and the frames-per-second figure.
#include <cstdint>

#include "platform/frame_time.h"

struct FrameTimer {
    int64_t frequency;              // counter ticks per second (1000 for the fallback)
    float resolution;               // seconds per tick
    uint32_t timeStart;             // millisecond clock at initialisation (fallback only)
    uint8_t usePerformanceCounter;  // the performance counter is used
    int64_t counterStart;           // performance counter at initialisation
};
extern FrameTimer frameTimer;

struct FrameClock {
    float previousReading;  // clock reading of the last frame, milliseconds x 0.01
    float currentReading;   // clock reading of this frame, milliseconds x 0.01
    float fpsWindowStart;   // seconds, first frame of the current group of ten
    float fpsWindowEnd;     // seconds, tenth frame
};
extern FrameClock frameClock;

extern float rawFrameDelta;     // last unsmoothed duration, units of 100 ms
extern int32_t fpsFrameCount;   // frames toward the next figure, 0 to 9 between frames
extern float framesPerSecond;   // recomputed every ten frames; 0 until then

void initFrameTimer();
// Milliseconds since initFrameTimer.
long double readFrameTimerMs();
// The frames-per-second figure and the frame clock of one frame (the first two
// steps of runFrame).
void updateFrameClock();
