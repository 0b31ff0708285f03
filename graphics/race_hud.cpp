/*
 * Draws the race overlay in a fixed 800 x 600 coordinate space that glOrtho stretches over the
 * viewport, whatever the window's size. drawHud sets that projection and runs the layers back to
 * front: the scene image, the glow added onto it, the gauges and the arrow, and last the texts,
 * under the caller's projection again. The picture steps share beginArtStep and endArtStep for
 * their GL state and set their own blend function in between. The needle angle, the drift text's
 * look and the arrow are worked out in functions that make no GL calls, from arguments and the
 * shared race state.
 */
#include "graphics/race_hud.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/bmp_textures.h"
#include "assets/tga_texture.h"
#include "graphics/bitmap_font.h"
#include "graphics/render_targets.h"
#include "graphics/sky_box.h"
#include "math/heading.h"
#include "math/vec_functions.h"
#include "physics/physics.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "vehicles/car.h"

namespace {

constexpr float kDegreesPerRadian = 57.296f;

// Takes its vector by value, so the caller's vector keeps its length.
PhysVec unit(PhysVec v) {
    v.normalize();
    return v;
}

// An unloaded TGA holds the all-ones name, which no texture has: 0 stands in.
GLuint boundName(const TgaTexture& texture) {
    return texture.glName == kUnloadedTexture ? 0 : texture.glName;
}

void texturedQuad(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glEnd();
}

// Goes in pairs with endArtStep. White is set because the current colour tints the texture, so a
// step that wants a tint must set it after this call. The blend function is left to the step.
void beginArtStep() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

// Puts back the depth test and blending only: lighting stays off, and the colour and blend
// function stay as the step left them.
void endArtStep() {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// BMP art has no alpha: a multiply layer darkens, an add layer lights.
void multiplyThenAdd(uint32_t multiplyTexture, uint32_t addTexture, float left, float bottom, float right,
                     float top) {
    // The window's colour times the texel: white keeps the scene, black blots it out. This layer
    // has to come first, since it would also darken the light that the second layer adds.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glBindTexture(GL_TEXTURE_2D, multiplyTexture);
    texturedQuad(left, bottom, right, top);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, addTexture);
    texturedQuad(left, bottom, right, top);
}

// True when the bound 2D texture has the viewport's size: a quad over the
// whole viewport then samples each texel at its centre.
bool texelPerPixel() {
    GLint viewport[4], w = 0, h = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    return viewport[0] == 0 && viewport[1] == 0 && viewport[2] == w && viewport[3] == h;
}

void drawSceneImages() {
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, renderTargets.scene);
    // Sampled at texel centres, linear filtering gives the nearest texel:
    // nearest filtering gives the same picture for a quarter of the work.
    const bool nearest = texelPerPixel();
    // Where the window still holds the scene copy, drawing it again would
    // change no pixel.
    if (!(nearest && windowHoldsSceneImage)) {
        // The filter belongs to the texture object, not to this draw, so it goes back to linear
        // below for whatever samples the scene image next.
        if (nearest) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        if (nearest) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        texturedQuad(0, 0, 800, 600);
        if (nearest) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        if (nearest) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Cleared on both paths, because the glow quad below changes the window and it no longer
    // matches the scene image.
    windowHoldsSceneImage = false;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, renderTargets.glow);
    texturedQuad(0, 0, 800, 600);
    glDisable(GL_BLEND);
}

void drawTachometer(float rpm) {
    beginArtStep();
    glPushMatrix();
    // Moves the 200 x 200 dial to 606..806 by -6..194, which puts its centre at (706, 94), the
    // point the needle turns about below.
    glTranslatef(6, -6, 0);
    multiplyThenAdd(bmpTextures[6], bmpTextures[7], 600, 0, 800, 200);
    glPopMatrix();
    endArtStep();

    beginArtStep();
    glPushMatrix();
    glTranslatef(706, 94, 0);
    glRotatef(tachometerNeedleAngle(rpm), 0, 0, 1);
    // The quad reaches from 6 below the pivot to 104 above it, so at angle 0 the needle points
    // straight up and turns about a point near its lower end.
    multiplyThenAdd(bmpTextures[8], bmpTextures[9], -11, -6, 11, 104);
    glPopMatrix();
    endArtStep();
}

