#include "graphics/garage_backdrop.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/car_models.h"
#include "assets/mesh_model.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "menus/menu_drawing.h"
#include "race/chase_camera.h"
#include "race/career.h"
#include "shell/settings.h"

Ms3dModel* garageModel = nullptr;
Ms3dModel* garageLightModel = nullptr;

namespace {

constexpr float kGarageWheelDrop = 0.48f;  // wheels below wheelHeight, no suspension

void applySway(const void*) {
    glTranslatef(0, -0.5f, -10.5f);
    applyGarageSwayRotation();
}

struct GarageWheel {
    const CarSpec* carSpec;
    int wheel;  // 0 rear right, 1 rear left, 2 front right, 3 front left
};

void applyGarageWheel(const void* context) {
    const GarageWheel& w = *static_cast<const GarageWheel*>(context);
    const bool front = w.wheel >= 2;
    const bool left = w.wheel == 1 || w.wheel == 3;
    // Wheel offsets add to a base of 3 along the car and 1 to the side: a frontWheelX of 0.2 puts
    // the front wheels at x = 3.2.
    const float x = front ? 3 + w.carSpec->frontWheelX : -3 - w.carSpec->rearWheelX;
    const float side = front ? 1 + w.carSpec->frontWheelZ : 1 + w.carSpec->rearWheelZ;
    glTranslatef(x, w.carSpec->wheelHeight - kGarageWheelDrop, left ? -side : side);
    // One wheel mesh serves both sides; half a turn about the x axis makes its outer face point
    // the other way on the left.
    if (left) glRotatef(-180, 1, 0, 0);
}

}  // namespace

float garageSwayTilt(float clock) { return std::sin(clock * 0.017f) * 5.0f + 10.0f; }

float garageSwayTurn(float clock) { return std::sin(clock * 0.01f) * -60.0f; }

void applyGarageSwayRotation() {
    glRotatef(garageSwayTilt(menuClock), 1, 0, 0);
    glRotatef(garageSwayTurn(menuClock), 0, 1, 0);
}

void drawGarageBackdrop() {
    viewerDirection.set(0, 0, -1);
    viewerPosition.set(0, 0.5f, -10.5f);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    renderReflectionTexture(false);

    useProgram(shaderPrograms.light);
    selectLamps();
    uniform4f(lightUniforms.ambientColor, 0, 0, 0, 1);
    uniform4f(lightUniforms.matAmbient, 0.5f, 0.5f, 0.5f, 1);
    uniform4f(lightUniforms.matDiffuse, 1, 1, 1, 1);
    uniform4f(lightUniforms.matSpecular, 0, 0, 0, 1);
    uniform4f(lightUniforms.emissive, 0, 0, 0, 1);
    uniform1f(lightUniforms.shininess, 0);
    // The lights stay in garage coordinates and sway with it.
    lightStepFor(nullptr, nullptr);

    const bool validCar = selectedCar >= 0 && selectedCar < kCarModelCount;
    glPushMatrix();
    applySway(nullptr);
    uploadLightVectors();
    if (garageModel) garageModel->drawMeshes(false);
    bindUnit1Texture(renderTargets.reflection);
    uniform1f(lightUniforms.RefInt, 1);
    if (validCar && carModels[selectedCar]) carModels[selectedCar]->drawMeshes(false);
    disableUnit1();
    uniform1f(lightUniforms.RefInt, 0);
    glPopMatrix();

    if (validCar) {
        for (int k = 0; k < 4; ++k) {
            const GarageWheel wheel = {&carSpecs[selectedCar], k};
            lightStepFor(applyGarageWheel, &wheel);
            glPushMatrix();
            applySway(nullptr);
            applyGarageWheel(&wheel);
            uploadLightVectors();
            if (wheelModels[selectedCar]) wheelModels[selectedCar]->drawMeshes(false);
            glPopMatrix();
        }
    }

    useProgram(0);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    int32_t width, height;
    if (resolutionSize(settings.resolutionIndex, &width, &height)) {
        glBindTexture(GL_TEXTURE_2D, renderTargets.scene);
        copyWindowToTexture(GL_RGBA, width, height);
    }
    postProcessPass(kPassBlur, kFromScene);
    postProcessPass(kPassBlur, kFromGlow);
}
