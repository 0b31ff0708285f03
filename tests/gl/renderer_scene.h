#pragma once
// Shared by the renderer's GL tests and its benchmark: a window of the game's
// size, the renderer started as the game starts it, and the drawing steps of
// the race frame with a fixed camera in place of the chase camera.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <vector>

#include "assets/bmp_textures.h"
#include "assets/car_models.h"
#include "assets/mesh_model.h"
#include "graphics/car_effects.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/race_cars.h"
#include "graphics/render_targets.h"
#include "graphics/renderer.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "math/modelview_inverse.h"
#include "menus/game_screen.h"
#include "physics/physics.h"
#include "race/chase_camera.h"
#include "race/track_loading.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "vehicles/car.h"

namespace rendererscene {

// A hidden double-buffered window with the game's pixel format.
class Window {
public:
    Window(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
        window_ = SDL_CreateWindow("renderer", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) SDL_GL_MakeCurrent(window_, context_);
    }
    ~Window() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return context_ != nullptr; }
    void swap() { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Screen settings of resolution index 2 (1024 x 768), then initRenderer.
inline bool startRenderer() {
    settings.resolutionIndex = 2;
    settings.screenWidth = 1024;
    settings.screenHeight = 768;
    settings.musicEnabled = 0;
    settings.soundEnabled = 0;
    postTargetSize[0] = 512;
    postTargetSize[1] = 512;
    glViewport(0, 0, 1024, 768);
    return initRenderer();
}

// What the end of the loading screen loads for the menus.
inline void loadMenuAssets() {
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

// Eye and target of the chase camera's stand-in; the viewer values follow it.
inline void placeCamera(PhysVec eye, PhysVec target) {
    viewerPosition = eye;
    cameraEye = eye;
    viewerDirection.set(target.x - eye.x, target.y - eye.y, target.z - eye.z);
}

// The eye 12 behind and 4.5 above a car, looking 10 ahead of it.
inline void cameraBehindCar(int car) {
    const PhysTransform t = cars[car].body->getTransform();
    const PhysVec f = t.rot.columns[0];
    PhysVec eye, target;
    eye.set(t.pos.x - 12 * f.x, t.pos.y + 4.5f, t.pos.z - 12 * f.z);
    target.set(t.pos.x + 10 * f.x, t.pos.y + 1.0f, t.pos.z + 10 * f.z);
    placeCamera(eye, target);
}

// The race frame's drawing steps, in their order, with gluLookAt from
// viewerPosition along viewerDirection in place of updateChaseCamera. With
// geometry false the passes run over an empty scene (the benchmark's floor).
inline void drawRaceFrame(bool geometry = true) {
    resizeViewport(1024, 768);
    renderReflectionTexture(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    useProgram(shaderPrograms.light);
    const PhysVec e = viewerPosition, d = viewerDirection;
    gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, 0, 1, 0);
    glLightfv(GL_LIGHT1, GL_POSITION, fixedLight.racePosition);
    selectLamps();
    uniform4f(lightUniforms.ambientColor, 0.2f, 0.2f, 0.2f, 1);
    uniform4f(lightUniforms.matAmbient, 0.5f, 0.5f, 0.5f, 1);
    uniform4f(lightUniforms.matDiffuse, 1, 1, 1, 1);
    uniform4f(lightUniforms.matSpecular, 0, 0, 0, 1);
    uniform4f(lightUniforms.emissive, 0, 0, 0, 1);
    uniform1f(lightUniforms.shininess, 0);
    if (geometry) drawRaceCars();
    glPushMatrix();
    glLoadIdentity();
    glGetFloatv(GL_MODELVIEW_MATRIX, inverseModelview);
    transformLightsToObjectSpace();
    glPopMatrix();
    uploadLightVectors();
    if (geometry && trackVisualModel) trackVisualModel->drawMeshes(false);
    useProgram(0);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    if (geometry) drawSkyBox(0, -1000, 0, 8000, 3000, 8000);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    if (geometry) drawCarEffects();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    if (geometry) {
        drawCheckpointMarker();
        drawLampGlows();
    }
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, renderTargets.scene);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 1024, 768, 0);
    postProcessPass(kPassToneMap, 0);
    postProcessPass(kPassToneMap, 1);
    postProcessPass(kPassBlur, 1);
    postProcessPass(kPassBlur, 2);
}

// What the overlay shows under its panels: the scene image with the glow
// image added over the whole screen.
inline void composeOverlay() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    const GLuint images[2] = {renderTargets.scene, renderTargets.glow};
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
        }
        glBindTexture(GL_TEXTURE_2D, images[i]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// RGB rows from the bottom up of a 2D texture.
inline std::vector<unsigned char> readTexture(GLuint texture, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

inline std::vector<unsigned char> readBackBuffer(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Binary PPM, top row first.
inline bool writePpm(const char* path, const std::vector<unsigned char>& rgb, int width, int height) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y) fwrite(&rgb[static_cast<size_t>(y) * width * 3], 1, width * 3, f);
    return fclose(f) == 0;
}

}  // namespace rendererscene
