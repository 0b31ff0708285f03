/*
 * Draws the race cars, for each one the four wheels and then the body. applyWheel and applyBody
 * put an object's model matrix on the GL stack, and the same function goes to lightStepFor and to
 * the drawing itself, so lights and geometry agree on the placement. The lighting program must be
 * bound, since the uniforms go to the current program.
 */
#include "graphics/race_cars.h"

#include <GL/gl.h>

#include "assets/car_models.h"
#include "graphics/lamps.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "math/transform_matrix.h"
#include "math/modelview_inverse.h"
#include "math/vector3.h"
#include "physics/physics.h"
#include "vehicles/car.h"

namespace {

constexpr float kSteeringToDegrees = 57.324f;  // not 180 / pi
constexpr float kBodyLift = 0.15f;             // body drawn above its physics position

Mat4 bodyMatrix(const Car& car) { return transformMatrix(car.body->getTransform()); }

// Borrows pointers to the caller's data, the body matrix being a local of drawRaceCars, so it must
// not be kept beyond one wheel.
struct WheelDraw {
    const Mat4* body;
    const CarSpec* carSpec;
    const Car* car;
    int wheel;
};

void applyWheel(const void* context) {
    const WheelDraw& d = *static_cast<const WheelDraw*>(context);
    glMultMatrixf(d.body->m);
    applyRaceWheelTransform(*d.carSpec, d.wheel, d.car->wheelGroundDistance[d.wheel], d.car->wheelSpin[d.wheel],
                            d.car->steering);
}

// The lift comes after the body matrix, so it runs along the car's own up axis and tilts with the
// car.
void applyBody(const void* context) {
    glMultMatrixf(static_cast<const Mat4*>(context)->m);
    glTranslatef(0, kBodyLift, 0);
}

}  // namespace

void applyRaceWheelTransform(const CarSpec& carSpec, int wheel, float groundDistance, float spinDegrees,
                             float steeringRadians) {
    const bool front = wheel == 0 || wheel == 1;
    const bool left = wheel == 1 || wheel == 3;
    // A frontWheelX of 0.2 puts the front wheels at x = 3.2, a rearWheelX of 0.2 the rear ones at
    // -3.2.
    const float x = front ? 3 + carSpec.frontWheelX : -3 - carSpec.rearWheelX;
    const float side = front ? 1 + carSpec.frontWheelZ : 1 + carSpec.rearWheelZ;
    glTranslatef(x, carSpec.wheelHeight + 0.45f - groundDistance, left ? -side : side);
    // Steering precedes the spin, so the axle turns with the steering. The half turn of the left
    // wheels comes last and so acts on the model first, which keeps the spin in the same sense on
    // both sides.
    if (front) glRotatef(steeringRadians * kSteeringToDegrees, 0, 1, 0);
    glRotatef(spinDegrees, 0, 0, 1);
    // The left wheels are the same model turned to face outward.
    if (left) glRotatef(-180, 1, 0, 0);
}

void drawRaceCars() {
    static const int kWheelOrder[4] = {2, 3, 0, 1};
    for (int c = 0; c < 4; ++c) {
        const Car& car = cars[c];
        if (!car.body) continue;
        // With an index out of range the first spec supplies the numbers and both models stay
        // null, so the steps run but nothing is drawn.
        const bool validModel = car.modelIndex >= 0 && car.modelIndex < kCarModelCount;
        const CarSpec& carSpec = carSpecs[validModel ? car.modelIndex : 0];
        MeshModel* wheelModel = validModel ? wheelModels[car.modelIndex] : nullptr;
        MeshModel* bodyModel = validModel ? carModels[car.modelIndex] : nullptr;

        Mat4 body = bodyMatrix(car);
        for (int k = 0; k < 4; ++k) {
            const WheelDraw draw = {&body, &carSpec, &car, kWheelOrder[k]};
            lightStepFor(applyWheel, &draw);
            if (k == 0) glColor3f(1, 1, 1);
            glPushMatrix();
            applyWheel(&draw);
            uploadLightVectors();
            if (wheelModel) wheelModel->drawClosedMeshes();
            glPopMatrix();
        }

        // The reflection is for the body alone: unit 1 and RefInt are reset afterwards, so the
        // next car's wheels are drawn without it.
        bindUnit1Texture(renderTargets.reflection);
        uniform1f(lightUniforms.RefInt, 1);
        body = bodyMatrix(car);
        lightStepFor(applyBody, &body);
        glPushMatrix();
        applyBody(&body);
        uploadLightVectors();
        if (bodyModel) bodyModel->drawClosedMeshes();
        glPopMatrix();
        disableUnit1();
        uniform1f(lightUniforms.RefInt, 0);
    }
}
