// The entry's message loop and the window's failure paths, without a display:
// SDL's dummy video driver lets the window class register but makes no window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/music.h"

#include "menus/game_screen.h"
#include "platform/message_box.h"
#include "platform/shell_open.h"
#include "platform/window.h"
#include "race/career.h"
#include "shell/main_window.h"
#include "platform/key_state.h"
#include "shell/run_flags.h"
#include "shell/win_main.h"
#include "support/game_lines.h"
#include "support/paths.h"
#include "writers/ogg.h"
#include "writers/wav.h"

namespace {

struct Box {
    std::string text, caption;
    unsigned type;
};
std::vector<Box> boxes;
// The reply to Yes/No boxes. SetUp() does not reset it, so a test that depends on the reply has to
// set it first.
int answer = IDNO;
int recordBox(const char* text, const char* caption, unsigned type) {
    boxes.push_back({text, caption, type});
    // The low four bits of the type choose the buttons. The icon bits lie above them and must be
    // masked off before the comparison.
    return (type & 0x0Fu) == MB_YESNO ? answer : IDOK;
}

// Refuses each mode, so a fullscreen request always leads to the question about windowed mode and
// the real display stays as it is.
int32_t refuseMode(const DisplayMode*, uint32_t) { return DISP_CHANGE_BADMODE; }

int shellOpens = 0;
bool recordOpen(const char*, const char*, const char*, const char*, int) {
    ++shellOpens;
    return true;
}

std::vector<uint32_t> dispatched;
// Logs the messages that the loop dispatches. WM_CLOSE also posts the quit message, which ends the
// loop with code 0.
int64_t testProc(WindowHandle, uint32_t message, uint64_t, int64_t) {
    dispatched.push_back(message);
    if (message == WM_CLOSE) postQuitMessage(0);
    return 0;
}

// Queue, keys, flags and handlers belong to the whole process. They are set before each test, and
// the handlers are taken out afterwards so that other suites do not report into these logs.
class ShellLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument replaces a value already in the environment, so a real display is not
        // picked up. It has to come before SDL starts its video part.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        boxes.clear();
        dispatched.clear();
        shellOpens = 0;
        // A message left from an earlier test would be dispatched first and appear in the log.
        clearMessageQueue();
        setMessageBoxHandler(recordBox);
        setDisplayModeHandler(refuseMode);
        setShellOpenRecorder(recordOpen);
        std::memset(keyDown, 0, sizeof keyDown);
        keyLatch = 0;
        debugOverlayOn = 0;
        quitRequested = 0;
        windowActive = 0;  // no GL here: the loop must not draw
        appInstance = nullptr;  // a failed registration leaves it set, as the window system would
        screenId = GameScreen::MainMenu;
    }
    void TearDown() override {
        clearMessageQueue();
        // Tests here use the same class name, and a name still registered makes the next
        // registration fail.
        unregisterWindowClass("OpenGL");
        setMessageBoxHandler(nullptr);
        setDisplayModeHandler(nullptr);
        setShellOpenRecorder(nullptr);
        windowActive = 1;
        quitRequested = 0;
    }
    // No window stands behind this value; it is just a non-null handle to post messages with.
    WindowHandle fake = reinterpret_cast<WindowHandle>(0x10);
};

// Messages are taken in the order they were posted, so the key press is dispatched before the
// quit. The quit message itself does not reach testProc, hence the single entry.
TEST_F(ShellLoop, QuitMessageEndsTheLoopWithItsCode) {
    ASSERT_TRUE(registerWindowClass("OpenGL", testProc));
    postMessage(fake, WM_KEYDOWN, 'C', 0);
    postQuitMessage(5);
    EXPECT_EQ(runMessageLoop(), 5);
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{WM_KEYDOWN}));
}

