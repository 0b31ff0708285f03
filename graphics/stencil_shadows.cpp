/*
 * Builds shadow volumes from triangle meshes and turns them into dark pixels through the stencil
 * buffer. copyModelToShadowMesh prepares a mesh once, since planes and neighbours depend on the
 * shape and not on the light. For a given light castShadow marks the lit faces, extrudes the edges
 * where lit meets unlit and darkens the pixels left with a count. drawCarShadows feeds it by
 * carrying one world light into each car model's frame.
 */
#include "graphics/stencil_shadows.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "assets/mesh_model.h"
#include "graphics/shader_programs.h"
#include "math/transform_matrix.h"
#include "math/modelview_inverse.h"
#include "math/vector3.h"
#include "vehicles/car.h"

ShadowMesh carShadowMeshes[kShadowMeshCount];
float shadowLightPosition[4];

// The result is built in r first because every component of v is still needed for the next row.
void transformVector4(const float* m, float* v) {
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i] * v[3];
    for (int i = 0; i < 4; ++i) v[i] = shadowLightPosition[i] = r[i];
}

static void clearShadowMesh(ShadowMesh& mesh) {
    mesh.faceCount = 0;
    mesh.vertexCount = 0;
}

bool copyModelToShadowMesh(const MeshModel& model, ShadowMesh& mesh) {
    // A model too big for the fixed arrays, or with corners pointing past its
    // vertices, would otherwise be cut short or read out of bounds later.
    if (model.vertexCount < 0 || model.vertexCount > kShadowVertexCapacity || model.triangleCount < 0 ||
        model.triangleCount > kShadowFaceCapacity || (model.vertexCount > 0 && !model.vertices) ||
        (model.triangleCount > 0 && !model.triangles)) {
        clearShadowMesh(mesh);
        return false;
    }
    // All corners are checked before the first write, so a rejected model never leaves a
    // half-copied mesh.
    for (int32_t t = 0; t < model.triangleCount; ++t)
        for (int c = 0; c < 3; ++c) {
            const int32_t v = model.triangles[t].vertexIndices[c];
            if (v < 0 || v >= model.vertexCount) {
                clearShadowMesh(mesh);
                return false;
            }
        }

    mesh.vertexCount = uint32_t(model.vertexCount);
    for (int32_t i = 0; i < model.vertexCount; ++i) {
        mesh.vertices[i][0] = model.vertices[i].x;
        mesh.vertices[i][1] = model.vertices[i].y;
        mesh.vertices[i][2] = model.vertices[i].z;
    }
    mesh.faceCount = uint32_t(model.triangleCount);
    for (int32_t t = 0; t < model.triangleCount; ++t) {
        ShadowFace& f = mesh.faces[t];
        for (int c = 0; c < 3; ++c) {
            f.vertexIndices[c] = model.triangles[t].vertexIndices[c];
            for (int k = 0; k < 3; ++k) f.normals[c][k] = model.triangles[t].vertexNormals[c][k];
        }
        f.visible = 0;
    }
    computeShadowPlanes(mesh);
    findShadowNeighbours(mesh);
    return true;
}

static uint32_t usableFaces(const ShadowMesh& mesh) {
    return std::min<uint32_t>(mesh.faceCount, kShadowFaceCapacity);
}

static bool cornerInMesh(const ShadowMesh& mesh, int32_t v) {
    return v >= 0 && uint32_t(v) < std::min<uint32_t>(mesh.vertexCount, kShadowVertexCapacity);
}

void computeShadowPlanes(ShadowMesh& mesh) {
    for (uint32_t i = 0; i < usableFaces(mesh); ++i) {
        ShadowFace& f = mesh.faces[i];
        // Cleared first, so a face skipped below keeps a zero plane, which markLitFaces finds
        // unlit for every light.
        std::memset(f.plane, 0, sizeof f.plane);
        if (!cornerInMesh(mesh, f.vertexIndices[0]) || !cornerInMesh(mesh, f.vertexIndices[1]) ||
            !cornerInMesh(mesh, f.vertexIndices[2]))
            continue;
        const float* a = mesh.vertices[f.vertexIndices[0]];
        const float* b = mesh.vertices[f.vertexIndices[1]];
        const float* c = mesh.vertices[f.vertexIndices[2]];
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        // The normal is the cross product of two edges from corner a. Corners (0,0,2), (1,0,2),
        // (0,1,2) give (0,0,1) and d = -2, so a light at height 5 yields 3 and is on the lit side.
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A face of no area has no side a light could be on.
        if (len == 0.0) continue;
        for (double& x : n) x /= len;
        f.plane[0] = float(n[0]);
        f.plane[1] = float(n[1]);
        f.plane[2] = float(n[2]);
        f.plane[3] = float(-(n[0] * a[0] + n[1] * a[1] + n[2] * a[2]));
    }
}

