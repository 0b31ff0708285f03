#pragma once
// The in-memory model every piece of 3-D geometry is read into: a triangle soup
// shared by meshes, plus a flat per-triangle copy that lamp code walks.
#include <cstddef>
#include <cstdint>

#include "math/phys_types.h"

// Capacity of a model's flat triangle list and of triangleCentroids.
constexpr int kFlatTriangleCapacity = 5000;

struct ModelVertex {
    int8_t boneId;      // copied from the file, not used
    float x, y, z;      // model space, y up
};

struct ModelTriangle {
    float vertexNormals[3][3];  // one normal per corner
    float s[3];                 // texture s per corner
    float t[3];                 // texture t per corner, 1 - the file's t
    int32_t vertexIndices[3];   // into MeshModel::vertices, each below vertexCount
    int32_t transparencyBand;   // 0..3, only assignTransparencyBands writes it
};

struct ModelMesh {
    int32_t materialIndex;     // into MeshModel::materials, -1 = no material
    int32_t triangleCount;
    int32_t* triangleIndices;  // triangleCount indices into MeshModel::triangles; owned
};

struct ModelMaterial {
    float ambient[4];   // RGBA
    float diffuse[4];
    float specular[4];
    float emissive[4];  // RGB is the lamp colour in lamp models
    float shininess;
    float transparency; // the file's value, 0..1 in sound files
    uint32_t texture;   // GL texture name, 0 = none; owned
    char* textureFile;  // path as stored in the file, "" when none; owned
};

struct FlatCorner {
    float x, y, z;      // position
    float s, t;         // texture coordinates as stored in the triangle
    float nx, ny, nz;   // the corner's normal
};

struct FlatTriangle {
    int32_t materialIndex;  // the material of the mesh the triangle came from
    FlatCorner corners[3];
    float centroid[3];
    float sortKey;          // distance from the last sortFlatTriangles viewpoint
};

// Drawing-side copy of a model's geometry, built on its first draw (mesh_drawing.cpp).
struct MeshDrawCache;

class MeshModel {
public:
    MeshModel();
    virtual ~MeshModel();
    virtual bool loadFromFile(const char* path) = 0;

    // Frees every array, string and GL texture; safe on an empty model.
    void releaseData();

    // Textures, drawing and the flat list (mesh_drawing.cpp).
    // Creates the GL texture of every material from its textureFile.
    void loadMaterialTextures();
    // Every mesh with its material's texture. With cullFar, a triangle whose
    // first corner lies more than 400 units across from viewer is left out.
    // Runs of triangles that lie wholly outside the current projection and
    // modelview are not sent; the rest go in their order, so the picture is
    // the same.
    void drawMeshes(bool cullFar, const PhysVec& viewer = PhysVec());
    // The same without the far cull, back faces culled: for closed models,
    // whose back faces always lie behind their front ones. Leaves culling
    // disabled, as drawMeshes does.
    void drawClosedMeshes();
    void buildFlatTriangles();
    void sortFlatTriangles(float x, float y, float z);
    void collectCentroids();
    // The two reflective draws take the cube map they reflect.
    void drawReflective(uint32_t cubeMap);
    void drawFlatDecal();
    void drawSphereMapped();
    void drawReflectionOverlay(uint32_t cubeMap);
    void assignTransparencyBands();

    FlatTriangle flatTriangles[kFlatTriangleCapacity];  // not cleared by the constructor
    int32_t meshCount;
    ModelMesh* meshes;
    int32_t materialCount;
    ModelMaterial* materials;
    int32_t triangleCount;
    ModelTriangle* triangles;
    int32_t vertexCount;
    ModelVertex* vertices;
    // The interleaved corners drawMeshes hands to GL; built from the arrays
    // above on the first draw and dropped with them. Models are not edited
    // after loading, so the copy stays valid until releaseData.
    MeshDrawCache* drawCache;
    // Frees what drawing made of the model, its GL textures and draw cache.
    // Set by the first texture load or draw: a model that is never drawn,
    // such as a track's collision model, makes no GL call at all.
    void (*releaseDrawing)(MeshModel& model);

private:
    // drawMeshes after its culling state is set.
    void drawMeshesAsCulled(bool cullFar, const PhysVec& viewer);
};

class Ms3dModel : public MeshModel {
public:
    Ms3dModel();
    bool loadFromFile(const char* path) override;
};

// Parses a whole .ms3d file image into an empty model. On any fault the model
// is left empty and false comes back. The file loader and the fuzz target share it.
bool parseMs3dModel(MeshModel& model, const uint8_t* data, size_t size);

// One centroid per triangle reference of the last collectCentroids.
struct TriangleCentroid {
    float x, y, z;     // centroid, model space
    int32_t material;  // material index of the triangle's mesh, -1 = none
    float distance;    // written by the sprite field only
};
extern TriangleCentroid triangleCentroids[kFlatTriangleCapacity];
extern int32_t triangleCentroidCount;  // 0..5000
