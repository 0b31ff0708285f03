// Spawn points: dudes.dat read and written, sorted by distance to the player's
// car, and the farthest figure moved to the nearest free point.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "vehicles/pedestrian_spawn_points.h"
#include "vehicles/pedestrian_world.h"

namespace {

using pedworld::vec;

struct Point3 {
    float x, y, z;
};

void putWord(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void putFloat(std::string& out, float f) { out.append(reinterpret_cast<const char*>(&f), 4); }

std::string dudesBytes(int32_t count, const std::vector<Point3>& points) {
    std::string out;
    putWord(out, count);
    for (const Point3& p : points) {
        putFloat(out, p.x);
        putFloat(out, p.y);
        putFloat(out, p.z);
    }
    return out;
}

std::string dudesPath(int track) { return "base/maps/" + std::to_string(track) + "/points/dudes.dat"; }

void writeDudes(int track, const std::string& bytes) {
    ASSERT_TRUE(testsupport::writeFile(dudesPath(track), bytes.data(), bytes.size()));
}

std::vector<Point3> numberedPoints(int n) {
    std::vector<Point3> pts;
    for (int i = 0; i < n; i++) pts.push_back({1.5f * i, -2.0f - i, 100.25f + i});
    return pts;
}

// Leaves garbage where a careless loader would keep old values.
void scribbleOverPoints() {
    for (PedestrianSpawnPoint& p : pedestrianSpawnPoints) p = {true, -9, -9, -9, -9};
    pedestrianSpawnCount = pedestrianSpawnDrawCount = 77;
}

TEST(PedestrianSpawnFile, LoadsThePointsTheFileReallyHolds) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        int32_t expected;
    };
    const Case cases[] = {
        {"count 0", dudesBytes(0, {}), 0},
        {"three points", dudesBytes(3, numberedPoints(3)), 3},
        {"fewer than eight", dudesBytes(5, numberedPoints(5)), 5},
        {"the full 1000", dudesBytes(1000, numberedPoints(1000)), 1000},
        {"count above 1000 keeps the first 1000", dudesBytes(1001, numberedPoints(1001)), 1000},
        {"count far above 1000 with few points", dudesBytes(2000000000, numberedPoints(4)), 4},
        {"negative count", dudesBytes(-1, numberedPoints(2)), 0},
        {"most negative count", dudesBytes(INT32_MIN, numberedPoints(2)), 0},
        {"shorter than its count keeps the whole points", dudesBytes(5, numberedPoints(2)) + "1234567", 2},
        {"count only, no points", dudesBytes(9, {}), 0},
        {"shorter than the count itself", std::string("\x03\x00", 2), 0},
        {"empty file", std::string(), 0},
    };
    for (const Case& c : cases) {
        testsupport::ScopedWorkDir dir("dudes-load");
        if (!c.bytes.empty() || std::strcmp(c.what, "empty file") == 0) writeDudes(7, c.bytes);
        scribbleOverPoints();
        loadPedestrianSpawnPoints(7);
        EXPECT_EQ(pedestrianSpawnCount, c.expected) << c.what;
        EXPECT_EQ(pedestrianSpawnDrawCount, c.expected) << c.what;
        const std::vector<Point3> want = numberedPoints(c.expected);
        for (int i = 0; i < c.expected; i++) {
            const PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
            ASSERT_EQ(p.x, want[i].x) << c.what << " point " << i;
            ASSERT_EQ(p.y, want[i].y) << c.what << " point " << i;
            ASSERT_EQ(p.z, want[i].z) << c.what << " point " << i;
            ASSERT_FALSE(p.occupied) << c.what << " point " << i;
        }
    }
}

TEST(PedestrianSpawnFile, MissingFileAndTracksOutsideTheRangeGiveNoPoints) {
    testsupport::ScopedWorkDir dir("dudes-range");
    writeDudes(1, dudesBytes(2, numberedPoints(2)));
    writeDudes(20, dudesBytes(3, numberedPoints(3)));
    for (int track : {0, 21, -5, 3}) {  // 3 has no file
        scribbleOverPoints();
        loadPedestrianSpawnPoints(track);
        EXPECT_EQ(pedestrianSpawnCount, 0) << track;
        EXPECT_EQ(pedestrianSpawnDrawCount, 0) << track;
    }
    loadPedestrianSpawnPoints(20);
    EXPECT_EQ(pedestrianSpawnCount, 3);
    loadPedestrianSpawnPoints(1);
    EXPECT_EQ(pedestrianSpawnCount, 2);
}

