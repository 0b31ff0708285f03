#include "race/race_finish.h"

#include <GL/gl.h>

#include "assets/bmp_textures.h"
#include "audio/game_sounds.h"
#include "graphics/bitmap_font.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/track_loading.h"
#include "platform/frame_time.h"
#include "shell/settings.h"

uint8_t newCarMessageShown = 0;

namespace {

constexpr int kCompetitions = 5;
constexpr int kRacesPerCompetition = 3;
constexpr int kCarsOpenedByPoints = 16;  // entries 1 to 16; 0 is always open, 17 never by points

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

bool competitionComplete(int c) {
    for (int r = 0; r < kRacesPerCompetition; r++)
        if (!hasPodiumPlace(c * kRacesPerCompetition + r)) return false;
    return true;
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

void advanceCountdown() {
    if (frameTime < 9.5f) raceTimer += 0.01f * frameTime;
    if (raceTimer > 6.0f) countdownRunning = 0;
    if (raceTimer > 10.0f) raceTimer = 0;
}

void drawCountdown() {
    beginOverlay();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    const float t = raceTimer;
    if (t > 3 && t < 4) drawPicture(bmpTextures[46], 336, 236, 128, 128, t - 3);
    if (t > 4 && t < 5) drawPicture(bmpTextures[45], 336, 236, 128, 128, t - 4);
    if (t > 5 && t < 6) drawPicture(bmpTextures[44], 336, 236, 128, 128, t - 5);
    if (t > 6 && t < 8) drawPicture(bmpTextures[43], 272, 236, 256, 128, t < 7 ? t - 6 : 8 - t);
    advanceCountdown();
    endOverlay();
}

void payCareerAward() {
    if (careerRewardPending) {
        const int32_t c = selectedCompetition;
        const int32_t r = selectedRace;
        // The selection indexes the places; one outside the career's races pays money only.
        const bool knownRace = c >= 0 && c < kCompetitions && r >= 1 && r <= kRacesPerCompetition;
        const int placing = c * kRacesPerCompetition + r - 1;
        if (knownRace && !hasPodiumPlace(placing) && playerPlace >= 1 && playerPlace <= 3) {
            careerPoints += 100;
            racePlacings[placing].place = playerPlace;
            if (competitionComplete(c)) {
                if (c == highestCompetition && highestCompetition < 4) highestCompetition++;
                selectedCompetition = highestCompetition;
                selectedRace = 1;
            }
        }
        for (int k = 1; k <= kCarsOpenedByPoints; k++) {
            if (careerPoints < 100 * k) continue;
            if (!carUnlocked[k]) newCarMessageShown = 1;
            carUnlocked[k] = 1;
        }
        money += 1000 - 250 * playerPlace;
    }
    careerRewardPending = 0;
}

void leaveRace() {
    if (careerRace) {
        screenId = GameScreen::Garage;
    } else {
        screenId = GameScreen::MainMenu;
        selectedCar = 0;
        selectedCompetition = 0;
        selectedRace = 1;
    }
    careerRewardPending = 0;
    careerRace = 0;
    unloadTrack();
    if (settings.soundEnabled) clickSound.play();
    resetMenuButtons();
}

void showFinishResults() {
    beginOverlay();
    if (raceTimer > 1.0f) {
        payCareerAward();
        printFinishTexts();
    }
    raceTimer += 0.01f * frameTime;
    if (raceTimer > 10.0f) leaveRace();
    endOverlay();
}
