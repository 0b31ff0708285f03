/*
 * Brings the game up, runs it and shuts it down. WinMain loads the settings first, because the
 * window takes its size and colour depth from them, then sets up sound and the window and enters
 * runMessageLoop. The loop empties the message queue before it runs a frame, swaps the buffers and
 * reads the global keys. On the way out the settings and career are saved before the window is
 * destroyed.
 */
#include "shell/win_main.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>

#include "audio/game_sounds.h"
#include "audio/sound_device.h"
#include "audio/music.h"
#include "menus/game_screen.h"
#include "platform/shell_open.h"
#include "platform/sound_device.h"
#include "platform/win_messages.h"
#include "race/career.h"
#include "race/chase_camera.h"
#include "race/race_step.h"
#include "race/track_world.h"
#include "race/race_state.h"
#include "platform/key_state.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "graphics/render_targets.h"
#include "shell/car_sound_link.h"
#include "shell/frame.h"
#include "shell/intro_video.h"
#include "shell/main_window.h"

const char* const kPublisherUrl = KORVESSA_PUBLISHER_URL;

// Keys that hold the C/G latch set while any of them is down.
static const unsigned char kLatchKeys[14] = {VK_SPACE, 'C', 'F', 'G', 'I', 'K', 'L',
                                             'O',      'P', 'R', 'U', 'X', 'Y', 'Z'};

static const unsigned kKeyC = 'C', kKeyG = 'G';

void readGlobalKeys() {
    // Esc needs no latch: once the screen is Pause, the test for Race keeps a held key from acting
    // again.
    if (keyDown[VK_ESCAPE] && screenId == GameScreen::Race && !countdownRunning && !raceFinished) {
        raceMusic.stop();
        screenId = GameScreen::Pause;
    }
    // C and G share one latch, so a held key acts once. While any key of kLatchKeys stays down the
    // latch is not cleared, so pressing G with C still held does nothing.
    if (keyDown[kKeyC] && !keyLatch && screenId == GameScreen::Race) {
        keyLatch = 1;
        ++cameraMode;
        if (cameraMode > 1) cameraMode = 0;
    }
    if (keyDown[kKeyG] && !keyLatch) {
        debugOverlayOn = !debugOverlayOn;
        keyLatch = 1;
    }
    bool held = false;
    for (unsigned char k : kLatchKeys) held = held || keyDown[k];
    if (!held) keyLatch = 0;
}

int64_t runMessageLoop() {
    Message msg = {nullptr, 0, 0, 0};
    for (;;) {
        if (peekMessage(&msg, true)) {
            if (msg.message == WM_QUIT) break;
            translateMessage(&msg);
            dispatchMessage(&msg);
            continue;
        }
        bool done = false;
        // An inactive window skips the frame, yet the turn still swaps the buffers and reads the
        // keys.
        if (windowActive && !runFrame()) done = true;
        if (quitRequested) done = true;
        else swapBuffers(windowDC);
        readGlobalKeys();
        if (done) break;
    }
    return static_cast<int64_t>(msg.wParam);
}

int WinMain(void*, void*, char*, int) {
    makeAviMemoryDC();  // made already by its static initialiser; this keeps the player linked in
    loadSettingsFile(kSettingsFilePath);
    postTargetSize[0] = 512;
    postTargetSize[1] = 512;
    loadCareerFile(kCareerFilePath);

    ALCdevice* device = openAudioDevice("DirectSound3D");
    if (device) {
        ALCcontext* context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
    } else {
        // No sound card, or none free: the game still runs, silent.
        device = openSilentDevice();
        if (!device) return -1;
        std::fprintf(stderr, "korvessa: no sound device could be opened; the game runs without sound\n");
    }
    // Reading the error also clears it, so one left over from the set-up above is not blamed on a
    // later call.
    alGetError();

    loadSoundEffects();
    connectCarSounds();
    menuMusic.load(".\\base\\music\\menu.ogg", true, true);
    alDistanceModel(AL_INVERSE_DISTANCE);

    if (!createMainWindow("Korvessa", settings.screenWidth, settings.screenHeight, settings.colourBits,
                          fullscreenMode != 0, settings.depthBits))
        return 0;

    const int64_t exitCode = runMessageLoop();

    // Sounds are released while the context is still current, since OpenAL calls need one.
    releaseSoundEffects();
    menuMusic.close();
    stopSilentDevice();
    // The device is looked up through the context before that is detached. The context must then
    // be destroyed before the device, because OpenAL does not close a device that still has
    // contexts.
    ALCcontext* current = alcGetCurrentContext();
    ALCdevice* currentDevice = current ? alcGetContextsDevice(current) : nullptr;
    alcMakeContextCurrent(nullptr);
    if (current) alcDestroyContext(current);
    if (currentDevice) alcCloseDevice(currentDevice);

    saveSettingsFile(kSettingsFilePath);
    saveCareerFile(kCareerFilePath);
    destroyMainWindow();
    shellExecute("open", kPublisherUrl, nullptr, nullptr, SW_SHOWNORMAL);
    return static_cast<int>(exitCode);
}
