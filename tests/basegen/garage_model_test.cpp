// The garage backdrop and its lamps as the menus use them: the car stands at
// the origin on the floor, the swaying camera stays inside the room and sees
// nothing beyond the far plane, and the four lamps light the car.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/garage_backdrop.h"
#include "basegen/cars_render.h"
#include "basegen/cars_table.h"
#include "basegen/ms3d_reader.h"
#include "cars/cars_generator.h"
#include "garage/garage_generator.h"
#include "support/paths.h"

namespace {

using carrender::Place;
using carrender::V3;

// The tests share one set of generated files and parsed models, built once for the suite because
// generating all the cars again for each test would be wasted work. The tests only read these
// statics. A failed setup is carried in ok_, so each test asserts it before touching the models.
class GarageModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new std::string(testsupport::makeTempDir("garage_model"));
        // The && chain stops at the first failure: with no garage generated, neither the cars nor
        // the two parses below are attempted, and ok_ stays false.
        ok_ = basegen::generateGarage(*dir_ + "/base") && basegen::generateCars(*dir_ + "/base");
        ok_ = ok_ && ms3dtest::parse(testsupport::readFile(*dir_ + "/base/garage/garage.ms3d"), &garage_) &&
              ms3dtest::parse(testsupport::readFile(*dir_ + "/base/garage/light.ms3d"), &lamps_);
    }
    static void TearDownTestSuite() {
        // The folder goes first, since its path lives in the string deleted next.
        testsupport::removeTree(*dir_);
        delete dir_;
    }
    static std::string* dir_;
    static bool ok_;
    static ms3dtest::Model garage_, lamps_;
};
std::string* GarageModel::dir_ = nullptr;
bool GarageModel::ok_ = false;
ms3dtest::Model GarageModel::garage_, GarageModel::lamps_;

// The backdrop's sway: translate (0, -0.5, -10.5), then the game's tilt about x and turn about y.
Place sway(float menuClock) {
    // The sway functions give degrees; cos and sin need radians.
    const float a = garageSwayTilt(menuClock) * 3.1415927f / 180;
    const float b = garageSwayTurn(menuClock) * 3.1415927f / 180;
    Place rx, ry;
    rx.r[1][1] = std::cos(a);
    rx.r[1][2] = -std::sin(a);
    rx.r[2][1] = std::sin(a);
    rx.r[2][2] = std::cos(a);
    ry.r[0][0] = std::cos(b);
    ry.r[0][2] = std::sin(b);
    ry.r[2][0] = -std::sin(b);
    ry.r[2][2] = std::cos(b);
    Place t = Place::at({0, -0.5f, -10.5f});
    // The innermost placement acts first: a garage point is turned about y, then tilted about x,
    // then pushed away from the eye. Swapping the order would swing the room about another point.
    return carrender::compose(t, carrender::compose(rx, ry));
}

// The eye (the origin of eye space) in garage coordinates.
V3 eyeInGarage(const Place& s) {
    // The eye is the garage point g for which R * g + t = 0, so g is the inverse rotation applied
    // to -t. With both angles at zero that gives (0, 0.5, 10.5).
    const V3 d{-s.t.x, -s.t.y, -s.t.z};
    // Inverse rotation is the transpose.
    return {s.r[0][0] * d.x + s.r[1][0] * d.y + s.r[2][0] * d.z, s.r[0][1] * d.x + s.r[1][1] * d.y + s.r[2][1] * d.z,
            s.r[0][2] * d.x + s.r[1][2] * d.y + s.r[2][2] * d.z};
}

