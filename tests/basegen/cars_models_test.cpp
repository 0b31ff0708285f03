// The car, wheel and pedestrian models read back through the tests' own
// reader and held against what the game does with them: wheel places and
// radii from the car table, exhaust tips where the fire comes out, body size,
// the format's limits, and a texture for every material.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "basegen/cars_render.h"
#include "basegen/cars_table.h"
#include "basegen/ms3d_reader.h"
#include "cars/cars_generator.h"
#include "garage/garage_generator.h"
#include "pedestrians/pedestrian_generator.h"
#include "support/paths.h"

namespace {

// Generates the cars and pedestrians once into a temporary folder, then parses the models and
// measures them against the car table and fixed sizes. The fixture's tests share that folder and
// only read from it, so their order does not matter, but each must check ok_ before loading.
// Helpers give a model's extents, check that it can be drawn, and cast a ray at a triangle. Where
// textures or visibility matter, the models go through the carrender scene instead. The last test
// stands apart from the fixture and generates everything twice to compare the bytes.
class CarModels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs once before the first test of the suite, so the costly generation is not repeated
        // for each test.
        dir_ = new std::string(testsupport::makeTempDir("car_models"));
        // If the cars fail, the pedestrians are not generated at all. The result is kept in ok_ so
        // that each test can stop on it with its own failure.
        ok_ = basegen::generateCars(*dir_ + "/base") && basegen::generatePedestrians(*dir_ + "/base");
    }
    static void TearDownTestSuite() {
        // The folder goes first, since its path lives in the string that is deleted next.
        testsupport::removeTree(*dir_);
        delete dir_;
    }
    // rel is relative to the temporary folder and includes base/, in the same form as the texture
    // paths stored in the models.
    static bool load(const std::string& rel, ms3dtest::Model* m) {
        return ms3dtest::parse(testsupport::readFile(*dir_ + "/" + rel), m);
    }
    static std::string* dir_;
    static bool ok_;
};
std::string* CarModels::dir_ = nullptr;
bool CarModels::ok_ = false;

// Car numbers start at 1: car 3 with wheel.ms3d gives base/cars/3/wheel.ms3d.
std::string carFile(int car, const char* name) { return "base/cars/" + std::to_string(car) + "/" + name; }

// Smallest and largest coordinate on each axis over the vertices, whether or not a triangle uses
// them. A model without vertices keeps lo at 1e9 and hi at -1e9, which fails the size checks.
void bounds(const ms3dtest::Model& m, float lo[3], float hi[3]) {
    for (int i = 0; i < 3; ++i) {
        lo[i] = 1e9f;
        hi[i] = -1e9f;
    }
    for (const auto& v : m.vertices)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v.p[i]);
            hi[i] = std::max(hi[i], v.p[i]);
        }
}

// What the game's loader and drawing need of any textured model.
void checkDrawable(const ms3dtest::Model& m, const std::string& parent, const std::string& what) {
    // Triangles in this format name their vertices by 16-bit index.
    EXPECT_LE(m.vertices.size(), 65535u) << what;
    EXPECT_LE(m.triangles.size(), 5000u) << what << ": keep the models moderate";
    EXPECT_GT(m.triangles.size(), 0u) << what;
    EXPECT_LE(m.materials.size(), 127u) << what;
    // Counts how many groups list each triangle. It must end at exactly one: a triangle in no
    // group would not be drawn, and one in two groups would be drawn twice.
    std::vector<int> uses(m.triangles.size(), 0);
    for (const auto& g : m.groups) {
        // A negative index means no material, and it must stop here because the next line indexes
        // with it. An ASSERT in this helper leaves only the helper; the calling test goes on to
        // its next check.
        ASSERT_GE(g.material, 0) << what << ": a group without a material samples a stale texture";
        const std::string& tex = m.materials[g.material].texture;
        EXPECT_LE(tex.size(), 127u);
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(tex.rfind("base/", 0), 0u) << what << ": " << tex;
        EXPECT_EQ(tex.find('\\'), std::string::npos) << tex;
        carrender::Texture t;
        EXPECT_TRUE(carrender::loadBmp(parent + "/" + tex, &t)) << what << ": " << tex;
        for (uint16_t ti : g.triangles) ++uses[ti];
    }
    for (size_t i = 0; i < uses.size(); ++i) ASSERT_EQ(uses[i], 1) << what << ": triangle " << i;
    for (const auto& t : m.triangles) {
        for (int k = 0; k < 3; ++k) {
            const float len = std::sqrt(t.n[k][0] * t.n[k][0] + t.n[k][1] * t.n[k][1] + t.n[k][2] * t.n[k][2]);
            ASSERT_NEAR(len, 1.0f, 1e-3f) << what;
            // Coordinates stay within one copy of the texture, so no model relies on the texture
            // repeating.
            ASSERT_TRUE(t.s[k] >= 0 && t.s[k] <= 1 && t.t[k] >= 0 && t.t[k] <= 1) << what;
        }
    }
}

