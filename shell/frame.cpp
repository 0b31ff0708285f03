// The frame function: loading, race and menu frames in their order of passes.
#include <AL/al.h>
#include <GL/gl.h>

#include "assets/bmp_textures.h"
#include "assets/car_models.h"
#include "assets/mesh_model.h"
#include "audio/game_sounds.h"
#include "audio/music.h"
#include "graphics/bitmap_font.h"
#include "graphics/car_effects.h"
#include "platform/gl_entry_points.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/race_cars.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "math/modelview_inverse.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "menus/menu_drawing.h"
#include "race/chase_camera.h"
#include "race/race_finish.h"
#include "race/race_hud.h"
#include "race/race_step.h"
#include "race/track_loading.h"
#include "race/race_state.h"
#include "shell/frame.h"
#include "platform/frame_time.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "shell/frame_clock.h"
#include "shell/main_window.h"

uint8_t loadingPending = 1;
float loadingTime = 0.0f;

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

static void finishLoading() {
    loadingPending = 0;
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
    if (settings.musicEnabled) {
        menuMusic.play();
        musicFadeLevel = -1.5f;
    }
    menuMusicPending = 1;
    scatterMenuButtons();
}

static void raceFrame() {
    int32_t w, h;
    const bool sized = chosenModeSize(&w, &h);
    if (sized) resizeViewport(w, h);
    renderReflectionTexture(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    raceMusic.updateStream();
    musicFadeLevel += 0.004f * frameTime;
    const float gain = clampUnit(musicFadeLevel);
    setSourceGain(raceMusic.source, gain);
    checkpointSound.setGain(gain);

    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    useProgram(shaderPrograms.light);
    updateChaseCamera(0);
    glLightfv(GL_LIGHT1, GL_POSITION, fixedLight.racePosition);
    selectLamps();
    uniform4f(lightUniforms.ambientColor, 0.2f, 0.2f, 0.2f, 1);
    uniform4f(lightUniforms.matAmbient, 0.5f, 0.5f, 0.5f, 1);
    uniform4f(lightUniforms.matDiffuse, 1, 1, 1, 1);
    uniform4f(lightUniforms.matSpecular, 0, 0, 0, 1);
    uniform4f(lightUniforms.emissive, 0, 0, 0, 1);
    uniform1f(lightUniforms.shininess, 0.0f);
    drawRaceCars();

    // The track is lit in world space: its model matrix is the identity.
    glPushMatrix();
    glLoadIdentity();
    glGetFloatv(GL_MODELVIEW_MATRIX, inverseModelview);
    transformLightsToObjectSpace();
    glPopMatrix();
    uploadLightVectors();
    if (trackVisualModel) trackVisualModel->drawMeshes(false);

    useProgram(0);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawSkyBox(0, -1000, 0, 8000, 3000, 8000);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    drawCarEffects();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawCheckpointMarker();
    drawLampGlows();
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);

    if (sized) {
        glBindTexture(GL_TEXTURE_2D, renderTargets.scene);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, w, h, 0);
    }
    postProcessPass(3, 0);
    postProcessPass(3, 1);
    postProcessPass(2, 1);
    postProcessPass(2, 2);
    drawHud();
    // A slow frame skips the simulation rather than take one huge step.
    if (frameTime < 6.5f) stepRace();
    if ((countdownRunning || (raceTimer > 0.0f && raceTimer < 10.0f)) && !raceFinished) drawCountdown();
    if (raceFinished) showFinishResults();
}

static void menuFrame() {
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

    if (screenId == GameScreen::Race) raceFrame();
    // Not an else: the frame that leaves the race draws the menu it returns to.
    if (screenId != GameScreen::Race) menuFrame();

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
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
