#include "graphics/lamps.h"

#include <GL/gl.h>

#include "assets/bmp_textures.h"
#include "assets/mesh_model.h"
#include "graphics/billboards.h"
#include "graphics/shader_programs.h"
#include "math/heading.h"
#include "math/modelview_inverse.h"
#include "math/phys_types.h"
#include "math/vec_functions.h"
#include "menus/game_screen.h"
#include "race/chase_camera.h"
#include "race/chase_camera.h"

Lamp lamps[kMaxLamps];
int32_t lampCount = 0;

// Starting values only: selectLamps rewrites all five positions and the fifth colour on each call.
ActiveLights activeLights = {
    {{-70, 7.5f, -107, 1}, {-35, 7.5f, -107, 1}, {0, 7.5f, -107, 1}, {-4, 7.5f, -107, 1}, {-4, 7.5f, -107, 1}},
    {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}},
    {5, 5, 5, 5},
};
ObjectSpaceLights objectSpaceLights;

// Entries the last buildFlatTriangles wrote: one per valid triangle reference.
static int32_t flatTriangleCount(const MeshModel& m) {
    int32_t n = 0;
    for (int32_t i = 0; i < m.meshCount; ++i)
        for (int32_t k = 0; k < m.meshes[i].triangleCount; ++k) {
            // Indices outside the model's triangles or vertices are skipped, while a triangle
            // listed by two meshes counts twice.
            const int32_t t = m.meshes[i].triangleIndices[k];
            if (t < 0 || t >= m.triangleCount) continue;
            bool valid = true;
            for (int c = 0; c < 3; ++c)
                valid = valid && m.triangles[t].vertexIndices[c] >= 0 && m.triangles[t].vertexIndices[c] < m.vertexCount;
            if (valid) ++n;
        }
    return n;
}

void buildLampTable(MeshModel* lightModel) {
    lampCount = 0;
    glColor4f(1, 1, 1, 1);
    if (!lightModel) return;
    // A triangle in no group has no flat entry: never read past those written.
    int32_t count = lightModel->triangleCount;
    // The smallest of four limits wins: 250 triangles with 230 flat entries give at most 200
    // lamps.
    const int32_t flat = flatTriangleCount(*lightModel);
    if (count > flat) count = flat;
    if (count > kMaxLamps) count = kMaxLamps;
    if (count > kFlatTriangleCapacity) count = kFlatTriangleCapacity;
    for (int32_t i = 0; i < count; ++i) {
        const FlatTriangle& t = lightModel->flatTriangles[i];
        Lamp& lamp = lamps[i];
        // The lamp sits at the triangle's centroid. The factor is slightly under a third, so three
        // corners at x = 300 give 299.997.
        lamp.position[0] = (t.corners[0].x + t.corners[1].x + t.corners[2].x) * 0.33333f;
        lamp.position[1] = (t.corners[0].y + t.corners[1].y + t.corners[2].y) * 0.33333f;
        lamp.position[2] = (t.corners[0].z + t.corners[1].z + t.corners[2].z) * 0.33333f;
        // A triangle without a valid material still takes a table entry, but its lamp is black.
        const bool hasMaterial = t.materialIndex >= 0 && t.materialIndex < lightModel->materialCount;
        for (int k = 0; k < 3; ++k)
            lamp.color[k] = hasMaterial ? lightModel->materials[t.materialIndex].emissive[k] : 0.0f;
        lamp.direction[0] = 0;
        lamp.direction[1] = -1;
        lamp.direction[2] = 0;
        lamp.focus = 5;
        lamp.distanceSq = 0;
        lamp.viewAngle = 0;
        ++lampCount;
    }
}

// Either test is enough. A lamp directly behind the viewer (angle about 3.14) passes at 30 units,
// squared 900, but fails at 50, squared 2500.
bool lampQualifies(float distanceSq, float viewAngle) { return viewAngle <= 1.7f || distanceSq <= 1600.0f; }

