#include "assets/mesh_model.h"

#include "assets/bmp_textures.h"
#include "assets/tga_texture.h"
#include "assets/texture_generation.h"
#include "platform/gl_entry_points.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cmath>
#include <cstring>
#include <vector>

TriangleCentroid triangleCentroids[kFlatTriangleCapacity];
int32_t triangleCentroidCount;

// Interleaved GL_T2F_N3F_V3F corners of every mesh, in mesh order, and where
// each mesh's corners start. The arrays it was built from are remembered so a
// model reloaded into new arrays is never drawn from a stale copy.
struct MeshDrawCache {
    std::vector<float> corners;
    std::vector<int> meshFirst;  // meshCount + 1 entries
    const ModelMesh* meshes;
    const ModelTriangle* triangles;
    const ModelVertex* vertices;
    int32_t meshCount, triangleCount, vertexCount;
};

namespace {

// Skipping name 0 keeps models that never had textures free of GL calls, so
// they can be released without a context.
void releaseMeshDrawing(MeshModel& model) {
    delete model.drawCache;
    model.drawCache = nullptr;
    for (int32_t i = 0; i < model.materialCount; ++i) {
        if (model.materials[i].texture != 0) glDeleteTextures(1, &model.materials[i].texture);
        model.materials[i].texture = 0;
    }
}

}  // namespace

void MeshModel::loadMaterialTextures() {
    releaseDrawing = releaseMeshDrawing;
    for (int32_t i = 0; i < materialCount; ++i) {
        ModelMaterial& m = materials[i];
        if (!m.textureFile || m.textureFile[0] == '\0') {
            m.texture = 0;
        } else if (std::strstr(m.textureFile, ".tga")) {
            m.texture = createTgaTexture(m.textureFile);
        } else {
            m.texture = createBmpTexture(m.textureFile);
        }
    }
}