// Möller-Trumbore: does the ray from o along d hit the triangle beyond tMin?
bool rayHits(const ms3dtest::Model& m, const ms3dtest::Triangle& t, const float o[3], const float d[3], float tMin) {
    // Solves o + t*d = p0 + u*e1 + v*e2. For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray from
    // (0.25, 0.25, 1) along -z, a is 1, u and v are 0.25 and t is 1, a hit. Both faces count,
    // because dividing by a cancels its sign.
    float p[3][3];
    for (int k = 0; k < 3; ++k) ms3dtest::corner(m, t, k, p[k]);
    const carrender::V3 e1{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const carrender::V3 e2{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const carrender::V3 dv{d[0], d[1], d[2]};
    const carrender::V3 h = carrender::cross3(dv, e2);
    const float a = carrender::dot3(e1, h);
    // The ray runs parallel to the triangle or the triangle has no area; going on would divide by
    // nearly zero.
    if (std::fabs(a) < 1e-9f) return false;
    const carrender::V3 s{o[0] - p[0][0], o[1] - p[0][1], o[2] - p[0][2]};
    const float u = carrender::dot3(s, h) / a;
    if (u < 0 || u > 1) return false;
    const carrender::V3 q = carrender::cross3(s, e1);
    const float v = carrender::dot3(dv, q) / a;
    if (v < 0 || u + v > 1) return false;
    // The distance is in units of d's length. Hits behind the origin come out negative and fail
    // here too.
    return carrender::dot3(e2, q) / a > tMin;
}

TEST_F(CarModels, EveryModelIsDrawableAndTextured) {
    ASSERT_TRUE(ok_);
    for (int car = 1; car <= 18; ++car) {
        for (const char* name : {"car.ms3d", "wheel.ms3d"}) {
            ms3dtest::Model m;
            ASSERT_TRUE(load(carFile(car, name), &m)) << carFile(car, name);
            checkDrawable(m, *dir_, carFile(car, name));
        }
    }
}

TEST_F(CarModels, BodiesHaveTheSizeOfTheCarBody) {
    ASSERT_TRUE(ok_);
    for (int car = 1; car <= 18; ++car) {
        ms3dtest::Model m;
        ASSERT_TRUE(load(carFile(car, "car.ms3d"), &m));
        float lo[3], hi[3];
        bounds(m, lo, hi);
        // The table counts from 0 and the cars from 1.
        const cartable::Row& row = cartable::rows[car - 1];
        // The wheel centre stands at wheelHeight - 0.48 and the radius is 0.45 + wheelHeight, so
        // the lowest point is -0.93 whatever the wheel height.
        const float ground = -0.93f;  // under the wheels in the garage
        // About 6 long and 2.6 wide, +x forward, over the physics boxes.
        EXPECT_GT(hi[0], 2.5f) << car;
        EXPECT_LT(hi[0], 3.8f) << car;
        EXPECT_LT(lo[0], -2.6f) << car;
        EXPECT_GT(lo[0], -4.0f) << car;
        EXPECT_GT(hi[2], 1.1f) << car;
        EXPECT_LT(hi[2], 1.56f) << car << ": door mirrors included";
        // Left and right must reach equally far, so a mirror on one side only would fail.
        EXPECT_NEAR(lo[2], -hi[2], 1e-4f) << car;
        EXPECT_GT(lo[1], ground + 0.15f) << car << ": the body must clear the floor";
        EXPECT_GT(hi[1], 0.5f) << car;
        EXPECT_LT(hi[1], 1.8f) << car;
        // Wheels must stand inside the body's length.
        EXPECT_GT(hi[0], 3 + row.frontWheelX + 0.45f + row.wheelHeight) << car;
        // The rear edge of the rear wheel: with zero offset and zero wheel height it lies at
        // -3.45, and the body must reach beyond it.
        EXPECT_LT(lo[0], -3 - row.rearWheelX - 0.45f - row.wheelHeight) << car;
    }
}

TEST_F(CarModels, ExhaustTipsAreWhereTheFireComesOutAndOpenToTheRear) {
    ASSERT_TRUE(ok_);
    for (int car = 1; car <= 12; ++car) {
        ms3dtest::Model m;
        ASSERT_TRUE(load(carFile(car, "car.ms3d"), &m));
        const cartable::Row& row = cartable::rows[car - 1];
        // The table gives one side distance, and the pipes are expected mirrored at plus and minus
        // that value.
        for (float side : {1.0f, -1.0f}) {
            // The anchor is in body space; the race draws the model 0.15 up.
            const float tip[3] = {row.exhaustX, row.exhaustHeight - 0.15f, side * row.exhaustSide};
            // Distance from the anchor to the nearest vertex. The pipe needs a real vertex there;
            // a surface merely passing through the anchor is not enough.
            float best = 1e9f;
            for (const auto& v : m.vertices) {
                const float dx = v.p[0] - tip[0], dy = v.p[1] - tip[1], dz = v.p[2] - tip[2];
                best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
            EXPECT_LT(best, 0.01f) << "car " << car << ": no pipe tip at the exhaust anchor";
            const float back[3] = {-1, 0, 0};
            // Starts slightly behind the tip, so that the triangles forming the pipe's own end are
            // not taken for an obstacle.
            const float from[3] = {tip[0] - 0.01f, tip[1], tip[2]};
            bool blocked = false;
            // One hit anywhere behind the tip is enough to block it, however far back the triangle
            // is.
            for (const auto& t : m.triangles) blocked |= rayHits(m, t, from, back, 1e-4f);
            EXPECT_FALSE(blocked) << "car " << car << ": the pipe tip is buried in the body";
        }
    }
}

TEST_F(CarModels, TyresNeverCutIntoTheBody) {
    // Wheel centres in body-model coordinates: the garage's wheelHeight - 0.48,
    // and in a race wheelHeight + 0.45 - groundDistance - 0.15 with the ground
    // distance between 0.9 (hanging) and 0.7 (fully compressed).
    ASSERT_TRUE(ok_);
    const float tyreHalfWidth = 0.15f;  // inside the wheel model's 0.17
    for (int car = 1; car <= 12; ++car) {
        ms3dtest::Model m;
        ASSERT_TRUE(load(carFile(car, "car.ms3d"), &m));
        const cartable::Row& row = cartable::rows[car - 1];
        // The radius is taken 0.01 short, so body surface that just touches the tyre is not
        // counted.
        const float radius = 0.45f + row.wheelHeight - 0.01f;
        // Garage, hanging and compressed, in that order: 0.45 - 0.9 - 0.15 is -0.6 and 0.45 - 0.7
        // - 0.15 is -0.4.
        const float heights[] = {row.wheelHeight - 0.48f, row.wheelHeight - 0.6f, row.wheelHeight - 0.4f};
        const float xs[2] = {3 + row.frontWheelX, -3 - row.rearWheelX};
        const float zs[2] = {1 + row.frontWheelZ, 1 + row.rearWheelZ};
        int hits = 0;
        for (const auto& t : m.triangles) {
            float p[3][3];
            for (int k = 0; k < 3; ++k) ms3dtest::corner(m, t, k, p[k]);
            // Samples each triangle on a barycentric grid of 28 points, edges and corners
            // included. i = 6, j = 0 is the first corner and i = j = 2 the centre. Testing the
            // corners alone would miss a large panel whose middle passes through the tyre.
            for (int i = 0; i <= 6; ++i) {
                for (int j = 0; i + j <= 6; ++j) {
                    const float a = i / 6.0f, b = j / 6.0f, c = 1 - a - b;
                    float q[3];
                    for (int k = 0; k < 3; ++k) q[k] = a * p[0][k] + b * p[1][k] + c * p[2][k];
                    // One wheel of each axle is enough, because taking the absolute z of the point
                    // folds the left side onto the right.
                    for (int w = 0; w < 2; ++w)
                        for (float y : heights)
                            if (std::hypot(q[0] - xs[w], q[1] - y) < radius &&
                                std::fabs(std::fabs(q[2]) - zs[w]) < tyreHalfWidth) {
                                // Only the first hit of a car prints its place; the rest are just
                                // counted, so one bad panel does not flood the log.
                                if (hits++ == 0)
                                    ADD_FAILURE() << "car " << car << " at " << q[0] << ", " << q[1] << ", " << q[2]
                                                  << " wheel " << w << " centre y " << y;
                            }
                }
            }
        }
        EXPECT_EQ(hits, 0) << "car " << car << ": body surface inside a tyre";
    }
}

TEST_F(CarModels, WheelsHaveTheTableRadiusAndFaceOutAlongZ) {
    ASSERT_TRUE(ok_);
    for (int car = 1; car <= 18; ++car) {
        ms3dtest::Model m;
        ASSERT_TRUE(load(carFile(car, "wheel.ms3d"), &m));
        const float radius = 0.45f + cartable::rows[car - 1].wheelHeight;
        float maxR = 0;
        // The axle runs along z, so the distance from it uses x and y alone.
        for (const auto& v : m.vertices) maxR = std::max(maxR, std::hypot(v.p[0], v.p[1]));
        EXPECT_NEAR(maxR, radius, 0.005f) << car;
        float lo[3], hi[3];
        bounds(m, lo, hi);
        EXPECT_NEAR(lo[0], -hi[0], 0.02f) << car << ": centred on the axle";
        EXPECT_NEAR(lo[1], -hi[1], 0.02f) << car;
        EXPECT_LT(hi[2] - lo[2], 0.45f) << car;
        EXPECT_GT(hi[2] - lo[2], 0.2f) << car;

        // Loaded a second time through the renderer's scene, whose triangles carry their texture
        // pixels along with positions and normals.
        carrender::Scene scene;
        ASSERT_TRUE(scene.add(*dir_ + "/" + carFile(car, "wheel.ms3d"), *dir_, carrender::Place(), 0));
        // Side faces point away from the wheel's middle plane, and the rim's
        // pattern (spokes) is on the +z face, the inside plain.
        double sum[2] = {0, 0}, sum2[2] = {0, 0};
        // Index 0 gathers the +z face and index 1 the other.
        int n[2] = {0, 0};
        for (const carrender::Tri& t : scene.tris) {
            const float cz = (t.p[0].z + t.p[1].z + t.p[2].z) / 3;
            const float cr = std::hypot((t.p[0].x + t.p[1].x + t.p[2].x) / 3, (t.p[0].y + t.p[1].y + t.p[2].y) / 3);
            for (int k = 0; k < 3; ++k)
                if (std::fabs(t.n[k].z) > 0.8f) {
                    // A normal and a triangle centre on the same side of z = 0 give a positive
                    // product.
                    EXPECT_GT(t.n[k].z * cz, 0) << car << ": normal points into the wheel";
                }
            // Only the inner 60 percent of the radius is compared, so the outer part of the wheel
            // does not enter the variances.
            if (cr > 0.6f * radius) continue;
            const int face = cz > 0 ? 0 : 1;
            for (int k = 0; k < 3; ++k) {
                // Takes a point one third of the way along each edge, three for each triangle.
                // Corners with s of 0 and 0.9 give 0.3.
                const float s = (2 * t.s[k] + t.s[(k + 1) % 3]) / 3, tt = (2 * t.t[k] + t.t[(k + 1) % 3]) / 3;
                // A coordinate of exactly 1 would give column w, one past the end, so it is held
                // to the last column.
                const int x = std::min(t.tex->w - 1, static_cast<int>(s * t.tex->w));
                const int y = std::min(t.tex->h - 1, static_cast<int>(tt * t.tex->h));
                // The first of the three colour bytes stands for brightness.
                const double v = t.tex->rgb[(y * t.tex->w + x) * 3];
                sum[face] += v;
                sum2[face] += v * v;
                ++n[face];
            }
        }
        // Both counts are divisors below, so a face without samples has to stop the test.
        ASSERT_GT(n[0], 0);
        ASSERT_GT(n[1], 0);
        // Mean of the squares less the square of the mean. Values 10 and 30 give 500 - 400 = 100,
        // while a plain face gives nearly 0.
        const double var0 = sum2[0] / n[0] - (sum[0] / n[0]) * (sum[0] / n[0]);
        const double var1 = sum2[1] / n[1] - (sum[1] / n[1]) * (sum[1] / n[1]);
        EXPECT_GT(var0, var1 + 10) << car << ": the rim should be on the outer (+z) face";
    }
}

TEST_F(CarModels, PedestrianPartsAreTheirBodiesBoxes) {
    ASSERT_TRUE(ok_);
    struct Part {
        const char* file;
        float size[3];  // the table's box size; the body is built 1.1 times larger
    };
    const Part parts[] = {
        {"body.ms3d", {0.55f, 0.7f, 0.3f}},      {"head.ms3d", {0.4f, 0.35f, 0.2f}},
        {"right_arm.ms3d", {0.25f, 0.8f, 0.2f}}, {"left_arm.ms3d", {0.25f, 0.8f, 0.2f}},
        {"right_thigh.ms3d", {0.27f, 0.7f, 0.2f}}, {"left_thigh.ms3d", {0.27f, 0.7f, 0.2f}},
        {"right_leg.ms3d", {0.3f, 0.8f, 0.3f}},  {"left_leg.ms3d", {0.3f, 0.8f, 0.3f}},
    };
    for (const Part& p : parts) {
        ms3dtest::Model m;
        const std::string rel = std::string("base/zombies/1/") + p.file;
        ASSERT_TRUE(load(rel, &m)) << rel;
        checkDrawable(m, *dir_, rel);
        float lo[3], hi[3];
        bounds(m, lo, hi);
        for (int i = 0; i < 3; ++i) {
            // For the body's width this is 0.55 * 1.1 = 0.605.
            EXPECT_NEAR(hi[i] - lo[i], p.size[i] * 1.1f, 1e-4f) << rel << " axis " << i;
            EXPECT_NEAR(hi[i] + lo[i], 0.0f, 1e-4f) << rel << ": centred on the body";
        }
    }
    // The forearms are held to no size; they only have to be present and readable.
    for (const char* f : {"right_forearm.ms3d", "left_forearm.ms3d"}) {
        ms3dtest::Model m;
        ASSERT_TRUE(load(std::string("base/zombies/1/") + f, &m)) << f;
    }
}

TEST_F(CarModels, PedestrianFiguresFaceAlongZ) {
    // The figure as it is created: parts at the table's offsets times 1.1,
    // the arms turned a quarter about z. From in front (+z) the face shows,
    // with its red eyes; from behind it does not.
    ASSERT_TRUE(ok_);
    struct Placed {
        const char* file;
        float x, y, angle;
    };
    const Placed parts[] = {
        {"body.ms3d", 0, 0, 0},           {"head.ms3d", 0, 0.65f, 0},
        {"right_arm.ms3d", -0.65f, 0.28f, -1.5707964f}, {"left_arm.ms3d", 0.65f, 0.28f, 1.5707964f},
        {"right_thigh.ms3d", -0.2f, -0.6f, 0}, {"left_thigh.ms3d", 0.2f, -0.6f, 0},
        {"right_leg.ms3d", -0.2f, -1.3f, 0},   {"left_leg.ms3d", 0.2f, -1.3f, 0},
    };
    carrender::Scene scene;
    for (const Placed& p : parts) {
        carrender::Place place = carrender::Place::at({p.x * 1.1f, p.y * 1.1f, 0});
        // Fills in a turn about z. At a quarter turn the arm's long y side lies along x, so the
        // arms stand straight out from the shoulders.
        place.r[0][0] = std::cos(p.angle);
        place.r[0][1] = -std::sin(p.angle);
        place.r[1][0] = std::sin(p.angle);
        place.r[1][1] = std::cos(p.angle);
        // Of these file names only the head's begins with h, so tag 1 marks head pixels and 0 the
        // rest of the figure.
        ASSERT_TRUE(scene.add(*dir_ + "/base/zombies/1/" + p.file, *dir_, place, p.file[0] == 'h' ? 1 : 0)) << p.file;
    }
    for (float side : {1.0f, -1.0f}) {
        // Both x and z of the camera change sign with side, so the rear view is the front view
        // walked half way round the figure.
        const carrender::Frame f =
            carrender::render(scene, {0.8f * side, 0.3f, 4.5f * side}, {0, -0.2f, 0}, 45, 240, 240, {0.3f, 1, side});
        carrender::writeFrame(testsupport::buildDir() + "/preview/pedestrian" + (side > 0 ? "_front" : "_back") + ".bmp",
                              f);
        int eyes = 0, head = 0;
        for (int i = 0; i < f.w * f.h; ++i) {
            if (f.tag[i] != 1) continue;
            ++head;
            // Red must exceed twice the green by more than 20: a pixel with red 200 and green 40
            // counts, since 200 is above 100, but a grey of 120 does not.
            eyes += f.rgb[i * 3] > 2 * f.rgb[i * 3 + 1] + 20;
        }
        // Makes sure the head is really in view, so that finding no eyes from behind means
        // something.
        EXPECT_GT(head, 100);
        if (side > 0)
            EXPECT_GT(eyes, 3) << "the face should be on the head's +z side";
        else
            EXPECT_EQ(eyes, 0) << "eyes on the back of the head";
    }
}

TEST(CarsGenerator, SameBytesEveryRun) {
    // Two separate folders, each filled from scratch, so anything that varies between runs, or a
    // folder path written into a file, shows as a difference.
    const std::string a = testsupport::makeTempDir("cars_det_a"), b = testsupport::makeTempDir("cars_det_b");
    for (const std::string& d : {a, b}) {
        ASSERT_TRUE(basegen::generateCars(d + "/base"));
        ASSERT_TRUE(basegen::generateGarage(d + "/base"));
        ASSERT_TRUE(basegen::generatePedestrians(d + "/base"));
    }
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        // Cutting off the first folder's path leaves a relative path that still begins with its
        // separator, so it can be appended to either folder.
        const std::string rel = e.path().string().substr(a.size());
        EXPECT_EQ(testsupport::readFile(a + rel), testsupport::readFile(b + rel)) << rel;
        ++files;
    }
    // 18 cars x 4 files, 13 garage files, 11 pedestrian files.
    EXPECT_EQ(files, 18 * 4 + 13 + 11);
    testsupport::removeTree(a);
    testsupport::removeTree(b);
}

}  // namespace
