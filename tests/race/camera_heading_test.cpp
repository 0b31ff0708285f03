// The chase camera's heading target, its easing, the orbit after the finish and the placements.
#include <gtest/gtest.h>

#include <cmath>

#include "race/chase_camera.h"
#include "race/race_state.h"
#include "platform/frame_time.h"

namespace {

// Lets the tables below write a vector inline, since the components go in through set.
PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

// One call of easeCameraHeading: velocity and frame go in, and each pair holds x in [0] and z in
// [1], first as set before the call, then as expected after it.
struct EaseCase {
    const char* name;
    PhysVec velocity;
    float frame;
    float target[2];   // before
    float heading[2];  // before
    float targetAfter[2];
    float headingAfter[2];
};

// The target turns only when the car moves fast enough along the ground, which is why 40 straight
// up leaves it alone. The heading closes 1 % of the gap per unit of frameTime: from 0.5 towards -1
// at frame 4 the gap is -1.5, the step -0.06 and the result 0.44. At 9.5 the target still turns
// but the heading stays.
TEST(ChaseCamera, TargetAndEasing) {
    const float s = 1.0f / std::sqrt(2.0f);
    const EaseCase cases[] = {
        {"a standing car holds the target", vec(0, 0, 0), 1, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
        {"a crawling car holds it too", vec(0.6f, 0, 0.6f), 1, {0, -1}, {0, -1}, {0, -1}, {0, -1}},
        {"straight up at speed keeps the old target", vec(0.5f, 40, 0.5f), 1, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
        {"along +x: one frame closes 1 % of the gap", vec(20, 0, 0), 1, {0, 0}, {0, 0}, {1, 0}, {0.01f, 0}},
        {"the step scales with the frame", vec(-20, 0, 0), 4, {0, 0}, {0.5f, 0}, {-1, 0}, {0.44f, 0}},
        {"z eases as x does", vec(0, 0, 10), 1, {0, 0}, {1, 0}, {0, 1}, {0.99f, 0.01f}},
        {"the target is the full 3-D direction", vec(20, 20, 0), 1, {0, 0}, {s, 0}, {s, 0}, {s, 0}},
        {"within 0.01 a component stays", vec(20, 0, 0), 1, {0, 0}, {0.995f, 0.005f}, {1, 0}, {0.995f, 0.005f}},
        {"frameTime 9.5 leaves the heading", vec(0, 0, -20), 9.5f, {1, 0}, {-5.5f, -1}, {0, -1}, {-5.5f, -1}},
        {"below 9.5 the heading moves", vec(0, 0, -20), 9.4f, {1, 0}, {-5.5f, -1}, {0, -1},
         {-5.5f + 5.5f * 0.094f, -1}},
    };
    // After the finish the orbit replaces the car's motion, so the flag has to be off for these
    // cases.
    raceFinished = 0;
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        frameTime = c.frame;
        cameraHeadingTarget[0] = c.target[0];
        cameraHeadingTarget[1] = c.target[1];
        cameraHeading[0] = c.heading[0];
        cameraHeading[1] = c.heading[1];
        easeCameraHeading(c.velocity);
        EXPECT_NEAR(cameraHeadingTarget[0], c.targetAfter[0], 1e-5f);
        EXPECT_NEAR(cameraHeadingTarget[1], c.targetAfter[1], 1e-5f);
        EXPECT_NEAR(cameraHeading[0], c.headingAfter[0], 1e-5f);
        EXPECT_NEAR(cameraHeading[1], c.headingAfter[1], 1e-5f);
    }
}

TEST(ChaseCamera, OrbitAfterTheFinish) {
    frameTime = 1;
    finishOrbitAngle = 0;
    raceFinished = 0;
    easeCameraHeading(vec(0, 0, 0));
    EXPECT_NEAR(finishOrbitAngle, 0.007f, 1e-7f);  // grows whether finished or not

    raceFinished = 1;
    cameraHeadingTarget[0] = 1;
    cameraHeadingTarget[1] = 0;
    // One call adds 0.007 at frameTime 1, so starting that much lower makes the angle 1.5 when the
    // target is worked out.
    finishOrbitAngle = 1.5f - 0.007f;
    easeCameraHeading(vec(0, 0, 0));  // a standing car: the orbit supplies the motion
    EXPECT_NEAR(cameraHeadingTarget[0], std::cos(1.5f), 1e-5f);
    EXPECT_NEAR(cameraHeadingTarget[1], std::sin(1.5f), 1e-5f);

    // The car's own vertical speed stays in the direction's length.
    finishOrbitAngle = -0.007f;
    // The angle reaches 0, so the orbit gives 23 along x and 0 along z in place of the car's 5 and
    // 7. With the vertical 23 the length is 32.5, and x comes to 0.707.
    easeCameraHeading(vec(5, 23, 7));
    EXPECT_NEAR(cameraHeadingTarget[0], 23 / std::sqrt(23.0f * 23 * 2), 1e-5f);
    EXPECT_NEAR(cameraHeadingTarget[1], 0, 1e-5f);

    // Over many frames the eased heading circles the car.
    finishOrbitAngle = 0;
    cameraHeading[0] = 1;
    cameraHeading[1] = 0;
    float lowestX = 1;
    // 900 frames add 6.3 rad, a little over one full turn. The heading trails the target, so its
    // circle is smaller and the bound is -0.5, not -1.
    for (int i = 0; i < 900; i++) {
        easeCameraHeading(vec(0, 0, 0));
        lowestX = std::fmin(lowestX, cameraHeading[0]);
    }
    EXPECT_LT(lowestX, -0.5f);
    // The flag is global and would leave the orbit on for tests that run later in this process.
    raceFinished = 0;
}

// The eye lies behind the car and the look-at point ahead of it, by the heading times a distance
// fixed per mode. Mode 0 uses 6.5 and 30, so the eye's x is 10 - 6.5 * 0.5 = 6.75 and its z is 20
// + 6.5 * 2 = 33. Heights are offsets from the car's y, here 2 up and 1 down.
TEST(ChaseCamera, Placements) {
    struct Case {
        int mode;
        PhysVec eye, lookAt;
    };
    // Car at (10, 5, 20), heading (0.5, -2).
    const Case cases[] = {
        {0, vec(10 - 3.25f, 7, 20 + 13), vec(10 + 15, 4, 20 - 60)},
        {1, vec(10 - 4, 7.2f, 20 + 16), vec(10 + 15, 4, 20 - 60)},
        {2, vec(10 - 4.5f, 8, 20 + 18), vec(10 + 7.5f, 5, 20 - 30)},
        {3, vec(10 - 7, 505, 20 + 28), vec(10 + 5, 5, 20 - 20)},
        {7, vec(10 - 3.25f, 7, 20 + 13), vec(10 + 15, 4, 20 - 60)},  // unknown: placement 0
    };
    // This heading has length 2.06, and the distances grow with it because it is not normalised.
    cameraHeading[0] = 0.5f;
    cameraHeading[1] = -2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const CameraPlacement p = chasePlacement(c.mode, vec(10, 5, 20));
        EXPECT_FLOAT_EQ(p.eye.x, c.eye.x);
        EXPECT_FLOAT_EQ(p.eye.y, c.eye.y);
        EXPECT_FLOAT_EQ(p.eye.z, c.eye.z);
        EXPECT_FLOAT_EQ(p.lookAt.x, c.lookAt.x);
        EXPECT_FLOAT_EQ(p.lookAt.y, c.lookAt.y);
        EXPECT_FLOAT_EQ(p.lookAt.z, c.lookAt.z);
    }
}

}  // namespace