namespace {

constexpr int kFloatsPerCorner = 8;
constexpr int kCornerX = 5;  // offsets of the position in a corner
constexpr int kCornerZ = 7;
constexpr float kFarCullSquared = 160000.0f;  // 400 units

// Corner indices of the triangles a far-culled draw keeps; kept between calls.
std::vector<GLuint> keptCorners;

bool validTriangle(const MeshModel& m, int32_t index) {
    if (index < 0 || index >= m.triangleCount) return false;
    const ModelTriangle& t = m.triangles[index];
    for (int k = 0; k < 3; ++k)
        if (t.vertexIndices[k] < 0 || t.vertexIndices[k] >= m.vertexCount) return false;
    return true;
}

const ModelMaterial* meshMaterial(const MeshModel& m, const ModelMesh& mesh) {
    if (mesh.materialIndex < 0 || mesh.materialIndex >= m.materialCount) return nullptr;
    return &m.materials[mesh.materialIndex];
}

uint32_t materialTexture(const MeshModel& m, int32_t index) {
    if (index < 0 || index >= m.materialCount) return 0;
    return m.materials[index].texture;
}

// Immediate-mode corners for the draws the running game does not use.
void emitTriangle(const MeshModel& m, const ModelTriangle& t) {
    for (int k = 0; k < 3; ++k) {
        glNormal3fv(t.vertexNormals[k]);
        glTexCoord2f(t.s[k], t.t[k]);
        glVertex3fv(&m.vertices[t.vertexIndices[k]].x);
    }
}

void emitFlatTriangle(const FlatTriangle& f) {
    for (const FlatCorner& c : f.corners) {
        glNormal3f(c.nx, c.ny, c.nz);
        glTexCoord2f(c.s, c.t);
        glVertex3f(c.x, c.y, c.z);
    }
}

void setTexture2D(bool on) {
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

void activeTexture(GLenum unit) {
    if (multitexture.glActiveTextureARB) multitexture.glActiveTextureARB(unit);
}

int flatCount(const MeshModel& m) {
    return m.triangleCount < kFlatTriangleCapacity ? m.triangleCount : kFlatTriangleCapacity;
}

}  // namespace

namespace {

bool cacheMatches(const MeshDrawCache* c, const MeshModel& m) {
    return c && c->meshes == m.meshes && c->triangles == m.triangles && c->vertices == m.vertices &&
           c->meshCount == m.meshCount && c->triangleCount == m.triangleCount && c->vertexCount == m.vertexCount;
}

// Every valid triangle of every mesh, three corners each, as drawMeshes sends them.
void fillDrawCache(MeshDrawCache& c, const MeshModel& m) {
    c.meshes = m.meshes;
    c.triangles = m.triangles;
    c.vertices = m.vertices;
    c.meshCount = m.meshCount;
    c.triangleCount = m.triangleCount;
    c.vertexCount = m.vertexCount;
    c.meshFirst.assign(static_cast<size_t>(m.meshCount) + 1, 0);
    size_t corners = 0;
    for (int32_t i = 0; i < m.meshCount; ++i) corners += 3 * static_cast<size_t>(m.meshes[i].triangleCount);
    c.corners.clear();
    c.corners.reserve(corners * kFloatsPerCorner);
    int written = 0;
    for (int32_t i = 0; i < m.meshCount; ++i) {
        c.meshFirst[i] = written;
        const ModelMesh& mesh = m.meshes[i];
        for (int32_t k = 0; k < mesh.triangleCount; ++k) {
            if (!validTriangle(m, mesh.triangleIndices[k])) continue;
            const ModelTriangle& t = m.triangles[mesh.triangleIndices[k]];
            for (int n = 0; n < 3; ++n) {
                const ModelVertex& v = m.vertices[t.vertexIndices[n]];
                const float corner[kFloatsPerCorner] = {t.s[n], t.t[n], t.vertexNormals[n][0], t.vertexNormals[n][1],
                                                        t.vertexNormals[n][2], v.x, v.y, v.z};
                c.corners.insert(c.corners.end(), corner, corner + kFloatsPerCorner);
            }
            written += 3;
        }
    }
    c.meshFirst[m.meshCount] = written;
}

}  // namespace

void MeshModel::drawMeshes(bool cullFar, const PhysVec& viewer) {
    glDisable(GL_CULL_FACE);
    const bool textured = glIsEnabled(GL_TEXTURE_2D);

    if (!cacheMatches(drawCache, *this)) {
        if (!drawCache) drawCache = new MeshDrawCache;
        releaseDrawing = releaseMeshDrawing;
        fillDrawCache(*drawCache, *this);
    }
    const MeshDrawCache& cache = *drawCache;
    const float* corners = cache.corners.data();

    // The far cull keeps a triangle by the horizontal distance of its first corner.
    std::vector<int> keptFirst;
    if (cullFar) {
        keptCorners.clear();
        keptFirst.assign(static_cast<size_t>(meshCount) + 1, 0);
        for (int32_t i = 0; i < meshCount; ++i) {
            keptFirst[i] = static_cast<int>(keptCorners.size());
            for (int c = cache.meshFirst[i]; c < cache.meshFirst[i + 1]; c += 3) {
                const float* first = corners + static_cast<size_t>(c) * kFloatsPerCorner;
                const float dx = first[kCornerX] - viewer.x;
                const float dz = first[kCornerZ] - viewer.z;
                if (dx * dx + dz * dz > kFarCullSquared) continue;
                for (int n = 0; n < 3; ++n) keptCorners.push_back(static_cast<GLuint>(c + n));
            }
        }
        keptFirst[meshCount] = static_cast<int>(keptCorners.size());
    }

    GLint clientUnit = GL_TEXTURE0_ARB;
    if (multitexture.glClientActiveTextureARB) {
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
        multitexture.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    const int total = cache.meshFirst[meshCount];
    if (total > 0) glInterleavedArrays(GL_T2F_N3F_V3F, 0, corners);
    for (int32_t i = 0; i < meshCount; ++i) {
        const uint32_t texture = materialTexture(*this, meshes[i].materialIndex);
        if (texture != 0) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        if (cullFar) {
            const int count = keptFirst[i + 1] - keptFirst[i];
            if (count > 0)
                glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(cache.meshFirst[i]),
                                    static_cast<GLuint>(cache.meshFirst[i + 1] - 1), count, GL_UNSIGNED_INT,
                                    keptCorners.data() + keptFirst[i]);
        } else {
            const int count = cache.meshFirst[i + 1] - cache.meshFirst[i];
            if (count > 0) glDrawArrays(GL_TRIANGLES, cache.meshFirst[i], count);
        }
    }
    glPopClientAttrib();
    if (multitexture.glClientActiveTextureARB) multitexture.glClientActiveTextureARB(static_cast<GLenum>(clientUnit));
    setTexture2D(textured);
}

void MeshModel::buildFlatTriangles() {
    int n = 0;
    for (int32_t i = 0; i < meshCount && n < kFlatTriangleCapacity; ++i) {
        const ModelMesh& mesh = meshes[i];
        for (int32_t k = 0; k < mesh.triangleCount && n < kFlatTriangleCapacity; ++k) {
            if (!validTriangle(*this, mesh.triangleIndices[k])) continue;
            const ModelTriangle& t = triangles[mesh.triangleIndices[k]];
            FlatTriangle& f = flatTriangles[n];
            f.materialIndex = mesh.materialIndex;
            for (int c = 0; c < 3; ++c) {
                const ModelVertex& v = vertices[t.vertexIndices[c]];
                FlatCorner& fc = f.corners[c];
                fc.x = v.x;
                fc.y = v.y;
                fc.z = v.z;
                fc.s = t.s[c];
                fc.t = t.t[c];
                fc.nx = t.vertexNormals[c][0];
                fc.ny = t.vertexNormals[c][1];
                fc.nz = t.vertexNormals[c][2];
            }
            for (int a = 0; a < 3; ++a) {
                const float sum = (&f.corners[0].x)[a] + (&f.corners[1].x)[a] + (&f.corners[2].x)[a];
                f.centroid[a] = sum / 3.0f;
            }
            ++n;
        }
    }
}

void MeshModel::sortFlatTriangles(float x, float y, float z) {
    const int n = flatCount(*this);
    for (int i = 0; i < n; ++i) {
        const float dx = flatTriangles[i].centroid[0] - x;
        const float dy = flatTriangles[i].centroid[1] - y;
        const float dz = flatTriangles[i].centroid[2] - z;
        flatTriangles[i].sortKey = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (flatTriangles[i].sortKey < flatTriangles[j].sortKey) {
                FlatTriangle swap = flatTriangles[i];
                flatTriangles[i] = flatTriangles[j];
                flatTriangles[j] = swap;
            }
        }
    }
}

