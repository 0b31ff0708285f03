/*
 * Draws the part of a menu frame that belongs to the current screen, in the 800 x 600 overlay with
 * y up. drawMenuScreen picks one function by screen, which lays down its panel, texts, stat bars
 * and buttons from the shared career, selection and settings state. Apart from refreshing
 * playerStats, the screens only draw; clicks and hover flags are worked out elsewhere. The button
 * columns and flags used here therefore have to match the tables in window_proc.cpp. textAlpha and
 * textColor are shared by the text calls, so a screen that changes them puts them back to 1 and 0
 * before it ends.
 */
#include "menus/menu_screens.h"

#include <GL/gl.h>

#include <cmath>

#include "graphics/bitmap_font.h"
#include "menus/menu_buttons.h"
#include "menus/menu_drawing.h"
#include "menus/menu_state.h"
#include "menus/window_proc.h"
#include "race/career.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "vehicles/car.h"

namespace {

// The text goes through "%s", so a percent sign in a caption is printed and not read as a format.
void large(int32_t x, int32_t y, const char* text) { printLargeText(x, y, 1, "%s", text); }
void small(int32_t x, int32_t y, const char* text) { printText(x, y, 1.0f, 1, "%s", text); }

// Swings between base - 1 and base + 1: a base of 1.1 gives 0.1 to 2.1, so the text never fades
// out fully, while 1.0 lets it reach 0. At 20 clock units per second one blink takes about 0.45 s.
float blinkAlpha(float base) { return std::sin(0.7f * menuClock) + base; }

// drawStatBar works at the current origin, so the origin is moved for one bar and restored for the
// next piece. A rating of 1.0 gives a bar 360 wide, which from x 364 ends at 724.
void statBarAt(float x, float y, float value) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    drawStatBar(value);
    glPopMatrix();
}

void drawMainMenu() {
    drawPanel(15);
    glEnable(GL_BLEND);
    glPushMatrix();
    glTranslatef(175, 390, 0);
    // The title takes two passes over the same rectangle. This one multiplies the picture by
    // texture 21, so its black parts cut a dark shape and its white parts change nothing.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, menuTexture(21));
    texturedQuad(0, 0, 450, 225, 0, 0, 1, 1);
    // The second pass adds texture 22 into that shape; where it is black the picture stays as it
    // was. Swapping the passes would darken the title itself.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, menuTexture(22));
    texturedQuad(0, 0, 450, 225, 0, 0, 1, 1);
    glPopMatrix();
    glDisable(GL_BLEND);
    placeBottomButton(1, "   Career", 15);
    placeBottomButton(2, " Fast Racing", 173);
    placeBottomButton(3, "   Options", 331);
    placeBottomButton(4, "    Quit", 487);
}

void drawQuitConfirm() {
    drawPanel(15);
    large(224, 350, "Do you realy want to quit?");
    placeBottomButton(1, "Yes", 64);
    placeBottomButton(5, "No", 695);
}

void drawCareerMenu() {
    drawPanel(15);
    large(265, 350, "Dovrak Driver Career");
    placeBottomButton(2, " New game", 188);
    placeBottomButton(3, "  Load game", 328);
    placeBottomButton(4, "  Back", 508);
}

void drawGarage() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    // Has to run before the bars, which read playerStats. For a car outside the arrays it writes
    // nothing, so the bars keep the previous ratings.
    updatePlayerStats();
    statBarAt(364, 492, playerStats.power);
    statBarAt(364, 452, playerStats.speed);
    statBarAt(364, 412, playerStats.suspension);

    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    if (!carIsUnlocked(selectedCar)) {
        // Two added layers: the mark shows brighter than its picture.
        glBlendFunc(GL_ONE, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, menuTexture(37));
        texturedQuad(250, 100, 550, 400, 0, 0, 1, 1);
        texturedQuad(250, 100, 550, 400, 0, 0, 1, 1);
    }
    // The panel multiplies whatever is already drawn, so the bars and the lock mark take its
    // shading, while the texts and buttons that follow do not.
    drawPanel(19);

    large(355, 558, "Garage");
    small(359, 512, "Power");
    small(359, 472, "Speed");
    small(359, 432, "Suspension");
    placeBottomButton(1, "  Back", 35);
    placeBottomButton(2, " Prev car", 187);
    placeBottomButton(3, "Next car", 351);
    placeBottomButton(4, "  Tuning", 501);
    placeBottomButton(5, "   Race", 655);
}

