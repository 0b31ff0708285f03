// The real game window under a display: creation in both display outcomes,
// the viewport, the loading frames and a whole run of WinMain.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/game_screen.h"
#include "platform/message_box.h"
#include "platform/perf_counter.h"
#include "platform/shell_open.h"
#include "platform/window.h"
#include "race/career.h"
#include "platform/frame_time.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "assets/car_models.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/render_targets.h"
#include "shell/frame_clock.h"
#include "shell/frame.h"
#include "audio/music.h"
#include "shell/main_window.h"
#include "shell/win_main.h"
#include "support/paths.h"
#include "vehicles/car.h"

namespace {

// Holds copies of the strings, so a test can read them after the caller's buffers are gone.
struct Box {
    std::string text, caption;
};
std::vector<Box> boxes;
int answer = IDYES;
// The low four bits of type hold the button set and the higher bits the icon and options, so the
// mask keeps a yes/no box recognisable: 0x34 & 0x0F = 4, which is MB_YESNO. Such a box gets the
// answer the test chose; other boxes get IDOK.
int recordBox(const char* text, const char* caption, unsigned type) {
    boxes.push_back({text, caption});
    return (type & 0x0Fu) == MB_YESNO ? answer : IDOK;
}

// What the display answers to a mode change. Refusal is the default, so a test that wants full
// screen has to set DISP_CHANGE_SUCCESSFUL before it creates the window.
int32_t modeResult = DISP_CHANGE_BADMODE;
int32_t answerMode(const DisplayMode*, uint32_t) { return modeResult; }

struct Open {
    std::string verb, file;
    bool bare;
    int show;
};
std::vector<Open> opens;
bool recordOpen(const char* verb, const char* file, const char* params, const char* dir, int show) {
    // A std::string must not be built from a null pointer, so a null verb or file is stored as an
    // empty string.
    opens.push_back({verb ? verb : "", file ? file : "", params == nullptr && dir == nullptr, show});
    return true;
}

// A clock that moves 10 ms every time the frame clock reads it.
int64_t ticks = 0;
int reads = 0;
// Number of the counter read that posts WM_CLOSE. The comparison sees reads after it was raised,
// so it starts at 1 and -1 leaves the window open.
int closeAfterReads = -1;
// One million ticks a second, so the 10000 ticks added by a counter read are 10 ms.
bool frequency(int64_t* f) {
    *f = 1000000;
    return true;
}
bool counter(int64_t* t) {
    ticks += 10000;
    *t = ticks;
    // The test is for equality, so the close message goes out once, and only if a window exists at
    // that very read.
    if (++reads == closeAfterReads && mainWindow) postMessage(mainWindow, WM_CLOSE, 0, 0);
    return true;
}
uint32_t ms() { return static_cast<uint32_t>(ticks / 1000); }
const ClockSource steppingClock = {frequency, counter, ms};

class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment; otherwise OpenAL Soft
        // uses its null output and needs no sound device.
        setenv("ALSOFT_DRIVERS", "null", 0);
        boxes.clear();
        opens.clear();
        answer = IDYES;
        modeResult = DISP_CHANGE_BADMODE;
        ticks = 0;
        reads = 0;
        closeAfterReads = -1;
        setMessageBoxHandler(recordBox);
        setDisplayModeHandler(answerMode);
        setShellOpenRecorder(recordOpen);
        setClockSource(&steppingClock);
        // A WM_CLOSE left over from an earlier test could otherwise end this test's run.
        clearMessageQueue();
        settings = kDefaultSettings;
        resolutionSize(0, &settings.screenWidth, &settings.screenHeight);
        settings.resolutionIndex = 0;
        settings.depthBits = 16;
        quitRequested = 0;
        windowActive = 1;
        loadingPending = 1;
        loadingTime = 0;
        frameTime = 0;
        framesPerSecond = 0;
        fpsFrameCount = 0;
        frameClock = FrameClock{};
        menuMusicPending = 0;
        playerSpeed = 0;
        postTargetSize[0] = postTargetSize[1] = 512;  // as WinMain sets them before the window
    }
    // The window goes first, while the recorders are still installed, so a message box or mode
    // change during the release still lands in them.
    void TearDown() override {
        destroyMainWindow();
        clearMessageQueue();
        setMessageBoxHandler(nullptr);
        setDisplayModeHandler(nullptr);
        setShellOpenRecorder(nullptr);
        setClockSource(nullptr);
    }
    // Reads the middle of a 640 x 480 window from the back buffer. Call it before swapBuffers,
    // since the back buffer's contents are undefined after a swap.
    static void centrePixel(unsigned char rgb[3]) {
        unsigned char px[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        std::memcpy(rgb, px, 3);
    }
};

