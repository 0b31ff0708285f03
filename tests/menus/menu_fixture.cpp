/*
 * Gives each menu test a fresh game state, a sound device without output and a work directory
 * holding short WAV files and small tracks. SetUp replaces the display mode and message box
 * handlers with recorders that fill modeRequests and shownBoxes, then registers the real window
 * procedure. Tests put the cursor in mouseX and mouseY and push messages through send, which posts
 * and dispatches them; what happened is read back from globals and source states. TearDown undoes
 * the setup and fails the test if a message box was left in shownBoxes.
 */
#include "menu_fixture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "assets/car_models.h"
#include "audio/game_sounds.h"
#include "audio/music.h"
#include "menus/menu_buttons.h"
#include "menus/window_proc.h"
#include "physics/physics.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/track_world.h"
#include "shell/race_session.h"
#include "platform/frame_time.h"
#include "platform/key_state.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "shell/frame.h"
#include "sim/track_fixture.h"
#include "vehicles/car.h"

namespace menutest {

std::vector<ModeRequest> modeRequests;
std::vector<std::string> shownBoxes;

namespace {

// Reports success without touching a display, so the calling code goes on as if the mode had
// changed.
int32_t recordMode(const DisplayMode* mode, uint32_t flags) {
    modeRequests.push_back({mode->width, mode->height, mode->bitsPerPixel, flags});
    return DISP_CHANGE_SUCCESSFUL;
}

// Answers OK at once, so no test waits for a user. A test that expects a box has to empty
// shownBoxes itself, or TearDown reports it.
int recordBox(const char* text, const char* caption, unsigned) {
    shownBoxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

// Two seconds of a quiet square wave, 8-bit mono: long enough to still be
// playing when the test looks.
std::string wavFile() {
    const uint32_t rate = 11025, frames = rate * 2;
    std::string data(frames, '\0');
    // Unsigned 8-bit samples have their silence at 128, so 140 and 116 swing 12 to either side.
    // Twenty samples per half wave give about 276 Hz.
    for (uint32_t i = 0; i < frames; i++) data[i] = static_cast<char>((i / 20) % 2 ? 140 : 116);
    auto word = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto half = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // Sixteen bytes: PCM, one channel, sample rate, byte rate, block size and bits per sample. The
    // byte rate equals the sample rate because a mono 8-bit frame is one byte.
    std::string fmt = half(1) + half(1) + word(rate) + word(rate) + half(1) + half(8);
    // The RIFF size leaves out its own eight-byte header: 4 + 8 + 16 + 8 + 22050 = 22086.
    return "RIFF" + word(static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" + "fmt " +
           word(static_cast<uint32_t>(fmt.size())) + fmt + "data" + word(frames) + data;
}

}  // namespace

void MenuTest::SetUp() {
    // Both variables have to be set before the libraries read them. The 0 keeps a sound driver
    // already chosen in the environment, while the 1 below replaces any video driver.
    setenv("ALSOFT_DRIVERS", "null", 0);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    work = new testsupport::ScopedWorkDir("menus");
    const std::string wav = wavFile();
    for (const char* name : {"click.wav", "hover.wav", "menu.wav", "race.wav"})
        ASSERT_TRUE(testsupport::writeFile(work->path() + "/" + name, wav.data(), wav.size()));
    ASSERT_TRUE(testsupport::writeFile(work->path() + "/base/.keep", "", 0));
    // Small tracks for every race a button can start.
    for (int track = 1; track <= 15; track++) ASSERT_TRUE(fixture::writeTrack(track));

    modeRequests.clear();
    shownBoxes.clear();
    setMessageBoxHandler(recordBox);
    setDisplayModeHandler(recordMode);
    device = alcOpenDevice(nullptr);
    ASSERT_NE(device, nullptr);
    context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    alGetError();
    // Buffers belong to the device they were made on, so entries from an earlier test must not be
    // reused with this one.
    bufferCache.clear();
    clickSound.load("click.wav", false);
    hoverSound.load("hover.wav", false);
    ASSERT_TRUE(menuMusic.load("menu.wav", true, false));

    clearMessageQueue();
    ASSERT_TRUE(registerWindowClass("OpenGL", windowProc));

    settings = kDefaultSettings;
    settings.soundEnabled = 1;
    settings.musicEnabled = 1;
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(hoverFlags, 0, sizeof hoverFlags);
    for (float& v : bottomButtonOffsets) v = 0;
    for (float& v : topButtonOffsets) v = 0;
    mouseX = mouseY = 0;
    screenId = GameScreen::MainMenu;
    loadingPending = 0;
    windowActive = 1;
    quitRequested = 0;
    applyPressed = 0;
    menuMusicPending = 0;
    musicFadeLevel = 0.5f;
    frameTime = 1.0f;
    resetCareer();
    selectedCompetition = 0;
    selectedRace = 1;
    fastRaceTrack = 1;
    careerRewardPending = 0;
    careerRace = 0;
    initCarSpecs();
    playerStats = {0, 0, 0};
}

// Runs even when an assertion ended SetUp early, hence the checks on context and device. Sources
// are released while their context is still current, and the context goes before its device.
void MenuTest::TearDown() {
    if (simulator) unloadTrack();
    unregisterWindowClass("OpenGL");
    clearMessageQueue();
    setDisplayModeHandler(nullptr);
    setMessageBoxHandler(nullptr);
    raceMusic.close();
    menuMusic.close();
    clickSound.release();
    hoverSound.release();
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    bufferCache.clear();
    delete work;
    // The message is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(shownBoxes.empty()) << shownBoxes.front();
}

// The result is that of the first message dispatched, which is the posted one only if the queue
// was empty on entry.
int64_t MenuTest::send(uint32_t message, uint64_t wParam, int64_t lParam) {
    postMessage(window, message, wParam, lParam);
    int64_t first = 0;
    bool taken = false;
    Message m;
    while (peekMessage(&m, true)) {
        if (m.message == WM_QUIT) {
            // Peeking removed the quit, so it is queued again with the same exit code. The break
            // is essential: the loop would otherwise keep taking and reposting it.
            postQuitMessage(static_cast<int>(m.wParam));  // left for the test to see
            break;
        }
        const int64_t r = dispatchMessage(&m);
        if (!taken) first = r;
        taken = true;
    }
    return first;
}

int64_t MenuTest::clickAt(int32_t x, int32_t y) {
    mouseX = x;
    mouseY = y;
    return send(WM_LBUTTONDOWN, 1, static_cast<int64_t>(makeLong(3, 4)));
}

// A rewound source is in AL_INITIAL, so a later AL_PLAYING means it was started since. The music
// sources are left alone.
void MenuTest::rewindSounds() {
    for (ALuint s : {clickSound.source, hoverSound.source}) alSourceRewind(s);
}

bool MenuTest::playing(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool MenuTest::initial(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_INITIAL;
}

float MenuTest::gainOf(ALuint source) {
    float gain = -1;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

void MenuTest::markButtons() {
    std::memset(hoverFlags, 1, sizeof hoverFlags);
    for (float& v : bottomButtonOffsets) v = 0;
    for (float& v : topButtonOffsets) v = 0;
}

// The bounds are the near ends of the scatter ranges, so check before the buttons slide: one step
// at frame time 1 takes 500 to 465.
bool MenuTest::buttonsWereReset() const {
    return hoverFlags[9] == 0 && hoverFlags[10] == 0 && topButtonOffsets[9] >= 500 && bottomButtonOffsets[9] <= -501;
}

void MenuTest::loadRaceMusic() { ASSERT_TRUE(raceMusic.load("race.wav", true, false)); }

}  // namespace menutest
