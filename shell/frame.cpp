// The frame function: loading, race and menu frames in their order of passes.
#include "shell/frame.h"

#include <AL/al.h>
#include <GL/gl.h>

#include <cstdio>

#include "assets/bmp_textures.h"
#include "assets/car_models.h"
#include "assets/mesh_model.h"
#include "audio/game_sounds.h"
#include "audio/music.h"
#include "graphics/bitmap_font.h"
#include "graphics/chase_view.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/race_cars.h"
#include "graphics/race_hud.h"
#include "graphics/race_results.h"
#include "graphics/race_scene.h"
#include "graphics/shader_programs.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "menus/menu_drawing.h"
#include "platform/frame_time.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "shell/frame_clock.h"
#include "shell/main_window.h"
#include "shell/run_flags.h"
#include "shell/settings.h"

uint8_t loadingPending = 1;
float loadingTime = 0.0f;

// Turns the fade level into a gain: -1.5 gives 0, 0.4 stays 0.4, 1.7 gives 1.
static float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A music file that did not load leaves no source; setting its gain anyway
// would leave an OpenAL error pending for the next sound check to report.
static void setSourceGain(uint32_t source, float gain) {
    if (source != 0) alSourcef(source, AL_GAIN, gain);
}

// The chosen display mode's viewport; none for an index outside 0 to 2.
static bool chosenModeSize(int32_t* width, int32_t* height) {
    return resolutionSize(settings.resolutionIndex, width, height);
}

void loadMenuAssets() {
    loadBmpTextures();
    loadSkyTextures();
    loadCarModels();
    initCarSpecs();
    garageModel = new Ms3dModel;
    garageModel->loadFromFile("base/garage/garage.ms3d");
    garageModel->loadMaterialTextures();
    garageLightModel = new Ms3dModel;
    garageLightModel->loadFromFile("base/garage/light.ms3d");
    garageLightModel->buildFlatTriangles();
    buildLampTable(garageLightModel);
}

static void finishLoading() {
    loadingPending = 0;
    loadMenuAssets();
    if (settings.musicEnabled) {
        menuMusic.play();
        musicFadeLevel = -1.5f;
    }
    menuMusicPending = 1;
    scatterMenuButtons();
}

// The race music's refill and fade-in; the checkpoint sound fades in with it.
static void updateRaceMusic() {
    raceMusic.updateStream();
    musicFadeLevel += 0.004f * frameTime;
    const float gain = clampUnit(musicFadeLevel);
    setSourceGain(raceMusic.source, gain);
    checkpointSound.setGain(gain);
}

void (*racePassDone)(RacePass pass) = nullptr;

// A race that stands still because every frame is too slow looks hung; after
// this long the player is told why, once a race.
static const float kWaitBeforeNotice = 2000.0f;  // ms of frames in a row
static float waitedMs = 0.0f;     // wall time of the race frames since the last step
static int32_t waitedFrames = 0;  // race frames since the last step
static bool waitNamed = false;    // this race's wait has been named

void resetRaceWait() {
    waitedMs = 0.0f;
    waitedFrames = 0;
    waitNamed = false;
}

static void noteRaceWait(bool stepped) {
    if (stepped) {
        waitedMs = 0.0f;
        waitedFrames = 0;
        return;
    }
    // The frame's own duration, not the smoothed one: a pause between race
    // frames does not count as waiting.
    waitedMs += rawFrameDelta * 100.0f;
    ++waitedFrames;
    if (waitNamed || waitedMs < kWaitBeforeNotice) return;
    waitNamed = true;
    const char* help = settings.resolutionIndex == 0 ? "close the programs that keep the machine busy"
                                                     : "choose 640 x 480 in Options";
    std::fprintf(stderr, "korvessa: frames take %.0f ms; the race moves only below %.0f ms: %s\n",
                 waitedMs / static_cast<float>(waitedFrames), kLongestSteppedFrame * 10.0f, help);
}