// White, red while not yet open, green once all its races hold a podium.
int32_t competitionColour(int32_t k) {
    // Tested first, so a competition that is not open stays red whatever its placings say. With
    // highestCompetition 1, k = 2 returns 1 (red), and k = 1 goes on to look at tracks 3, 4 and 5.
    if (highestCompetition < k) return 1;
    for (int32_t r = 0; r < 3; r++)
        if (!hasPodiumPlace(3 * k + r)) return 0;
    return 2;
}

void drawRaceChoice() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    drawPanel(20);
    large(300, 470, "Choice of race");
    placeBottomButton(1, "  Back", 35);
    placeBottomButton(5, "  Race", 660);
    // There is no button in column 3, so column, offset entry and hover flag run apart: column 4
    // uses entry 2 and flag 7. The flags are the ones kRaceChoiceButtons sets.
    placeTopButton(1, 0, 5, "< Competition", 12, 569);
    placeTopButton(2, 1, 6, "Competition >", 170, 569);
    placeTopButton(4, 2, 7, "< Race", 517, 569);
    placeTopButton(5, 3, 8, "Race >", 675, 569);

    static const char* const kCompetitions[5] = {"1-st Competition", "2-nd Competition", "3-rd Competition",
                                                 "4-th Competition", "5-th Competition"};
    for (int32_t k = 0; k < 5; k++) {
        // Only the selected row blinks. The alpha is set on every pass, so the blink does not
        // carry over to the next row.
        textAlpha = selectedCompetition == k ? blinkAlpha(1.1f) : 1.0f;
        textColor = competitionColour(k);
        large(62, 400 - 50 * k, kCompetitions[k]);
    }
    static const char* const kRaces[3] = {"First race", "Second race", "Third race"};
    for (int32_t r = 1; r <= 3; r++) {
        textAlpha = selectedRace == r ? blinkAlpha(1.1f) : 1.0f;
        // selectedCompetition counts from 0 but selectedRace from 1, hence the - 1: competition 2
        // with race 3 reads track 2 x 3 + 3 - 1 = 8.
        textColor = hasPodiumPlace(selectedCompetition * 3 + r - 1) ? 2 : 0;
        large(544, 400 - 50 * r, kRaces[r - 1]);
    }
    // Both loops leave the last row's alpha and colour behind; without this reset, later texts
    // would blink or come out coloured.
    textAlpha = 1.0f;
    textColor = 0;
    glColor4f(1, 1, 1, 1);
}

void drawTuning() {
    drawPanel(18);
    updatePlayerStats();
    statBarAt(352, 244, playerStats.power);
    statBarAt(352, 204, playerStats.speed);
    statBarAt(352, 164, playerStats.suspension);
    small(346, 264, "Power");
    small(346, 224, "Speed");
    small(346, 184, "Suspension");
    placeBottomButton(1, "  Back", 36);

    // Package p sits in column 1, 3 or 5 but uses offset entry p and hover flag 5 + p: package 1
    // is column 3, entry 1, flag 6. trackTuningPackages relies on the same numbering.
    static const int32_t kColumns[kTuningPackages] = {1, 3, 5};
    static const int32_t kEstablishedX[kTuningPackages] = {24, 340, 656};
    static const int32_t kBuyX[kTuningPackages] = {53, 369, 685};
    for (int32_t p = 0; p < kTuningPackages; p++) {
        // The range check comes first and stops the array read for a car outside the arrays; such
        // a car shows " Buy" on all three packages.
        const bool bought = carInRange(selectedCar) && tuningBought[selectedCar][p] != 0;
        placeTopButton(kColumns[p], p, 5 + p, bought ? "Established" : " Buy", bought ? kEstablishedX[p] : kBuyX[p],
                       573);
    }

    // Each string runs across all three package columns, and the spaces inside it do the aligning.
    // Changing a word means adjusting the spaces after it.
    small(4, 498, "Tuning Package 1.            Tuning Package 2.        Tuning Package 3.");
    small(4, 478, "Sport air filter,            Sport cylinder heads,    Professional shocks and");
    small(4, 458, "exhaust pipes,               exhaust header,          springs,");
    small(4, 438, "sport shocks and             professional tires,      sport intake manifold,");
    small(4, 418, "springs,                     sport fuel rail.         forced induction.");
    small(4, 398, "oil cooler.");
    small(4, 378, "Cost - 200.                  Cost - 400.              Cost - 800.");
    printLargeText(335, 20, 1, "Your money: %2i", money);
}