void drawTurnArrow(const TurnArrow& arrow) {
    if (!arrow.shown) return;
    glPushMatrix();
    glTranslatef(400, 495, 0);
    beginArtStep();
    // Has to follow beginArtStep, which sets the colour to white. With the blend function below,
    // alpha scales how much light the arrow adds, so it fades out with arrow.fade.
    glColor4f(arrow.color[0], arrow.color[1], arrow.color[2], arrow.color[3]);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, bmpTextures[27]);
    // Applied after the translation to (400, 495), so the quad turns about its own centre and not
    // about the corner of the screen.
    glRotatef(arrow.rotation, 0, 0, 1);
    // A pulse of 1 gives a steady 82 unit square; a sharp turn swings the half size between 32 and
    // 48.
    const float half = 40 + arrow.pulse;
    texturedQuad(-half, -half, half, half);
    glPopMatrix();
    endArtStep();
}

void drawTopBar() {
    beginArtStep();
    multiplyThenAdd(bmpTextures[30], bmpTextures[29], 0, 536, 800, 600);
    endArtStep();
}

void drawNitroGauge(float nitro) {
    beginArtStep();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glTranslatef(-30, -5, 0);
    // Nitro 50 gives f = 0.5: the quad is 100 high and shows the lower half of the texture.
    // Amounts above 100 count as 100.
    float f = nitro * 0.01f;
    if (f > 1) f = 1;
    // Written as a negated test so that a NaN also ends up as an empty gauge.
    if (!(f > 0)) f = 0;
    // The fill is cut at the level, not squeezed into it.
    glBindTexture(GL_TEXTURE_2D, boundName(tgaTextures[10]));
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(200, 0);
    glTexCoord2f(1, f);
    glVertex2f(200, 200 * f);
    glTexCoord2f(0, f);
    glVertex2f(0, 200 * f);
    glEnd();
    // Drawn after the fill and over the full square, so it lies on top of the fill at any level.
    glBindTexture(GL_TEXTURE_2D, boundName(tgaTextures[9]));
    texturedQuad(0, 0, 200, 200);
    glPopMatrix();
    endArtStep();
}

// One clock line: the label with minutes, then seconds and hundredths laid
// into the blanks of the same line.
void printClock(int32_t y, const char* label, const RaceClock& clock) {
    printText(582, y, 1.0f, 1, label, clock.minutes);
    // The blanks must match the labels in printHudTexts: each has 12 characters and a two-place
    // number, so the minutes end after 14 characters, where the colon stands, and the point before
    // the hundredths follows after 17. A label of another length would run into them.
    printText(582, y, 1.0f, 1, "              :%2i", clock.seconds);
    printText(582, y, 1.0f, 1, "                 .%2i", truncateToInt(clock.hundredths));
}

void printHudTexts(const Car& player) {
    printLargeText(727, 37, 1, "%2i", truncateToInt(speedometerSpeed * 8.5f));
    printText(732, 17, 1.0f, 1, "Km/h");

    const DriftTextStyle drift = driftTextStyle(driftPoints);
    if (drift.shown) {
        // Alpha and colour are shared text state, not arguments, so they are put back to 1 and 0
        // after this one print; the lap and clock texts would otherwise take on the drift text's
        // look.
        textAlpha = drift.alpha;
        textColor = drift.color;
        printLargeText(330, 380, 1, "Drift: +%2i", truncateToInt(driftPoints));
        textAlpha = 1;
        textColor = 0;
    }

    printLargeText(16, 570, 1, " Lap: /");
    // Both 0 and 1 laps started show as lap 1, so the display never reads lap 0.
    printLargeText(16, 570, 0, "    %2i", player.lapsStarted < 2 ? 1 : player.lapsStarted);
    printLargeText(16, 570, 0, "      %2i", lapCount);

    printClock(580, "Race Time   %2i", raceTime);
    printClock(562, "Current Lap %2i", lapTime);
    printClock(544, "Best Lap    %2i", bestLapTime);
}

void printPlace() {
    printLargeText(7, 543, 1, "Place: /");
    printLargeText(7, 543, 0, "     %2i", playerPlace);
    printLargeText(7, 543, 0, "       %2i", 4);
}

}  // namespace

// The needle falls 0.035 degrees per rpm: 4000 rpm gives a = 105 and an angle of 47.5. The negated
// test also sends a NaN to the rest position.
float tachometerNeedleAngle(float rpm) {
    float a = (rpm - 1000) * 0.035f;
    if (!(a >= 0)) a = 0;
    if (a > 243) a = 243;
    return 152.5f - a;
}

