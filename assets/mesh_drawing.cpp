/*
 * Draws MeshModel triangles with fixed-function OpenGL. The ordinary draws copy a model's corners
 * into a MeshDrawCache, an indexed array cut into chunks, and drawMeshesAsCulled sends the parts
 * in view, mesh by mesh. The decal and overlay draws work from flatTriangles instead, which
 * buildFlatTriangles must fill first and sortFlatTriangles can order by distance; the reflective
 * and sphere-mapped draws read the mesh arrays directly. Cache and material textures belong to the
 * model and are given back through the releaseDrawing hook set here. GL state is changed directly,
 * so what a draw leaves switched on or off matters to the next one.
 */
#include "assets/mesh_model.h"

#include "assets/bmp_textures.h"
#include "assets/tga_texture.h"
#include "assets/texture_generation.h"
#include "platform/gl_entry_points.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

// One list shared by all models: collectCentroids starts it over, so the entries must be used
// before another model is collected. Only the first triangleCentroidCount entries belong to the
// latest call.
TriangleCentroid triangleCentroids[kFlatTriangleCapacity];
int32_t triangleCentroidCount;

// The corners of every mesh as GL draws them: each distinct GL_T2F_N3F_V3F
// corner once, and three indices per valid triangle in mesh order. A mesh's
// triangles are cut into chunks of consecutive triangles with a bounding
// sphere, so that a draw skips what lies outside the view and still sends the
// rest in the same order. The arrays it was built from are remembered so a
// model reloaded into new arrays is never drawn from a stale copy.
struct MeshChunk {
    int first, count;        // into indices
    // Handed to glDrawRangeElements as a promise that no index of the chunk lies outside
    // lowest..highest, so both must be recomputed by boundChunk whenever the indices change.
    GLuint lowest, highest;  // the corner range its indices name
    float centre[3], radius; // model space
};
struct MeshDrawCache {
    std::vector<float> corners;
    std::vector<GLuint> indices;
    // Offsets count indices, not triangles, and the extra last entry closes the final mesh: meshes
    // of 10 and 4 valid triangles give 0, 30, 42, so mesh i spans meshFirst[i] up to meshFirst[i +
    // 1].
    std::vector<int> meshFirst;       // meshCount + 1 offsets into indices
    std::vector<MeshChunk> chunks;
    std::vector<int> meshFirstChunk;  // meshCount + 1 offsets into chunks
    MeshChunk whole;                  // every triangle of the model
    // Compared by cacheMatches but not read through; the arrays stay the model's own.
    const ModelMesh* meshes;
    const ModelTriangle* triangles;
    const ModelVertex* vertices;
    int32_t meshCount, triangleCount, vertexCount;
};

namespace {

// Skipping name 0 keeps models that never had textures free of GL calls, so
// they can be released without a context.
void releaseMeshDrawing(MeshModel& model) {
    // The cache is null for a model that got textures but was not drawn yet; delete accepts that.
    delete model.drawCache;
    model.drawCache = nullptr;
    for (int32_t i = 0; i < model.materialCount; ++i) {
        if (model.materials[i].texture != 0) glDeleteTextures(1, &model.materials[i].texture);
        model.materials[i].texture = 0;
    }
}

}  // namespace

