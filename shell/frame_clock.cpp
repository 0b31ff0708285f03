/*
 * Reads the time since start-up from the performance counter, or from a millisecond clock where
 * there is none, and turns it into frame durations. initFrameTimer picks the source and stores its
 * starting point, which readFrameTimerMs subtracts on each reading. updateFrameClock runs once per
 * frame, because each call measures from the previous one and moves the shared frameTime.
 */
#include "shell/frame_clock.h"

#include <cmath>

#include "platform/perf_counter.h"

FrameTimer frameTimer;
FrameClock frameClock;
float rawFrameDelta = 0.0f;
int32_t fpsFrameCount = 0;
float framesPerSecond = 0.0f;

void initFrameTimer() {
    frameTimer = FrameTimer{};
    int64_t frequency = 0;
    if (queryPerformanceFrequency(&frequency) && frequency > 0) {
        frameTimer.frequency = frequency;
        queryPerformanceCounter(&frameTimer.counterStart);
        frameTimer.usePerformanceCounter = 1;
        frameTimer.resolution = static_cast<float>(1.0 / static_cast<double>(frequency));
    } else {
        frameTimer.usePerformanceCounter = 0;
        frameTimer.timeStart = timeGetTime();
        frameTimer.resolution = 0.001f;
        frameTimer.frequency = 1000;
    }
}

long double readFrameTimerMs() {
    if (frameTimer.usePerformanceCounter) {
        int64_t now = 0;
        queryPerformanceCounter(&now);
        return static_cast<long double>(now - frameTimer.counterStart) * frameTimer.resolution * 1000.0L;
    }
    // Unsigned subtraction stays right when the 32-bit millisecond clock wraps past zero between
    // the two readings.
    const uint32_t elapsed = timeGetTime() - frameTimer.timeStart;
    return static_cast<long double>(elapsed) * frameTimer.resolution * 1000.0L;
}

void updateFrameClock() {
    ++fpsFrameCount;
    if (fpsFrameCount == 1) frameClock.fpsWindowStart = static_cast<float>(readFrameTimerMs() / 1000.0L);
    if (fpsFrameCount == 10) {
        frameClock.fpsWindowEnd = static_cast<float>(readFrameTimerMs() / 1000.0L);
        // Ten frames inside one tick of the clock leave the last figure standing.
        const float span = frameClock.fpsWindowEnd - frameClock.fpsWindowStart;
        if (span != 0.0f) framesPerSecond = 10.0f / span;
        fpsFrameCount = 0;
    }

    frameClock.currentReading = static_cast<float>(readFrameTimerMs() * 0.01L);
    rawFrameDelta = std::fabs(frameClock.currentReading - frameClock.previousReading);
    frameClock.previousReading = frameClock.currentReading;
    // In units of 10 ms, like frameTime: a 16 ms frame gives a rawFrameDelta of 0.16 and r = 1.6.
    const float r = rawFrameDelta * 10.0f;
    // frameTime follows r by 0.1 a frame, so a single slow frame hardly shows: from 1.0, one 50 ms
    // frame (r = 5) moves it to 1.1 only. The second test sees the updated value and takes back a
    // step that overshot.
    if (r > frameTime) frameTime += 0.1f;
    if (r < frameTime) frameTime -= 0.1f;
    // Below 1 ms the duration is taken directly; steps of 0.1 could otherwise carry frameTime
    // below zero.
    if (r < 0.1f) frameTime = r;
}
