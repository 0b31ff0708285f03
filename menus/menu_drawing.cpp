/*
 * Paints a menu frame in a fixed 800 x 600 overlay with y upwards, whatever the window size.
 * drawMenu runs the frame: it eases the buttons, advances the pulse clock, lays the scene and glow
 * textures over the whole area, then draws the current screen and the cursor. Buttons combine the
 * slide offsets and hover flags with two blended layers. Drawing the cursor also updates mouseX
 * and mouseY, which the click handling reads, so hit tests depend on this running. The helpers
 * change blending, depth test and colour without restoring them.
 */
#include "menus/menu_drawing.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/bmp_textures.h"
#include "graphics/bitmap_font.h"
#include "graphics/garage_backdrop.h"
#include "graphics/render_targets.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "menus/menu_screens.h"
#include "menus/window_proc.h"
#include "platform/window.h"
#include "platform/frame_time.h"
#include "shell/settings.h"

float menuClock = 0.0f;
int32_t cursorScreenPos[2] = {0, 0};
// Replaceable source of the cursor position; when null, drawCursor uses (0, 0).
bool (*cursorReader)(int* x, int* y) = getCursorPos;

// Texture corner (s0, t0) goes to (x0, y0), so swapping t0 and t1 flips the picture. Texture,
// colour and blending are the caller's to set.
void texturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1) {
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glEnd();
}

// An index outside the table gives 0, which OpenGL treats as its default texture.
uint32_t menuTexture(int32_t index) {
    return index >= 0 && index < kBmpTextureCount ? bmpTextures[index] : 0;
}

// Multiplies the picture with what is already there: white leaves it, black darkens it to black.
static void multiplyBlend() { glBlendFunc(GL_DST_COLOR, GL_ZERO); }
// Adds the picture to what is there, so black leaves it unchanged.
static void addBlend() { glBlendFunc(GL_ONE, GL_ONE); }

void drawPanel(int32_t textureIndex) {
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    multiplyBlend();
    glBindTexture(GL_TEXTURE_2D, menuTexture(textureIndex));
    texturedQuad(0, 0, 800, 600, 0, 0, 1, 1);
    glDisable(GL_BLEND);
}

// The frame's two layers on the quad (-74, yBottom) to (74, yTop).
static void buttonFrame(float yBottom, float yTop, float tBottom, float tTop) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    // The multiplied layer goes first; the other way round it would darken the added light too.
    multiplyBlend();
    glBindTexture(GL_TEXTURE_2D, menuTexture(12));
    texturedQuad(-74, yBottom, 74, yTop, 0, tBottom, 1, tTop);
    addBlend();
    glBindTexture(GL_TEXTURE_2D, menuTexture(17));
    texturedQuad(-74, yBottom, 74, yTop, 0, tBottom, 1, tTop);
    glDisable(GL_BLEND);
    // Leaves the depth test on, whatever it was before; drawSmallButton leaves it off.
    glEnable(GL_DEPTH_TEST);
}

// Mostly in height: the frame breathes about its anchored edge.
static void pulseScale(bool hovered) {
    // At full swing a frame 74 high varies by about 5.9 units, one 148 wide by about 3.
    if (hovered) glScalef(1.0f + 0.02f * std::sin(menuClock), 1.0f + 0.08f * std::sin(menuClock), 1.0f);
}

void drawBottomButton(bool hovered) {
    glPushMatrix();
    // The frame spans -74 to 74, so this puts its left edge at the caller's origin. Scaling after
    // the move keeps y 0 of the frame fixed, here 15 units below the screen edge, so the pulse
    // grows upwards.
    glTranslatef(74, -15, 0);
    pulseScale(hovered);
    buttonFrame(0, 74, 0, 1);
    glPopMatrix();
}

void drawTopButton(bool hovered) {
    glPushMatrix();
    glTranslatef(74, 15, 0);
    pulseScale(hovered);
    // The same picture flipped: its bottom edge hangs at the top.
    buttonFrame(-74, 0, 1, 0);
    glPopMatrix();
}

void drawStatBar(float value) {
    // Values up to 0.4 draw nothing. A value of 1.0 gives a span of 0.6: 360 units wide, with the
    // texture running to 0.99, so a longer bar shows more of the picture instead of stretching it.
    const float span = value - 0.4f;
    if (span <= 0.0f) return;
    glBindTexture(GL_TEXTURE_2D, menuTexture(33));
    texturedQuad(0, 0, span * 600.0f, 10, 0, 0, span * 1.65f, 1);
}

void drawSmallButton(bool hovered) {
    glPushMatrix();
    pulseScale(hovered);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    multiplyBlend();
    glBindTexture(GL_TEXTURE_2D, menuTexture(12));
    texturedQuad(-50, -10, 50, 10, 0, 0, 1, 1);
    addBlend();
    glBindTexture(GL_TEXTURE_2D, menuTexture(17));
    texturedQuad(-50, -10, 50, 10, 0, 0, 1, 1);
    glDisable(GL_BLEND);
    glPopMatrix();
}

