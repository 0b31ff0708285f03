// The generated dudes.dat of every track, read back through the game's own
// loader: each point stands on the run-off beside the road, clear of the
// walls, and the points line the whole circuit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ms3d_reader.h"
#include "support/paths.h"
#include "tracks/pedestrian_points.h"
#include "tracks/track_layouts.h"
#include "tracks/track_models.h"
#include "tracks/track_textures.h"
#include "tracks_geometry.h"
#include "vehicles/pedestrian_spawn_points.h"

using trackstest::Hit;
using trackstest::P3;
using trackstest::TriangleIndex;

namespace {

// A figure stands up with its torso one unit above the point and the soles
// of its shins this far below the torso.
constexpr double kFootDepth = 1.3 * 1.1 + 0.8 * 1.1 / 2;
// Half the figure's width with its arms out sideways, and its height.
constexpr double kHalfWidth = 0.9;
constexpr double kHeight = 2.8;

bool isRoadMaterial(const ms3dtest::Model& m, int group) {
    if (group < 0) return false;
    const int mat = m.groups[group].material;
    if (mat < 0) return false;
    const std::string& name = m.materials[mat].name;
    return name == "asphalt" || name == "kerb" || name == "startline";
}

class DudesFiles : public ::testing::TestWithParam<int> {};

TEST_P(DudesFiles, PointsStandOnTheRunOffAndLineTheCircuit) {
    const int n = GetParam();
    testsupport::ScopedWorkDir dir("dudes");
    ASSERT_TRUE(basegen::writeTrack("base", n));
    ASSERT_TRUE(basegen::writePedestrianPoints("base", n));
    const std::string track = "base/maps/" + std::to_string(n) + "/";
    const std::string bytes = testsupport::readFile(track + "points/dudes.dat");
    ms3dtest::Model collision;
    ASSERT_TRUE(ms3dtest::parse(testsupport::readFile(track + "map.ms3d"), &collision));
    const TriangleIndex index(collision);
    ms3dtest::Model visual;
    ASSERT_TRUE(ms3dtest::parse(testsupport::readFile(track + "mapvisual.ms3d"), &visual));
    const TriangleIndex drawn(visual);

    loadPedestrianSpawnPoints(n);
    const int count = pedestrianSpawnCount;
    ASSERT_GE(count, 8) << "track " << n << ": fewer points than figures";
    ASSERT_LE(count, kMaxPedestrianSpawnPoints);
    int32_t stored;
    ASSERT_GE(bytes.size(), 4u);
    std::memcpy(&stored, bytes.data(), 4);
    EXPECT_EQ(stored, count) << "track " << n;
    EXPECT_EQ(bytes.size(), 4 + 12 * static_cast<size_t>(count)) << "track " << n;

    for (int i = 0; i < count; i++) {
        const PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
        const std::string where = "track " + std::to_string(n) + " point " + std::to_string(i) + " (" +
                                  std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
        const double feet = p.y + 1 - kFootDepth;
        // Ground just under the feet, level or on a gentle slope.
        const std::vector<Hit> below = index.vertical(p.x, p.z);
        const Hit* ground = nullptr;
        for (const Hit& h : below)
            if (h.y <= feet + 0.3 && (!ground || h.y > ground->y)) ground = &h;
        ASSERT_NE(ground, nullptr) << where << ": nothing to stand on";
        EXPECT_GT(ground->normalY, 0.98) << where;
        EXPECT_GT(feet - ground->y, -0.05) << where << ": feet in the ground";
        EXPECT_LT(feet - ground->y, 0.35) << where << ": dropped from high up";
        // The drawn surface there is not the road.
        const std::vector<Hit> drawnBelow = drawn.vertical(p.x, p.z);
        const Hit* top = nullptr;
        for (const Hit& h : drawnBelow)
            if (h.y <= feet + 0.3 && (!top || h.y > top->y)) top = &h;
        ASSERT_NE(top, nullptr) << where << ": nothing drawn under it";
        EXPECT_FALSE(isRoadMaterial(visual, top->group)) << where << ": stands on the road";
        // Room around it: no wall or other surface within its reach.
        for (double up : {0.3, 1.2, 2.2}) {
            const P3 c = {p.x, ground->y + up, p.z};
            for (const P3& d : {P3{kHalfWidth, 0, 0}, P3{-kHalfWidth, 0, 0}, P3{0, 0, kHalfWidth}, P3{0, 0, -kHalfWidth}})
                EXPECT_FALSE(index.segmentHits(c, {c.x + d.x, c.y, c.z + d.z})) << where << ": too close to a wall";
        }
        EXPECT_FALSE(index.segmentHits({p.x, ground->y + 0.05, p.z}, {p.x, ground->y + kHeight, p.z}))
            << where << ": something overhead";
    }

    // Wherever the player drives, some points lie near enough to be used.
    const std::string ai = testsupport::readFile(track + "points/level.ai");
    ASSERT_GE(ai.size(), 4u);
    int32_t routeCount;
    std::memcpy(&routeCount, ai.data(), 4);
    ASSERT_EQ(ai.size(), 4 + 20 * static_cast<size_t>(routeCount));
    for (int r = 0; r < routeCount; r++) {
        int32_t xyz[3];
        std::memcpy(xyz, ai.data() + 4 + 20 * r, 12);
        int near = 0;
        for (int i = 0; i < count; i++) {
            const double dx = pedestrianSpawnPoints[i].x - xyz[0], dz = pedestrianSpawnPoints[i].z - xyz[2];
            if (std::hypot(dx, dz) < 80) near++;
        }
        EXPECT_GE(near, 3) << "track " << n << ": route point " << r << " has " << near << " points within 80";
    }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, DudesFiles, ::testing::Range(1, 21));

}  // namespace
