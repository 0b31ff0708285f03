/*
 * The loaders that return bool report success without reading anything, so callers carry on with
 * the zero names screenTextures starts with.
 */
#include "assets/pending.h"

uint32_t screenTextures[4];

MeshModel::~MeshModel() {}
void MeshModel::loadMaterialTextures() {}
void MeshModel::buildFlatTriangles() {}
void MeshModel::drawMeshes(bool) {}

Ms3dModel::Ms3dModel() {}
bool Ms3dModel::loadFromFile(const char*) { return true; }

bool loadBmpTextures() { return true; }
bool loadSkyTextures() { return true; }
void loadCarModels() {}
void initCarSpecs() {}
