#pragma once
// Texture-coordinate generation for the reflective model draws.
#include <cstdint>

// out[4r + c] = in[4c + r].
void transposeMatrix4(const float in[16], float out[16]);
// Cube-map reflection from the cube map texture; leaves GL_TEXTURE mode with
// one matrix pushed.
void enableCubeMapReflection(uint32_t cubeMap);
// Pops that matrix and returns to GL_MODELVIEW with 2D texturing on.
void disableCubeMapReflection();
// Sphere mapping; leaves GL_TEXTURE mode with one matrix pushed.
void enableSphereMapping();
void disableSphereMapping();
