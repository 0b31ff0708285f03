// The full race frame at 1024 x 768 with every pass, against the floor of the
// same passes over an empty scene, in one run. Run from the build folder
// (it needs the generated base/) under a display, e.g. scripts/with-xvfb.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/message_box.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "platform/frame_time.h"
#include "tests/gl/renderer_scene.h"

namespace {

int answerOk(const char*, const char*, unsigned) { return IDOK; }

struct RaceScene {
    rendererscene::Window* window = nullptr;
    bool ready = false;

    RaceScene() {
        setMessageBoxHandler(answerOk);
        window = new rendererscene::Window(1024, 768);
        if (!window->ok() || !rendererscene::startRenderer()) return;
        rendererscene::loadMenuAssets();
        screenId = GameScreen::Race;
        loadTrack(1);
        if (!cars[0].body) return;
        frameTime = 1.0f;
        for (int i = 0; i < 40; ++i) stepRace();
        countdownRunning = 0;
        rendererscene::cameraBehindCar(0);
        ready = true;
    }
};

RaceScene& scene() {
    static RaceScene s;
    return s;
}

double secondsPerFrame(benchmark::State& state, bool geometry) {
    RaceScene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context or no generated track 1");
        return 0;
    }
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rendererscene::drawRaceFrame(geometry);
        s.window->swap();
        glFinish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const double perFrame = frames ? total / frames : 0;
    state.counters["fps"] = perFrame > 0 ? 1.0 / perFrame : 0;
    return perFrame;
}

double floorSeconds = 0;

// No geometry anywhere, the reflection image's track and glows included.
void BM_RaceFramePassesFloor(benchmark::State& state) {
    Ms3dModel* track = trackVisualModel;
    const int32_t lampsHeld = lampCount;
    trackVisualModel = nullptr;
    lampCount = 0;
    floorSeconds = secondsPerFrame(state, false);
    trackVisualModel = track;
    lampCount = lampsHeld;
}

void BM_RaceFrameFull(benchmark::State& state) {
    const double full = secondsPerFrame(state, true);
    if (floorSeconds > 0) state.counters["ratio_to_floor"] = full / floorSeconds;
}

BENCHMARK(BM_RaceFramePassesFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFrameFull)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
