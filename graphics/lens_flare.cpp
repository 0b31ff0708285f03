/*
 * Draws a flare for the fixed light as flat shapes over the finished scene. The light is projected
 * to the window, the depth buffer tells how much of it is uncovered, and the resulting intensity
 * scales the sizes and opacities of streak, glare, star and ghosts. The scene must already be in
 * the depth buffer, and its modelview and projection must be current, with modelview as the matrix
 * mode.
 */
#include "graphics/lens_flare.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "graphics/shader_programs.h"

namespace {

struct FlareGhost {
    // A negative k puts the ghost across the screen centre: with the source at x = 0.5, k = -0.4
    // gives x = -0.2.
    float k;        // centre = k times the source's screen position
    float rho;      // radius, times the intensity
    float rim[3];   // rim colour r, g, b
};

const FlareGhost kGhosts[13] = {
    {0.7f, 0.2f, {1, 1, 1}},    {0.6f, 0.3f, {1, 0.5f, 0.5f}}, {0.4f, 0.4f, {1, 1, 1}},
    {0.3f, 0.6f, {1, 1, 0.5f}}, {0.2f, 0.5f, {1, 1, 1}},       {-0.1f, 0.4f, {0.5f, 1, 0.5f}},
    {-0.2f, 0.3f, {1, 1, 1}},   {-0.4f, 0.2f, {0.5f, 1, 0}},   {-0.6f, 0.4f, {1, 1, 1}},
    {-0.7f, 0.5f, {0.5f, 0.5f, 0}}, {-0.8f, 0.6f, {1, 1, 1}},  {-0.9f, 0.5f, {1, 0.5f, 0}},
    {-1.2f, 0.3f, {1, 1, 1}},
};

// One 81st, so that all 81 samples of the 9 x 9 grid together give about 1.
const float kSampleWeight = 0.012345679012345678f;
// A 64th of a turn; the ghosts' step below is a sixth.
const float kStarStep = 0.098174770421875f;
const float kGhostStep = 1.0471975511666667f;
const double kFullTurn = 6.283185307;

float depthAt(double x, double y) {
    float depth = 0;
    // Reading a pixel back makes the driver finish the drawing queued so far, and one visibility
    // test can do this up to 82 times.
    glReadPixels(int(x), int(y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

}  // namespace

float lensFlareVisibility(double wx, double wy, double wz) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double width = viewport[2], height = viewport[3];
    auto inside = [&](double px, double py) { return px >= 0 && px < width && py >= 0 && py < height; };

    float visibility = 0;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            // The grid scales with the window: at 900 x 600 the samples lie 3 pixels apart across
            // and 2 up, reaching 12 and 8 pixels from the source.
            const double px = width / 300 * i + wx;
            const double py = height / 300 * j + wy;
            // A stored depth of at least wz means nothing nearer covers that pixel. Samples off
            // the screen add nothing, so the flare fades as the source nears an edge.
            if (inside(px, py) && depthAt(px, py) >= wz) visibility += kSampleWeight;
        }
    // The source's own pixel decides in the end: if it is covered or off screen, the other samples
    // do not count.
    if (!inside(wx, wy) || depthAt(wx, wy) < wz) visibility = 0;
    return visibility;
}

void drawLensFlare() {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float* source = fixedLight.effectPosition;
    GLdouble wx = 0, wy = 0, wz = 0;
    float visibility = 0;
    // A source that cannot be projected has no place on the screen.
    if (gluProject(source[0], source[1], source[2], modelview, projection, viewport, &wx, &wy, &wz) == GL_TRUE)
        visibility = lensFlareVisibility(wx, wy, wz);

    // Window pixels become -1..1 coordinates: x = 600 in a window 800 wide gives 0.5.
    const float sx = float(wx / viewport[2] * 2 - 1);
    const float sy = float(wy / viewport[3] * 2 - 1);
    // An uncovered source gives 0.9 at the screen centre and 0.15 at distance 1. At visibility 0
    // the shapes shrink to nothing or turn fully transparent.
    const float intensity = (1.2f - std::sqrt(sx * sx + sy * sy)) * visibility * 0.75f;

    // Identity matrices let the vertices be given directly in -1..1 screen coordinates; the
    // scene's matrices were read above, before being replaced.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);

    // Streak.
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.9f, 1, 0, 0.5f * intensity);
    glVertex2f(sx, sy);
    glColor4f(1, 1, 1, 0);
    glVertex2f(sx + 2.5f * intensity, sy);
    glVertex2f(sx, sy + 0.1f * intensity);
    glVertex2f(sx - 2.5f * intensity, sy);
    glVertex2f(sx, sy - 0.1f * intensity);
    // Repeats the first rim point to close the fan.
    glVertex2f(sx + 2.5f * intensity, sy);
    glEnd();

    // Glare.
    glColor4f(1, 1, 1, 0.3f * intensity);
    // Reaching 2 units each way, the quad covers the whole screen wherever on it the source lies.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(sx - 2, sy - 2);
    glTexCoord2f(1, 0);
    glVertex2f(sx + 2, sy - 2);
    glTexCoord2f(1, 1);
    glVertex2f(sx + 2, sy + 2);
    glTexCoord2f(0, 1);
    glVertex2f(sx - 2, sy + 2);
    glEnd();

    // Star burst of 32 spikes.
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(1, 1, 1, 1);
    glVertex2f(sx, sy);
    glColor4f(1, 1, 0.5f, 0);
    bool longSpike = true;
    // Rim points alternate between 1.2 and 1.0 times the intensity, and their zero alpha fades
    // each spike outwards.
    for (float a = 0; a < kFullTurn; a += kStarStep) {
        const float r = (longSpike ? 1.2f : 1.0f) * intensity;
        glVertex2f(sx + std::sin(a) * r, sy + std::cos(a) * r);
        longSpike = !longSpike;
    }
    glEnd();

    // Hexagonal ghosts along the line through the screen centre.
    for (const FlareGhost& g : kGhosts) {
        const float cx = g.k * sx, cy = g.k * sy, r = g.rho * intensity;
        glBegin(GL_TRIANGLE_FAN);
        glColor4f(1, 1, 1, intensity);
        glVertex2f(cx, cy);
        glColor4f(g.rim[0], g.rim[1], g.rim[2], 0);
        for (float a = 0; a < kFullTurn; a += kGhostStep) glVertex2f(cx + std::sin(a) * r, cy + std::cos(a) * r);
        glEnd();
    }

    // These states are switched on whatever they were on entry, so a caller that wants lighting
    // off must disable it again.
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The projection is still the current mode here, so its matrix is popped before switching back
    // to pop the modelview.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}
