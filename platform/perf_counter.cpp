/*
 * Reads the performance counter, its frequency and the millisecond clock from SDL, or from the
 * installed ClockSource. Only the pointer to that source is stored, so it must stay alive until
 * another or nullptr is set.
 */
#include "platform/perf_counter.h"

#include <SDL.h>

static const ClockSource* clockSource = nullptr;

void setClockSource(const ClockSource* source) { clockSource = source; }

bool queryPerformanceFrequency(int64_t* ticksPerSecond) {
    if (clockSource) return clockSource->frequency(ticksPerSecond);
    const Uint64 f = SDL_GetPerformanceFrequency();
    // *ticksPerSecond is left untouched here.
    if (f == 0) return false;
    *ticksPerSecond = static_cast<int64_t>(f);
    return true;
}

bool queryPerformanceCounter(int64_t* ticks) {
    if (clockSource) return clockSource->counter(ticks);
    *ticks = static_cast<int64_t>(SDL_GetPerformanceCounter());
    return true;
}

uint32_t timeGetTime() {
    if (clockSource) return clockSource->milliseconds();
    return SDL_GetTicks();
}