namespace {
struct EdgeRecord {
    uint32_t lo, hi;  // welded corner ids, lo < hi
    uint32_t face;
    int edge;
    bool forward;  // the face runs lo to hi along this edge
};
}  // namespace

void findShadowNeighbours(ShadowMesh& mesh) {
    const uint32_t vertexCount = std::min<uint32_t>(mesh.vertexCount, kShadowVertexCapacity);
    const uint32_t faceCount = usableFaces(mesh);

    // Weld corners that share a position: id = first vertex in sorted order.
    std::vector<uint32_t> order(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) order[i] = i;
    auto less = [&](uint32_t a, uint32_t b) {
        return std::lexicographical_compare(mesh.vertices[a], mesh.vertices[a] + 3, mesh.vertices[b],
                                            mesh.vertices[b] + 3);
    };
    // Positions must match exactly, there is no tolerance. Sorting makes equal ones adjacent: if
    // vertices 7 and 3 come out in that order, both get id 7.
    std::sort(order.begin(), order.end(), less);
    std::vector<uint32_t> weld(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        weld[order[i]] = (i > 0 && !less(order[i - 1], order[i])) ? weld[order[i - 1]] : order[i];

    std::vector<EdgeRecord> edges;
    edges.reserve(size_t(faceCount) * 3);
    for (uint32_t i = 0; i < faceCount; ++i) {
        ShadowFace& f = mesh.faces[i];
        for (int j = 0; j < 3; ++j) {
            f.neighbours[j] = 0;
            const int32_t a = f.vertexIndices[j], b = f.vertexIndices[(j + 1) % 3];
            if (!cornerInMesh(mesh, a) || !cornerInMesh(mesh, b)) continue;
            const uint32_t wa = weld[a], wb = weld[b];
            if (wa == wb) continue;  // an edge of no length borders nothing
            edges.push_back({std::min(wa, wb), std::max(wa, wb), i, j, wa < wb});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const EdgeRecord& x, const EdgeRecord& y) {
        return x.lo != y.lo ? x.lo < y.lo : (x.hi != y.hi ? x.hi < y.hi : x.face < y.face);
    });

    for (size_t start = 0; start < edges.size();) {
        size_t end = start + 1;
        while (end < edges.size() && edges[end].lo == edges[start].lo && edges[end].hi == edges[start].hi) ++end;
        for (size_t k = start; k < end; ++k) {
            // Prefer the face running the edge the other way: the one that
            // closes a consistently wound surface.
            size_t best = end;
            // Say faces 2, 5 and 9 share an edge and only 2 runs it forward: 2 takes 5, while 5
            // and 9 both take 2, so links need not be mutual. Face 5 is stored as 6, because 0
            // means open.
            for (size_t m = start; m < end; ++m) {
                if (edges[m].face == edges[k].face) continue;
                if (edges[m].forward != edges[k].forward) {
                    best = m;
                    break;
                }
                if (best == end) best = m;
            }
            if (best != end) mesh.faces[edges[k].face].neighbours[edges[k].edge] = edges[best].face + 1;
        }
        start = end;
    }
}

void markLitFaces(ShadowMesh& mesh, const float* light) {
    for (uint32_t i = 0; i < usableFaces(mesh); ++i) {
        const float* p = mesh.faces[i].plane;
        mesh.faces[i].visible = (p[0] * light[0] + p[1] * light[1] + p[2] * light[2] + p[3] * light[3]) > 0.0f;
    }
}

// Reads the flags markLitFaces last set, so that must run first. Answering from the lit side only
// means a border between a lit and an unlit face is extruded once.
bool isSilhouetteEdge(const ShadowMesh& mesh, uint32_t face, int edge) {
    if (face >= usableFaces(mesh) || edge < 0 || edge > 2 || !mesh.faces[face].visible) return false;
    const uint32_t n = mesh.faces[face].neighbours[edge];
    // A neighbour number past the faces in use counts as an open edge.
    if (n == 0 || n > usableFaces(mesh)) return true;
    return !mesh.faces[n - 1].visible;
}

static void drawSilhouette(const ShadowMesh& mesh, const float* light) {
    for (uint32_t i = 0; i < usableFaces(mesh); ++i) {
        const ShadowFace& f = mesh.faces[i];
        if (!f.visible) continue;
        for (int j = 0; j < 3; ++j) {
            if (!isSilhouetteEdge(mesh, i, j)) continue;
            const int32_t ia = f.vertexIndices[j], ib = f.vertexIndices[(j + 1) % 3];
            if (!cornerInMesh(mesh, ia) || !cornerInMesh(mesh, ib)) continue;
            const float* a = mesh.vertices[ia];
            const float* b = mesh.vertices[ib];
            // As a to b follows the lit face's winding, the strip's front points out of the
            // volume, which the two stencil passes rely on. Far points are pushed away from the
            // light: light height 10 and corner height 1 give 1 + (1 - 10) * 100 = -899.
            glBegin(GL_TRIANGLE_STRIP);
            glVertex3f(a[0], a[1], a[2]);
            glVertex3f(a[0] + (a[0] - light[0]) * 100, a[1] + (a[1] - light[1]) * 100, a[2] + (a[2] - light[2]) * 100);
            glVertex3f(b[0], b[1], b[2]);
            glVertex3f(b[0] + (b[0] - light[0]) * 100, b[1] + (b[1] - light[1]) * 100, b[2] + (b[2] - light[2]) * 100);
            glEnd();
        }
    }
}

void castShadow(ShadowMesh& mesh, const float* light) {
    // The stencil buffer has to be 0 before the first volume, because nothing here clears it.
    markLitFaces(mesh, light);

    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);

    // Front faces of the volume count up, back faces down: what stays non-zero
    // is in shadow.
    glFrontFace(GL_CCW);
    // Counts only where the depth test passes, so where a side lies in front of the scene. A point
    // between front and back side ends at 1, one behind both at 1 - 1 = 0. Incrementing comes
    // first because GL_DECR stops at 0 and would lose a count.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    drawSilhouette(mesh, light);
    // Swapping the front-face winding makes culling drop the other half, so the same strips now
    // give the back sides.
    glFrontFace(GL_CW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    drawSilhouette(mesh, light);

    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(0, 0, 0, 0.1f);
    glEnable(GL_BLEND);
    // Both blend products contain the black source colour, so the result is 0 whatever the pixel
    // held; the alpha of 0.1 plays no part.
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    glPushMatrix();
    // Identity puts the quad in eye space: half-width 0.1 at distance 0.1 fills a view of up to 90
    // degrees, provided the near plane is closer than 0.1.
    glLoadIdentity();
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(-0.1f, 0.1f, -0.1f);
    glVertex3f(-0.1f, -0.1f, -0.1f);
    glVertex3f(0.1f, 0.1f, -0.1f);
    glVertex3f(0.1f, -0.1f, -0.1f);
    glEnd();
    glPopMatrix();

    // These are fixed values, not the caller's saved state: lighting ends up on and the colour
    // changed whatever they were before.
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_SMOOTH);
    glColor4f(1, 1, 1, 0.5f);
}

