/*
 * Checks reading and writing of the two small binary files of a track, the route points and the
 * track objects. Both start with a 32-bit count followed by fixed records: five words for a route
 * point (x, y, z, w, k) and four for an object (kind, x, y, z). Tests write exact bytes, call the
 * loader and look at the global arrays and counts, or save and compare the file byte for byte.
 * Files that are missing, cut short or claim too many records must still leave a defined count.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race/route_points.h"
#include "sim/track_fixture.h"
#include "support/paths.h"

namespace {

using fixture::Point;

// Puts the words into a string in the machine's own byte order. The length is passed explicitly
// because most of these words contain zero bytes.
std::string words(const std::vector<int32_t>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4);
}

TEST(RoutePoints, LoadsWholeUnitsAsFloatsAndKeepsK) {
    testsupport::ScopedWorkDir dir("route");
    const std::vector<Point> pts = {{10, 0, 20, 0, 7}, {30, 1, 40, 0, 0}, {-5, 2, 0, 1, 0}};
    ASSERT_TRUE(fixture::writeBytes("base/maps/3/points/level.ai", fixture::levelAiBytes(pts, 3)));
    loadRoutePoints(3);
    ASSERT_EQ(routePointCount, 3);
    EXPECT_FLOAT_EQ(routePoints[0].x, 10.0f);
    EXPECT_FLOAT_EQ(routePoints[0].y, 0.0f);
    EXPECT_FLOAT_EQ(routePoints[0].z, 20.0f);
    EXPECT_EQ(routePoints[0].k, 7);
    EXPECT_FLOAT_EQ(routePoints[1].y, 1.0f);
    EXPECT_FLOAT_EQ(routePoints[2].x, -5.0f);
    EXPECT_FLOAT_EQ(routePoints[2].w, 1.0f);
}

// Each damaged file gives a defined count and never a write past the array.
TEST(RoutePoints, DamagedFilesTable) {
    struct Case {
        const char* name;
        std::string bytes;  // empty with write false: no file at all
        bool write;
        int32_t expectedCount;
    };
    // x and z carry the index of the point, so a look at slot 149 tells which record landed there.
    std::vector<int32_t> big = {200};
    for (int i = 0; i < 200; i++) {
        for (int32_t v : {i, 0, -i, 0, i}) big.push_back(v);
    }
    std::vector<int32_t> shortFile = {5};
    for (int i = 0; i < 2; i++)
        for (int32_t v : {i, 1, 2, 3, 4}) shortFile.push_back(v);
    shortFile.push_back(99);  // a third point cut after one word
    // A count is trusted only as far as whole records follow it: the short file claims 5, holds
    // two and one word of a third, and yields 2. The two-byte row needs its explicit length, since
    // a plain literal would end at the zero byte.
    const Case cases[] = {
        {"missing", "", false, 0},
        {"empty file", "", true, 0},
        {"two bytes", std::string("\x02\x00", 2), true, 0},
        {"negative count", words({-1, 1, 2, 3, 4, 5}), true, 0},
        {"count above 150", words(big), true, 150},
        {"shorter than its count", words(shortFile), true, 2},
        {"count 0", words({0}), true, 0},
    };
    for (const Case& c : cases) {
        testsupport::ScopedWorkDir dir("route-bad");
        SCOPED_TRACE(c.name);
        if (c.write) {
            ASSERT_TRUE(fixture::writeBytes("base/maps/7/points/level.ai", c.bytes));
        }
        // 77 is no expected result, so a loader that returned early without setting the count
        // would be caught.
        routePointCount = 77;
        loadRoutePoints(7);
        EXPECT_EQ(routePointCount, c.expectedCount);
    }
    // Of the 200 points the first 150 were kept, and the later cases wrote none at 149.
    EXPECT_FLOAT_EQ(routePoints[149].x, 149.0f);
    EXPECT_FLOAT_EQ(routePoints[149].z, -149.0f);
}

TEST(RoutePoints, CountAbove150KeepsTheFirst150) {
    testsupport::ScopedWorkDir dir("route-big");
    // 151 is the smallest count over the limit and catches a comparison that is off by one.
    std::vector<int32_t> w = {151};
    for (int i = 0; i < 151; i++)
        for (int32_t v : {i, 0, 0, 0, 0}) w.push_back(v);
    ASSERT_TRUE(fixture::writeBytes("base/maps/2/points/level.ai", words(w)));
    loadRoutePoints(2);
    ASSERT_EQ(routePointCount, 150);
    EXPECT_FLOAT_EQ(routePoints[149].x, 149.0f);
}

TEST(RoutePoints, TrackOutsideOneToTwentyLoadsNothing) {
    testsupport::ScopedWorkDir dir("route-range");
    // 0 and 21 are the nearest values on either side of the valid range.
    for (int t : {0, 21, -3}) {
        routePointCount = 5;
        loadRoutePoints(t);
        EXPECT_EQ(routePointCount, 0) << t;
    }
}

TEST(RoutePoints, SaveTruncatesTowardZeroAndAlwaysWritesTrackFive) {
    testsupport::ScopedWorkDir dir("route-save");
    ASSERT_TRUE(fixture::writeBytes("base/maps/1/points/level.ai", fixture::levelAiBytes({{1, 2, 3, 4, 5}}, 1)));
    // The file for track 5 is created beforehand so that its folder exists; saving does not make
    // one, as the next test shows.
    ASSERT_TRUE(fixture::writeBytes("base/maps/5/points/level.ai", words({0})));
    loadRoutePoints(1);
    routePointCount = 2;
    // Truncation and rounding down differ for negative values: -12.9 becomes -12, not -13, and
    // -0.99 becomes 0. k is an integer and passes through unchanged.
    routePoints[0] = {12.9f, -12.9f, 0.5f, -0.99f, 42};
    routePoints[1] = {-7.0f, 3.99f, 100.0f, 2.0f, -1};
    saveRoutePoints();
    EXPECT_EQ(testsupport::readFile("base/maps/5/points/level.ai"),
              words({2, 12, -12, 0, 0, 42, -7, 3, 100, 2, -1}));
    // Track 1's file is untouched.
    EXPECT_EQ(testsupport::readFile("base/maps/1/points/level.ai"), fixture::levelAiBytes({{1, 2, 3, 4, 5}}, 1));
}

TEST(RoutePoints, SaveWithoutFolderWritesNothing) {
    testsupport::ScopedWorkDir dir("route-nofolder");
    routePointCount = 1;
    saveRoutePoints();
    EXPECT_EQ(testsupport::readFile("base/maps/5/points/level.ai"), "");
}

TEST(TrackObjects, LoadAndDamagedFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool write;
        int32_t expectedCount;
    };
    std::vector<int32_t> big = {60};
    for (int i = 0; i < 60; i++)
        for (int32_t v : {1, i, 2, 3}) big.push_back(v);
    // The short row claims 3 objects but holds one and the first word of a second, so one is kept.
    const Case cases[] = {
        {"two objects", words({2, 9, 1, 2, 3, 8, -4, -5, -6}), true, 2},
        {"missing", "", false, 0},
        {"count above 50", words(big), true, 50},
        {"short", words({3, 9, 1, 2, 3, 8}), true, 1},
        {"negative", words({-2}), true, 0},
    };
    for (const Case& c : cases) {
        testsupport::ScopedWorkDir dir("objects");
        SCOPED_TRACE(c.name);
        if (c.write) {
            ASSERT_TRUE(fixture::writeBytes("base/maps/4/points/objects.dat", c.bytes));
        }
        trackObjectCount = 33;
        loadTrackObjects(4);
        EXPECT_EQ(trackObjectCount, c.expectedCount);
        EXPECT_EQ(trackObjectDrawCount, c.expectedCount);
        if (std::string(c.name) == "two objects") {
            EXPECT_EQ(trackObjects[0].kind, 9);
            EXPECT_EQ(trackObjects[1].x, -4);
            EXPECT_EQ(trackObjects[1].z, -6);
        }
    }
}

TEST(TrackObjects, SaveWritesTheDrawCount) {
    testsupport::ScopedWorkDir dir("objects-save");
    ASSERT_TRUE(fixture::writeBytes("base/maps/1/points/objects.dat", words({3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})));
    loadTrackObjects(1);
    ASSERT_EQ(trackObjectCount, 3);
    // Lowering the draw count is enough to drop the last object: saving writes two records and
    // then sets trackObjectCount to match.
    trackObjectDrawCount = 2;
    saveTrackObjects();
    EXPECT_EQ(trackObjectCount, 2);
    // The name takes its number from the track loaded last, and the file goes beside the track
    // folders, not back to the one it was read from.
    EXPECT_EQ(testsupport::readFile("base/maps/objects_1.dat"), words({2, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
