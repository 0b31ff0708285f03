#pragma once
// Placeholders for the graphics subsystem until its own files arrive: the
// names, records and signatures the shell uses, with bodies that do nothing.
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdint>

class MeshModel;
class Ms3dModel;

struct RenderTargets {
    GLuint scene, glow, luminance, reflection, cubeMap;
    GLenum cubeFaces[6];
};
extern RenderTargets renderTargets;

struct ShaderPrograms {
    GLhandleARB light, blur, hdr;
};
extern ShaderPrograms shaderPrograms;

// Uniform locations of the lighting program; -1 for a name it lacks.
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

struct FixedLight {
    float ambient[4], diffuse[4], specular[4];
    float racePosition[4], menuPosition[4], effectPosition[4];
};
extern FixedLight fixedLight;

struct ToneMapSettings {
    float exposure;  // 0.13
    float gamma;     // 1.4
};
extern ToneMapSettings toneMapSettings;

extern float markerClock;  // checkpoint marker and HUD arrow pulse clock, units of 10 ms

extern Ms3dModel* garageModel;
extern Ms3dModel* garageLightModel;

bool initRenderer();
void renderReflectionTexture(bool race);
void postProcessPass(int type, int kind);
void selectLamps();
void drawRaceCars();
void transformLightsToObjectSpace();
void uploadLightVectors();
void drawSkyBox(float x, float y, float z, float width, float height, float depth);
void drawCarEffects();
void drawCheckpointMarker();
void drawLampGlows();
void buildLampTable(MeshModel* lightModel);

// The three fields of a particle effect that the drivers steer between frames.
class ParticleEmitter {
public:
    float startLife;  // life of a restarted particle: the effect's intensity
    float color[3];   // r, g, b of every particle
    uint8_t respawn;  // restart particles whose life fell below 0
};
extern ParticleEmitter firePipeEmitters[4];   // exhaust fire of cars 0..3
extern ParticleEmitter smokePipeEmitters[4];  // exhaust smoke of cars 0..3
extern ParticleEmitter dustEmitters[4];       // wheel dust of cars 0..3