TEST_F(GarageModel, FloorUnderTheCarIsWhereTheWheelsStand) {
    ASSERT_TRUE(ok_);
    // Highest up-facing surface under each wheel of every car: the floor the
    // tyres touch, at wheel centre minus radius.
    for (int car = 1; car <= 12; ++car) {
        const cartable::Row& row = cartable::rows[car - 1];
        // The wheel height cancels out, so one flat floor fits all the cars. For car 3, at height
        // 0.11, the centre is at -0.37 and the radius is 0.56, which gives -0.93.
        const float tyreBottom = (row.wheelHeight - 0.48f) - (0.45f + row.wheelHeight);
        // The table holds offsets from a nominal axle at x 3 or -3 and z 1. Car 1 gets its front
        // wheels at x 1.72, z 0.93 and its rear ones at x -2.13, z 0.95.
        const float xs[2] = {3 + row.frontWheelX, -3 - row.rearWheelX};
        const float zs[2] = {1 + row.frontWheelZ, 1 + row.rearWheelZ};
        for (int w = 0; w < 2; ++w) {
            for (float side : {1.0f, -1.0f}) {
                const float px = xs[w], pz = side * zs[w];
                // If no triangle lies under the wheel this value survives, and the comparison
                // below fails rather than passing over a hole in the floor.
                float highest = -1e9f;
                for (const auto& t : garage_.triangles) {
                    float p[3][3];
                    for (int k = 0; k < 3; ++k) ms3dtest::corner(garage_, t, k, p[k]);
                    // Point in triangle, in x-z.
                    float d[3];
                    for (int k = 0; k < 3; ++k) {
                        const float* a = p[k];
                        const float* b = p[(k + 1) % 3];
                        // The sign tells which side of the edge the wheel point lies on. All three
                        // signs agree inside the triangle, whichever way it is wound, and a zero
                        // on an edge counts as inside, so a point on a seam between two triangles
                        // is not missed.
                        d[k] = (b[0] - a[0]) * (pz - a[2]) - (b[2] - a[2]) * (px - a[0]);
                    }
                    const float area = (p[1][0] - p[0][0]) * (p[2][2] - p[0][2]) - (p[2][0] - p[0][0]) * (p[1][2] - p[0][2]);
                    // A vertical triangle shrinks to a line in x-z. A point on that line would
                    // give three zeros and pass as inside.
                    if (std::fabs(area) < 1e-6f) continue;  // walls
                    const bool inside = (d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0);
                    if (!inside) continue;
                    const float y = (p[0][1] + p[1][1] + p[2][1]) / 3;
                    if (y < 1.0f) highest = std::max(highest, y);  // not the ceiling
                }
                EXPECT_NEAR(highest, tyreBottom, 0.005f) << "car " << car << " wheel at " << px << ", " << pz;
            }
        }
    }
    EXPECT_NEAR(basegen::kGarageFloorY, -0.93f, 1e-6f);
}

TEST_F(GarageModel, CameraStaysInsideAndEverythingIsWithinTheFarPlane) {
    ASSERT_TRUE(ok_);
    // The bounds start inside out, so the first vertex replaces them all.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const auto& v : garage_.vertices)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v.p[i]);
            hi[i] = std::max(hi[i], v.p[i]);
        }
    // A whole sway cycle, sampled.
    for (float clock = 0; clock < 700; clock += 3.5f) {
        const V3 eye = eyeInGarage(sway(clock));
        EXPECT_GT(eye.x, lo[0] + 1);
        EXPECT_LT(eye.x, hi[0] - 1);
        EXPECT_GT(eye.y, lo[1] + 1);
        EXPECT_LT(eye.y, hi[1] - 1);
        EXPECT_GT(eye.z, lo[2] + 1);
        EXPECT_LT(eye.z, hi[2] - 1) << "clock " << clock;
        // The straight distance is never less than the depth along the view, so this holds
        // whichever way the camera looks. Vertices are enough, because the farthest point of a
        // triangle is always a corner.
        for (const auto& v : garage_.vertices) {
            const float dx = v.p[0] - eye.x, dy = v.p[1] - eye.y, dz = v.p[2] - eye.z;
            ASSERT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 99.0f);
        }
    }
}

