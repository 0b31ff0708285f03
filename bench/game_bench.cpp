// The game's own costs, each beside a floor measured in the same run: the
// race step of four cars on track 1 against the bare physics advance, a track
// load and the model loader against reading the same bytes, the loading frame
// against reading its files, and the content generator against copying what
// it writes. Run from the build folder (it needs the generated base/); the
// loading frame needs a display, e.g. scripts/with-xvfb.
#include <AL/al.h>
#include <AL/alc.h>
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/mesh_model.h"
#include "audio/game_sounds.h"
#include "physics/physics.h"
#include "platform/message_box.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "race/track_world.h"
#include "shell/race_session.h"
#include "platform/frame_time.h"
#include "shell/settings.h"
#include "shell/frame.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Floors keyed by name; each figure's ratio is taken against its floor.
double floors[8];
enum Floor { kAdvance, kTrackRead, kModelRead, kLoadingRead, kCopyBase };

void reportRatio(benchmark::State& state, double perIteration, Floor floor) {
    state.counters["seconds"] = perIteration;
    if (floors[floor] > 0) state.counters["ratio_to_floor"] = perIteration / floors[floor];
}

// Reads whole files the way a loader's first pass would, without parsing.
size_t readAll(const std::vector<std::string>& paths) {
    size_t total = 0;
    std::vector<char> buf(1 << 16);
    for (const std::string& p : paths) {
        FILE* f = std::fopen(p.c_str(), "rb");
        if (!f) continue;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
        std::fclose(f);
    }
    return total;
}

std::vector<std::string> filesUnder(const std::vector<std::string>& dirs) {
    std::vector<std::string> out;
    for (const std::string& d : dirs) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(d, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) out.push_back(it->path().string());
    }
    return out;
}

// An error box would wait for a click that never comes: its text goes to
// the terminal and the run goes on.
int reportBox(const char* text, const char* caption, unsigned type) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return (type & 0x0Fu) == MB_YESNO ? IDNO : IDOK;
}

// A sound context and the sound effects as the game makes them at start-up,
// so that a track loads as it does in a race (the null device under
// scripts/with-xvfb).
void soundContext() {
    static bool made = false;
    if (made) return;
    made = true;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context) alcMakeContextCurrent(context);
    alGetError();
    loadSoundEffects();
}

// A hidden window with the game's pixel format and its GL context, made once
// with the sound context beside it: the track's and the menus' textures are
// GL textures, and a track load starts its music.
bool glContext() {
    static int state = 0;  // 0 not tried, 1 made, -1 failed
    if (state != 0) return state > 0;
    state = -1;
    setMessageBoxHandler(reportBox);
    soundContext();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return false;
    SDL_GL_MakeCurrent(window, context);
    state = 1;
    return true;
}

const std::vector<std::string> kTrackFiles = {"base/maps/1/map.ms3d", "base/maps/1/mapvisual.ms3d",
                                              "base/maps/1/light.ms3d", "base/maps/1/points/level.ai"};

bool trackPresent() { return fs::exists("base/maps/1/map.ms3d") && fs::exists("base/maps/1/points/level.ai"); }

// A race under way on track 1: the countdown over, the cars rolling.
bool startRace() {
    if (!trackPresent() || !glContext()) return false;
    settings.soundEnabled = 0;
    settings.musicEnabled = 0;
    loadTrack(1);
    if (!simulator) return false;
    frameTime = 1.6f;
    for (int i = 0; i < 20; ++i) stepRace();
    countdownRunning = 0;
    return true;
}

void BM_RaceStepFloor_PhysicsAdvance(benchmark::State& state) {
    if (!startRace()) {
        state.SkipWithError("no generated track 1 or no display (run from the build folder)");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) simulator->advance(frameTime * kSimSecondsPerFrameUnit, kRaceSubSteps);
    floors[kAdvance] = seconds(start) / state.iterations();
    state.counters["seconds"] = floors[kAdvance];
    unloadTrack();
}

void BM_RaceStep_FourCars(benchmark::State& state) {
    if (!startRace()) {
        state.SkipWithError("no generated track 1 or no display (run from the build folder)");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) stepRace();
    reportRatio(state, seconds(start) / state.iterations(), kAdvance);
    unloadTrack();
}

