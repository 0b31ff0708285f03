/*
 * Draws the timed overlays at both ends of a race, driven by the shared raceTimer. drawCountdown
 * picks a picture for the current time and then lets advanceCountdown move the race on;
 * showFinishResults advances the timer itself and leaves the race when it runs out. Both work
 * between beginOverlay and endOverlay, in 800 x 600 units.
 */
#include "graphics/race_results.h"

#include <GL/gl.h>

#include "assets/bmp_textures.h"
#include "graphics/bitmap_font.h"
#include "platform/frame_time.h"
#include "race/race_finish.h"
#include "race/race_state.h"
#include "shell/race_session.h"

namespace {

// Expects the modelview to be the current matrix, since the first reset acts on whichever one is.
// The pushed projection needs a matching endOverlay, or the stack fills up frame by frame.
void beginOverlay() {
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

void endOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A light-on-black picture added over the scene with the given alpha.
void drawPicture(uint32_t texture, float left, float bottom, float width, float height, float alpha) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, alpha);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(left + width, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(left + width, bottom + height);
    glTexCoord2f(0, 1);
    glVertex2f(left, bottom + height);
    glEnd();
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void printFinishTexts() {
    glColor4f(1, 1, 1, 1);
    if (playerPlace != 4) {
        printLargeText(280, 290, 1, "You have won %2i", playerPlace);
        printLargeText(280, 290, 1, "                place.");
    } else {
        printLargeText(280, 290, 1, "You finished 4 place!");
    }
    if (newCarMessageShown) printLargeText(235, 250, 0, " The new car is opened.");
}

}  // namespace

void drawCountdown() {
    beginOverlay();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    const float t = raceTimer;
    // The time within the second is the alpha, so each picture fades in: t = 3.25 draws it at
    // 0.25.
    if (t > 3 && t < 4) drawPicture(bmpTextures[46], 336, 236, 128, 128, t - 3);
    if (t > 4 && t < 5) drawPicture(bmpTextures[45], 336, 236, 128, 128, t - 4);
    if (t > 5 && t < 6) drawPicture(bmpTextures[44], 336, 236, 128, 128, t - 5);
    // Fades in for one second and out for the next: 0.5 at t = 6.5, full at 7, 0.5 again at 7.5.
    if (t > 6 && t < 8) drawPicture(bmpTextures[43], 272, 236, 256, 128, t < 7 ? t - 6 : 8 - t);
    advanceCountdown();
    endOverlay();
}

void showFinishResults() {
    beginOverlay();
    if (raceTimer > 1.0f) {
        // Reached on every frame above 1 s, so paying only once is up to payCareerAward.
        payCareerAward();
        printFinishTexts();
    }
    // A frameTime of 2 adds 0.02 to the timer.
    raceTimer += 0.01f * frameTime;
    if (raceTimer > 10.0f) leaveRace();
    endOverlay();
}