TEST_F(GarageModel, LampModelHoldsFourKeyLampsAroundAndAboveTheCar) {
    ASSERT_TRUE(ok_);
    ASSERT_GE(lamps_.triangles.size(), 1u);
    ASSERT_LE(lamps_.triangles.size(), 200u);
    // Every triangle in exactly one group, every group with a lamp colour.
    std::vector<int> uses(lamps_.triangles.size(), 0);
    for (const auto& g : lamps_.groups) {
        // Checked before the index is used: a group with a negative material would read outside
        // the list.
        ASSERT_GE(g.material, 0);
        const float* e = lamps_.materials[g.material].emissive;
        EXPECT_GT(e[0] + e[1] + e[2], 0.5f) << "lamp too dark to matter";
        EXPECT_TRUE(lamps_.materials[g.material].texture.empty());
        for (uint16_t t : g.triangles) ++uses[t];
    }
    // A count of 0 would be a lamp without a colour, and 2 a lamp with two competing ones.
    for (int u : uses) EXPECT_EQ(u, 1);
    // The menus light with the four lamps nearest (0, -10.5) in x-z.
    std::vector<std::pair<float, V3>> byDistance;
    for (const auto& t : lamps_.triangles) {
        V3 c{0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const float* p = lamps_.vertices[t.v[k]].p;
            c = {c.x + p[0] * 0.33333f, c.y + p[1] * 0.33333f, c.z + p[2] * 0.33333f};
        }
        // The squared distance sorts the same as the distance itself. A lamp at x 3, z -4 scores 9
        // + 42.25 = 51.25, while one at x 3, z 4 scores 219.25, so lamps on the negative z side
        // come first.
        byDistance.push_back({c.x * c.x + (c.z + 10.5f) * (c.z + 10.5f), c});
    }
    std::sort(byDistance.begin(), byDistance.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_GE(byDistance.size(), 4u);
    bool front = false, back = false;
    for (int i = 0; i < 4; ++i) {
        const V3 c = byDistance[i].second;
        // This distance is from the car at the origin, not from the point used for sorting.
        EXPECT_LT(std::sqrt(c.x * c.x + c.z * c.z), 10.0f);
        EXPECT_GE(c.y, 3.0f);
        EXPECT_LE(c.y, 6.0f);
        // A lamp at exactly z 0 counts for neither side.
        front |= c.z > 0;
        back |= c.z < 0;
    }
    EXPECT_TRUE(front && back) << "the key lamps should surround the car";
}

TEST_F(GarageModel, EveryMaterialNamesATextureThatReads) {
    ASSERT_TRUE(ok_);
    ASSERT_FALSE(garage_.groups.empty());
    for (const auto& g : garage_.groups) {
        ASSERT_GE(g.material, 0) << g.name;
        const std::string& tex = garage_.materials[g.material].texture;
        // Searching back from position 0 can match only at the very start, so this is a prefix
        // test. The path is then resolved against the temporary folder that holds base/.
        EXPECT_EQ(tex.rfind("base/garage/", 0), 0u) << tex;
        carrender::Texture t;
        EXPECT_TRUE(carrender::loadBmp(*dir_ + "/" + tex, &t)) << tex;
    }
    EXPECT_LT(garage_.triangles.size(), 20000u);
}

TEST_F(GarageModel, BackdropPictures) {
    // The backdrop as the menus frame it, with lamps, kept for review. The
    // car must stand out from the dark garage: brighter than the room on average.
    ASSERT_TRUE(ok_);
    const int w = 400, h = 300;
    for (float clock : {40.0f, 200.0f, 340.0f}) {
        // Comparing floats exactly works here because clock takes its values from these same
        // literals.
        const int car = clock == 40.0f ? 1 : clock == 200.0f ? 6 : 11;
        const cartable::Row& row = cartable::rows[car - 1];
        const Place s = sway(clock);
        carrender::Scene scene;
        // The last argument tags the pixels: 0 for the room, 1 for the car and its wheels. The
        // brightness sums below depend on it.
        ASSERT_TRUE(scene.add(*dir_ + "/base/garage/garage.ms3d", *dir_, s, 0));
        const std::string folder = *dir_ + "/base/cars/" + std::to_string(car) + "/";
        ASSERT_TRUE(scene.add(folder + "car.ms3d", *dir_, s, 1));
        const float y = row.wheelHeight - 0.48f;
        const float xs[2] = {3 + row.frontWheelX, -3 - row.rearWheelX};
        const float zs[2] = {1 + row.frontWheelZ, 1 + row.rearWheelZ};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(scene.add(folder + "wheel.ms3d", *dir_, carrender::compose(s, Place::at({xs[i], y, zs[i]})), 1));
            ASSERT_TRUE(scene.add(folder + "wheel.ms3d", *dir_,
                                  carrender::compose(s, Place::flippedAboutX({xs[i], y, -zs[i]})), 1));
        }
        for (const auto& t : lamps_.triangles) {
            float c[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 3; ++i) c[i] += lamps_.vertices[t.v[k]].p[i] / 3;
            // The lamp is moved into eye space by the same sway as the models, since the camera
            // below sits fixed at the origin looking down -z.
            carrender::Lamp lamp{s.point(c), {0, 0, 0}};
            // A triangle does not name its group, so its colour is found by looking for the group
            // that lists this very element, compared by address.
            for (const auto& g : lamps_.groups)
                for (uint16_t ti : g.triangles)
                    if (&lamps_.triangles[ti] == &t)
                        for (int i = 0; i < 3; ++i) lamp.colour[i] = lamps_.materials[g.material].emissive[i];
            scene.lamps.push_back(lamp);
        }
        const carrender::Frame f = carrender::render(scene, {0, 0, 0}, {0, 0, -1}, 35, w, h, {0, 1, 0});
        carrender::writeFrame(testsupport::buildDir() + "/preview/garage_" + std::to_string(static_cast<int>(clock)) +
                                  ".bmp",
                              f);
        double carSum = 0, roomSum = 0;
        int carN = 0, roomN = 0;
        for (int i = 0; i < w * h; ++i) {
            const double v = f.rgb[i * 3] + f.rgb[i * 3 + 1] + f.rgb[i * 3 + 2];
            if (f.tag[i] == 1) {
                carSum += v;
                ++carN;
            } else if (f.tag[i] == 0) {
                roomSum += v;
                ++roomN;
            }
        }
        // These two asserts also keep the divisions below from dividing by zero. At 400 by 300
        // they ask for more than 6000 car pixels and 30000 room pixels.
        ASSERT_GT(carN, w * h / 20) << "the car should fill part of the view";
        ASSERT_GT(roomN, w * h / 4) << "the garage should fill the rest";
        EXPECT_GT(carSum / carN, roomSum / roomN) << "clock " << clock;
        // Each pixel value is the sum of three channels, so the limit is an average of 90 out of
        // 255 per channel.
        EXPECT_LT(roomSum / roomN, 3 * 90.0) << "the garage should stay dark";
    }
}

}  // namespace