// The loop does not end on WM_CLOSE itself but on the quit message that testProc posts in reply.
TEST_F(ShellLoop, CloseEndsTheLoopWithZero) {
    ASSERT_TRUE(registerWindowClass("OpenGL", testProc));
    postMessage(fake, WM_MOUSEMOVE, 0, 0);
    postMessage(fake, WM_CLOSE, 0, 0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{WM_MOUSEMOVE, WM_CLOSE}));
}

TEST_F(ShellLoop, QuitRequestEndsTheLoopAfterReadingTheKeys) {
    ASSERT_TRUE(registerWindowClass("OpenGL", testProc));
    postMessage(fake, WM_KEYUP, 'Q', 0);
    // Although this is set before the loop starts, the queued key message is still taken, as its
    // 'Q' comes back as the exit code.
    quitRequested = 1;
    keyDown['G'] = 1;
    // The exit code is the wParam of the last message taken.
    EXPECT_EQ(runMessageLoop(), 'Q');
    EXPECT_EQ(debugOverlayOn, 1) << "the turn that ends the loop still reads the keys";
}

// Answering No gives two boxes in a fixed order, the question and then the closing notice, and
// leaves neither a window nor a GL context.
TEST_F(ShellLoop, RefusedModeAndNoEndsWithoutAWindow) {
    answer = IDNO;
    EXPECT_FALSE(createMainWindow("Korvessa", 800, 600, 32, true, 24));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?");
    EXPECT_EQ(boxes[0].caption, "Vemo GL");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[1].text, "Program Will Now Close.");
    EXPECT_EQ(boxes[1].caption, "ERROR");
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(glContext, nullptr);
    // Windowed mode is set by hand, so that destroyMainWindow() has only the window class to
    // release.
    fullscreenMode = 0;
    destroyMainWindow();
    EXPECT_EQ(boxes.size(), 2u) << "releasing the class alone reports nothing";
}

TEST_F(ShellLoop, YesGoesOnWindowedAndAWindowFailureReleasesTheClass) {
    answer = IDYES;
    // The counter belongs to the process and need not start at 0, so the test compares it with its
    // value before the call.
    const int cursor = cursorDisplayCount();
    // The dummy driver has no OpenGL, so the window itself cannot be made.
    EXPECT_FALSE(createMainWindow("Korvessa", 800, 600, 32, true, 24));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Vemo GL");
    EXPECT_EQ(boxes[1].text, "Window Creation Error.");
    EXPECT_EQ(boxes[1].caption, "ERROR");
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(fullscreenMode, 0);
    EXPECT_EQ(cursorDisplayCount(), cursor) << "windowed keeps the system cursor";
    // The failure has to undo the registration, or a second attempt would stop at the class name.
    EXPECT_FALSE(windowClassRegistered("OpenGL"));
    EXPECT_EQ(appInstance, nullptr);
}

// The name is taken before createMainWindow() tries to register it. Windowed mode is requested, so
// no question about the display mode comes first and one box remains.
TEST_F(ShellLoop, ClassAlreadyTakenFailsRegistration) {
    ASSERT_TRUE(registerWindowClass("OpenGL", testProc));
    EXPECT_FALSE(createMainWindow("Korvessa", 800, 600, 32, false, 24));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed To Register The Window Class.");
    EXPECT_EQ(boxes[0].caption, "ERROR");
}

TEST_F(ShellLoop, DestroyWithNothingHeldReportsNothing) {
    fullscreenMode = 0;
    destroyMainWindow();
    // The second call meets the state that the first one left, so releasing must be repeatable.
    destroyMainWindow();
    EXPECT_TRUE(boxes.empty());
}