TEST_F(ShellWindow, RefusedModeAndYesGivesAFramedWindowOfTheRequestedSize) {
    const int cursor = cursorDisplayCount();
    ASSERT_TRUE(createMainWindow("Korvessa", 640, 480, 32, true, 24));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Vemo GL");
    EXPECT_EQ(fullscreenMode, 0);
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_STREQ(windowTitle(mainWindow), "Korvessa");
    EXPECT_FALSE(windowIsFullscreen(mainWindow));
    int w = 0, h = 0;
    getClientSize(mainWindow, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(cursorDisplayCount(), cursor) << "the system cursor stays";

    const PixelFormatDescriptor* pf = currentPixelFormat(windowDC);
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->colorBits, 32);
    EXPECT_EQ(pf->depthBits, 16) << "the depth comes from the settings, not the argument";
    EXPECT_EQ(pf->stencilBits, 1);
    GLint stencil = 0, depth = 0;
    GLboolean doubled = GL_FALSE;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    // The driver may grant more bits than were asked for, so the context is checked with lower
    // bounds and the descriptor above with exact values.
    EXPECT_GE(stencil, 1);
    EXPECT_GE(depth, 16);
    EXPECT_TRUE(doubled);

    // Released here to check what is cleared. TearDown calls destroyMainWindow again, so it has to
    // accept a window that is already gone.
    destroyMainWindow();
    EXPECT_EQ(boxes.size(), 1u) << "a clean release reports nothing";
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(windowDC, nullptr);
    EXPECT_EQ(glContext, nullptr);
    EXPECT_EQ(appInstance, nullptr);
    EXPECT_FALSE(windowClassRegistered("OpenGL"));
}

TEST_F(ShellWindow, GrantedModeGivesAFullScreenWindowWithoutTheSystemCursor) {
    modeResult = DISP_CHANGE_SUCCESSFUL;
    const int cursor = cursorDisplayCount();
    ASSERT_TRUE(createMainWindow("Korvessa", 640, 480, 32, true, 24));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(fullscreenMode, 1);
    EXPECT_TRUE(windowIsFullscreen(mainWindow));
    // The display count is a running counter, so the test compares it with the value taken
    // beforehand; the release has to undo exactly the one step taken here.
    EXPECT_EQ(cursorDisplayCount(), cursor - 1);
    ASSERT_NE(grantedDisplayMode(), nullptr);
    EXPECT_EQ(grantedDisplayMode()->width, 640);
    destroyMainWindow();
    EXPECT_EQ(cursorDisplayCount(), cursor);
    EXPECT_EQ(grantedDisplayMode(), nullptr) << "the desktop's mode is back";
}

