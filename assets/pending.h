#pragma once
// Placeholders for the models and textures subsystem until its own files
// arrive: the names and signatures the shell calls, with bodies that do nothing.
#include <cstdint>

class MeshModel {
public:
    virtual ~MeshModel();
    virtual bool loadFromFile(const char* path) = 0;
    void loadMaterialTextures();
    void buildFlatTriangles();
    void drawMeshes(bool cullFar);
};

class Ms3dModel : public MeshModel {
public:
    Ms3dModel();
    bool loadFromFile(const char* path) override;
};

// GL texture names; 0 draws untextured.
extern uint32_t screenTextures[4];

bool loadBmpTextures();
bool loadSkyTextures();
void loadCarModels();
void initCarSpecs();
