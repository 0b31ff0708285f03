/*
 * Sets up the track's side of the physics and keeps a small buffer of reported values. The terrain
 * mesh is copied from the loaded model into arrays that outlive the call and is handed to the
 * simulator passed in, while box bodies are created in the global simulator and recorded in
 * trackObjects.
 */
#include "vehicles/track_bodies.h"

#include <vector>

#include "assets/mesh_model.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "race/track_world.h"

int32_t callbackValues[kCallbackValueCapacity];
int32_t callbackValueCount = 0;

namespace {
// Kept until the next race builds new ones, whatever the engine does with them.
std::vector<PhysVec> terrainVertices;
std::vector<PhysTerrainTriangle> terrainTriangles;
}  // namespace

void buildTerrainMesh(PhysSimulator* sim) {
    const MeshModel* model = trackCollisionModel;
    const int32_t nv = model && model->vertices ? model->vertexCount : 0;
    const int32_t nt = model && model->triangles ? model->triangleCount : 0;
    // Sized in full first, since the loop writes by index. A negative count gives an empty array
    // and the loop does not run.
    terrainVertices.assign(nv > 0 ? nv : 0, PhysVec());
    for (int32_t i = 0; i < nv; i++)
        terrainVertices[i].set(model->vertices[i].x, model->vertices[i].y, model->vertices[i].z);
    terrainTriangles.assign(nt > 0 ? nt : 0, PhysTerrainTriangle());
    for (int32_t i = 0; i < nt; i++) {
        for (int c = 0; c < 3; c++) terrainTriangles[i].vertexIndices[c] = model->triangles[i].vertexIndices[c];
        terrainTriangles[i].material = 0;
        terrainTriangles[i].flag = 0;
    }
    sim->setTerrainMesh(terrainVertices.data(), static_cast<int32_t>(terrainVertices.size()),
                       terrainTriangles.data(), static_cast<int32_t>(terrainTriangles.size()));
}

void createTrackObjectBody(float x, float y, float z, float sizeX, float sizeY, float sizeZ, float mass,
                           int32_t index) {
    // Checked before anything is created, so a bad index leaves no stray body in the simulator.
    if (index < 0 || index >= kMaxTrackObjects) return;
    if (!simulator) return;
    PhysRigidBody* b = simulator->createRigidBody();
    if (!b) return;
    b->setSleepingThreshold(0.01f);
    b->setCollideConnected(true);
    if (PhysGeometry* box = b->addGeometry()) box->setBoxSize(sizeX, sizeY, sizeZ);
    b->addGeometry();  // left at the defaults of a new geometry
    // Comes after both geometries are added, so that the bounds take them in.
    b->updateBoundingInfo();
    b->setInertiaTensor(PhysRigidBody::boxInertiaTensor(sizeX, sizeY, sizeZ, mass));
    b->setMass(mass);
    trackObjects[index].body = b;
    PhysVec p;
    p.set(x, y, z);
    b->setPosition(p);
}

void appendCallbackValue(int32_t, int32_t, int32_t, int32_t value) {
    // Refusing a negative count as well as a full buffer keeps the write below inside the array.
    // The three unnamed arguments are ignored.
    if (callbackValueCount < 0 || callbackValueCount >= kCallbackValueCapacity) return;
    callbackValues[callbackValueCount] = value;
    callbackValueCount += 1;
}