TEST(PedestrianSpawnFile, SaveWritesTrackOnesFileWithTheLoadedPoints) {
    testsupport::ScopedWorkDir dir("dudes-save");
    const std::string five = dudesBytes(4, {{1, 2, 3}, {-4.5f, 5, 6}, {7, 8.25f, -9}, {1e6f, -1e-6f, 0}});
    writeDudes(5, five);
    writeDudes(1, dudesBytes(1, {{42, 42, 42}}));
    loadPedestrianSpawnPoints(5);
    pedestrianSpawnPoints[1].occupied = true;  // not stored
    savePedestrianSpawnPoints();
    EXPECT_EQ(testsupport::readFile(dudesPath(1)), five);
    EXPECT_EQ(testsupport::readFile(dudesPath(5)), five);
    // Nothing else is left in the folder: the file was replaced whole.
    EXPECT_EQ(testsupport::readFile(dudesPath(1) + ".tmp"), "");

    // The save takes the second copy of the count.
    pedestrianSpawnDrawCount = 2;
    savePedestrianSpawnPoints();
    EXPECT_EQ(pedestrianSpawnCount, 2);
    EXPECT_EQ(testsupport::readFile(dudesPath(1)), five.substr(0, 4 + 24).replace(0, 4, dudesBytes(2, {})));

    // A count beyond the array writes no more than the array holds.
    pedestrianSpawnDrawCount = 5000;
    savePedestrianSpawnPoints();
    EXPECT_EQ(testsupport::readFile(dudesPath(1)).size(), 4u + 12u * kMaxPedestrianSpawnPoints);
    loadPedestrianSpawnPoints(1);
    EXPECT_EQ(pedestrianSpawnCount, kMaxPedestrianSpawnPoints);
    EXPECT_EQ(pedestrianSpawnPoints[2].y, 8.25f);
}

TEST(PedestrianSpawnFile, SaveWithoutTheFolderWritesNothing) {
    testsupport::ScopedWorkDir dir("dudes-nofolder");
    pedestrianSpawnDrawCount = 1;
    pedestrianSpawnPoints[0] = {false, 1, 2, 3, 0};
    savePedestrianSpawnPoints();
    EXPECT_EQ(testsupport::readFile(dudesPath(1)), "");
}

// Points set directly, as a loaded file would leave them.
void setPoints(const std::vector<Point3>& points) {
    pedestrianSpawnCount = pedestrianSpawnDrawCount = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); i++)
        pedestrianSpawnPoints[i] = {false, points[i].x, points[i].y, points[i].z, 0};
}

TEST(PedestrianSpawnSort, NearestFirstOverAllThreeAxes) {
    pedworld::World world(false);
    world.placeCar(10, 5, -3);
    setPoints({{10, 5, 47}, {10, 45, -3}, {40, 5, -3}, {10, 5, -3}, {13, 9, -3}});
    sortSpawnPointsByDistance();
    const float want[5][2] = {{10, 0}, {13, 25}, {40, 900}, {10, 1600}, {10, 2500}};  // x, distance squared
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(pedestrianSpawnPoints[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(pedestrianSpawnPoints[i].distanceSquared, want[i][1]) << i;
    }
    EXPECT_EQ(pedestrianSpawnPoints[3].y, 45);  // the one straight above
}

TEST(PedestrianSpawnSort, ExchangeSortOrderForEqualDistances) {
    struct Case {
        const char* what;
        std::vector<Point3> points;
        std::vector<float> xAfter;  // x of each point after the sort
    };
    // A, B at distance 5 (x 5 and 4), C nearer (x 3).
    const Point3 a = {5, 0, 0}, b = {4, 3, 0}, c = {3, 0, 0};
    const Case cases[] = {
        {"equal pair stays", {a, b}, {5, 4}},
        {"equal pair stays, other order", {b, a}, {4, 5}},
        // The nearer one is exchanged with the first, which then passes the second.
        {"nearer one last", {a, b, c}, {3, 4, 5}},
        {"nearer one first", {c, a, b}, {3, 5, 4}},
    };
    for (const Case& k : cases) {
        pedworld::World world(false);
        world.placeCar(0, 0, 0);
        setPoints(k.points);
        sortSpawnPointsByDistance();
        for (size_t i = 0; i < k.xAfter.size(); i++) EXPECT_EQ(pedestrianSpawnPoints[i].x, k.xAfter[i]) << k.what << " " << i;
    }
}

TEST(PedestrianSpawnSort, FreesEveryPointBeyondTheNearestEight) {
    pedworld::World world(false);
    world.placeCar(0, 0, 0);
    std::vector<Point3> pts;
    for (int i = 0; i < 12; i++) pts.push_back({100.0f - 5 * i, 0, 0});  // farthest first
    setPoints(pts);
    for (int i = 0; i < 12; i++) pedestrianSpawnPoints[i].occupied = true;
    sortSpawnPointsByDistance();
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(pedestrianSpawnPoints[i].x, 45.0f + 5 * i) << i;
        // The flag travels with its point: the nearest eight were occupied and stay so.
        EXPECT_EQ(pedestrianSpawnPoints[i].occupied, i < 8) << i;
    }
}

// Figures created standing at points along +x; the car at the origin.
class Recycling : public ::testing::Test {
protected:
    pedworld::World world{false};
    void SetUp() override { world.placeCar(0, 0, 0); }

    void placeFigure(int index, float x, float z = 0) { pedestrians[index].create(vec(x, 0, z)); }
    PhysVec torso(int index) const { return pedestrians[index].parts[0]->getPosition(); }
    // Sorts and recycles once, as a race frame would.
    void recycle() {
        sortSpawnPointsByDistance();
        recycleFarthestPedestrian();
    }
};