void drawInformation() {
    drawPanel(16);
    large(315, 530, "Information");
    struct Line {
        int32_t y;
        const char* text;
    };
    // The size is fixed at 16, so removing a line without lowering it would leave an entry with a
    // null text for the loop to print. Steps of 20 in y are lines, steps of 40 start a paragraph.
    static const Line kLines[16] = {
        {490, "Our next game takes the racing off the circuits and into the city."},
        {470, "You drive a delivery van through the streets of a town at night,"},
        {450, "between the traffic, the tram lines and the closed bridges."},
        {430, "Every street is open to you: the shortest way is the one you find."},
        {410, "The town changes with the hours, and so do its shortcuts."},
        {390, "The game has two modes of play."},
        {350, "In the first mode you take orders across the town and deliver"},
        {330, "them on time; every parcel brought in time adds to your pay,"},
        {310, "and the pay buys faster vans and better tyres."},
        {270, "In the second mode you race the other drivers of the town"},
        {250, "from one end of it to the other, by any way you like."},
        {210, "Both modes run on the same town, by day and by night,"},
        {190, "in rain and in fog, with the lamps and the lights of the traffic"},
        {170, "shining on the wet roads."},
        {130, "Look for it on our web page, which opens when you leave the game."},
        {110, "Thank you for playing."},
    };
    for (const Line& line : kLines) small(-1, line.y, line.text);
    placeBottomButton(3, "Back", 373);
}

void drawPause() {
    drawPanel(15);
    large(357, 350, "Pause");
    placeBottomButton(2, " Continue", 187);
    placeBottomButton(3, " Restart", 347);
    placeBottomButton(4, " Finish", 509);
}

// A width outside the three listed gives nullptr, which optionRow takes as no value to show; the
// two depth functions below do the same.
const char* resolutionText(int32_t width) {
    switch (width) {
    case 640: return "640x480";
    case 800: return "800x600";
    case 1024: return "1024x768";
    default: return nullptr;
    }
}

const char* colourDepthText(int32_t bits) {
    return bits == 16 ? "16 bit" : bits == 32 ? "32 bit" : nullptr;
}

const char* depthBufferText(int32_t bits) {
    return bits == 16 ? "16 bit" : bits == 24 ? "24 bit" : nullptr;
}

void optionRow(int32_t y, const char* label, int32_t valueX, const char* value) {
    small(250, y, label);
    // A null value must not reach "%s", so an unknown setting shows its label alone.
    if (value) small(valueX, y, value);
}

void drawOptions() {
    drawPanel(16);
    placeBottomButton(1, "  Apply", 34);
    placeBottomButton(5, "  Back", 669);
    large(320, 550, " Options");
    // The notice blinks down to nothing with base 1.0; the alpha is put back at once so that the
    // option rows below stay steady.
    if (applyPressed) {
        textAlpha = blinkAlpha(1.0f);
        small(140, 100, "   Changes will be applied after reload of game.");
        textAlpha = 1.0f;
    }
    optionRow(450, "Display resolution:", 455, resolutionText(settings.screenWidth));
    optionRow(400, "Color depth:", 460, colourDepthText(settings.colourBits));
    optionRow(350, "Depth buffer:", 460, depthBufferText(settings.depthBits));
    optionRow(250, "Sound:", 460, settings.soundEnabled ? "Yes" : "No");
    optionRow(200, "Music:", 460, settings.musicEnabled ? "Yes" : "No");
}

}  // namespace

void drawMenuScreen(GameScreen screen) {
    switch (screen) {
    case GameScreen::MainMenu: drawMainMenu(); break;
    case GameScreen::QuitConfirm: drawQuitConfirm(); break;
    case GameScreen::CareerMenu: drawCareerMenu(); break;
    case GameScreen::Garage: drawGarage(); break;
    case GameScreen::RaceChoice: drawRaceChoice(); break;
    case GameScreen::Tuning: drawTuning(); break;
    case GameScreen::Information: drawInformation(); break;
    case GameScreen::Pause: drawPause(); break;
    case GameScreen::Options: drawOptions(); break;
    // Screens without a case, the race among them, add nothing to the frame.
    default: break;
    }
}