void MeshModel::collectCentroids() {
    triangleCentroidCount = 0;
    for (int32_t i = 0; i < meshCount; ++i) {
        const ModelMesh& mesh = meshes[i];
        for (int32_t k = 0; k < mesh.triangleCount && triangleCentroidCount < kFlatTriangleCapacity; ++k) {
            if (!validTriangle(*this, mesh.triangleIndices[k])) continue;
            const ModelTriangle& t = triangles[mesh.triangleIndices[k]];
            const ModelVertex& a = vertices[t.vertexIndices[0]];
            const ModelVertex& b = vertices[t.vertexIndices[1]];
            const ModelVertex& c = vertices[t.vertexIndices[2]];
            TriangleCentroid& out = triangleCentroids[triangleCentroidCount++];
            out.x = (a.x + b.x + c.x) / 3.0f;
            out.y = (a.y + b.y + c.y) / 3.0f;
            out.z = (a.z + b.z + c.z) / 3.0f;
            out.material = mesh.materialIndex;
        }
    }
}

void MeshModel::assignTransparencyBands() {
    for (int32_t i = 0; i < meshCount; ++i) {
        const ModelMaterial* material = meshMaterial(*this, meshes[i]);
        // A mesh without a material has no transparency to sort by.
        const float a = material ? material->transparency : 0.0f;
        int32_t band = 0;
        if (a >= 0.1f && a < 0.333f)
            band = 1;
        else if (a >= 0.333f && a < 0.666f)
            band = 2;
        else if (a >= 0.666f && a <= 1.0f)
            band = 3;
        for (int32_t k = 0; k < meshes[i].triangleCount; ++k) {
            const int32_t index = meshes[i].triangleIndices[k];
            if (index >= 0 && index < triangleCount) triangles[index].transparencyBand = band;
        }
    }
}

