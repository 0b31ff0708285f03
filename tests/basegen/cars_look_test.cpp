// Looks at every generated car the way the garage stands it: body at the
// origin, four wheels at the car table's places, the left ones turned about x.
// Seen from the side, each wheel must show through its arch and the body must
// cover the doors. The pictures are kept in the build folder for people too.
#include <gtest/gtest.h>

#include <cstdio>

#include "basegen/cars_render.h"
#include "basegen/cars_table.h"
#include "cars/cars_generator.h"
#include "support/paths.h"

namespace {

using carrender::Place;
using carrender::V3;

const int kBody = 0, kWheel = 1;

class CarsLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new std::string(testsupport::makeTempDir("cars_look"));
        ok_ = basegen::generateCars(*dir_ + "/base");
    }
    static void TearDownTestSuite() {
        testsupport::removeTree(*dir_);
        delete dir_;
    }
    static std::string* dir_;
    static bool ok_;
};
std::string* CarsLook::dir_ = nullptr;
bool CarsLook::ok_ = false;

bool buildScene(const std::string& parent, int car, carrender::Scene* scene) {
    const cartable::Row& row = cartable::rows[car - 1];
    const std::string folder = parent + "/base/cars/" + std::to_string(car) + "/";
    if (!scene->add(folder + "car.ms3d", parent, Place(), kBody)) return false;
    const float y = row.wheelHeight - 0.48f;
    const float fx = 3 + row.frontWheelX, rx = -3 - row.rearWheelX;
    const float fz = 1 + row.frontWheelZ, rz = 1 + row.rearWheelZ;
    const std::string wheel = folder + "wheel.ms3d";
    return scene->add(wheel, parent, Place::at({rx, y, rz}), kWheel) &&
           scene->add(wheel, parent, Place::flippedAboutX({rx, y, -rz}), kWheel) &&
           scene->add(wheel, parent, Place::at({fx, y, fz}), kWheel) &&
           scene->add(wheel, parent, Place::flippedAboutX({fx, y, -fz}), kWheel);
}

// Pixel of a world point in a side view from far along z (orthographic enough).
void project(V3 eye, V3 target, float fov, int w, int h, V3 p, int* px, int* py) {
    const V3 fwd = carrender::unit3(carrender::sub(target, eye));
    const V3 right = carrender::unit3(carrender::cross3(fwd, {0, 1, 0}));
    const V3 up = carrender::cross3(right, fwd);
    const float focal = 0.5f * h / std::tan(fov * 3.1415927f / 360);
    const V3 d = carrender::sub(p, eye);
    const float z = carrender::dot3(d, fwd);
    *px = static_cast<int>(0.5f * w + focal * carrender::dot3(d, right) / z);
    *py = static_cast<int>(0.5f * h - focal * carrender::dot3(d, up) / z);
}

TEST_F(CarsLook, WheelsShowThroughTheArchesFromBothSides) {
    ASSERT_TRUE(ok_);
    const int w = 480, h = 200;
    for (int car = 1; car <= 12; ++car) {
        carrender::Scene scene;
        ASSERT_TRUE(buildScene(*dir_, car, &scene)) << "car " << car;
        const cartable::Row& row = cartable::rows[car - 1];
        for (int side : {1, -1}) {
            const V3 eye{0, -0.2f, side * 40.0f}, target{0, -0.2f, 0};
            const carrender::Frame f = carrender::render(scene, eye, target, 11, w, h, {0.3f, 1, side * 0.6f});
            const std::string name = "car" + std::to_string(car) + (side > 0 ? "_right" : "_left");
            carrender::writeFrame(testsupport::buildDir() + "/preview/" + name + ".bmp", f);
            const float y = row.wheelHeight - 0.48f;
            const float r = 0.45f + row.wheelHeight;
            const float wheelX[2] = {3 + row.frontWheelX, -3 - row.rearWheelX};
            for (float x : wheelX) {
                // Hub and the tyre just above and below it face the camera.
                for (float dy : {0.0f, 0.7f * r, -0.7f * r}) {
                    int px, py;
                    project(eye, target, 11, w, h, {x, y + dy, 0}, &px, &py);
                    ASSERT_TRUE(px >= 0 && px < w && py >= 0 && py < h);
                    EXPECT_EQ(f.tag[py * w + px], kWheel)
                        << name << ": wheel at x " << x << " hidden at height offset " << dy;
                }
            }
            // The doors, between the axles at sill-to-belt height, are body.
            int px, py;
            project(eye, target, 11, w, h, {0.5f * (wheelX[0] + wheelX[1]), y + r, 0}, &px, &py);
            EXPECT_EQ(f.tag[py * w + px], kBody) << name << ": no body between the wheels";
        }
    }
}

// A tail lamp's lens colour: bright red with some green and blue in it, which
// no paint of the twelve has (the red paints are purer, the orange ones hold
// no blue), whatever the light does to its brightness.
bool tailLampPixel(const uint8_t* c) {
    const float r = c[0], g = c[1], b = c[2];
    return r > 120 && g > 0.15f * r && g < 0.5f * r && b > 0.08f * r && b < 0.35f * r;
}

TEST_F(CarsLook, TailLampsShineFromBehindWithTheTailInShadow) {
    // The light comes from ahead and above, as the garage's key lamps do for a
    // car seen from behind: the tail itself faces away from it, and only the
    // lenses, which lean toward the lamps overhead, stay bright.
    ASSERT_TRUE(ok_);
    const int w = 480, h = 240;
    for (int car = 1; car <= 12; ++car) {
        carrender::Scene scene;
        ASSERT_TRUE(buildScene(*dir_, car, &scene)) << "car " << car;
        const carrender::Frame f = carrender::render(scene, {-30, 0.8f, 0}, {0, 0, 0}, 11, w, h, {1, 1, 0});
        carrender::writeFrame(testsupport::buildDir() + "/preview/car" + std::to_string(car) + "_tail.bmp", f);
        int lamp[2] = {0, 0};  // left and right half of the picture
        for (int i = 0; i < w * h; ++i)
            if (f.tag[i] == kBody && tailLampPixel(&f.rgb[i * 3])) ++lamp[(i % w) < w / 2 ? 0 : 1];
        EXPECT_GT(lamp[0], 40) << "car " << car << ": no lit tail lamp on the left";
        EXPECT_GT(lamp[1], 40) << "car " << car << ": no lit tail lamp on the right";
    }
}

TEST_F(CarsLook, GaragePictures) {
    // Three-quarter views as the garage shows them, kept for review; the check
    // is that the car fills a sensible part of the frame.
    ASSERT_TRUE(ok_);
    const int w = 400, h = 300;
    for (int car = 1; car <= 18; ++car) {
        carrender::Scene scene;
        ASSERT_TRUE(buildScene(*dir_, car, &scene)) << "car " << car;
        const V3 eyes[2] = {{7.5f, 3.2f, 7.5f}, {-7.0f, 2.6f, -6.5f}};
        for (int view = 0; view < 2; ++view) {
            const carrender::Frame f = carrender::render(scene, eyes[view], {0, -0.1f, 0}, 35, w, h, {0.4f, 1, 0.5f});
            carrender::writeFrame(testsupport::buildDir() + "/preview/car" + std::to_string(car) +
                                      (view ? "_rear.bmp" : "_front.bmp"),
                                  f);
            int covered = 0;
            for (int t : f.tag) covered += t >= 0;
            EXPECT_GT(covered, w * h / 8) << "car " << car;
            EXPECT_LT(covered, w * h * 3 / 4) << "car " << car;
        }
    }
}

}  // namespace