void MeshModel::loadMaterialTextures() {
    // Set before a texture is made, so that releaseData gives the GL names back even if the model
    // is never drawn.
    releaseDrawing = releaseMeshDrawing;
    for (int32_t i = 0; i < materialCount; ++i) {
        ModelMaterial& m = materials[i];
        // A material without a path keeps name 0 and its meshes are drawn untextured. The
        // extension match is case-sensitive and looks anywhere in the path: "body.tga" goes to the
        // TGA loader, while "body.TGA" is read as a BMP.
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
// The GL_T2F_N3F_V3F layout puts two texture coordinates and three normal components first, so x,
// y and z are floats 5, 6 and 7 of the eight.
constexpr int kCornerX = 5;  // offsets of the position in a corner
constexpr int kCornerZ = 7;
constexpr float kFarCullSquared = 160000.0f;  // 400 units

// Corner indices of the triangles a far-culled draw keeps; kept between calls.
std::vector<GLuint> keptCorners;

// Checks the triangle index and then its three vertex indices, so callers can read both arrays
// without further tests. parseMs3dModel already refuses files with such indices; this covers
// arrays filled in another way.
bool validTriangle(const MeshModel& m, int32_t index) {
    if (index < 0 || index >= m.triangleCount) return false;
    const ModelTriangle& t = m.triangles[index];
    for (int k = 0; k < 3; ++k)
        if (t.vertexIndices[k] < 0 || t.vertexIndices[k] >= m.vertexCount) return false;
    return true;
}

// Null stands for a mesh without a material (index -1) as well as an index past the array, so
// callers have to test the result.
const ModelMaterial* meshMaterial(const MeshModel& m, const ModelMesh& mesh) {
    if (mesh.materialIndex < 0 || mesh.materialIndex >= m.materialCount) return nullptr;
    return &m.materials[mesh.materialIndex];
}

// Gives name 0 for an index out of range, which lets drawFlatDecal ask for materialIndex + 1
// without knowing whether a further material exists.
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

// Without the multitexture entry point this does nothing, and the texture calls that follow apply
// to the unit already current.
void activeTexture(GLenum unit) {
    if (multitexture.glActiveTextureARB) multitexture.glActiveTextureARB(unit);
}

int flatCount(const MeshModel& m) {
    return m.triangleCount < kFlatTriangleCapacity ? m.triangleCount : kFlatTriangleCapacity;
}

}  // namespace

namespace {

// Compares addresses and counts, not contents. Changing a transparency band or a texture name
// needs no rebuild, because neither is copied into the corners.
bool cacheMatches(const MeshDrawCache* c, const MeshModel& m) {
    return c && c->meshes == m.meshes && c->triangles == m.triangles && c->vertices == m.vertices &&
           c->meshCount == m.meshCount && c->triangleCount == m.triangleCount && c->vertexCount == m.vertexCount;
}

constexpr int kChunkTriangles = 64;

// Bitwise identity of a corner's eight floats.
struct CornerKey {
    uint32_t bits[kFloatsPerCorner];
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN equal itself, so merging corners
    // never alters a value that is sent to GL.
    bool operator==(const CornerKey& o) const { return std::memcmp(bits, o.bits, sizeof(bits)) == 0; }
};
struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        size_t h = 1469598103934665603ull;
        // Folds the eight words in one after another, so their order counts; different corners
        // with the same hash are told apart by operator==.
        for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

// The bounding sphere of the corners that indices [first, first + count) name.
void boundChunk(const MeshDrawCache& c, MeshChunk& chunk) {
    // The starting limits are meant to be replaced by the first corner. With no indices they
    // cancel out, giving centre 0 and radius 0.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    chunk.lowest = ~0u;
    chunk.highest = 0;
    for (int i = chunk.first; i < chunk.first + chunk.count; ++i) {
        const GLuint k = c.indices[i];
        chunk.lowest = std::min(chunk.lowest, k);
        chunk.highest = std::max(chunk.highest, k);
        const float* p = &c.corners[static_cast<size_t>(k) * kFloatsPerCorner + kCornerX];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
    float r2 = 0;
    // The centre is the middle of the bounding box, and the radius reaches the farthest actual
    // corner rather than the corner of the box. Two points at x = 0 and x = 4 give centre 2 and
    // radius 2.
    for (int a = 0; a < 3; ++a) chunk.centre[a] = 0.5f * (lo[a] + hi[a]);
    for (int i = chunk.first; i < chunk.first + chunk.count; ++i) {
        const float* p = &c.corners[static_cast<size_t>(c.indices[i]) * kFloatsPerCorner + kCornerX];
        float d2 = 0;
        for (int a = 0; a < 3; ++a) d2 += (p[a] - chunk.centre[a]) * (p[a] - chunk.centre[a]);
        r2 = std::max(r2, d2);
    }
    chunk.radius = std::sqrt(r2);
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
    c.meshFirstChunk.assign(static_cast<size_t>(m.meshCount) + 1, 0);
    c.corners.clear();
    c.indices.clear();
    c.chunks.clear();
    // Spans the whole model, so meshes can share a corner; the map is needed only while the cache
    // is built.
    std::unordered_map<CornerKey, GLuint, CornerHash> known;
    for (int32_t i = 0; i < m.meshCount; ++i) {
        c.meshFirst[i] = static_cast<int>(c.indices.size());
        c.meshFirstChunk[i] = static_cast<int>(c.chunks.size());
        const ModelMesh& mesh = m.meshes[i];
        for (int32_t k = 0; k < mesh.triangleCount; ++k) {
            if (!validTriangle(m, mesh.triangleIndices[k])) continue;
            const ModelTriangle& t = m.triangles[mesh.triangleIndices[k]];
            for (int n = 0; n < 3; ++n) {
                const ModelVertex& v = m.vertices[t.vertexIndices[n]];
                const float corner[kFloatsPerCorner] = {t.s[n], t.t[n], t.vertexNormals[n][0], t.vertexNormals[n][1],
                                                        t.vertexNormals[n][2], v.x, v.y, v.z};
                CornerKey key;
                std::memcpy(key.bits, corner, sizeof(key.bits));
                // The candidate index is the number of corners stored so far: with 40 floats held,
                // a new corner becomes number 5. If the key is already known, emplace leaves the
                // map alone and returns the earlier index, so corners must grow only when second
                // is true.
                const auto found = known.emplace(key, static_cast<GLuint>(c.corners.size() / kFloatsPerCorner));
                if (found.second) c.corners.insert(c.corners.end(), corner, corner + kFloatsPerCorner);
                c.indices.push_back(found.first->second);
            }
        }
        const int last = static_cast<int>(c.indices.size());
        // Each chunk starts and ends within one mesh, since the texture changes between meshes. A
        // mesh of 150 triangles has 450 indices and gives chunks of 192, 192 and 66.
        for (int first = c.meshFirst[i]; first < last; first += 3 * kChunkTriangles) {
            MeshChunk chunk;
            chunk.first = first;
            chunk.count = std::min(3 * kChunkTriangles, last - first);
            boundChunk(c, chunk);
            c.chunks.push_back(chunk);
        }
    }
    c.meshFirst[m.meshCount] = static_cast<int>(c.indices.size());
    c.meshFirstChunk[m.meshCount] = static_cast<int>(c.chunks.size());
    c.whole.first = 0;
    c.whole.count = static_cast<int>(c.indices.size());
    // Bounds the full index list, so that one sphere test can rule out the whole model before its
    // chunks are looked at.
    boundChunk(c, c.whole);
}

// The six planes of the view volume in the drawn model's own coordinates,
// from the projection and modelview matrices; each normalised, inside >= 0.
struct ViewPlanes {
    float p[6][4];
};

// Reads the matrices as they stand at the call, so the model's transform must be loaded before
// drawing. With the modelview matrix folded in, the chunk spheres can be tested without being
// transformed.
ViewPlanes currentViewPlanes() {
    float mv[16], pr[16], m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            // GL stores matrices by column, element (row r, column c) at c * 4 + r. The product is
            // projection times modelview, taking model coordinates straight to clip space.
            for (int k = 0; k < 4; ++k) sum += pr[k * 4 + r] * mv[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    // Row r of the clip matrix; clip x, y, z each between -w and w.
    auto row = [&](int r, int a) { return m[a * 4 + r]; };
    ViewPlanes v;
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 2;
        // Planes come in pairs: i = 0 is w + x >= 0 and i = 1 is w - x >= 0, then the same for y
        // and z.
        const float sign = (i % 2) ? -1.0f : 1.0f;
        float len = 0;
        for (int a = 0; a < 4; ++a) {
            v.p[i][a] = row(3, a) + sign * row(axis, a);
            if (a < 3) len += v.p[i][a] * v.p[i][a];
        }
        // Only the three normal components count towards the length. After the division, a point
        // put into the plane gives its distance in model units, which mayBeSeen can compare with a
        // radius. A zero normal is left as it is.
        len = std::sqrt(len);
        if (len > 0)
            for (float& x : v.p[i]) x /= len;
    }
    return v;
}

// False only when the sphere lies wholly outside one plane: nothing of the
// chunk can reach the picture.
bool mayBeSeen(const ViewPlanes& v, const MeshChunk& c) {
    // Slightly more than the radius, so rounding does not drop a chunk that just touches a plane:
    // radius 10 gives 10.011.
    const float margin = c.radius * 1.001f + 0.001f;
    for (const auto& p : v.p)
        if (p[0] * c.centre[0] + p[1] * c.centre[1] + p[2] * c.centre[2] + p[3] < -margin) return false;
    return true;
}

void drawRange(const MeshDrawCache& c, int first, int count, GLuint lowest, GLuint highest) {
    // The count is zero when a hidden chunk follows another hidden one or a mesh has nothing in
    // view; then no GL call is made.
    if (count > 0)
        glDrawRangeElements(GL_TRIANGLES, lowest, highest, count, GL_UNSIGNED_INT, c.indices.data() + first);
}

// The chunks of mesh i that may be seen, neighbours in one draw.
void drawVisibleChunks(const MeshDrawCache& c, const ViewPlanes& view, int32_t i) {
    // Chunks of a mesh lie end to end in indices, so a run grows by adding counts. With full
    // chunks 0, 1 and 3 visible and 2 hidden, the draws are 384 indices from 0 and then those of
    // chunk 3 from 576. The order of the triangles stays unchanged.
    int runFirst = 0, runCount = 0;
    GLuint lowest = ~0u, highest = 0;
    for (int k = c.meshFirstChunk[i]; k < c.meshFirstChunk[i + 1]; ++k) {
        const MeshChunk& chunk = c.chunks[k];
        if (!mayBeSeen(view, chunk)) {
            drawRange(c, runFirst, runCount, lowest, highest);
            runCount = 0;
            lowest = ~0u;
            highest = 0;
            continue;
        }
        if (runCount == 0) runFirst = chunk.first;
        runCount += chunk.count;
        lowest = std::min(lowest, chunk.lowest);
        highest = std::max(highest, chunk.highest);
    }
    drawRange(c, runFirst, runCount, lowest, highest);
}

}  // namespace

// Draws both sides of the triangles and leaves GL_CULL_FACE off on return.
void MeshModel::drawMeshes(bool cullFar, const PhysVec& viewer) {
    glDisable(GL_CULL_FACE);
    drawMeshesAsCulled(cullFar, viewer);
}

// Lets GL drop the back faces, then leaves culling off as drawMeshes does. The viewer passed on is
// a placeholder, read only when cullFar is true.
void MeshModel::drawClosedMeshes() {
    glEnable(GL_CULL_FACE);
    drawMeshesAsCulled(false, PhysVec());
    glDisable(GL_CULL_FACE);
}

// Takes GL_CULL_FACE as its two callers have set it. The cache is checked on entry, because
// everything below reads corners and offsets from it.
void MeshModel::drawMeshesAsCulled(bool cullFar, const PhysVec& viewer) {
    // The loop switches texturing per mesh, so the caller's setting is put back at the end. The
    // binding is not: the last textured mesh's name stays bound.
    const bool textured = glIsEnabled(GL_TEXTURE_2D);

    if (!cacheMatches(drawCache, *this)) {
        if (!drawCache) drawCache = new MeshDrawCache;
        // Set here as well, because a model drawn without loadMaterialTextures has no hook yet and
        // its cache would not be deleted.
        releaseDrawing = releaseMeshDrawing;
        fillDrawCache(*drawCache, *this);
    }
    const MeshDrawCache& cache = *drawCache;
    const float* corners = cache.corners.data();
    const ViewPlanes view = currentViewPlanes();
    // Nothing of the model in view: the meshes' texture state without a draw.
    const bool seen = mayBeSeen(view, cache.whole);

    // The far cull keeps a triangle by the horizontal distance of its first corner.
    std::vector<int> keptFirst;
    // The list is built completely before the first draw, since growing keptCorners can move its
    // storage. A corner 300 away in x and 200 in z gives 130000 and is kept; 300 and 300 gives
    // 180000 and is dropped. Exactly 400 units is kept.
    if (cullFar && seen) {
        keptCorners.clear();
        keptFirst.assign(static_cast<size_t>(meshCount) + 1, 0);
        for (int32_t i = 0; i < meshCount; ++i) {
            keptFirst[i] = static_cast<int>(keptCorners.size());
            for (int c = cache.meshFirst[i]; c < cache.meshFirst[i + 1]; c += 3) {
                const float* first = corners + static_cast<size_t>(cache.indices[c]) * kFloatsPerCorner;
                const float dx = first[kCornerX] - viewer.x;
                const float dz = first[kCornerZ] - viewer.z;
                if (dx * dx + dz * dz > kFarCullSquared) continue;
                for (int n = 0; n < 3; ++n) keptCorners.push_back(cache.indices[c + n]);
            }
        }
        keptFirst[meshCount] = static_cast<int>(keptCorners.size());
    }

    GLint clientUnit = GL_TEXTURE0_ARB;
    if (seen && multitexture.glClientActiveTextureARB) {
        // glInterleavedArrays sets the texture coordinate array of the active client unit, so unit
        // 0 is selected first and the caller's unit is restored after the pop.
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
        multitexture.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    // glInterleavedArrays switches several client arrays on or off; the push and the later pop
    // keep that from the caller. Both depend on seen, so they stay paired.
    if (seen) glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (seen && !cache.corners.empty()) glInterleavedArrays(GL_T2F_N3F_V3F, 0, corners);
    // The far-culled draws use this one range for all meshes, as kept triangles have no range of
    // their own. 40 floats are 5 corners, so the highest index is 4; the empty case avoids an
    // unsigned wrap below zero.
    const GLuint highestCorner = cache.corners.empty() ? 0 : static_cast<GLuint>(cache.corners.size() / kFloatsPerCorner - 1);
    for (int32_t i = 0; i < meshCount; ++i) {
        const uint32_t texture = materialTexture(*this, meshes[i].materialIndex);
        if (texture != 0) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // Must come before the cullFar branch, because keptFirst has no entries for a model out of
        // view.
        if (!seen) continue;
        if (cullFar) {
            const int count = keptFirst[i + 1] - keptFirst[i];
            if (count > 0)
                glDrawRangeElements(GL_TRIANGLES, 0, highestCorner, count, GL_UNSIGNED_INT,
                                    keptCorners.data() + keptFirst[i]);
        } else {
            drawVisibleChunks(cache, view, i);
        }
    }
    if (seen) glPopClientAttrib();
    if (seen && multitexture.glClientActiveTextureARB)
        multitexture.glClientActiveTextureARB(static_cast<GLenum>(clientUnit));
    setTexture2D(textured);
}

// Copies corner data out of the shared arrays so that each triangle stands alone and can be moved
// by the sort. Invalid triangles take no slot, and filling stops at kFlatTriangleCapacity. Run it
// again after the model's arrays change.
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
                // Indexing from x relies on x, y and z being consecutive floats in FlatCorner.
                // Corners at x = 0, 3 and 6 give a centroid x of 3.
                const float sum = (&f.corners[0].x)[a] + (&f.corners[1].x)[a] + (&f.corners[2].x)[a];
                f.centroid[a] = sum / 3.0f;
            }
            ++n;
        }
    }
}

