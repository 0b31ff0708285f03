#include "race/pending.h"

#include "race/race_state.h"

int32_t lapCount = 0;
uint8_t countdownRunning = 0;
uint8_t raceFinished = 0;
float raceTimer = 0.0f;
RaceClock raceTime = {0, 0, 0.0f};
RaceClock lapTime = {0, 0, 0.0f};
RaceClock bestLapTime = {0, 0, 0.0f};
int32_t playerPlace = 4;
uint8_t careerRewardPending = 0;
uint8_t careerRace = 0;

int32_t cameraMode = 0;
PhysVec cameraEye = {};
Ms3dModel* trackVisualModel = nullptr;
Ms3dModel* trackLightModel = nullptr;

void stepRace() {}
void drawCountdown() {}
void showFinishResults() {}
void drawHud() {}
void updateChaseCamera(int32_t) {}
void loadTrack(int32_t) {}
void unloadTrack() {}