void drawCarShadows() {
    for (int i = 0; i < 4; ++i) {
        const Car& car = cars[i];
        if (!car.body) continue;
        const Mat4 body = transformMatrix(car.body->getTransform());

        // The effect position is a world point; the volume is built in the
        // model's own frame, so the light goes through the view into eye space
        // and back out through the whole model transform.
        float light[4];
        std::memcpy(light, fixedLight.effectPosition, sizeof light);
        float view[16];
        // Must be read before the car's transform is multiplied in, while the matrix is still the
        // caller's view; the pop below restores it for the next car.
        glGetFloatv(GL_MODELVIEW_MATRIX, view);
        transformVector4(view, light);

        glPushMatrix();
        glMultMatrixf(body.m);
        glTranslatef(0, -1.1f, 0);
        // A vertex meets these calls in reverse order: scale, shift down, then body. A model
        // height of 1 becomes 1 * 0.6 - 1.1 = -0.5 in the body's frame.
        glScalef(0.6f, 0.6f, 0.6f);
        float model[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, model);
        invertModelview(model);
        transformVector4(inverseModelview, light);

        if (car.modelIndex >= 0 && car.modelIndex < kShadowMeshCount) castShadow(carShadowMeshes[car.modelIndex], light);

        glScalef(1.666666f, 1.666666f, 1.666666f);
        glTranslatef(0, 1.1f, 0);
        glPopMatrix();
    }
}
