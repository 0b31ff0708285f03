/*
 * Loads the part models shared by the pedestrians and draws a pedestrian as separate rigid parts,
 * each placed by its own transform. For each part, draw first brings the lights into that part's
 * space, then applies the same matrix to the geometry. Until loadPedestrianModels has run, the
 * model slots are null and no part is drawn.
 */
#include "graphics/pedestrian_drawing.h"

#include <GL/gl.h>

#include "assets/mesh_model.h"
#include "graphics/lamps.h"
#include "math/transform_matrix.h"
#include "math/modelview_inverse.h"
#include "math/vector3.h"
#include "physics/physics.h"
#include "vehicles/pedestrian.h"

MeshModel* pedestrianPartModels[kPedestrianModelCount] = {};

namespace {

// kPartModel holds indices into this list, so reordering one means changing the other.
const char* const kModelFiles[kPedestrianModelCount] = {
    "base/zombies/1/body.ms3d",          "base/zombies/1/head.ms3d",         "base/zombies/1/right_arm.ms3d",
    "base/zombies/1/left_arm.ms3d",      "base/zombies/1/right_forearm.ms3d", "base/zombies/1/left_forearm.ms3d",
    "base/zombies/1/right_thigh.ms3d",   "base/zombies/1/left_thigh.ms3d",   "base/zombies/1/right_leg.ms3d",
    "base/zombies/1/left_leg.ms3d",
};

// Model of each body part, in part order.
const int kPartModel[kPedestrianParts] = {0, 1, 2, 3, 6, 7, 8, 9};

}  // namespace

void loadPedestrianModels() {
    for (int i = 0; i < kPedestrianModelCount; i++) {
        delete pedestrianPartModels[i];  // a second load replaces the first
        Ms3dModel* model = new Ms3dModel();
        pedestrianPartModels[i] = model;
        model->loadFromFile(kModelFiles[i]);
        model->loadMaterialTextures();
    }
}

void Pedestrian::draw() {
    if (!isCreated()) return;
    for (int k = 0; k < kPedestrianParts; k++) {
        MeshModel* model = pedestrianPartModels[kPartModel[k]];
        const Mat4 m = transformMatrix(parts[k]->getTransform());

        // The lamps go into the part's own space first.
        glPushMatrix();
        // Starting from identity leaves the camera out, so inverseModelview receives the part's
        // model matrix alone, as the light step expects. The pop then brings the camera back.
        glLoadIdentity();
        glMultMatrixf(m.m);
        glGetFloatv(GL_MODELVIEW_MATRIX, inverseModelview);
        transformLightsToObjectSpace();
        glPopMatrix();

        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glMultMatrixf(m.m);
        // Repeated for each part, because the light vectors just computed hold for this part's
        // space only.
        uploadLightVectors();
        if (model) model->drawMeshes(false);
        glPopMatrix();
    }
}