// Orders the triangles farthest first from the given point, which must be in model space like the
// centroids. Blended draws such as drawFlatDecal then go from back to front.
void MeshModel::sortFlatTriangles(float x, float y, float z) {
    const int n = flatCount(*this);
    for (int i = 0; i < n; ++i) {
        const float dx = flatTriangles[i].centroid[0] - x;
        const float dy = flatTriangles[i].centroid[1] - y;
        const float dz = flatTriangles[i].centroid[2] - z;
        flatTriangles[i].sortKey = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // An exchange sort in place: keys 5, 9, 7 become 9, 5, 7 and then 9, 7, 5. The work grows with
    // the square of the count, about half a million comparisons for 1000 triangles, and each swap
    // copies whole triangles.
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
        // The limit is tested before each entry is written; once the list is full, the remaining
        // meshes add nothing.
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
        // Lower bounds are inclusive: 0.1 gives band 1, 0.5 band 2 and 1.0 band 3. Values below
        // 0.1 or above 1 stay in band 0.
        int32_t band = 0;
        if (a >= 0.1f && a < 0.333f)
            band = 1;
        else if (a >= 0.333f && a < 0.666f)
            band = 2;
        else if (a >= 0.666f && a <= 1.0f)
            band = 3;
        // The band is stored on the triangle, not the mesh, so a triangle listed by two meshes
        // keeps the band of the later one.
        for (int32_t k = 0; k < meshes[i].triangleCount; ++k) {
            const int32_t index = meshes[i].triangleIndices[k];
            if (index >= 0 && index < triangleCount) triangles[index].transparencyBand = band;
        }
    }
}