void drawListMarkers(int32_t row) {
    // Rows count downwards from 0: row 0 lies at 295, row 3 at 202.
    const float y = 295.0f - 31.0f * static_cast<float>(row);
    static const float kColumns[2] = {520.0f, 675.0f};
    for (float x : kColumns) {
        glPushMatrix();
        glTranslatef(x, y, 0);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        multiplyBlend();
        glBindTexture(GL_TEXTURE_2D, menuTexture(31));
        texturedQuad(0, 0, 28, 28, 0, 0, 1, 1);
        addBlend();
        glBindTexture(GL_TEXTURE_2D, menuTexture(32));
        texturedQuad(0, 0, 28, 28, 0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glPopMatrix();
    }
}

void placeBottomButton(int32_t column, const char* label, int32_t labelX) {
    // Column must be 1 to 5; it selects both the offset and the hover flag without a check.
    const float offset = bottomButtonOffsets[column - 1];
    glPushMatrix();
    glTranslatef(10.0f + 158.0f * static_cast<float>(column - 1), offset, 0);
    drawBottomButton(hoverFlags[column - 1] != 0);
    glPopMatrix();
    // The label shares the offset and so slides with its frame, 15 units above the rest height.
    printText(labelX, static_cast<int>(offset + 15.0f), 1.0f, 1, "%s", label);
}

// Offset entry and hover flag are given apart from the column, because a screen may leave columns
// out while its offsets are counted from left to right.
void placeTopButton(int32_t column, int32_t offsetEntry, int32_t hoverFlag, const char* label, int32_t labelX,
                    int32_t labelRise) {
    const float offset = topButtonOffsets[offsetEntry];
    glPushMatrix();
    glTranslatef(10.0f + 158.0f * static_cast<float>(column - 1), 600.0f + offset, 0);
    drawTopButton(hoverFlags[hoverFlag] != 0);
    glPopMatrix();
    // No 600 is added here, so labelRise is the label's full height above the bottom edge at rest.
    printText(labelX, static_cast<int>(offset + static_cast<float>(labelRise)), 1.0f, 1, "%s", label);
}

// Scales window pixels to the 800-wide overlay: 640 * 1.25 and 1024 * 0.78125 both give 800.
// Fractions are cut off, and an unknown resolution index keeps the last position.
void mapCursorToOverlay(int32_t screenX, int32_t screenY) {
    float scale;
    switch (settings.resolutionIndex) {
    case 0: scale = 1.25f; break;
    case 1: scale = 1.0f; break;
    case 2: scale = 0.78125f; break;
    default: return;
    }
    mouseX = static_cast<int32_t>(static_cast<float>(screenX) * scale);
    mouseY = static_cast<int32_t>(static_cast<float>(screenY) * scale);
}

static void drawCursor() {
    int x = 0, y = 0;
    if (cursorReader) cursorReader(&x, &y);
    cursorScreenPos[0] = x;
    cursorScreenPos[1] = y;
    mapCursorToOverlay(x, y);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, menuTexture(14));
    glPushMatrix();
    // Flips y, which the mouse counts from the top. The arrow's tip is 20 above its origin, so for
    // mouseY 100 the origin is at 480 and the tip at 500, exactly 600 - 100.
    glTranslatef(static_cast<float>(mouseX), static_cast<float>(580 - mouseY), 0);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0.5f, 1);
    glVertex2f(0, 20);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(15, 5);
    glEnd();
    glPopMatrix();
}

void drawMenu() {
    slideMenuButtons();
    // One full pulse takes 2 pi / 0.2, about 31 units of frameTime.
    menuClock += 0.2f * frameTime;
    const bool menu = isMenuScreen(screenId);

    glColor4f(1, 1, 1, 1);
    if (menu) drawGarageBackdrop();

    glMatrixMode(GL_PROJECTION);
    // Only the projection is saved and put back; the modelview is overwritten and ends as the
    // identity.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);

    glDisable(GL_BLEND);
    // The scene is copied without blending and replaces what was there; the glow is then added on
    // top.
    glBindTexture(GL_TEXTURE_2D, renderTargets.scene);
    texturedQuad(0, 0, 800, 600, 0, 0, 1, 1);
    glEnable(GL_BLEND);
    addBlend();
    glBindTexture(GL_TEXTURE_2D, renderTargets.glow);
    texturedQuad(0, 0, 800, 600, 0, 0, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // For the race no buttons are drawn, but the scene, glow and cursor still are.
    if (menu) drawMenuScreen(screenId);

    // Comes last so that the cursor lies over the buttons.
    drawCursor();

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
