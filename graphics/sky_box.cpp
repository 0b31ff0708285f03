/*
 * Draws the textured box around the scene and the glowing marker at the player's next route point,
 * in immediate mode and under whatever matrices the caller has set. Apart from texturing,
 * drawSkyBox relies on the caller's state. drawCheckpointMarker sets its own blend, depth and cull
 * state and ends with fixed values, not the ones it found.
 */
#include "graphics/sky_box.h"

#include <GL/gl.h>

#include "assets/bmp_textures.h"
#include "graphics/billboards.h"
#include "race/chase_camera.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "race/track_world.h"
#include "graphics/track_scene.h"
#include "platform/frame_time.h"
#include "vehicles/car.h"

float markerClock = 0.0f;

namespace {

struct SkyCorner {
    float s, t;
    int x, y, z;  // 0 = low end of the box on that axis, 1 = high end
};

// Faces 0 to 4: walls at z0 and z1, the top, walls at x0 and x1.
const SkyCorner kSkyFaces[5][4] = {
    {{1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 0, 0, 1}, {1, 1, 0, 1, 1}, {0, 1, 1, 1, 1}, {0, 0, 1, 0, 1}},
    {{0, 1, 1, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 0}},
    {{1, 1, 0, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}},
    {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}},
};

}  // namespace

void drawSkyBox(float x, float y, float z, float width, float height, float depth) {
    glEnable(GL_TEXTURE_2D);
    const float x0 = x - width / 2, x1 = x0 + width;
    const float y0 = y, y1 = y + height;
    const float z0 = z - depth / 2, z1 = z0 + depth;
    int set = skySet;
    if (set < 0 || set > 3) set = 0;
    for (int f = 0; f < 5; ++f) {
        // A set is five textures in face order: set 2, face 3 is entry 13, and the four sets need
        // 20 entries.
        glBindTexture(GL_TEXTURE_2D, skyTextures[5 * set + f]);
        glBegin(GL_QUADS);
        for (const SkyCorner& c : kSkyFaces[f]) {
            glTexCoord2f(c.s, c.t);
            glVertex3f(c.x ? x1 : x0, c.y ? y1 : y0, c.z ? z1 : z0);
        }
        glEnd();
    }
}

void drawCheckpointMarker() {
    markerClock += 1.5f * frameTime;
    glDepthMask(GL_FALSE);
    // The texture is added to the picture, so black texels leave no trace and need no alpha mask.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    const int32_t n = cars[0].nextRoutePoint;
    // The range test has to come before routePoints is indexed; an index equal to routePointCount
    // draws nothing.
    if (!countdownRunning && !raceFinished && n >= 0 && n < routePointCount) {
        glColor4f(0.8f, 0.8f, 0, 1);
        glBindTexture(GL_TEXTURE_2D, bmpTextures[23]);
        const RoutePoint& p = routePoints[n];
        drawBillboard(cameraEye.x, cameraEye.y, cameraEye.z, p.x, p.y - 4.0f, p.z, 22, 18, 22);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}
