#pragma once
// Settings for the platform layer's test seams: a performance counter that
// moves only when the test moves it, so frame times are the same on every
// machine however slowly the software renderer draws, and a message box
// that answers OK at once, so a load's error reports never block a test.
#include <cstdint>

#include "platform/message_box.h"
#include "platform/perf_counter.h"

namespace testsupport {

// Ticks of the fake counter, a million a second; the test adds each frame's time.
inline int64_t fakeTicks = 0;

inline bool fakeFrequency(int64_t* f) {
    *f = 1000000;
    return true;
}
inline bool fakeCounter(int64_t* t) {
    *t = fakeTicks;
    return true;
}
inline uint32_t fakeMilliseconds() { return static_cast<uint32_t>(fakeTicks / 1000); }
// For setClockSource.
inline const ClockSource kFakeClock = {fakeFrequency, fakeCounter, fakeMilliseconds};

// For setMessageBoxHandler.
inline int answerOk(const char*, const char*, unsigned) { return IDOK; }

}  // namespace testsupport
