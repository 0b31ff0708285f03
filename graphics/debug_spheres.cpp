#include "graphics/debug_spheres.h"

#include <GL/gl.h>

#include <algorithm>

#include "assets/bmp_textures.h"
#include "graphics/shader_programs.h"
#include "math/transform_matrix.h"
#include "math/vector3.h"
#include "race/route_points.h"
#include "vehicles/car.h"
#include "vehicles/pedestrian_spawn_points.h"

GLUquadric* debugQuadric = nullptr;

static void makeDebugQuadric() {
    // Each call makes a fresh quadric; freeing the old one keeps repeated
    // marker frames from leaking one per call (or per point).
    if (debugQuadric) gluDeleteQuadric(debugQuadric);
    debugQuadric = gluNewQuadric();
    if (!debugQuadric) return;
    gluQuadricNormals(debugQuadric, GLU_SMOOTH);
    gluQuadricTexture(debugQuadric, GL_TRUE);
}

// Moves there and back by opposite translations instead of the matrix stack, so the modelview
// returns to its old value up to rounding. Without a quadric only the two translations run.
static void sphereAt(float x, float y, float z, double radius) {
    glTranslatef(x, y, z);
    if (debugQuadric) gluSphere(debugQuadric, radius, 8, 8);
    glTranslatef(-x, -y, -z);
}

void drawLightSphere() {
    makeDebugQuadric();
    // Texturing is off so that the pale yellow shows plain; it is switched on afterwards whatever
    // its state was on entry.
    glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 128);
    const float* p = fixedLight.effectPosition;
    sphereAt(p[0], p[1] + 4, p[2], 3);
    glEnable(GL_TEXTURE_2D);
}

void drawRoutePointSpheres() {
    makeDebugQuadric();
    glBindTexture(GL_TEXTURE_2D, bmpTextures[1]);
    // The count is capped at the table's capacity so the loop cannot run past the array; zero or
    // less draws nothing.
    const int32_t count = std::min<int32_t>(routePointCount, kMaxRoutePoints);
    for (int32_t i = 0; i < count; ++i) sphereAt(routePoints[i].x, routePoints[i].y, routePoints[i].z, 3);
}

void drawSpawnPointSpheres() {
    const int32_t count = std::min<int32_t>(pedestrianSpawnDrawCount, kMaxPedestrianSpawnPoints);
    // The quadric is remade and the texture bound for each point, so an empty list touches
    // neither.
    for (int32_t i = 0; i < count; ++i) {
        makeDebugQuadric();
        glBindTexture(GL_TEXTURE_2D, bmpTextures[7]);
        const PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
        sphereAt(p.x, p.y, p.z, double(0.6f));
    }
}

void walkTrackObjectBodies() {
    const int32_t count = std::min<int32_t>(trackObjectCount, kMaxTrackObjects);
    for (int32_t i = 0; i < count; ++i) {
        PhysRigidBody* body = trackObjects[i].body;
        if (!body) continue;  // an object whose body was never made has no pose
        const Mat4 m = transformMatrix(body->getTransform()).multiply(Mat4());
        glPushMatrix();
        glMultMatrixf(m.m);
        glPopMatrix();
        (void)body->getAngularMomentum().length();
    }
}

void walkTrackObjectPositions() {
    const int32_t count = std::min<int32_t>(trackObjectDrawCount, kMaxTrackObjects);
    for (int32_t i = 0; i < count; ++i) {
        const float x = float(trackObjects[i].x), y = float(trackObjects[i].y), z = float(trackObjects[i].z);
        glTranslatef(x, y, z);
        glTranslatef(-x, -y, -z);
    }
    glColor4f(1, 1, 1, 1);
}