static void passDone(RacePass pass) {
    if (racePassDone) racePassDone(pass);
}

void runRaceFrame() {
    int32_t w, h;
    const bool sized = chosenModeSize(&w, &h);
    if (sized) resizeViewport(w, h);
    renderReflectionTexture(true);
    passDone(RacePass::Reflection);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    updateRaceMusic();
    beginRaceScene();
    updateChaseCamera(0);
    lightRaceScene();
    passDone(RacePass::Setup);
    drawRaceCars();
    passDone(RacePass::Cars);
    drawTrack();
    passDone(RacePass::Track);
    drawRaceSky();
    passDone(RacePass::Sky);
    drawRaceEffects();
    passDone(RacePass::Effects);
    drawRaceMarkers();
    passDone(RacePass::Markers);
    if (sized) copySceneImage(w, h);
    passDone(RacePass::SceneCopy);
    runRacePostPasses();
    passDone(RacePass::PostPasses);
    drawHud();
    passDone(RacePass::Hud);
    const bool stepped = frameTime < kLongestSteppedFrame;
    if (stepped) stepRace();
    noteRaceWait(stepped);
    if ((countdownRunning || (raceTimer > 0.0f && raceTimer < 10.0f)) && !raceFinished) drawCountdown();
    if (raceFinished) showFinishResults();
    passDone(RacePass::Step);
}

void runMenuFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    int32_t w, h;
    if (chosenModeSize(&w, &h)) resizeViewport(w, h);
    glLightfv(GL_LIGHT1, GL_POSITION, fixedLight.menuPosition);
    clickSound.setPositionVelocity(cameraEye.x, cameraEye.y + 2.0f, cameraEye.z, 0, 0, 0);
    hoverSound.setPositionVelocity(cameraEye.x, cameraEye.y + 2.0f, cameraEye.z, 0, 0, 0);
    menuMusic.updateStream();
    musicFadeLevel += 0.004f * frameTime;
    setSourceGain(menuMusic.source, clampUnit(musicFadeLevel));
    drawMenu();
}

bool runFrame() {
    updateFrameClock();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    if (loadingPending) {
        loadingTime += 0.01f * frameTime;
        drawLoadingScreen(loadingTime >= 7.0f);
        if (loadingTime <= 8.0f) return true;
        finishLoading();
        return true;
    }

    if (screenId == GameScreen::Race) runRaceFrame();
    // Not an else: the frame that leaves the race draws the menu it returns to.
    if (screenId != GameScreen::Race) runMenuFrame();

    if (debugOverlayOn) {
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        printText(670, 500, 1.0f, 1, "FPS:%2i", static_cast<int>(framesPerSecond));
        printText(670, 470, 1.0f, 1, "Int:%2i", static_cast<int>(toneMapSettings.exposure * 1000.0f));
        printText(670, 450, 1.0f, 1, "Gamma:%2i", static_cast<int>(toneMapSettings.gamma * 1000.0f));
        glDisable(GL_BLEND);
    }

    if (settings.musicEnabled && menuMusicPending && framesPerSecond > 15.0f) {
        menuMusicPending = 0;
        menuMusic.play();
        musicFadeLevel = -1.5f;
    }
    return true;
}

void drawLoadingScreen(bool showText) {
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    // The 800 by 600 projection is pushed here and popped at the end, so the projection in force
    // before the call survives.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, screenTextures[showText ? 1 : 0]);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(800, 0);
    glTexCoord2f(1, 1);
    glVertex2f(800, 600);
    glTexCoord2f(0, 1);
    glVertex2f(0, 600);
    glEnd();
    if (showText) {
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        printText(160, 10, 1.0f, 1, "          Loading, please wait...");
        glDisable(GL_BLEND);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Leaves modelview as the current matrix mode, which the glLoadIdentity at each frame's start
    // relies on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
