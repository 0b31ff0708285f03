#pragma once
// The three GLSL programs with their uniform locations, the fixed light, and
// guarded upload helpers: with a null entry point (start-up failed or has not
// run) an upload or a program switch does nothing.
#include <GL/gl.h>
#include <GL/glext.h>

struct ShaderPrograms {
    GLhandleARB light;  // per-pixel lighting of every mesh
    GLhandleARB blur;   // separable blur of a screen quad
    GLhandleARB hdr;    // tone-mapping bright pass of a screen quad
};
extern ShaderPrograms shaderPrograms;

// Lighting program locations, in lookup order; -1 for a name it lacks.
struct LightUniforms {
    GLint lightPos, lightColor, lightOri, lightFocus;
    GLint light2Pos, light2Color, light2Ori, light2Focus;
    GLint light3Pos, light3Color, light3Ori, light3Focus;
    GLint light4Pos, light4Color, light4Ori, light4Focus;
    GLint light5Pos, light5Color;
    GLint ambientColor, matAmbient, matDiffuse, matSpecular, emissive, shininess;
    GLint cameraPos, cameraOri, decal, decal2, RefInt;
};
extern LightUniforms lightUniforms;

struct BlurUniforms {
    GLint texOffset, decal;
};
extern BlurUniforms blurUniforms;

struct HdrUniforms {
    GLint exposure, gamma, decal, decal2;
};
extern HdrUniforms hdrUniforms;

constexpr int kLightUniformCount = 29;
extern const char* const kLightUniformNames[kLightUniformCount];

// GL light 1: colours, and its positions in the race, the menus and the unused effects.
struct FixedLight {
    float ambient[4];         // (0.15, 0.15, 0.2, 1)
    float diffuse[4];         // (1, 1, 1, 1)
    float specular[4];        // (0, 0, 0, 0)
    float racePosition[4];    // (200, 600, 0, 1)
    float menuPosition[4];    // (0, 0, 0, 1)
    float effectPosition[4];  // (50, 320, 0, 1)
};
extern FixedLight fixedLight;

void useProgram(GLhandleARB program);
void uniform1i(GLint location, GLint v);
void uniform1f(GLint location, float v);
void uniform3f(GLint location, float x, float y, float z);
void uniform4f(GLint location, float x, float y, float z, float w);

// Selects texture unit 0 or 1; false (nothing done) when glActiveTextureARB
// could not be fetched, in which case unit 0 stays the active one.
bool selectTextureUnit(int unit);
// Unit 1 on with the texture bound, or off; a no-op without multitexture.
void bindUnit1Texture(GLuint texture);
void disableUnit1();
