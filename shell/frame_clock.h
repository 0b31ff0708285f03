#pragma once
// The game's time base: the frame timer, the smoothed frame duration that
// every motion is scaled by, the frames-per-second figure, the loading phase
// and the music fade, and the frame function that draws each frame.
#include <cstdint>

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

extern float frameTime;         // smoothed frame duration, units of 10 ms; starts 0
extern float rawFrameDelta;     // last unsmoothed duration, units of 100 ms
extern int32_t fpsFrameCount;   // frames toward the next figure, 0 to 9 between frames
extern float framesPerSecond;   // recomputed every ten frames; 0 until then
extern uint8_t loadingPending;  // the loading pictures still show; starts 1
extern float loadingTime;       // seconds of frame clock spent on the loading pictures
extern float musicFadeLevel;    // fade-in of the music playing; -1.5 at every start, gain = clamp 0..1
extern uint8_t menuMusicPending;  // the menu music starts again once the frame rate passes 15

void initFrameTimer();
// Milliseconds since initFrameTimer.
long double readFrameTimerMs();
// The frames-per-second figure and the frame clock of one frame (the first two
// steps of runFrame).
void updateFrameClock();
// One frame: loading pictures and the loading frame, or a race or menu frame,
// then the debug overlay and the pending menu music. Always true.
bool runFrame();
void drawLoadingScreen(bool showText);
