#pragma once
// Texture-coordinate generation for the reflective model draws.

// out[4r + c] = in[4c + r].
void transposeMatrix4(const float in[16], float out[16]);
// Cube-map reflection from the render-target cube map; leaves GL_TEXTURE mode
// with one matrix pushed.
void enableCubeMapReflection();
// Pops that matrix and returns to GL_MODELVIEW with 2D texturing on.
void disableCubeMapReflection();
// Sphere mapping; leaves GL_TEXTURE mode with one matrix pushed.
void enableSphereMapping();
void disableSphereMapping();
