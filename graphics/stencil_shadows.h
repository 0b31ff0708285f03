#pragma once
// Shadow volumes for the cars: a copy of a car model's triangles with face
// planes and edge neighbours, extruded from a light into the stencil buffer.
// Nothing in the running game draws them.
#include <cstdint>

class MeshModel;

constexpr int kShadowVertexCapacity = 5000;
constexpr int kShadowFaceCapacity = 10000;
constexpr int kShadowMeshCount = 5;

struct ShadowFace {
    int32_t vertexIndices[3];  // corners, each below the mesh's vertexCount
    float normals[3][3];       // corner normals carried from the model; unread here
    uint32_t neighbours[3];    // edge j (corner j to j + 1): 1 + sharing face, 0 = open edge
    float plane[4];            // a, b, c, d; positive on the lit (outer) side
    uint8_t visible;           // 1 when the last light lay on the plane's positive side
};

struct ShadowMesh {
    uint32_t faceCount;    // 0..kShadowFaceCapacity
    uint32_t vertexCount;  // 0..kShadowVertexCapacity
    float vertices[kShadowVertexCapacity][3];  // model space
    ShadowFace faces[kShadowFaceCapacity];
};

// Element k belongs to car model k (0..4); models 5 and above cast no shadow.
extern ShadowMesh carShadowMeshes[kShadowMeshCount];
// The last result of transformVector4: x, y, z, w.
extern float shadowLightPosition[4];

// v = m v for a column-major m; the result is also copied to shadowLightPosition.
void transformVector4(const float* m, float* v);

// Copies the model's vertices and triangles and fills every face's plane and
// neighbours. A model that does not fit, or whose triangles name a vertex it
// lacks, leaves the mesh empty and gives false.
bool copyModelToShadowMesh(const MeshModel& model, ShadowMesh& mesh);
// Plane of each face from its corners, the normal following the winding.
void computeShadowPlanes(ShadowMesh& mesh);
// Pairs faces across shared edges; corners are matched by position, so a model
// that splits a vertex for its normals or texture still closes up.
void findShadowNeighbours(ShadowMesh& mesh);

// Sets each face's visible flag for a light (x, y, z, w) in the mesh's frame.
void markLitFaces(ShadowMesh& mesh, const float* light);
// Edge j of a lit face lies on the silhouette: open, or its neighbour is unlit.
bool isSilhouetteEdge(const ShadowMesh& mesh, uint32_t face, int edge);

// Draws the mesh's shadow volume into the stencil buffer and blackens every
// pixel whose stencil value is not 0. Needs face culling on; light in the
// mesh's frame.
void castShadow(ShadowMesh& mesh, const float* light);
// The shadows of the four cars from the fixed light's effect position.
void drawCarShadows();