void selectLamps() {
    PhysVec heading;
    // Heights are left out of both heading and distance, so a lamp high above the viewer counts as
    // near.
    heading.set(viewerDirection.x, 0, viewerDirection.z);
    heading.normalize();
    for (int32_t i = 0; i < lampCount; ++i) {
        Lamp& lamp = lamps[i];
        const float dx = viewerPosition.x - lamp.position[0];
        const float dz = viewerPosition.z - lamp.position[2];
        lamp.distanceSq = dx * dx + dz * dz;
        PhysVec toLamp;
        toLamp.set(lamp.position[0] - viewerPosition.x, 0, lamp.position[2] - viewerPosition.z);
        toLamp.normalize();
        lamp.viewAngle = absValue(static_cast<float>(headingDifference(heading, toLamp)));
    }
    // An exchange sort of the table itself, nearest first. An index into lamps is therefore not a
    // lasting name for a lamp, and drawLampGlows relies on this order for its nearest 30.
    for (int32_t i = 0; i + 1 < lampCount; ++i)
        for (int32_t j = i + 1; j < lampCount; ++j)
            if (lamps[i].distanceSq > lamps[j].distanceSq) {
                const Lamp swap = lamps[i];
                lamps[i] = lamps[j];
                lamps[j] = swap;
            }

    int slot = 0;
    // The table is sorted, so the first four lamps that qualify are also the nearest four that do.
    for (int32_t i = 0; i < lampCount && slot < 4; ++i) {
        const Lamp& lamp = lamps[i];
        if (!lampQualifies(lamp.distanceSq, lamp.viewAngle)) continue;
        for (int k = 0; k < 3; ++k) {
            activeLights.position[slot][k] = lamp.position[k];
            activeLights.color[slot][k] = lamp.color[k];
            activeLights.direction[slot][k] = lamp.direction[k];
        }
        activeLights.position[slot][3] = 1;
        activeLights.color[slot][3] = 1;
        activeLights.focus[slot] = lamp.focus;
        ++slot;
    }
    // A slot with no lamp is parked far below the world. Its colour, direction and focus stay as
    // an earlier frame left them and are still uploaded, so the position alone marks it as unused.
    for (; slot < 4; ++slot) {
        activeLights.position[slot][0] = 0;
        activeLights.position[slot][1] = -10000;
        activeLights.position[slot][2] = 0;
        activeLights.position[slot][3] = 1;
    }

    // The fifth light is blue and 10 above the origin on the pause screen, otherwise a dim grey
    // from far off at (600, 600, 0).
    const bool paused = screenId == GameScreen::Pause;
    float* p = activeLights.position[4];
    float* c = activeLights.color[4];
    p[0] = paused ? 0 : 600;
    p[1] = paused ? 10 : 600;
    p[2] = 0;
    p[3] = 1;
    c[0] = paused ? 0 : 0.25f;
    c[1] = paused ? 0 : 0.25f;
    c[2] = paused ? 1 : 0.25f;
    c[3] = 1;

    // Samplers take texture unit numbers, not texture names: decal reads unit 0 and decal2 unit 1.
    uniform1i(lightUniforms.decal, 0);
    uniform1i(lightUniforms.decal2, 1);
    const GLint colors[5] = {lightUniforms.lightColor, lightUniforms.light2Color, lightUniforms.light3Color,
                             lightUniforms.light4Color, lightUniforms.light5Color};
    for (int k = 0; k < 5; ++k)
        uniform4f(colors[k], activeLights.color[k][0], activeLights.color[k][1], activeLights.color[k][2], 1);
    const GLint focus[4] = {lightUniforms.lightFocus, lightUniforms.light2Focus, lightUniforms.light3Focus,
                            lightUniforms.light4Focus};
    for (int k = 0; k < 4; ++k) uniform1i(focus[k], activeLights.focus[k]);
}

void transformLightsToObjectSpace() {
    // The inversion happens in place, so the model matrix is gone afterwards and a second call
    // would need it loaded again. For an unrotated object at (10, 0, 0), a light at (12, 5, 0)
    // becomes (2, 5, 0).
    invertModelview(inverseModelview);
    Mat4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = inverseModelview[i];
    for (int k = 0; k < 5; ++k) {
        const float* p = activeLights.position[k];
        objectSpaceLights.position[k] = m.transformPoint(Vector3(p[0], p[1], p[2]));
    }
    for (int k = 0; k < 4; ++k) {
        const float* d = activeLights.direction[k];
        objectSpaceLights.direction[k] = m.transformDirection(Vector3(d[0], d[1], d[2]));
    }
    objectSpaceLights.eye = m.transformPoint(Vector3(viewerPosition.x, viewerPosition.y, viewerPosition.z));
}

void uploadLightVectors() {
    const GLint positions[5] = {lightUniforms.lightPos, lightUniforms.light2Pos, lightUniforms.light3Pos,
                                lightUniforms.light4Pos, lightUniforms.light5Pos};
    for (int k = 0; k < 5; ++k) {
        const Vector3& p = objectSpaceLights.position[k];
        uniform4f(positions[k], p.x, p.y, p.z, 1);
    }
    const GLint directions[4] = {lightUniforms.lightOri, lightUniforms.light2Ori, lightUniforms.light3Ori,
                                 lightUniforms.light4Ori};
    for (int k = 0; k < 4; ++k) {
        // Normalised once here rather than for every pixel in the shader.
        const Vector3& d = objectSpaceLights.direction[k];
        const float length = d.length();
        const float scale = length > 0 ? 1 / length : 0;
        uniform3f(directions[k], d.x * scale, d.y * scale, d.z * scale);
    }
    const Vector3& e = objectSpaceLights.eye;
    uniform3f(lightUniforms.cameraOri, e.x, e.y, e.z);
}

void lightStepFor(void (*applyModel)(const void* context), const void* context) {
    glPushMatrix();
    // The matrix stack serves as a calculator: starting from identity keeps the camera out, so the
    // matrix read back is the model matrix alone. The pop restores the caller's modelview, which
    // must be the current matrix mode. Without applyModel the lights stay in world coordinates.
    glLoadIdentity();
    if (applyModel) applyModel(context);
    glGetFloatv(GL_MODELVIEW_MATRIX, inverseModelview);
    transformLightsToObjectSpace();
    glPopMatrix();
}

void drawLampGlows() {
    glColor4f(1, 1, 1, 1);
    // Additive blending lets overlapping glows brighten each other, and with depth writes off no
    // glow hides another behind it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, bmpTextures[28]);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const int32_t count = lampCount < kMaxLampGlows ? lampCount : kMaxLampGlows;
    for (int32_t i = 0; i < count; ++i) {
        const Lamp& lamp = lamps[i];
        glColor4f(lamp.color[0], lamp.color[1], lamp.color[2], 0.4f);
        drawGlowSprite(cameraEye.x, cameraEye.y, cameraEye.z, lamp.position[0], lamp.position[1], lamp.position[2],
                       2.0f);
    }
    // Culling and depth writes are switched on whatever they were before; the additive blend
    // function stays set for later code to replace.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);
}
