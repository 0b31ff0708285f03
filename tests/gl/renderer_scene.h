#pragma once
// Shared by the renderer's GL tests and its benchmark: the renderer started as
// the game starts it at 1024 x 768, a camera of the test's own for the tests
// of single passes, and read-backs of the picture.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <vector>

#include "graphics/render_targets.h"
#include "graphics/renderer.h"
#include "menus/game_screen.h"
#include "physics/physics.h"
#include "race/career.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "vehicles/car.h"

namespace rendererscene {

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

// A quick race on the track, the player in the first car, loaded by the
// game's own routine; false when the track was refused.
inline bool loadQuickRace(int32_t track) {
    screenId = GameScreen::Race;
    careerRewardPending = 0;
    careerRace = 0;
    selectedCar = 0;
    return loadTrack(track);
}

// Eye and target of a camera of the test's own: the values the lamp selection,
// the lighting and the billboards read, as the chase camera would set them.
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

// The placed camera on an identity modelview, where a race frame has the chase camera's.
inline void lookFromCamera() {
    glLoadIdentity();
    const PhysVec e = viewerPosition, d = viewerDirection;
    gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, 0, 1, 0);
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
