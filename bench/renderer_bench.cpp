// The game's race frame, HUD and race step included, against its floor in the
// same run: the same frame over an empty scene (no track, cars, lamps or
// particles; the sky, the post passes and the HUD remain). At 1024 x 768
// (BM_RaceFrameFull), 800 x 600 and 640 x 480, and a per-pass table of the
// 1024 x 768 frame (BM_RaceFramePasses; the fragments of each pass in
// BM_RaceFrameFragments). Run from the build folder (it needs
// the generated base/) under a display, e.g. scripts/with-xvfb.
//
// Besides the mean, each reports the median frame (median_ms) and the CPU
// time of all threads per frame (cpu_ms): on a machine shared with other
// work the mean moves with the load far more than these do.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "assets/mesh_model.h"
#include "graphics/chase_view.h"
#include "graphics/lamps.h"
#include "graphics/particle_emitter.h"
#include "graphics/render_targets.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "platform/frame_time.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "shell/frame.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "support/gl_context.h"
#include "support/gl_fragment_count.h"
#include "tests/gl/renderer_scene.h"
#include "vehicles/car.h"

namespace {

using Clock = std::chrono::steady_clock;

int answerOk(const char*, const char*, unsigned) { return IDOK; }

struct RaceScene {
    testsupport::GlContext* context = nullptr;
    bool ready = false;
    int32_t resolution = 2;

    RaceScene() {
        setMessageBoxHandler(answerOk);
        context = new testsupport::GlContext(1024, 768);
        if (!context->ok() || !rendererscene::startRenderer()) return;
        loadMenuAssets();
        rendererscene::loadQuickRace(1);
        if (!cars[0].body) return;
        frameTime = 1.0f;
        for (int i = 0; i < 40; ++i) stepRace();
        // The heading a track load leaves looks back from far ahead of the
        // car; the race's first seconds ease it in behind the car.
        for (int i = 0; i < 600; ++i) updateChaseCamera(0);
        countdownRunning = 0;
        ready = true;
    }
};

RaceScene& scene() {
    static RaceScene s;
    return s;
}

// The window and the render targets as the game has them at start-up in the
// display mode of this resolution index.
void useResolution(RaceScene& s, int32_t index) {
    if (s.resolution == index) return;
    int32_t w = 1024, h = 768;
    resolutionSize(index, &w, &h);
    settings.resolutionIndex = index;
    settings.screenWidth = w;
    settings.screenHeight = h;
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
    deleteRenderTargets();
    createRenderTargets(w, h);
    s.resolution = index;
}

double cpuSeconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The game's own thread: the GL calls, llvmpipe's vertex work and triangle
// set-up; the rasteriser threads do the rest.
double mainThreadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

constexpr int kPassSlots = static_cast<int>(RacePass::Count) + 1;  // the passes and the swap

const char* const kPassNames[kPassSlots] = {
    "reflection", "setup", "cars", "track", "sky", "effects", "markers", "scene_copy", "post", "hud", "step", "swap",
};

// Wall time, CPU time of all threads and of the game's thread of each pass of
// each frame, each pass ended by a glFinish so that the rasteriser's work
// lands in the pass that queued it.
struct PassTimes {
    std::vector<double> seconds[kPassSlots];
    std::vector<double> fragments[kPassSlots];
    std::vector<double> cpuSeconds[kPassSlots];
    std::vector<double> mainSeconds[kPassSlots];
    Clock::time_point last;
    double lastCpu = 0;
    double lastMain = 0;
} passTimes;

// Fragments that pass the depth test, per pass: what the rasteriser shades.
// Read after the frame; counting slows the passes, so it has a run of its own.
testsupport::FragmentCount fragmentCounts[kPassSlots];
bool countingFragments = false;

void startPasses() {
    if (countingFragments) fragmentCounts[0].begin();
    passTimes.last = Clock::now();
    passTimes.lastCpu = processCpuSeconds();
    passTimes.lastMain = mainThreadCpuSeconds();
}

void endPass(int slot) {
    if (countingFragments) fragmentCounts[slot].stop();
    glFinish();
    const Clock::time_point now = Clock::now();
    const double cpu = processCpuSeconds();
    const double main = mainThreadCpuSeconds();
    passTimes.seconds[slot].push_back(seconds(now - passTimes.last));
    passTimes.cpuSeconds[slot].push_back(cpu - passTimes.lastCpu);
    passTimes.mainSeconds[slot].push_back(main - passTimes.lastMain);
    passTimes.last = now;
    passTimes.lastCpu = cpu;
    passTimes.lastMain = main;
    if (countingFragments && slot != kPassSlots - 1) fragmentCounts[slot + 1].begin();
    if (countingFragments && slot == kPassSlots - 1)
        for (int i = 0; i < kPassSlots; ++i) passTimes.fragments[i].push_back(fragmentCounts[i].result());
}

void finishPass(RacePass pass) { endPass(static_cast<int>(pass)); }

// Seconds per frame of the game's frame shown as the message loop shows it.
double secondsPerFrame(benchmark::State& state, int32_t resolution) {
    RaceScene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context or no generated track 1");
        return 0;
    }
    useResolution(s, resolution);
    // One frame to settle the new size, untimed.
    void (*hook)(RacePass) = racePassDone;
    racePassDone = nullptr;
    runRaceFrame();
    s.context->swap();
    glFinish();
    racePassDone = hook;

