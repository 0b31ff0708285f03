#pragma once
// The pedestrian figure's part models from "base/zombies/1/".
class MeshModel;

constexpr int kPedestrianModelCount = 10;

// body, head, right and left arm, right and left forearm, right and left
// thigh, right and left leg; the forearms are loaded and never drawn.
extern MeshModel* pedestrianPartModels[kPedestrianModelCount];

// Loads the ten models with their material textures; a file that does not
// load leaves an empty model. Needs a GL context.
void loadPedestrianModels();
