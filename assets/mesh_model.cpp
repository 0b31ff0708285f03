/*
 * Loads MS3D model files into the arrays of a MeshModel and frees them again.
 * Ms3dModel::loadFromFile reads the file into a buffer, parseMs3dModel checks the header, and
 * parseBlocks walks vertices, triangles, groups and materials in file order. A load that returns
 * false leaves the model empty. Textures are not made here; the drawing code makes them and sets
 * the releaseDrawing hook, which lets releaseData drop GL objects without calling GL itself.
 */
#include "assets/mesh_model.h"

#include "platform/data_file.h"
#include "platform/little_endian.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

MeshModel::MeshModel()
    : meshCount(0), meshes(nullptr), materialCount(0), materials(nullptr),
      triangleCount(0), triangles(nullptr), vertexCount(0), vertices(nullptr),
      drawCache(nullptr), releaseDrawing(nullptr) {}

MeshModel::~MeshModel() { releaseData(); }

void MeshModel::releaseData() {
    // Has to run first, because the hook reads the texture names from materials. Clearing it
    // afterwards keeps a later release, such as the destructor's, from running it again.
    if (releaseDrawing) releaseDrawing(*this);
    releaseDrawing = nullptr;
    if (meshes) {
        for (int32_t i = 0; i < meshCount; ++i) delete[] meshes[i].triangleIndices;
    }
    if (materials) {
        for (int32_t i = 0; i < materialCount; ++i) delete[] materials[i].textureFile;
    }
    delete[] meshes;
    delete[] materials;
    delete[] triangles;
    delete[] vertices;
    meshCount = materialCount = triangleCount = vertexCount = 0;
    meshes = nullptr;
    materials = nullptr;
    triangles = nullptr;
    vertices = nullptr;
}

Ms3dModel::Ms3dModel() = default;

namespace {

// Bounds-checked little-endian cursor over the file image.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;

    // Subtracting from size rather than adding to pos avoids overflow for a large n, and holds as
    // long as pos never passes size. The read methods do no check, so has must cover their bytes
    // beforehand.
    bool has(size_t n) const { return n <= size - pos; }
    uint8_t u8() { return data[pos++]; }
    uint16_t u16() {
        pos += 2;
        return readLe16(data + pos - 2);
    }
    int32_t i32() {
        pos += 4;
        return readLeInt32(data + pos - 4);
    }
    float f32() {
        pos += 4;
        return readLeFloat(data + pos - 4);
    }
};

// Zeroed; an empty block keeps its pointer null.
template <typename T>
T* newArray(int32_t count) {
    return count > 0 ? new T[count]() : nullptr;
}

constexpr size_t kHeaderSize = 14;
constexpr size_t kVertexSize = 15;
constexpr size_t kTriangleSize = 70;
constexpr size_t kMaterialSize = 361;
constexpr size_t kGroupFixedSize = 1 + 32 + 2;
constexpr size_t kTexturePathSize = 128;