// The colour tests run from low to high and the later one wins: 60 points pass both and end as 1.
// The alpha has no lower limit, but points low enough to make it negative also leave shown false.
// 2.5 points give alpha 0.5.
DriftTextStyle driftTextStyle(float points) {
    DriftTextStyle style;
    style.shown = points > 0.05f;
    style.alpha = points / 5;
    if (style.alpha > 1) style.alpha = 1;
    style.color = 0;
    if (points > 25) style.color = 2;
    if (points > 50) style.color = 1;
    return style;
}

// Compares the leg that ends at point n with the leg that starts there, and the car's direction of
// travel with the first of them. An early return hands back the zeroed arrow, whose shown is
// false.
TurnArrow nextTurnArrow(const PhysVec& position, const PhysVec& velocity, int32_t n) {
    TurnArrow arrow = {};
    // An empty route or a point outside it has no legs to show.
    if (routePointCount < 1 || routePointCount > kMaxRoutePoints || n < 0 || n >= routePointCount) return arrow;
    // The route is a closed loop. With 4 points, n = 3 has next 0 and previous 2, and n = 0 has
    // previous 3.
    const int32_t next = n + 1 >= routePointCount ? 0 : n + 1;
    const int32_t previous = n - 1 < 0 ? routePointCount - 1 : n - 1;
    PhysVec a, b, c;
    a.set(routePoints[n].x, routePoints[n].y, routePoints[n].z);
    b.set(routePoints[next].x, routePoints[next].y, routePoints[next].z);
    c.set(routePoints[previous].x, routePoints[previous].y, routePoints[previous].z);

    const PhysVec d1 = unit(PhysVec::difference(a, c));
    const PhysVec d2 = unit(PhysVec::difference(b, a));
    const PhysVec v = unit(velocity);
    arrow.turn = static_cast<float>(headingDifference(d1, d2));
    const PhysVec toPoint = PhysVec::difference(position, a);
    // Works on the squared distance, so no root is needed: at 100 units it is (30000 - 10000) *
    // 0.0000333, about 0.67. Beyond about 173 units it turns negative.
    arrow.fade = (30000 - (toPoint.x * toPoint.x + toPoint.y * toPoint.y + toPoint.z * toPoint.z)) * 0.0000333f;
    const float deviation = static_cast<float>(headingDifference(d1, v)) * kDegreesPerRadian;

    arrow.shown = std::fabs(deviation) < 35 && !countdownRunning && !raceFinished;
    // 0.785 radians is about 45 degrees; gentler turns keep a constant size.
    arrow.pulse = std::fabs(arrow.turn) > 0.785f ? 8 * std::sin(markerClock * 0.05f) : 1;
    // Blends from green to red with the angle, on either side. Going straight gives red 0 and
    // green equal to fade; 45 degrees gives about 0.5 red; 90 degrees gives red 1 and leaves no
    // green.
    const float sharpness = std::fabs(0.637f * arrow.turn);
    arrow.color[0] = sharpness;
    arrow.color[1] = arrow.fade - sharpness;
    arrow.color[2] = 0;
    arrow.color[3] = arrow.fade;
    arrow.rotation = arrow.turn * kDegreesPerRadian;
    // Only the drawn angle is limited: a turn of 120 degrees shows as 90, while turn keeps its
    // full value for the pulse and the colour.
    if (arrow.rotation > 90) arrow.rotation = 90;
    if (arrow.rotation < -90) arrow.rotation = -90;
    return arrow;
}

// The caller's projection is saved on its stack and comes back before the texts are printed. The
// modelview is overwritten without being saved, so a caller that still needs its camera matrix has
// to load it again.
void drawHud() {
    const Car& player = cars[0];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    // The race frame leaves fog on; at the overlay's depth it changes no
    // colour, but it still costs its work on every pixel.
    const bool fogged = glIsEnabled(GL_FOG);
    glDisable(GL_FOG);

    drawSceneImages();
    drawTachometer(player.rpm);
    // A car without a physics body has no position or velocity to read, so it gets no arrow.
    if (player.body)
        drawTurnArrow(nextTurnArrow(player.body->getPosition(), player.body->getVelocity(), player.nextRoutePoint));
    drawTopBar();
    drawNitroGauge(player.nitro);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);

    printHudTexts(player);
    rebuildStandings();
    printPlace();
    glDisable(GL_BLEND);
    if (fogged) glEnable(GL_FOG);
}
