#include "menus/mouse_steering.h"

#include "math/vec_functions.h"
#include "platform/window.h"
#include "shell/settings.h"

float mouseSteer = 0.0f;

static const float kSteerPerPixel = 0.0011f;
static const float kSteerLimit = 0.6f;

void steerWithMouse() {
    int x = 0, y = 0;
    // Without a cursor there is no movement to read; (0, 0) would be full lock.
    if (!getCursorPos(&x, &y)) return;
    if (x == kMouseSteerCentreX && y == kMouseSteerCentreY) return;
    setCursorPos(kMouseSteerCentreX, kMouseSteerCentreY);

    const float d = static_cast<float>(kMouseSteerCentreX - x) * kSteerPerPixel;
    // The response grows with the lock already applied.
    mouseSteer += (absValue(mouseSteer) + 0.1f) * d * static_cast<float>(settings.mouseSteerFactor);
    if (mouseSteer > kSteerLimit) mouseSteer = kSteerLimit;
    if (mouseSteer < -kSteerLimit) mouseSteer = -kSteerLimit;
}