// Adds each textured mesh to the picture with its own texture on unit 0 and the cube map
// reflection on unit 1. It sets the blend function but does not switch GL_BLEND itself.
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
            // Unit 1 is active here, so its texture matrix stack is the one popped; this has to
            // happen before the next reflection setup pushes again.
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
                // Both units get the same coordinates when multitexture is present; otherwise the
                // plain call supplies the single set.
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
    // Unit 1 is put back to modulate and switched off first, so that unit 0 is the active one on
    // return. Face culling ends switched on, unlike after drawMeshes.
    activeTexture(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    activeTexture(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_CULL_FACE);
}

// Draws each flat triangle twice: first multiplying the picture by the texture of the following
// material, then adding its own. A picture value of 0.8 under a multiply texel of 0.5 becomes 0.4,
// and adding 0.3 gives 0.7. Both passes finish before the next triangle, which keeps the sorted
// order. Blending ends off and face culling on.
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

// Draws meshes whose material transparency is above 0.9, using bmpTextures[49] in place of their
// own texture. The material's own texture name only decides whether texturing is on.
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
        // Comes after the material and texture calls, so a skipped mesh still leaves its state
        // behind. The negated test also skips a NaN transparency.
        if (!(material->transparency > 0.9f)) continue;
        glBegin(GL_TRIANGLES);
        for (int32_t k = 0; k < mesh.triangleCount; ++k)
            if (validTriangle(*this, mesh.triangleIndices[k])) emitTriangle(*this, triangles[mesh.triangleIndices[k]]);
        glEnd();
    }
    setTexture2D(textured);
    disableSphereMapping();
}

// Draws the flat triangles with the cube map reflection, weighted by how dark the picture is: the
// result is source times (1 - picture), so 0.5 over 0.2 writes 0.4 and white turns to 0. Blending
// ends off and face culling on.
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