void BM_TrackLoadFloor_ReadFiles(benchmark::State& state) {
    if (!trackPresent()) {
        state.SkipWithError("no generated track 1 (run from the build folder)");
        return;
    }
    size_t bytes = 0;
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(bytes = readAll(kTrackFiles));
    floors[kTrackRead] = seconds(start) / state.iterations();
    state.counters["seconds"] = floors[kTrackRead];
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_TrackLoad(benchmark::State& state) {
    if (!trackPresent() || !glContext()) {
        state.SkipWithError("no generated track 1 or no display (run from the build folder)");
        return;
    }
    settings.soundEnabled = 0;
    settings.musicEnabled = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        loadTrack(1);
        unloadTrack();
    }
    reportRatio(state, seconds(start) / state.iterations(), kTrackRead);
}

const char* const kBigModel = "base/maps/1/mapvisual.ms3d";

void BM_ModelLoadFloor_RawRead(benchmark::State& state) {
    if (!fs::exists(kBigModel)) {
        state.SkipWithError("no generated track 1 (run from the build folder)");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(readAll({kBigModel}));
    floors[kModelRead] = seconds(start) / state.iterations();
    state.counters["seconds"] = floors[kModelRead];
    state.SetBytesProcessed(static_cast<int64_t>(fs::file_size(kBigModel)) * state.iterations());
}

void BM_ModelLoad_Ms3d(benchmark::State& state) {
    if (!fs::exists(kBigModel)) {
        state.SkipWithError("no generated track 1 (run from the build folder)");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        Ms3dModel model;
        benchmark::DoNotOptimize(model.loadFromFile(kBigModel));
    }
    reportRatio(state, seconds(start) / state.iterations(), kModelRead);
    state.SetBytesProcessed(static_cast<int64_t>(fs::file_size(kBigModel)) * state.iterations());
}

const std::vector<std::string> kLoadingDirs = {"base/textures", "base/sky", "base/cars", "base/garage"};

void BM_LoadingFrameFloor_ReadFiles(benchmark::State& state) {
    const std::vector<std::string> files = filesUnder(kLoadingDirs);
    if (files.empty()) {
        state.SkipWithError("no generated base/ (run from the build folder)");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(readAll(files));
    floors[kLoadingRead] = seconds(start) / state.iterations();
    state.counters["seconds"] = floors[kLoadingRead];
}

// The one frame after the loading pictures that loads the textures, the car
// and wheel models, the car table and the garage.
void BM_LoadingFrame(benchmark::State& state) {
    if (!fs::exists("base/garage/garage.ms3d")) {
        state.SkipWithError("no generated base/ (run from the build folder)");
        return;
    }
    if (!glContext()) {
        state.SkipWithError("no display");
        return;
    }
    settings.soundEnabled = 0;
    settings.musicEnabled = 0;
    settings.resolutionIndex = 1;
    double total = 0;
    for (auto _ : state) {
        // Past the 8 s of the pictures: the next frame is the loading frame.
        loadingPending = 1;
        loadingTime = 9.0f;
        const auto start = Clock::now();
        runFrame();
        total += seconds(start);
    }
    reportRatio(state, total / state.iterations(), kLoadingRead);
}

std::string scratchDir(const char* tag) {
    char pattern[] = "/tmp/korvessa-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) + "/" + tag : std::string();
}

void BM_BasegenFloor_CopyBase(benchmark::State& state) {
    if (!fs::exists("base/maps")) {
        state.SkipWithError("no generated base/ (run from the build folder)");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const std::string dir = scratchDir("base");
        const auto start = Clock::now();
        fs::copy("base", dir, fs::copy_options::recursive);
        total += seconds(start);
        fs::remove_all(fs::path(dir).parent_path());
    }
    floors[kCopyBase] = total / state.iterations();
    state.counters["seconds"] = floors[kCopyBase];
}

void BM_Basegen_WholeRun(benchmark::State& state) {
    if (!fs::exists("tools/basegen/basegen")) {
        state.SkipWithError("no basegen binary (run from the build folder)");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const std::string dir = scratchDir("base");
        const auto start = Clock::now();
        const int rc = std::system(("tools/basegen/basegen '" + dir + "' > /dev/null").c_str());
        total += seconds(start);
        fs::remove_all(fs::path(dir).parent_path());
        if (rc != 0) {
            state.SkipWithError("basegen failed");
            return;
        }
    }
    reportRatio(state, total / state.iterations(), kCopyBase);
}

// Each floor runs right before the figure it measures.
BENCHMARK(BM_RaceStepFloor_PhysicsAdvance)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RaceStep_FourCars)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TrackLoadFloor_ReadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ModelLoadFloor_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelLoad_Ms3d)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingFrameFloor_ReadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BasegenFloor_CopyBase)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Basegen_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
