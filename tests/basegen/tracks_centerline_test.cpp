// The centre-line that every track is swept along: built from rounded
// corners, continuous all the way round, and refusing polygons that cannot
// be a circuit.
#include <gtest/gtest.h>

#include <cmath>

#include "tracks/centerline.h"
#include "tracks/track_layouts.h"

using basegen::Centerline;
using basegen::CornerSpec;

namespace {

const std::vector<CornerSpec> kSquare = {{100, 0, 20}, {100, 200, 20}, {-100, 200, 20}, {-100, 0, 20}};

}  // namespace

TEST(Centerline, RefusesPolygonsThatAreNoCircuit) {
    struct Case {
        const char* what;
        std::vector<CornerSpec> corners;
    };
    const Case cases[] = {
        {"two corners", {{100, 0, 20}, {-100, 0, 20}}},
        {"start straight not along +x", {{100, 10, 20}, {100, 200, 20}, {-100, 200, 20}, {-100, 0, 20}}},
        {"start behind the first corner", {{-50, 0, 20}, {100, 200, 20}, {-100, 200, 20}, {-100, 0, 20}}},
        {"roundings overlap", {{100, 0, 120}, {100, 200, 120}, {-100, 200, 20}, {-100, 0, 20}}},
        {"corner at one place twice", {{100, 0, 20}, {100, 0, 20}, {-100, 200, 20}, {-100, 0, 20}}},
        {"turns back on itself", {{100, 0, 10}, {-50, 5, 10}, {-100, 200, 10}, {-100, 0, 10}}},
    };
    for (const Case& c : cases) {
        Centerline line;
        std::string why;
        EXPECT_FALSE(line.build(0, 0, 0, c.corners, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(Centerline, RoundedSquareHasTheExpectedLengthAndClosesSmoothly) {
    Centerline line;
    std::string why;
    ASSERT_TRUE(line.build(-20, 5, -3, kSquare, &why)) << why;
    // Four 90 degree roundings of radius 20 replace 4 x 40 units of polygon.
    const double expected = 2 * (200 + 200) - 4 * 40 + 4 * (M_PI / 2 * 20);
    EXPECT_NEAR(line.length(), expected, 0.01);
    EXPECT_NEAR(line.minRadius(), 20, 1e-4);
    const basegen::CenterSample grid = line.at(line.gridS());
    EXPECT_NEAR(grid.p.x, -20 - 100 + 100, 1e-3);  // the start point, shifted by x0 with the polygon
    EXPECT_NEAR(grid.p.z, 5, 1e-3);
    EXPECT_NEAR(grid.p.y, -3, 1e-6);
    EXPECT_NEAR(grid.forward.x, 1, 1e-5);
    // Walking the loop in unit steps never jumps or kinks.
    basegen::CenterSample prev = line.at(0);
    for (double s = 1; s <= line.length() + 1e-3; s += 1) {
        const basegen::CenterSample c = line.at(static_cast<float>(s));
        const double step = std::hypot(c.p.x - prev.p.x, c.p.z - prev.p.z);
        EXPECT_NEAR(step, 1.0, 0.02) << "at " << s;
        EXPECT_GT(c.forward.x * prev.forward.x + c.forward.z * prev.forward.z, std::cos(1.0 / 20 + 0.01)) << "at " << s;
        prev = c;
    }
    EXPECT_LT(line.distanceTo(grid.p.x, grid.p.z + 3), 3.01f);
    EXPECT_NEAR(line.distanceTo(grid.p.x + 10, grid.p.z), 0, 0.01);
    EXPECT_NEAR(line.selfClearance(300), 200, 0.5);  // opposite straights
    EXPECT_LT(line.selfClearance(100), 100.0f);      // across a corner
}

TEST(Centerline, RoutePointsStartAheadAndTurnGently) {
    Centerline line;
    std::string why;
    const std::vector<CornerSpec> corners = {{100, 0, 40}, {100, 200, 40}, {-100, 200, 40}, {-100, 0, 40}};
    ASSERT_TRUE(line.build(0, 0, -5.9f, corners, &why)) << why;
    const auto points = line.routePoints(20, 0.3f, 60, 0.82f);
    ASSERT_GT(points.size(), 8u);
    EXPECT_EQ(points[0].x, 20);
    EXPECT_EQ(points[0].z, 0);
    for (const auto& p : points) EXPECT_EQ(p.y, -5);  // -5.9 + 0.82, to the nearest whole unit
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[(i + points.size() - 1) % points.size()];
        const auto& b = points[i];
        const auto& c = points[(i + 1) % points.size()];
        double turn = std::atan2(c.z - b.z, c.x - b.x) - std::atan2(b.z - a.z, b.x - a.x);
        while (turn > M_PI) turn -= 2 * M_PI;
        while (turn < -M_PI) turn += 2 * M_PI;
        // Rounding to whole units adds a little to the planned 0.3.
        EXPECT_LE(std::fabs(turn), 0.42) << i;
        EXPECT_LE(std::hypot(c.x - b.x, c.z - b.z), 61) << i;
    }
}

TEST(Centerline, EveryLayoutBuilds) {
    for (int n = 1; n <= basegen::kTrackCount; ++n) {
        Centerline line;
        std::string why;
        EXPECT_TRUE(basegen::buildCenterline(basegen::trackLayout(n), &line, &why)) << n << ": " << why;
        EXPECT_GE(line.minRadius(), 29.9f) << n;  // tighter corners than this spin the computer cars out
        // The straight ahead of the grid is long enough to spread the field.
        const basegen::CenterSample ahead = line.at(line.gridS() + 100);
        EXPECT_EQ(ahead.curvature, 0.0f) << n;
    }
}

TEST(Centerline, HillsRiseSmoothlyAndKeepTheStartLevel) {
    Centerline line;
    std::string why;
    ASSERT_TRUE(line.build(0, 0, -2, kSquare, &why)) << why;
    const float L = line.length();
    struct Case {
        const char* what;
        std::vector<basegen::HillSpec> hills;
        bool ok;
    };
    const Case cases[] = {
        {"one hill", {{400, 200, 6}}, true},
        {"two apart", {{350, 100, 6}, {500, 100, 3}}, true},
        {"into the flat after the start", {{120, 200, 6}}, false},
        {"into the flat before the start", {{L - 60, 100, 6}}, false},
        {"overlapping", {{350, 200, 6}, {450, 200, 3}}, false},
        {"past the loop's end", {{L - 10, 100, 6}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line.setHills(c.hills, 50, 100, &why), c.ok) << c.what;
    }
    ASSERT_TRUE(line.setHills({{400, 200, 6}}, 50, 100, &why));
    const float s0 = line.gridS();
    EXPECT_NEAR(line.at(s0 + 400).p.y, -2 + 6, 1e-4);
    EXPECT_NEAR(line.at(s0 + 300).p.y, -2, 1e-4);
    EXPECT_NEAR(line.at(s0).p.y, -2, 1e-6);
    for (float s = 0; s < L; s += 2) {
        EXPECT_GE(line.heightAt(s), 0.0f);
        EXPECT_LT(std::fabs(line.heightAt(s + 2) - line.heightAt(s)), 2 * (6 * M_PI / 200) + 1e-3) << s;  // at most the slope of the bump
    }
    // Route points follow the hill, rounded up to stay above the road.
    for (const auto& p : line.routePoints(20, 0.3f, 60, 0.82f)) {
        float sAt;
        line.distanceTo(static_cast<float>(p.x), static_cast<float>(p.z), &sAt);
        const float road = line.at(sAt).p.y;
        EXPECT_GE(p.y, road + 0.82f - 0.05f);
        EXPECT_LE(p.y, road + 1.82f + 0.05f);
    }
}
