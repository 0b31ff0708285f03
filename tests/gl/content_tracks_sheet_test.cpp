// Every career circuit drawn by the race passes from the grid and from
// mid-lap, kept as pictures of the run under content-shots/tracks/ with one
// combined sheet: each picture shows a lit scene, and the three circuits of
// one competition look more alike than circuits of different competitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "assets/bmp_textures.h"
#include "assets/mesh_model.h"
#include "graphics/race_scene.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "menus/menu_drawing.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/route_points.h"
#include "race/track_world.h"
#include "race/race_state.h"
#include "shell/frame.h"
#include "shell/main_window.h"
#include "shell/race_session.h"
#include "support/gl_context.h"
#include "tests/gl/renderer_scene.h"
#include "tests/gl/renderer_suite.h"

using namespace rendererscene;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCircuits = 15;
constexpr int kBins = 8;  // per channel, for the colour histogram
const char* const kShotDir = "content-shots/tracks";

struct Shot {
    std::vector<double> histogram;  // kBins^3 shares of the pixels
    double mean = 0;                // brightness 0..255
    double dark = 0, burnt = 0;     // shares of near-black and near-white pixels
};

// The sky set changes from track to track within a competition
// ((track - 1) mod 4), so the looks are compared below the horizon: the
// histogram counts the lower half of the picture (rows from the bottom).
Shot measure(const std::vector<unsigned char>& rgb) {
    Shot s;
    s.histogram.assign(kBins * kBins * kBins, 0.0);
    const size_t n = rgb.size() / 3, ground = static_cast<size_t>(kWidth) * (kHeight / 2);
    for (size_t i = 0; i < ground; ++i) {
        const unsigned char* p = &rgb[i * 3];
        const int b = (p[0] * kBins / 256) * kBins * kBins + (p[1] * kBins / 256) * kBins + p[2] * kBins / 256;
        s.histogram[b] += 1.0 / ground;
    }
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = &rgb[i * 3];
        const double v = (p[0] + p[1] + p[2]) / 3.0;
        s.mean += v / n;
        if (v < 6) s.dark += 1.0 / n;
        if (v > 248) s.burnt += 1.0 / n;
    }
    return s;
}

double distance(const Shot& a, const Shot& b) {
    double d = 0;
    for (size_t i = 0; i < a.histogram.size(); ++i) d += std::fabs(a.histogram[i] - b.histogram[i]);
    return d;
}

// The race's scene passes from the placed camera, read back.
std::vector<unsigned char> drawScene() {
    resizeViewport(kWidth, kHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginRaceScene();
    lookFromCamera();
    lightRaceScene();
    drawTrack();
    drawRaceSky();
    drawRaceMarkers();
    copySceneImage(kWidth, kHeight);
    return readBackBuffer(kWidth, kHeight);
}

// Behind the middle of the grid, looking down the start straight (+x).
void cameraAtGrid(int track) {
    PhysVec start, eye, target;
    trackStartPosition(track, start);
    const float zMid = start.z + 6.75f;
    eye.set(start.x - 16, start.y + 4, zMid);
    target.set(start.x + 20, start.y - 0.5f, zMid);
    placeCamera(eye, target);
}

// Halfway round the route, 4 above the road and 10 behind the point,
// looking along the road.
void cameraMidLap() {
    const RoutePoint& p = routePoints[routePointCount / 2];
    const RoutePoint& q = routePoints[(routePointCount / 2 + 1) % routePointCount];
    float dx = q.x - p.x, dz = q.z - p.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0) dx /= len, dz /= len;
    PhysVec eye, target;
    eye.set(p.x - 10 * dx, p.y + 3.2f, p.z - 10 * dz);
    target.set(p.x + 20 * dx, p.y, p.z + 20 * dz);
    placeCamera(eye, target);
}

bool savePng(const std::string& stem, const std::vector<unsigned char>& rgb) {
    const std::string ppm = stem + ".ppm";
    if (!writePpm(ppm.c_str(), rgb, kWidth, kHeight)) return false;
    const std::string cmd = "convert '" + ppm + "' -resize 512x384 '" + stem + ".png' && rm -f '" + ppm + "'";
    return std::system(cmd.c_str()) == 0;
}

class ContentTracksSheet : public RendererSuite {
protected:
    static void SetUpTestSuite() { startSuite({"base/maps/1/mapvisual.ms3d"}); }
};