    std::vector<double> frames;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (racePassDone) startPasses();
        runRaceFrame();
        s.context->swap();
        if (racePassDone)
            endPass(kPassSlots - 1);
        else
            glFinish();
        frames.push_back(seconds(Clock::now() - start));
    }
    double total = 0;
    for (double f : frames) total += f;
    const double perFrame = frames.empty() ? 0 : total / frames.size();
    state.counters["fps"] = perFrame > 0 ? 1.0 / perFrame : 0;
    state.counters["median_ms"] = median(frames) * 1e3;
    state.counters["cpu_ms"] = frames.empty() ? 0 : (processCpuSeconds() - cpuStart) * 1e3 / frames.size();
    return perFrame;
}

double floorSeconds[3] = {0, 0, 0};

// No geometry anywhere: no track (nor in the reflection image), no car, no
// lamp glow, no particle.
void raceFramePassesFloor(benchmark::State& state, int32_t resolution) {
    scene();  // loads the track first: what is held below must be the loaded scene's
    Ms3dModel* track = trackVisualModel;
    const int32_t lampsHeld = lampCount;
    int32_t models[4], particles[3][4];
    for (int i = 0; i < 4; ++i) {
        models[i] = cars[i].modelIndex;
        cars[i].modelIndex = -1;
        ParticleEmitter* emitters[3] = {&dustEmitters[i], &firePipeEmitters[i], &smokePipeEmitters[i]};
        for (int k = 0; k < 3; ++k) {
            particles[k][i] = emitters[k]->count;
            emitters[k]->count = 0;
        }
    }
    trackVisualModel = nullptr;
    lampCount = 0;
    floorSeconds[resolution] = secondsPerFrame(state, resolution);
    trackVisualModel = track;
    lampCount = lampsHeld;
    for (int i = 0; i < 4; ++i) {
        cars[i].modelIndex = models[i];
        dustEmitters[i].count = particles[0][i];
        firePipeEmitters[i].count = particles[1][i];
        smokePipeEmitters[i].count = particles[2][i];
    }
}

void raceFrameFull(benchmark::State& state, int32_t resolution) {
    const double full = secondsPerFrame(state, resolution);
    if (floorSeconds[resolution] > 0) state.counters["ratio_to_floor"] = full / floorSeconds[resolution];
}

// The 1024 x 768 frame with a glFinish after every pass: slower than the
// frame itself, since the rasteriser no longer overlaps the next pass's
// set-up, but it tells each pass's share. Counters, in ms per frame, the
// median of each pass: wall time (ms_), CPU time of all threads (cpu_) and of
// the game's thread alone (main_).
void BM_RaceFramePasses(benchmark::State& state) {
    passTimes = PassTimes();
    racePassDone = finishPass;
    secondsPerFrame(state, 2);
    racePassDone = nullptr;
    for (int i = 0; i < kPassSlots; ++i) {
        state.counters[std::string("ms_") + kPassNames[i]] = median(passTimes.seconds[i]) * 1e3;
        state.counters[std::string("cpu_") + kPassNames[i]] = median(passTimes.cpuSeconds[i]) * 1e3;
        state.counters[std::string("main_") + kPassNames[i]] = median(passTimes.mainSeconds[i]) * 1e3;
    }
}

// The same passes' fragments, in thousands per frame (kfrag_: those that
// passed the depth test, which the rasteriser shades).
void BM_RaceFrameFragments(benchmark::State& state) {
    passTimes = PassTimes();
    racePassDone = finishPass;
    countingFragments = true;
    secondsPerFrame(state, 2);
    countingFragments = false;
    racePassDone = nullptr;
    for (int i = 0; i < kPassSlots; ++i)
        state.counters[std::string("kfrag_") + kPassNames[i]] = median(passTimes.fragments[i]) * 1e-3;
}

void BM_RaceFramePassesFloor(benchmark::State& state) { raceFramePassesFloor(state, 2); }
void BM_RaceFrameFull(benchmark::State& state) { raceFrameFull(state, 2); }
void BM_RaceFramePassesFloor_800x600(benchmark::State& state) { raceFramePassesFloor(state, 1); }
void BM_RaceFrameFull_800x600(benchmark::State& state) { raceFrameFull(state, 1); }
void BM_RaceFramePassesFloor_640x480(benchmark::State& state) { raceFramePassesFloor(state, 0); }
void BM_RaceFrameFull_640x480(benchmark::State& state) { raceFrameFull(state, 0); }

// Each floor runs right before its frame, so that a change of load between
// them moves both.
BENCHMARK(BM_RaceFramePassesFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFrameFull)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFramePasses)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFrameFragments)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RaceFramePassesFloor_800x600)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFrameFull_800x600)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFramePassesFloor_640x480)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFrameFull_640x480)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