bool parseBlocks(MeshModel& model, Reader& r) {
    if (!r.has(2)) return false;
    const int32_t vertexCount = r.u16();
    if (!r.has(kVertexSize * vertexCount)) return false;
    model.vertices = newArray<ModelVertex>(vertexCount);
    // Each count is set right after its allocation, so releaseData can clean up when a later check
    // fails.
    model.vertexCount = vertexCount;
    for (int32_t i = 0; i < vertexCount; ++i) {
        ModelVertex& v = model.vertices[i];
        r.u8();
        v.x = r.f32();
        v.y = r.f32();
        v.z = r.f32();
        v.boneId = static_cast<int8_t>(r.u8());
        r.u8();
    }

    if (!r.has(2)) return false;
    const int32_t triangleCount = r.u16();
    if (!r.has(kTriangleSize * triangleCount)) return false;
    model.triangles = newArray<ModelTriangle>(triangleCount);
    model.triangleCount = triangleCount;
    for (int32_t i = 0; i < triangleCount; ++i) {
        ModelTriangle& t = model.triangles[i];
        r.u16();
        for (int k = 0; k < 3; ++k) {
            t.vertexIndices[k] = r.u16();
            // Refusing the file here lets later code index the vertices directly; with 100
            // vertices, 99 is the last index accepted.
            if (t.vertexIndices[k] >= vertexCount) return false;
        }
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) t.vertexNormals[k][a] = r.f32();
        for (int k = 0; k < 3; ++k) t.s[k] = r.f32();
        // The vertical texture coordinate is turned over: 0.25 in the file is stored as 0.75.
        for (int k = 0; k < 3; ++k) t.t[k] = 1.0f - r.f32();
        t.transparencyBand = 0;
        r.u8();
        r.u8();
    }

    if (!r.has(2)) return false;
    const int32_t meshCount = r.u16();
    // The zeroed entries matter: if the file ends partway through the groups, the unread ones
    // still hold null index arrays, which releaseData can delete.
    model.meshes = newArray<ModelMesh>(meshCount);
    model.meshCount = meshCount;
    // Material indices are checked once the material count is known.
    for (int32_t i = 0; i < meshCount; ++i) {
        ModelMesh& m = model.meshes[i];
        if (!r.has(kGroupFixedSize)) return false;
        r.pos += 1 + 32;
        const int32_t n = r.u16();
        // Two bytes for each triangle index plus one for the material index that follows them.
        if (!r.has(2 * static_cast<size_t>(n) + 1)) return false;
        m.triangleIndices = newArray<int32_t>(n);
        m.triangleCount = n;
        for (int32_t k = 0; k < n; ++k) {
            m.triangleIndices[k] = r.u16();
            if (m.triangleIndices[k] >= triangleCount) return false;
        }
        // Read as signed, so byte 255 becomes -1, a mesh without a material, and 127 is the
        // highest usable index.
        m.materialIndex = static_cast<int8_t>(r.u8());
    }

    if (!r.has(2)) return false;
    const int32_t materialCount = r.u16();
    if (!r.has(kMaterialSize * materialCount)) return false;
    model.materials = newArray<ModelMaterial>(materialCount);
    model.materialCount = materialCount;
    for (int32_t i = 0; i < materialCount; ++i) {
        ModelMaterial& m = model.materials[i];
        r.pos += 32;
        for (float* colour : {m.ambient, m.diffuse, m.specular, m.emissive})
            for (int k = 0; k < 4; ++k) colour[k] = r.f32();
        m.shininess = r.f32();
        m.transparency = r.f32();
        r.u8();
        // A damaged record may lack the terminator; the path ends with its field.
        const char* path = reinterpret_cast<const char*>(r.data + r.pos);
        const size_t length = strnlen(path, kTexturePathSize);
        m.textureFile = new char[length + 1];
        std::memcpy(m.textureFile, path, length);
        m.textureFile[length] = '\0';
        m.texture = 0;
        // Skips two path fields from the start of the first; the second one is not used.
        r.pos += kTexturePathSize * 2;
    }

    for (int32_t i = 0; i < meshCount; ++i) {
        const int32_t mi = model.meshes[i].materialIndex;
        if (mi != -1 && (mi < 0 || mi >= materialCount)) return false;
    }
    return true;
}

}  // namespace

bool parseMs3dModel(MeshModel& model, const uint8_t* data, size_t size) {
    // The old contents go before the new data is looked at, so a refused file does not leave the
    // previous model in place.
    model.releaseData();
    if (!data || size < kHeaderSize) return false;
    if (std::memcmp(data, "MS3D000000", 10) != 0) return false;
    // The cursor starts behind the 10 signature bytes; the size check above covers the 4 version
    // bytes read next.
    Reader r{data, size, 10};
    const int32_t version = r.i32();
    if (version < 3 || version > 4) return false;
    if (!parseBlocks(model, r)) {
        model.releaseData();
        return false;
    }
    return true;
}

bool Ms3dModel::loadFromFile(const char* path) {
    std::vector<uint8_t> buffer;
    if (!readDataFile(path, buffer)) {
        releaseData();
        return false;
    }
    return parseMs3dModel(*this, buffer.data(), buffer.size());
}