TEST_F(ContentTracksSheet, FiveCompetitionsLookApartAndEveryShotIsLit) {
    mkdir("content-shots", 0755);
    mkdir(kShotDir, 0755);
    Shot shots[kCircuits][2];
    std::string rows;
    for (int n = 1; n <= kCircuits; ++n) {
        ASSERT_TRUE(loadQuickRace(n)) << "track " << n;
        ASSERT_NE(cars[0].body, nullptr);
        ASSERT_GT(routePointCount, 4);
        for (int view = 0; view < 2; ++view) {
            if (view == 0) cameraAtGrid(n);
            else cameraMidLap();
            const std::vector<unsigned char> rgb = drawScene();
            shots[n - 1][view] = measure(rgb);
            const std::string stem =
                std::string(kShotDir) + "/track" + (n < 10 ? "0" : "") + std::to_string(n) + (view ? "_midlap" : "_grid");
            EXPECT_TRUE(savePng(stem, rgb)) << stem;
            const Shot& s = shots[n - 1][view];
            // Night, but a lit scene: neither black nor blown out.
            EXPECT_GT(s.mean, 12.0) << stem;
            EXPECT_LT(s.mean, 200.0) << stem;
            EXPECT_LT(s.dark, 0.85) << stem;
            EXPECT_LT(s.burnt, 0.25) << stem;
        }
        unloadTrack();
        screenId = GameScreen::MainMenu;
    }
    // Per competition: the mean histogram distance between its own circuits,
    // against that to the circuits of every other competition.
    for (int c = 0; c < 5; ++c) {
        double within = 0, between = 0;
        int wn = 0, bn = 0;
        for (int view = 0; view < 2; ++view)
            for (int a = 3 * c; a < 3 * c + 3; ++a)
                for (int b = 0; b < kCircuits; ++b) {
                    if (b == a) continue;
                    const double d = distance(shots[a][view], shots[b][view]);
                    if (b / 3 == c) within += d, ++wn;
                    else between += d, ++bn;
                }
        within /= wn;
        between /= bn;
        EXPECT_LT(within * 1.2, between) << "competition " << c + 1 << ": within " << within << ", between " << between;
    }
    // One sheet: a row per competition, grid and mid-lap of its three circuits.
    std::string cmd = "cd " + std::string(kShotDir) + " && convert";
    for (int c = 0; c < 5; ++c) {
        cmd += " \\(";
        for (int n = 3 * c + 1; n <= 3 * c + 3; ++n) {
            const std::string t = std::string("track") + (n < 10 ? "0" : "") + std::to_string(n);
            cmd += " " + t + "_grid.png " + t + "_midlap.png";
        }
        cmd += " -resize 256x192 +append \\)";
    }
    cmd += " -append sheet.png";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The circuit's own textures (road, kerbs, walls, land, lamps); a mesh of
// any other is scenery.
bool isSceneryMesh(const MeshModel& m, const ModelMesh& mesh) {
    if (mesh.materialIndex < 0 || mesh.materialIndex >= m.materialCount) return false;
    const char* file = m.materials[mesh.materialIndex].textureFile;
    const char* name = std::strrchr(file ? file : "", '/');
    name = name ? name + 1 : "";
    for (const char* circuit : {"asphalt", "kerb", "wall_", "ground_", "grass", "concrete", "metal", "lamphead",
                                "startline"})
        if (std::strncmp(name, circuit, std::strlen(circuit)) == 0) return false;
    return true;
}

// Share of the picture where the scenery, drawn or left out, changes a
// channel by at least 16 of 255: where a player sees it against what lies
// behind it.
double sceneryShare(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without) {
    size_t seen = 0;
    for (size_t i = 0; i + 2 < with.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(with[i + c]) - int(without[i + c])));
        seen += d >= 16;
    }
    return double(seen) / (with.size() / 3);
}

}  // namespace

// At night the scenery outside the walls still reads: drawn from the grid
// and from mid-lap, it stands out from what lies behind it (sky, land) over
// a fair share of the picture, on every circuit and more so over each look's
// three.
TEST_F(ContentTracksSheet, SceneryStandsOutAtNight) {
    double looks[5] = {0, 0, 0, 0, 0};
    for (int n = 1; n <= kCircuits; ++n) {
        ASSERT_TRUE(loadQuickRace(n)) << "track " << n;
        // The same display model without its scenery, made before any draw.
        Ms3dModel* whole = trackVisualModel;
        Ms3dModel bare;
        const std::string path = "base/maps/" + std::to_string(n) + "/mapvisual.ms3d";
        ASSERT_TRUE(bare.loadFromFile(path.c_str()));
        int hidden = 0;
        for (int32_t i = 0; i < bare.meshCount; ++i)
            if (isSceneryMesh(bare, bare.meshes[i])) {
                hidden += bare.meshes[i].triangleCount;
                bare.meshes[i].triangleCount = 0;
            }
        bare.loadMaterialTextures();
        ASSERT_GT(hidden, 500) << "track " << n;
        double share = 0;
        for (int view = 0; view < 2; ++view) {
            if (view == 0) cameraAtGrid(n);
            else cameraMidLap();
            trackVisualModel = whole;
            const std::vector<unsigned char> with = drawScene();
            trackVisualModel = &bare;
            const std::vector<unsigned char> without = drawScene();
            trackVisualModel = whole;
            share += sceneryShare(with, without) / 2;
        }
        EXPECT_GT(share, 0.02) << "track " << n << ": the scenery shows over " << share * 100 << "% of the picture";
        looks[(n - 1) / 3] += share / 3;
        unloadTrack();
        screenId = GameScreen::MainMenu;
    }
    for (int c = 0; c < 5; ++c)
        EXPECT_GT(looks[c], 0.03) << "competition " << c + 1 << ": the scenery shows over " << looks[c] * 100 << "%";
}
