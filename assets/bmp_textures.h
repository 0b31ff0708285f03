#pragma once
// BMP pictures as GL textures: the three fixed sets held for the whole run,
// one-off material textures, and a six-face cube map.
#include "platform/bmp_reader.h"

#include <cstdint>

constexpr int kScreenTextureCount = 4;
constexpr int kBmpTextureCount = 51;
constexpr int kSkyTextureCount = 20;

// GL names, all 0 while a set is unloaded (a missing file leaves its set unloaded).
extern uint32_t screenTextures[kScreenTextureCount];  // 0 splash, 1 loading picture, 2 font build
extern uint32_t bmpTextures[kBmpTextureCount];        // tex00.bmp .. tex50.bmp
extern uint32_t skyTextures[kSkyTextureCount];        // four skies of five faces
extern uint32_t staticCubeMap;                        // made by loadCubeMapFaces

// nullptr for a null path or a file that cannot be opened, else the platform
// loader's result. loadMaterialBmp is the same, for material textures.
BmpImage* loadTextureBmp(const char* path);
BmpImage* loadMaterialBmp(const char* path);

// A trilinear mipmapped texture of one BMP file, or 0.
uint32_t createBmpTexture(const char* path);

// Each loads its whole set or nothing; true when loaded.
bool loadScreenTextures();
bool loadBmpTextures();
bool loadSkyTextures();

// right/left/top/bottom/back/front.bmp of the working directory into staticCubeMap;
// false when a face was missing (the others are still uploaded).
bool loadCubeMapFaces();
