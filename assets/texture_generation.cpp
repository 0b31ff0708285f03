/*
 * Switches fixed-function texture-coordinate generation on and off around a reflective draw. Each
 * enable call saves the texture matrix and loads one taken from the current modelview, so the
 * modelview must be set first. The matching disable call must follow to balance the texture matrix
 * stack.
 */
#include "assets/texture_generation.h"

#include <GL/gl.h>
#include <GL/glext.h>

// The arrays must not overlap: in place, out[1] = in[4] would destroy the value that out[4] needs
// from in[1].
void transposeMatrix4(const float in[16], float out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[4 * r + c] = in[4 * c + r];
}

void enableCubeMapReflection(uint32_t cubeMap) {
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cubeMap);
    glColor4f(1, 0, 0, 1);
    float modelview[16];
    float transposed[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // For a pure rotation the transpose is the inverse, so it turns the eye-space reflection
    // vectors back.
    transposeMatrix4(modelview, transposed);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadMatrixf(transposed);
}

void disableCubeMapReflection() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    // The pop acts on the selected stack, so the mode is set again first; the identity then
    // replaces the restored matrix.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void enableSphereMapping() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadMatrixf(modelview);
}

void disableSphereMapping() {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}
