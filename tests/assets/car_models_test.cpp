/*
 * Checks two sets of global tables: the numbers per car in carSpecs, and the body and wheel models
 * in carModels and wheelModels. The first test expects carSpecs to be still zero when it starts,
 * so nothing in the same process may call initCarSpecs before it. The second writes three small
 * model files, calls loadCarModels once, and tells bodies, wheels and absent files apart by their
 * triangle counts.
 */
#include "assets/car_models.h"
#include "assets/ms3d_fixture.h"
#include "support/paths.h"

#include <gtest/gtest.h>

TEST(CarSpecs, AllZeroUntilInitThenTheTable) {
    for (const CarSpec& s : carSpecs) EXPECT_EQ(s.power, 0.0f);
    initCarSpecs();
    const CarSpec& car1 = carSpecs[0];
    // Car 1's wheel and exhaust places, as the car pass computes them.
    EXPECT_FLOAT_EQ(3 + car1.frontWheelX, 1.72f);
    EXPECT_FLOAT_EQ(1 + car1.frontWheelZ, 0.93f);
    // The stored wheel x values are offsets from 3 and are negated only after the sum: -(3 + x) =
    // -2.13 gives x of about -0.87. Sums are compared with FLOAT_EQ because they round, plain
    // table values exactly.
    EXPECT_FLOAT_EQ(-(3 + car1.rearWheelX), -2.13f);
    EXPECT_FLOAT_EQ(1 + car1.rearWheelZ, 0.95f);
    EXPECT_EQ(car1.exhaustX, -3.14f);
    EXPECT_EQ(car1.exhaustHeight, -0.24f);
    EXPECT_EQ(car1.exhaustSide, 0.63f);
    EXPECT_EQ(car1.wheelHeight, 0.01f);
    EXPECT_EQ(car1.power, 0.50f);
    EXPECT_EQ(car1.speed, 0.52f);
    EXPECT_EQ(car1.suspension, 0.53f);

    EXPECT_EQ(carSpecs[3].rearWheelZ, 0.0f);
    EXPECT_EQ(carSpecs[3].wheelHeight, 0.0f);
    EXPECT_EQ(carSpecs[3].exhaustSide, 0.08f);
    EXPECT_EQ(carSpecs[8].exhaustHeight, 0.0f);
    EXPECT_EQ(carSpecs[8].frontWheelZ, -0.02f);
    EXPECT_EQ(carSpecs[2].wheelHeight, 0.11f);
    EXPECT_EQ(carSpecs[10].power, 0.67f);
    EXPECT_EQ(carSpecs[11].power, 0.66f);
    EXPECT_EQ(carSpecs[11].exhaustX, -3.23f);
    EXPECT_EQ(carSpecs[4].exhaustHeight, -0.38f);

    // Rows are indices 12 to 17, columns are power, speed and suspension. Failure messages print r
    // + 1, the car's number counted from one.
    const float ratings[6][3] = {{0.68f, 0.70f, 0.67f}, {0.72f, 0.69f, 0.70f}, {0.71f, 0.71f, 0.72f},
                                 {0.73f, 0.76f, 0.72f}, {0.76f, 0.72f, 0.71f}, {0.75f, 0.74f, 0.76f}};
    for (int r = 12; r < 18; ++r) {
        const CarSpec& s = carSpecs[r];
        EXPECT_EQ(s.power, ratings[r - 12][0]) << r + 1;
        EXPECT_EQ(s.speed, ratings[r - 12][1]) << r + 1;
        EXPECT_EQ(s.suspension, ratings[r - 12][2]) << r + 1;
        // Steps through eight consecutive floats starting at frontWheelX, so the check depends on
        // the order of the fields in CarSpec.
        const float* places = &s.frontWheelX;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(places[k], 0.0f) << r + 1;
    }
    // Every rating lies in 0..1 and the first twelve cars have wheels ahead of and behind the origin.
    for (int r = 0; r < 12; ++r) {
        EXPECT_GT(3 + carSpecs[r].frontWheelX, 0.0f);
        EXPECT_LT(-(3 + carSpecs[r].rearWheelX), 0.0f);
        EXPECT_GT(carSpecs[r].power, 0.0f);
        EXPECT_LE(carSpecs[r].power, 1.0f);
    }
}

TEST(CarModels, LoadsEighteenBodiesAndWheelsMissingOnesEmpty) {
    testsupport::ScopedWorkDir dir("cars");
    const std::vector<uint8_t> body = ms3dfixture::encode(ms3dfixture::twoTriangleSquare());
    ms3dfixture::Model wheel = ms3dfixture::twoTriangleSquare();
    wheel.triangles.pop_back();
    // The group must drop triangle 1 together with the triangle list, because the loader rejects a
    // group that names a missing triangle.
    wheel.groups[0].triangles = {0};
    const std::vector<uint8_t> wheelBytes = ms3dfixture::encode(wheel);
    ASSERT_TRUE(testsupport::writeFile("base/cars/1/car.ms3d", body.data(), body.size()));
    ASSERT_TRUE(testsupport::writeFile("base/cars/1/wheel.ms3d", wheelBytes.data(), wheelBytes.size()));
    // Folder numbers count from one, so folder 18 fills slot 17. It has a wheel but no body, which
    // shows that the two load independently.
    ASSERT_TRUE(testsupport::writeFile("base/cars/18/wheel.ms3d", wheelBytes.data(), wheelBytes.size()));
    loadCarModels();
    for (int r = 0; r < kCarModelCount; ++r) {
        // A missing file still gives a model object, with zero counts, and not a null pointer.
        ASSERT_NE(carModels[r], nullptr);
        ASSERT_NE(wheelModels[r], nullptr);
        EXPECT_NE(carModels[r], wheelModels[r]);
    }
    EXPECT_EQ(carModels[0]->triangleCount, 2);
    EXPECT_EQ(wheelModels[0]->triangleCount, 1);
    EXPECT_EQ(wheelModels[17]->triangleCount, 1);
    EXPECT_EQ(carModels[17]->triangleCount, 0);
    EXPECT_EQ(carModels[9]->meshCount, 0);
}