TEST_F(ShellWindow, ViewportAndTheTwoLenses) {
    ASSERT_TRUE(createMainWindow("Korvessa", 640, 480, 32, false, 24));
    struct Case {
        const char* name;
        GameScreen screen;
        float speed;
        int w, h;
        double fovDegrees, farPlane;
        // Kept apart from h because a height of 0 is raised to 1, which also keeps the aspect
        // ratio finite: 640 / 1 = 640.
        int viewportH;
    } cases[] = {
        {"menus", GameScreen::MainMenu, 0, 640, 480, 35, 100, 480},
        {"race at a standstill", GameScreen::Race, 0, 640, 480, 80, 8000, 480},
        {"race at speed 20", GameScreen::Race, 20, 800, 600, 90, 8000, 600},
        {"pause uses the menu lens", GameScreen::Pause, 20, 640, 480, 35, 100, 480},
        {"height 0 taken as 1", GameScreen::MainMenu, 0, 640, 0, 35, 100, 1},
    };
    for (const Case& c : cases) {
        // The lens depends on the screen and the speed, so both are set before resizeViewport
        // runs.
        screenId = c.screen;
        playerSpeed = c.speed;
        resizeViewport(c.w, c.h);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[2], c.w) << c.name;
        EXPECT_EQ(vp[3], c.viewportH) << c.name;
        GLfloat p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        // The vertical scale is the cotangent of half the angle. For 35 degrees at 640 x 480, f =
        // 1 / tan(17.5) = 3.172, so p[5] is 3.172 and p[0] is 3.172 / 1.333 = 2.379.
        const double f = 1.0 / std::tan(c.fovDegrees * 0.5 * 3.14159265358979 / 180.0);
        const double aspect = static_cast<double>(c.w) / c.viewportH;
        EXPECT_NEAR(p[5], f, 1e-4) << c.name;
        EXPECT_NEAR(p[0], f / aspect, 1e-4) << c.name;
        // With the near plane at 0.1, a far plane of 100 gives 100.1 / -99.9 = -1.0020. At 8000
        // the value is -1.000025, so a looser tolerance could not tell that far plane from an
        // infinite one.
        EXPECT_NEAR(p[10], (c.farPlane + 0.1) / (0.1 - c.farPlane), 1e-5) << c.name;
        for (float v : p) EXPECT_TRUE(std::isfinite(v)) << c.name;
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_EQ(m[0], 1.0f);
        EXPECT_EQ(m[12], 0.0f);
    }
    // SetUp does not reset screenId, so the test puts the menu screen back itself.
    screenId = GameScreen::MainMenu;
    playerSpeed = 0;
}

TEST_F(ShellWindow, LoadingPicturesThenTheLoadingFrameThenTheMenus) {
    settings.musicEnabled = 1;
    ASSERT_TRUE(createMainWindow("Korvessa", 640, 480, 32, false, 24));
    EXPECT_EQ(screenId, GameScreen::MainMenu);
    int frames = 0;
    float before = 0;
    unsigned char lastPicture[3] = {0, 0, 0};
    // The cap of 5000 frames turns a loading phase that never ends into a failed assertion below.
    while (loadingPending && frames < 5000) {
        // Taken ahead of the frame, so after the loop it holds the loading time at which the last
        // frame began.
        before = loadingTime;
        runFrame();
        ++frames;
        // A frame that leaves loadingPending set drew a picture, so this ends up holding the last
        // picture's centre.
        if (loadingPending) centrePixel(lastPicture);
        if (frames == 5) {
            unsigned char rgb[3];
            centrePixel(rgb);
            // The splash picture (dark night art) where the clear colour was black.
            EXPECT_GT(rgb[0] + rgb[1] + rgb[2], 0) << "the loading picture covers the screen";
        }
        swapBuffers(windowDC);
    }
    ASSERT_FALSE(loadingPending);
    EXPECT_LE(before, 8.0f) << "the frame before the loading frame was still a picture";
    EXPECT_GT(loadingTime, 8.0f);
    // Frame times climb from 0 by 0.1, so 8 s of frame clock take more real frames than 800.
    EXPECT_GT(frames, 800);
    EXPECT_EQ(menuMusicPending, 1);
    EXPECT_FLOAT_EQ(musicFadeLevel, -1.5f);
    // The loading frame loaded the menus' assets: the garage, its lamps, the cars.
    EXPECT_NE(garageModel, nullptr);
    EXPECT_GT(lampCount, 0);
    EXPECT_NE(carModels[0], nullptr);
    EXPECT_GT(carSpecs[0].power, 0);

    // 10 ms frames: the first figure passes 15, and the pending music starts.
    for (int k = 0; k < 10 && menuMusicPending; ++k) runFrame();
    EXPECT_GT(framesPerSecond, 15.0f);
    EXPECT_EQ(menuMusicPending, 0);
    unsigned char rgb[3];
    centrePixel(rgb);
    // The menus over the garage now fill the screen where the loading picture was.
    EXPECT_TRUE(rgb[0] != lastPicture[0] || rgb[1] != lastPicture[1] || rgb[2] != lastPicture[2])
        << "a menu frame clears the loading picture away";
}

