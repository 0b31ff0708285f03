#include "graphics/pending.h"

#include "menus/game_screen.h"
#include "race/career.h"
#include "shell/frame_clock.h"

RenderTargets renderTargets;
ShaderPrograms shaderPrograms;
LightUniforms lightUniforms = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
FixedLight fixedLight = {{0.15f, 0.15f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0},
                         {200, 600, 0, 1},        {0, 0, 0, 1}, {50, 320, 0, 1}};
ToneMapSettings toneMapSettings = {0.13f, 1.4f};
float markerClock = 0;
Ms3dModel* garageModel = nullptr;
Ms3dModel* garageLightModel = nullptr;

// Only the steps of the start-up that the shell's frames rely on: the frame
// timer and the first screen.
bool initRenderer() {
    initFrameTimer();
    screenId = GameScreen::MainMenu;
    selectedCar = 0;
    selectedRace = 1;
    return true;
}

void renderReflectionTexture(bool) {}
void postProcessPass(int, int) {}
void selectLamps() {}
void drawRaceCars() {}
void transformLightsToObjectSpace() {}
void uploadLightVectors() {}
void drawSkyBox(float, float, float, float, float, float) {}
void drawCarEffects() {}
void drawCheckpointMarker() {}
void drawLampGlows() {}
void buildLampTable(MeshModel*) {}

ParticleEmitter firePipeEmitters[4];
ParticleEmitter smokePipeEmitters[4];
ParticleEmitter dustEmitters[4];
