// Resident memory over 100 races in one process, through the game's own
// loadTrack and unloadTrack (tracks 1 to 15 in turn, sound and music on):
// the figures after races 1, 10, 30 and 100, and the time of a race's load
// and unload. Run from the build folder (it needs the generated base/) with a
// display and OpenAL's null device, e.g. scripts/with-xvfb with
// ALSOFT_DRIVERS=null, and --benchmark_filter=RaceMemory for figures of its own.
#include <AL/al.h>
#include <AL/alc.h>
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/game_sounds.h"
#include "platform/message_box.h"
#include "platform/sound_device.h"
#include "race/race_state.h"
#include "shell/car_sound_link.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "support/gl_context.h"
#include "support/resident_memory.h"

namespace {

int reportBox(const char* text, const char* caption, unsigned type) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return (type & 0x0Fu) == MB_YESNO ? IDNO : IDOK;
}

// The GL and sound contexts a race needs, made once and kept; another
// benchmark of this binary may have made them already.
bool raceContexts() {
    static int state = 0;  // 0 not tried, 1 made, -1 failed
    if (state != 0) return state > 0;
    state = -1;
    setMessageBoxHandler(reportBox);
    if (!SDL_GL_GetCurrentContext()) {
        static testsupport::GlContext* window = new testsupport::GlContext(640, 480);
        if (!window->ok()) return false;
    }
    if (!alcGetCurrentContext()) {
        ALCdevice* device = openAudioDevice("DirectSound3D");
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (!context) return false;
        alcMakeContextCurrent(context);
        alGetError();
    }
    if (engineSounds[0].source == 0) {
        loadSoundEffects();
        connectCarSounds();
    }
    state = 1;
    return true;
}

void BM_RaceMemory_HundredRaces(benchmark::State& state) {
    FILE* probe = std::fopen("base/maps/15/map.ms3d", "rb");
    if (!probe || !raceContexts()) {
        if (probe) std::fclose(probe);
        state.SkipWithError("no generated tracks or no display (run from the build folder)");
        return;
    }
    std::fclose(probe);
    settings.soundEnabled = 1;
    settings.musicEnabled = 1;
    for (auto _ : state) {
        double seconds = 0;
        for (int race = 1; race <= 100; ++race) {
            const auto start = std::chrono::steady_clock::now();
            loadTrack((race - 1) % 15 + 1);
            const bool loaded = simulator != nullptr;
            unloadTrack();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!loaded) {
                state.SkipWithError("a track did not load");
                return;
            }
            if (race == 1 || race == 10 || race == 30 || race == 100) {
                const double mb = testsupport::residentKb() / 1024.0;
                state.counters["rss_mb_race_" + std::to_string(race)] = mb;
                std::printf("resident after race %3d: %.1f MB\n", race, mb);
            }
        }
        state.counters["seconds_per_race"] = seconds / 100;
    }
}

}  // namespace

BENCHMARK(BM_RaceMemory_HundredRaces)->Iterations(1)->Unit(benchmark::kSecond);