void MeshModel::drawReflective(uint32_t cubeMap) {
    glDisable(GL_CULL_FACE);
    const bool textured = glIsEnabled(GL_TEXTURE_2D);
    // Each textured mesh sets the reflection up anew; the matrix pushed for the
    // previous one is popped first, so the texture stack ends where it began.
    bool pushed = false;
    for (int32_t i = 0; i < meshCount; ++i) {
        const ModelMesh& mesh = meshes[i];
        const uint32_t texture = materialTexture(*this, mesh.materialIndex);
        if (texture != 0) {
            glColor4f(1, 1, 1, 1);
            glBlendFunc(GL_ONE, GL_ONE);
            activeTexture(GL_TEXTURE0_ARB);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, GL_REPLACE);
            activeTexture(GL_TEXTURE1_ARB);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, bmpTextures[9]);
            if (pushed) {
                glMatrixMode(GL_TEXTURE);
                glPopMatrix();
            }
            enableCubeMapReflection(cubeMap);
            pushed = true;
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_EXT);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, GL_ADD);
        } else {
            glBindTexture(GL_TEXTURE_2D, bmpTextures[49]);
        }
        glBegin(GL_TRIANGLES);
        for (int32_t k = 0; k < mesh.triangleCount; ++k) {
            if (!validTriangle(*this, mesh.triangleIndices[k])) continue;
            const ModelTriangle& t = triangles[mesh.triangleIndices[k]];
            for (int c = 0; c < 3; ++c) {
                glNormal3fv(t.vertexNormals[c]);
                if (multitexture.glMultiTexCoord2fARB) {
                    multitexture.glMultiTexCoord2fARB(GL_TEXTURE0_ARB, t.s[c], t.t[c]);
                    multitexture.glMultiTexCoord2fARB(GL_TEXTURE1_ARB, t.s[c], t.t[c]);
                } else {
                    glTexCoord2f(t.s[c], t.t[c]);
                }
                glVertex3fv(&vertices[t.vertexIndices[c]].x);
            }
        }
        glEnd();
    }
    setTexture2D(textured);
    if (pushed) {
        disableCubeMapReflection();
    } else {
        // Nothing was pushed: the same exit state without the pop.
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP_ARB);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    activeTexture(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    activeTexture(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_CULL_FACE);
}

void MeshModel::drawFlatDecal() {
    glDisable(GL_CULL_FACE);
    const int n = flatCount(*this);
    for (int i = 0; i < n; ++i) {
        const FlatTriangle& f = flatTriangles[i];
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        // Without a following material there is no multiply layer: name 0 draws
        // untextured white, which multiplies by one.
        glBindTexture(GL_TEXTURE_2D, f.materialIndex >= 0 ? materialTexture(*this, f.materialIndex + 1) : 0);
        glBegin(GL_TRIANGLES);
        emitFlatTriangle(f);
        glEnd();
        glBlendFunc(GL_ONE, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, materialTexture(*this, f.materialIndex));
        glBegin(GL_TRIANGLES);
        emitFlatTriangle(f);
        glEnd();
        glDisable(GL_BLEND);
    }
    glEnable(GL_CULL_FACE);
}

void MeshModel::drawSphereMapped() {
    const bool textured = glIsEnabled(GL_TEXTURE_2D);
    enableSphereMapping();
    for (int32_t i = 0; i < meshCount; ++i) {
        const ModelMesh& mesh = meshes[i];
        const ModelMaterial* material = meshMaterial(*this, mesh);
        if (!material) {
            glDisable(GL_TEXTURE_2D);
            continue;  // no material, no transparency: not drawn
        }
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material->ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material->diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material->specular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material->emissive);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material->shininess);
        if (material->texture != 0) {
            glBindTexture(GL_TEXTURE_2D, bmpTextures[49]);
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        if (!(material->transparency > 0.9f)) continue;
        glBegin(GL_TRIANGLES);
        for (int32_t k = 0; k < mesh.triangleCount; ++k)
            if (validTriangle(*this, mesh.triangleIndices[k])) emitTriangle(*this, triangles[mesh.triangleIndices[k]]);
        glEnd();
    }
    setTexture2D(textured);
    disableSphereMapping();
}

void MeshModel::drawReflectionOverlay(uint32_t cubeMap) {
    glDisable(GL_CULL_FACE);
    glColor4f(0.1f, 0.1f, 0.1f, 0.01f);
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, bmpTextures[49]);
    enableCubeMapReflection(cubeMap);
    const int n = flatCount(*this);
    for (int i = 0; i < n; ++i) {
        glBegin(GL_TRIANGLES);
        emitFlatTriangle(flatTriangles[i]);
        glEnd();
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    disableCubeMapReflection();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
