// Memory over many races in one process: each race loads its track, its
// scene and a race music stream through the game's own loadTrack and leaves
// through unloadTrack; what a race takes it gives back.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "audio/game_sounds.h"
#include "audio/music.h"
#include "audio/sound_source.h"
#include "platform/message_box.h"
#include "platform/sound_device.h"
#include "race/race_state.h"
#include "shell/car_sound_link.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "support/gl_context.h"
#include "support/resident_memory.h"

namespace {

// Runs thirty races in one process and compares the resident memory after the tenth with that
// after the last. The GL window, the sound device and the effects are set up once around the loop,
// so only loading and unloading repeat. This handler answers message boxes with OK and prints
// their text, so no dialog can hold up the run.
int answerOk(const char* text, const char*, unsigned) {
    std::fprintf(stderr, "message box: %s\n", text ? text : "");
    return IDOK;
}

bool contentPresent() {
    for (int track = 1; track <= 15; ++track) {
        const std::string path = "base/maps/" + std::to_string(track) + "/map.ms3d";
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        std::fclose(f);
    }
    FILE* f = std::fopen("base/music/1.ogg", "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

TEST(RaceMemory, ThirtyRacesInOneProcessStayWithinTwoMegabytesFromTheTenth) {
    if (!contentPresent()) GTEST_SKIP() << "no generated content in base/";
    testsupport::GlContext window(640, 480);
    ASSERT_TRUE(window.ok());
    ALCdevice* device = openAudioDevice("DirectSound3D");
    ASSERT_NE(device, nullptr) << "no OpenAL device (ALSOFT_DRIVERS=null expected)";
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    alGetError();
    loadSoundEffects();
    connectCarSounds();
    setMessageBoxHandler(answerOk);
    settings.soundEnabled = 1;
    settings.musicEnabled = 1;

    long after10 = -1, after30 = -1;
    for (int race = 1; race <= 30; ++race) {
        SCOPED_TRACE(race);
        // Cycles through the 15 tracks: race 15 gives track 15, race 16 track 1 again and race 30
        // track 15.
        const int track = (race - 1) % 15 + 1;
        loadTrack(track);
        ASSERT_NE(simulator, nullptr) << "track " << track << " did not load";
        ASSERT_TRUE(raceMusic.isStreaming());
        unloadTrack();
        // Read after unloadTrack, so a loaded race is not counted. The first ten races let
        // one-time allocations settle.
        if (race == 10) after10 = testsupport::residentKb();
        if (race == 30) after30 = testsupport::residentKb();
    }
    ASSERT_GT(after10, 0);
    std::printf("resident after race 10: %ld kB, after race 30: %ld kB\n", after10, after30);
    // 2048 kB over 20 races allows about 102 kB each; a steady loss of 150 kB a race would add
    // 3000 kB and fail.
    EXPECT_LE(after30 - after10, 2048) << "memory grew by " << (after30 - after10) << " kB over 20 races";

    // Sounds are released while their context is current; the context then goes before its device.
    releaseSoundEffects();
    menuMusic.close();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    setMessageBoxHandler(nullptr);
}

}  // namespace
