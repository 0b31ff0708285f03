/*
 * Turns points in the world into textured quads that face an eye position, drawn in immediate
 * mode. Two axes are derived from the eye, the centre and a reference direction, stretched where a
 * size is given, and passed to one routine that places the corners. On top of this sits a field of
 * sprites at the triangle centroids, kept in a shared list. A draw counter has that list sorted
 * from far to near now and then, and the draws in between reuse the order.
 */
#include "graphics/billboards.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/bmp_textures.h"
#include "assets/mesh_model.h"
#include "math/vec_functions.h"
#include "physics/physics.h"
#include "race/chase_camera.h"
#include "vehicles/car.h"

int32_t centroidSortCounter = 0;

namespace {

constexpr int kSpritesPerCall = 300;
constexpr float kSpriteRange = 600.0f;

// False when the eye sits on the centre: no facing direction, no quad.
bool facingAxes(DVec3 eye, DVec3 centre, DVec3 reference, DVec3& r, DVec3& u) {
    const DVec3 toEye = dvecDifference(eye, centre);
    if (dvecLength(toEye) == 0.0) return false;
    const DVec3 n = dvecNormalized(toEye);
    // Neither product is normalised, so the quad shrinks to nothing as the view direction nears
    // the reference. Eye (0, 0, 5), centre at the origin and reference (0, 1, 0) give n = (0, 0,
    // 1), r = (-1, 0, 0) and u = (0, -1, 0).
    r = dvecCross(n, reference);
    u = dvecCross(n, r);
    return true;
}

// The axes are half diagonals, not half sides, so the quad stands on one corner.
void emitQuad(DVec3 c, DVec3 r, DVec3 u) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3d(c.x + r.x, c.y + r.y, c.z + r.z);
    glTexCoord2f(1, 0);
    glVertex3d(c.x - u.x, c.y - u.y, c.z - u.z);
    glTexCoord2f(1, 1);
    glVertex3d(c.x - r.x, c.y - r.y, c.z - r.z);
    glTexCoord2f(0, 1);
    glVertex3d(c.x + u.x, c.y + u.y, c.z + u.z);
    glEnd();
}

// Scales along the world axes, not the quad's own, so an upright quad keeps its width while
// turning only if sx equals sz.
DVec3 scaledAxes(DVec3 v, double sx, double sy, double sz) { return DVec3{v.x * sx, v.y * sy, v.z * sz}; }

bool playerPosition(PhysVec& p) {
    if (!cars[0].body) return false;
    p = cars[0].body->getPosition();
    return true;
}

float horizontalDistance(const TriangleCentroid& c, const PhysVec& p) {
    const double dx = c.x - p.x;
    const double dz = c.z - p.z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

void drawBillboard(float ex, float ey, float ez, float cx, float cy, float cz, float hx, float hy, float hz) {
    DVec3 r, u;
    const DVec3 c{cx, cy, cz};
    if (!facingAxes(DVec3{ex, ey, ez}, c, DVec3{0, 1, 0}, r, u)) return;
    emitQuad(c, scaledAxes(r, hx, hy, hz), scaledAxes(u, hx, hy, hz));
}

void drawGlowSprite(float ex, float ey, float ez, float cx, float cy, float cz, float size) {
    DVec3 r, u;
    const DVec3 c{cx, cy, cz};
    if (!facingAxes(DVec3{ex, ey, ez}, c, DVec3{1, 1, 1}, r, u)) return;
    const double s = 5.0 * (size > 0.2f ? size : 0.2f);
    emitQuad(c, scaledAxes(r, s, s, s), scaledAxes(u, s, s, s));
}

void drawUnitBillboard(float ex, float ey, float ez, float cx, float cy, float cz) {
    DVec3 r, u;
    const DVec3 c{cx, cy, cz};
    if (!facingAxes(DVec3{ex, ey, ez}, c, DVec3{0, 0, 1}, r, u)) return;
    emitQuad(c, r, u);
}

void drawMaskedBillboard(float ex, float, float ez, float cx, float cy, float cz, float hx, float hy, float hz,
                         int32_t material) {
    DVec3 r, u;
    const DVec3 c{cx, cy, cz};
    // Giving the eye the centre's height keeps n level and the quad upright. An eye straight above
    // then coincides with the centre, and nothing is drawn.
    if (!facingAxes(DVec3{ex, cy, ez}, c, DVec3{0, 1, 0}, r, u)) return;
    r = scaledAxes(r, hx, hy, hz);
    u = scaledAxes(u, hx, hy, hz);
    // Materials whose pair lies outside the texture set draw with no texture.
    const int32_t image = 30 + 2 * material;
    const int32_t mask = image + 1;
    const bool inRange = material >= -15 && material <= 9;
    // Black mask texels blank the frame and white ones keep it, so the image can then be added
    // into the hole. In the other order the mask would darken the image.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, inRange ? bmpTextures[mask] : 0);
    emitQuad(c, r, u);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, inRange ? bmpTextures[image] : 0);
    emitQuad(c, r, u);
}

void sortCentroidsByDistance() {
    PhysVec p;
    if (!playerPosition(p)) return;
    const int32_t count = triangleCentroidCount;
    for (int32_t i = 0; i < count; ++i) triangleCentroids[i].distance = horizontalDistance(triangleCentroids[i], p);
    for (int32_t i = 0; i + 1 < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if (triangleCentroids[i].distance < triangleCentroids[j].distance) {
                const TriangleCentroid swap = triangleCentroids[i];
                triangleCentroids[i] = triangleCentroids[j];
                triangleCentroids[j] = swap;
            }
}

void drawCentroidBillboards() {
    if (centroidSortCounter == 4) sortCentroidsByDistance();
    if (centroidSortCounter > 20) centroidSortCounter = 0;
    glDisable(GL_CULL_FACE);
    // Both passes of a sprite lie at the same depth, so a depth written by the first could reject
    // the second.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    PhysVec p;
    if (playerPosition(p)) {
        // Fewer than 300 records: all of them, never an index before the first.
        int32_t first = triangleCentroidCount - kSpritesPerCall;
        // With 1000 records the loop runs from 700 to 999, the nearest 300 as of the last sort;
        // with 120 the start of -180 becomes 0.
        if (first < 0) first = 0;
        for (int32_t i = first; i < triangleCentroidCount; ++i) {
            TriangleCentroid& c = triangleCentroids[i];
            // Refreshed because the sort runs only once in 21 draws, and the range test needs the
            // present distance.
            c.distance = horizontalDistance(c, p);
            if (c.distance < kSpriteRange)
                drawMaskedBillboard(cameraEye.x, cameraEye.y, cameraEye.z, c.x, c.y, c.z, 10.2f, 11.9f, 10.2f,
                                    c.material);
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    ++centroidSortCounter;
}
