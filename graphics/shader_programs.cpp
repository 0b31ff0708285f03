/*
 * Keeps the GLSL handles, the uniform locations and the fixed light that other code reads, and
 * wraps the extension calls behind null checks. A glUniform call acts on the program in use, so
 * useProgram has to come before any upload meant for that program. The two unit 1 helpers switch
 * through selectTextureUnit and end with unit 0 active again.
 */
#include "graphics/shader_programs.h"

#include "platform/gl_entry_points.h"

ShaderPrograms shaderPrograms;
// GL ignores an upload to location -1, whereas 0 could be a real uniform, so an upload before the
// lookup changes nothing.
LightUniforms lightUniforms = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
BlurUniforms blurUniforms = {-1, -1};
HdrUniforms hdrUniforms = {-1, -1, -1, -1};
FixedLight fixedLight = {{0.15f, 0.15f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0},
                         {200, 600, 0, 1},        {0, 0, 0, 1}, {50, 320, 0, 1}};

const char* const kLightUniformNames[kLightUniformCount] = {
    "lightPos",  "lightColor",  "lightOri",   "lightFocus",   "light2Pos",  "light2Color",
    "light2Ori", "light2Focus", "light3Pos",  "light3Color",  "light3Ori",  "light3Focus",
    "light4Pos", "light4Color", "light4Ori",  "light4Focus",  "light5Pos",  "light5Color",
    "ambientColor", "matAmbient", "matDiffuse", "matSpecular", "emissive", "shininess",
    "cameraPos", "cameraOri", "decal", "decal2", "RefInt",
};
// Checks the count alone: swapping two names still compiles, although name k has to stand for
// field k.
static_assert(sizeof(LightUniforms) == kLightUniformCount * sizeof(GLint), "one location per name");

void useProgram(GLhandleARB program) {
    if (shaderEntryPoints.glUseProgramObjectARB) shaderEntryPoints.glUseProgramObjectARB(program);
}

void uniform1i(GLint location, GLint v) {
    if (shaderEntryPoints.glUniform1iARB) shaderEntryPoints.glUniform1iARB(location, v);
}

void uniform1f(GLint location, float v) {
    if (shaderEntryPoints.glUniform1fARB) shaderEntryPoints.glUniform1fARB(location, v);
}

void uniform3f(GLint location, float x, float y, float z) {
    if (shaderEntryPoints.glUniform3fARB) shaderEntryPoints.glUniform3fARB(location, x, y, z);
}

void uniform4f(GLint location, float x, float y, float z, float w) {
    if (shaderEntryPoints.glUniform4fARB) shaderEntryPoints.glUniform4fARB(location, x, y, z, w);
}

bool selectTextureUnit(int unit) {
    if (!multitexture.glActiveTextureARB) return false;
    multitexture.glActiveTextureARB(unit == 0 ? GL_TEXTURE0_ARB : GL_TEXTURE1_ARB);
    return true;
}

void bindUnit1Texture(GLuint texture) {
    // Without this return the bind would replace unit 0's texture.
    if (!selectTextureUnit(1)) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    selectTextureUnit(0);
    glEnable(GL_TEXTURE_2D);
}

void disableUnit1() {
    if (!selectTextureUnit(1)) return;
    glDisable(GL_TEXTURE_2D);
    selectTextureUnit(0);
    glEnable(GL_TEXTURE_2D);
}
