#pragma once
// The high-resolution performance counter and the millisecond system clock.
#include <cstdint>

// False when the machine has no counter.
bool queryPerformanceFrequency(int64_t* ticksPerSecond);
bool queryPerformanceCounter(int64_t* ticks);
// Milliseconds since some fixed moment; wraps after 49.7 days.
uint32_t timeGetTime();

// Test seam: while set, the three calls read this clock instead of the machine's.
struct ClockSource {
    bool (*frequency)(int64_t* ticksPerSecond);
    bool (*counter)(int64_t* ticks);
    uint32_t (*milliseconds)();
};
void setClockSource(const ClockSource* source);