TEST_F(Recycling, NoPointsNothingMoves) {
    placeFigure(0, 200);
    setPoints({});
    recycle();
    EXPECT_EQ(torso(0).x, 200);
    EXPECT_TRUE(pedestrians[0].standing);
}

TEST_F(Recycling, NearestFreePointWithin30IsSkipped) {
    placeFigure(0, 200);
    placeFigure(1, 10);
    setPoints({{50, 0, 0}, {29.9f, 0, 0}, {31, 0, 0}, {30, 0, 0}});
    recycle();
    // 29.9 and 30 are not above 30 units; 31 is the nearest free point beyond.
    EXPECT_FALSE(pedestrianSpawnPoints[0].occupied);
    EXPECT_FALSE(pedestrianSpawnPoints[1].occupied);
    EXPECT_TRUE(pedestrianSpawnPoints[2].occupied);
    EXPECT_EQ(pedestrianSpawnPoints[2].x, 31);
    const Pedestrian& moved = pedestrians[0];
    EXPECT_EQ(moved.spawnPosition.x, 31);
    EXPECT_EQ(moved.spawnPosition.y, 1);  // one unit above the point
    EXPECT_EQ(moved.spawnPosition.z, 0);
    EXPECT_NEAR(torso(0).x, 31, 1e-5);
    EXPECT_NEAR(torso(0).y, 1, 1e-5);
    EXPECT_EQ(torso(1).x, 10);  // the near one stays
}

TEST_F(Recycling, NobodyFartherThanThePointNobodyMoves) {
    placeFigure(0, 35);
    placeFigure(1, 0, -36);
    setPoints({{40, 0, 0}, {0, 0, 60}});
    recycle();
    EXPECT_EQ(torso(0).x, 35);
    EXPECT_EQ(torso(1).z, -36);
    EXPECT_FALSE(pedestrianSpawnPoints[0].occupied);
    EXPECT_FALSE(pedestrianSpawnPoints[1].occupied);
}

TEST_F(Recycling, FarthestFigureMovesOnePerCall) {
    placeFigure(0, 50);
    placeFigure(1, 0, 120);
    placeFigure(2, -80);
    setPoints({{45, 0, 0}, {0, 0, 40}});
    recycle();
    // The nearest free point beyond 30 is the one at 40, and the figure at 120 takes it.
    EXPECT_NEAR(pedworld::distance(torso(1), vec(0, 1, 40)), 0, 1e-4);
    EXPECT_EQ(torso(0).x, 50);
    EXPECT_EQ(torso(2).x, -80);
    recycle();
    // Now the point at 40 is taken: the figure at 80 goes to the one at 45.
    EXPECT_NEAR(pedworld::distance(torso(2), vec(45, 1, 0)), 0, 1e-4);
    EXPECT_EQ(torso(0).x, 50);
    recycle();
    // Both points taken: nothing more happens.
    EXPECT_EQ(torso(0).x, 50);
    EXPECT_TRUE(pedestrianSpawnPoints[0].occupied && pedestrianSpawnPoints[1].occupied);
}

TEST_F(Recycling, FewerThanEightPointsOnlyThoseThatExist) {
    placeFigure(0, 300);
    setPoints({{40, 0, 0}, {50, 0, 0}, {60, 0, 0}});
    for (int i = 0; i < 3; i++) pedestrianSpawnPoints[i].occupied = true;
    sortSpawnPointsByDistance();
    // A stale point past the count that a careless loop would take.
    pedestrianSpawnPoints[3] = {false, 70, 0, 0, 4900};
    recycleFarthestPedestrian();
    EXPECT_EQ(torso(0).x, 300);
    EXPECT_FALSE(pedestrianSpawnPoints[3].occupied);
}

TEST_F(Recycling, OnlyTheFirstEightFiguresTakePart) {
    for (int i = 0; i < 8; i++) placeFigure(i, 0, 3.0f * i);
    placeFigure(8, 500);  // the race's pools hold a ninth figure beside the car, not a tenth
    setPoints({{40, 0, 0}});
    recycle();
    EXPECT_EQ(torso(8).x, 500);
    // Figure 7 stands farthest of the eight (21 units), nearer than the point.
    EXPECT_FALSE(pedestrianSpawnPoints[0].occupied);
}

TEST_F(Recycling, PointsBeyondTheNearestEightAreNotUsed) {
    placeFigure(0, 0, 900);
    std::vector<Point3> pts;
    for (int i = 0; i < 8; i++) pts.push_back({31.0f + i, 0, 0});
    pts.push_back({0, 0, 100});
    setPoints(pts);
    for (int i = 0; i < 8; i++) pedestrianSpawnPoints[i].occupied = true;
    sortSpawnPointsByDistance();
    recycleFarthestPedestrian();
    EXPECT_EQ(torso(0).z, 900);
    EXPECT_FALSE(pedestrianSpawnPoints[8].occupied);
}

}  // namespace
