// The game's race frame at 1024 x 768, HUD and race step included, against
// its floor in the same run: the same frame over an empty scene (no track,
// cars, lamps or particles; the sky, the post passes and the HUD remain).
// Run from the build folder (it needs the generated base/) under a display,
// e.g. scripts/with-xvfb.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>

#include "assets/mesh_model.h"
#include "graphics/lamps.h"
#include "graphics/particle_emitter.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "platform/frame_time.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "shell/frame.h"
#include "shell/race_session.h"
#include "support/gl_context.h"
#include "tests/gl/renderer_scene.h"
#include "vehicles/car.h"

namespace {

int answerOk(const char*, const char*, unsigned) { return IDOK; }

struct RaceScene {
    testsupport::GlContext* context = nullptr;
    bool ready = false;

    RaceScene() {
        setMessageBoxHandler(answerOk);
        context = new testsupport::GlContext(1024, 768);
        if (!context->ok() || !rendererscene::startRenderer()) return;
        loadMenuAssets();
        screenId = GameScreen::Race;
        careerRace = 0;
        careerRewardPending = 0;
        loadTrack(1);
        if (!cars[0].body) return;
        frameTime = 1.0f;
        for (int i = 0; i < 40; ++i) stepRace();
        countdownRunning = 0;
        ready = true;
    }
};

RaceScene& scene() {
    static RaceScene s;
    return s;
}

double secondsPerFrame(benchmark::State& state) {
    RaceScene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context or no generated track 1");
        return 0;
    }
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runRaceFrame();
        s.context->swap();
        glFinish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const double perFrame = frames ? total / frames : 0;
    state.counters["fps"] = perFrame > 0 ? 1.0 / perFrame : 0;
    return perFrame;
}

double floorSeconds = 0;

// No geometry anywhere: no track (nor in the reflection image), no car, no
// lamp glow, no particle.
void BM_RaceFramePassesFloor(benchmark::State& state) {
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
    floorSeconds = secondsPerFrame(state);
    trackVisualModel = track;
    lampCount = lampsHeld;
    for (int i = 0; i < 4; ++i) {
        cars[i].modelIndex = models[i];
        dustEmitters[i].count = particles[0][i];
        firePipeEmitters[i].count = particles[1][i];
        smokePipeEmitters[i].count = particles[2][i];
    }
}

void BM_RaceFrameFull(benchmark::State& state) {
    const double full = secondsPerFrame(state);
    if (floorSeconds > 0) state.counters["ratio_to_floor"] = full / floorSeconds;
}

BENCHMARK(BM_RaceFramePassesFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RaceFrameFull)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