// Runs WinMain in a child process (OpenAL and SDL keep process-wide state) in
// dir with the given sound drivers; returns the exit status, or -1000 when a
// message box or a shell open happened although the case allows none.
// With errFile, its standard error goes there.
int runWinMainInChild(const std::string& dir, const char* drivers, bool allowBoxes, const std::string& errFile = "") {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!errFile.empty() && !std::freopen(errFile.c_str(), "w", stderr)) _exit(90);
        if (chdir(dir.c_str()) != 0) _exit(90);
        setenv("ALSOFT_DRIVERS", drivers, 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        static bool boxesAllowed;
        boxesAllowed = allowBoxes;
        setMessageBoxHandler([](const char*, const char*, unsigned type) -> int {
            if (!boxesAllowed) _exit(91);
            return (type & 0x0Fu) == MB_YESNO ? IDNO : IDOK;
        });
        setDisplayModeHandler(refuseMode);
        setShellOpenRecorder([](const char*, const char*, const char*, const char*, int) -> bool { _exit(92); });
        const int code = WinMain(nullptr, nullptr, nullptr, 1);
        std::fflush(stderr);
        _exit(code & 0xFF);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

// Runs WinMain in a child as runWinMainInChild does, with its standard error
// in errFile; after WinMain has returned (the dummy driver refuses the window)
// the child plays the menu music it loaded and reports whether the sound runs:
// 0 it does, 80 + n when check n failed, or WinMain's own code when not 0.
int runWinMainAndPlayMusic(const std::string& dir, const char* drivers, const std::string& errFile) {
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* err = std::freopen(errFile.c_str(), "w", stderr);
        if (!err || chdir(dir.c_str()) != 0) _exit(90);
        setenv("ALSOFT_DRIVERS", drivers, 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setMessageBoxHandler([](const char*, const char*, unsigned type) -> int {
            return (type & 0x0Fu) == MB_YESNO ? IDNO : IDOK;
        });
        setDisplayModeHandler(refuseMode);
        setShellOpenRecorder([](const char*, const char*, const char*, const char*, int) -> bool { _exit(92); });
        const int code = WinMain(nullptr, nullptr, nullptr, 1);
        std::fflush(stderr);
        if (code != 0) _exit(code & 0xFF);
        if (!alcGetCurrentContext()) _exit(81);
        ALint queued = 0;
        alGetSourcei(menuMusic.source, AL_BUFFERS_QUEUED, &queued);
        if (!menuMusic.isStreaming() || queued != 2) _exit(82);
        // The device mixes in real time: the played buffers come back for refills.
        alSourcef(menuMusic.source, AL_GAIN, 1.0f);
        menuMusic.play();
        ALint processed = 0;
        for (int i = 0; i < 300 && processed == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            alGetSourcei(menuMusic.source, AL_BUFFERS_PROCESSED, &processed);
        }
        if (processed == 0) _exit(83);
        menuMusic.updateStream();
        if (alGetError() != AL_NO_ERROR) _exit(84);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

const char* const kEffectFiles[16] = {
    "en1.wav", "en2.wav", "en3.wav", "en4.wav", "cr0.wav", "cr1.wav", "cr2.wav",   "cr3.wav",
    "st.wav",  "point.wav", "en_pass.wav", "gear.wav", "nitro.wav", "wind.wav", "menu1.wav", "menu2.wav"};

// The sixteen effects and the menu music the start-up loads, each short and whole.
void writeStartupSounds(const std::string& dir) {
    std::filesystem::create_directories(dir + "/base/sound");
    std::filesystem::create_directories(dir + "/base/music");
    std::vector<int16_t> click(2205);
    for (size_t i = 0; i < click.size(); ++i) click[i] = static_cast<int16_t>(8000 * std::sin(0.1 * i));
    for (const char* name : kEffectFiles) ASSERT_TRUE(basegen::writeWav(dir + "/base/sound/" + name, click, 22050));
    // A short piece, so that the first buffer is played within moments.
    std::vector<float> piece(11025);
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    ASSERT_TRUE(basegen::writeOgg(dir + "/base/music/menu.ogg", piece, 1, 22050, 0.1f, 7));
}

std::string randomBytes(size_t n, unsigned seed) {
    std::string bytes(n, '\0');
    std::srand(seed);
    for (char& c : bytes) c = static_cast<char>(std::rand() & 0xFF);
    return bytes;
}

// A sound file that cannot be played is named in one line; the start-up goes
// on, silent for that sound.
TEST(WinMainFailures, UnplayableSoundFilesAreNamedOnceEach) {
    struct Case {
        const char* name;
        const char* file;  // under base/, damaged or removed
        bool remove;
        const char* line;  // the start of the one line expected; null: no line
    } cases[] = {
        {"all sounds whole", nullptr, false, nullptr},
        {"menu music missing", "music/menu.ogg", true,
         "korvessa: cannot play base/music/menu.ogg: No such file or directory"},
        {"menu music damaged", "music/menu.ogg", false, "korvessa: cannot play base/music/menu.ogg: it is not Ogg Vorbis"},
        {"an effect damaged", "sound/en1.wav", false, "korvessa: cannot play base/sound/en1.wav: not a WAV file"},
        {"an effect missing", "sound/menu2.wav", true,
         "korvessa: cannot play base/sound/menu2.wav: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testsupport::makeTempDir("badsound");
        writeStartupSounds(dir);
        if (c.file) {
            const std::string path = dir + "/base/" + c.file;
            if (c.remove) {
                ASSERT_EQ(std::remove(path.c_str()), 0);
            } else {
                const std::string junk = randomBytes(3000, 11);
                ASSERT_TRUE(testsupport::writeFile(path, junk.data(), junk.size()));
            }
        }
        const std::string errFile = dir + "/stderr.txt";
        // 0: the start-up went on to the window, which the dummy driver refuses.
        EXPECT_EQ(runWinMainInChild(dir, "null", true, errFile), 0);
        const std::vector<std::string> lines = testsupport::gameLines(testsupport::readFile(errFile));
        if (!c.line) {
            EXPECT_TRUE(lines.empty()) << testsupport::readFile(errFile);
        } else {
            ASSERT_EQ(lines.size(), 1u) << testsupport::readFile(errFile);
            EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        }
        testsupport::removeTree(dir);
    }
}

TEST(WinMainFailures, NoSoundDeviceStartsSilentAndSaysSoInOneLine) {
    struct Case {
        const char* drivers;
        bool silent;  // no device of that backend opens
    } cases[] = {{"no-such-driver", true}, {"null", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drivers);
        const std::string dir = testsupport::makeTempDir("nosound");
        writeStartupSounds(dir);
        const std::string errFile = dir + "/stderr.txt";
        // 0: the start-up went on to the window (which the dummy driver refuses)
        // and the music plays on the device it got.
        EXPECT_EQ(runWinMainAndPlayMusic(dir, c.drivers, errFile), 0);
        const std::vector<std::string> lines = testsupport::gameLines(testsupport::readFile(errFile));
        if (c.silent) {
            ASSERT_EQ(lines.size(), 1u) << testsupport::readFile(errFile);
            EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("without sound"), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << testsupport::readFile(errFile);
        }
        testsupport::removeTree(dir);
    }
}

TEST(WinMainFailures, WindowRefusedEndsWithZeroAndWritesNothing) {
    const std::string dir = testsupport::makeTempDir("nowindow");
    // The six words are 1, 32, 24, 7, 1 and 1. The length is given because the text contains zero
    // bytes and would otherwise end at the first one.
    const std::string settingsBytes("\x01\0\0\0\x20\0\0\0\x18\0\0\0\x07\0\0\0\x01\0\0\0\x01\0\0\0", 24);
    ASSERT_TRUE(testsupport::writeFile(dir + "/base/menu.inf", settingsBytes.data(), settingsBytes.size()));
    // The null driver lets the sound start without a device, so the run gets as far as the window.
    // Boxes are allowed, since this failure shows them.
    EXPECT_EQ(runWinMainInChild(dir, "null", true), 0);
    EXPECT_EQ(testsupport::readFile(dir + "/base/menu.inf"), settingsBytes) << "the sound word 7 is not rewritten";
    EXPECT_FALSE(std::filesystem::exists(dir + "/base/career.inf"));
    testsupport::removeTree(dir);
}

}  // namespace
