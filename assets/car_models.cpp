/*
 * Fills the per-car tables: initCarSpecs copies constant rows, and loadCarModels reads a body and
 * a wheel model per car from numbered folders. The two do not depend on each other, but creating
 * the textures needs a current GL context.
 */
#include "assets/car_models.h"

#include <cstdio>

CarSpec carSpecs[kCarModelCount];
MeshModel* carModels[kCarModelCount];
MeshModel* wheelModels[kCarModelCount];

namespace {

MeshModel* loadTexturedModel(const char* path) {
    Ms3dModel* model = new Ms3dModel();
    // The result is not looked at: a file that cannot be read leaves the new model empty, the
    // texture step then loops over 0 materials, and the caller still gets a non-null model.
    model->loadFromFile(path);
    model->loadMaterialTextures();
    return model;
}

}  // namespace

void loadCarModels() {
    char path[64];
    // Folders count from 1 and the arrays from 0: r = 18 reads base/cars/18/car.ms3d into
    // carModels[17].
    for (int r = 1; r <= kCarModelCount; ++r) {
        std::snprintf(path, sizeof path, "base/cars/%d/car.ms3d", r);
        carModels[r - 1] = loadTexturedModel(path);
        std::snprintf(path, sizeof path, "base/cars/%d/wheel.ms3d", r);
        wheelModels[r - 1] = loadTexturedModel(path);
    }
}

void initCarSpecs() {
    // Values follow the field order of CarSpec, so moving a field there shifts the columns here.
    // In the first row -1.28 puts the front wheels at x = 3 - 1.28 = 1.72. The last six rows have
    // ratings but 0 for each place.
    static const CarSpec table[kCarModelCount] = {
        {0.50f, 0.52f, 0.53f, -1.28f, -0.07f, -0.87f, -0.05f, 0.01f, -3.14f, 0.63f, -0.24f},
        {0.52f, 0.54f, 0.55f, -0.80f, 0.05f, -0.89f, 0.05f, 0.04f, -3.63f, 0.71f, -0.26f},
        {0.53f, 0.55f, 0.53f, -1.17f, 0.08f, -0.84f, 0.18f, 0.11f, -3.18f, 0.73f, -0.06f},
        {0.55f, 0.52f, 0.55f, -1.28f, 0.05f, -0.79f, 0.00f, 0.00f, -3.33f, 0.08f, -0.21f},
        {0.54f, 0.57f, 0.54f, -0.79f, 0.15f, -0.82f, 0.18f, 0.00f, -3.82f, 0.57f, -0.38f},
        {0.56f, 0.54f, 0.58f, -0.97f, 0.10f, -0.92f, 0.20f, 0.06f, -3.52f, 0.77f, -0.25f},
        {0.57f, 0.55f, 0.60f, -1.35f, 0.07f, -0.80f, 0.07f, 0.00f, -3.30f, 0.66f, -0.39f},
        {0.59f, 0.60f, 0.58f, -0.95f, 0.07f, -0.85f, 0.08f, 0.02f, -3.37f, 0.54f, -0.20f},
        {0.62f, 0.58f, 0.64f, -1.13f, -0.02f, -0.96f, -0.03f, 0.09f, -2.78f, 0.63f, 0.00f},
        {0.63f, 0.60f, 0.63f, -1.22f, -0.03f, -0.87f, 0.03f, 0.00f, -3.07f, 0.53f, -0.37f},
        {0.67f, 0.64f, 0.63f, -0.77f, 0.13f, -0.81f, 0.20f, 0.00f, -3.88f, 0.54f, -0.36f},
        {0.66f, 0.67f, 0.68f, -1.04f, 0.08f, -0.84f, 0.10f, 0.06f, -3.23f, 0.39f, -0.12f},
        {0.68f, 0.70f, 0.67f, 0, 0, 0, 0, 0, 0, 0, 0},
        {0.72f, 0.69f, 0.70f, 0, 0, 0, 0, 0, 0, 0, 0},
        {0.71f, 0.71f, 0.72f, 0, 0, 0, 0, 0, 0, 0, 0},
        {0.73f, 0.76f, 0.72f, 0, 0, 0, 0, 0, 0, 0, 0},
        {0.76f, 0.72f, 0.71f, 0, 0, 0, 0, 0, 0, 0, 0},
        {0.75f, 0.74f, 0.76f, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int r = 0; r < kCarModelCount; ++r) carSpecs[r] = table[r];
}