TEST_F(ShellWindow, PendingMusicWaitsWhileMusicIsOff) {
    settings.musicEnabled = 0;
    ASSERT_TRUE(createMainWindow("Korvessa", 640, 480, 32, false, 24));
    for (int k = 0; k < 5000 && loadingPending; ++k) runFrame();
    ASSERT_FALSE(loadingPending);
    // The frame rate that starts the music in the test above is reached here too, so it is the
    // switched-off setting that holds the music back.
    for (int k = 0; k < 30; ++k) runFrame();
    EXPECT_GT(framesPerSecond, 15.0f);
    EXPECT_EQ(menuMusicPending, 1);
}

TEST_F(ShellWindow, WholeRunEndsOnCloseAndWritesBothFiles) {
    testsupport::ScopedWorkDir dir("winmain");
    // The renderer start-up needs its six shaders.
    for (const char* name : {"LightVS.glsl", "LightPS.glsl", "BlurVS.glsl", "BlurPS.glsl", "HDRVS.glsl", "HDRPS.glsl"}) {
        const std::string text = testsupport::readFile(testsupport::sourceDir() + "/base/shaders/" + name);
        ASSERT_TRUE(testsupport::writeFile(std::string("base/shaders/") + name, text.data(), text.size()));
    }
    // The length is passed because the data holds zero bytes; without it the string would end at
    // the first one and be empty.
    const std::string menu("\0\0\0\0\x10\0\0\0\x10\0\0\0\x07\0\0\0\0\0\0\0\x05\0\0\0", 24);
    ASSERT_TRUE(testsupport::writeFile("base/menu.inf", menu.data(), menu.size()));
    closeAfterReads = 1500;  // well past the loading frame
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
    EXPECT_GE(reads, closeAfterReads);
    EXPECT_FALSE(loadingPending) << "frames ran past the loading pictures";
    EXPECT_EQ(mainWindow, nullptr);

    const std::string savedMenu = testsupport::readFile("base/menu.inf");
    ASSERT_EQ(savedMenu.size(), 24u);
    // Differs from the file written above in one byte: offset 12 goes from 7 to 1, and the other
    // 23 come back unchanged.
    EXPECT_EQ(savedMenu, std::string("\0\0\0\0\x10\0\0\0\x10\0\0\0\x01\0\0\0\0\0\0\0\x05\0\0\0", 24));
    const std::string career = testsupport::readFile("base/career.inf");
    ASSERT_EQ(career.size(), 492u);
    EXPECT_EQ(career[0], 1) << "a missing career starts as a new one";
    // Plain char may be signed, in which case 250 would read as -6 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(career[488]), 250);

    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].verb, "open");
    EXPECT_EQ(opens[0].file, KORVESSA_PUBLISHER_URL);
    EXPECT_TRUE(opens[0].bare);
    EXPECT_EQ(opens[0].show, SW_SHOWNORMAL);
    for (const Box& b : boxes) EXPECT_EQ(b.caption, "Vemo GL") << b.text;
}

}  // namespace
