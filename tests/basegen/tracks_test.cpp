// The generated tracks, read back from their files: a car can stand on every
// grid slot, the route points make a drivable loop, the lamps light it and
// the models fit the format and the game's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "assets/mesh_model.h"
#include "content_files.h"
#include "graphics/lamps.h"
#include "menus/game_screen.h"
#include "ms3d_reader.h"
#include "race/chase_camera.h"
#include "race/track_world.h"
#include "support/paths.h"
#include "tracks/track_layouts.h"
#include "tracks/track_models.h"
#include "tracks/track_textures.h"
#include "tracks_geometry.h"

using trackstest::Hit;
using trackstest::P3;
using trackstest::TriangleIndex;

namespace {

// The generator's output in a folder of its own, each track written the
// first time a test asks for it (ctest runs every test in its own process).
class Generated {
public:
    // Built on the first call and destroyed at process exit, when the destructor removes the
    // folder with everything generated in it.
    static Generated& get() {
        static Generated g;
        return g;
    }
    std::string root;  // working directory the material paths are relative to
    bool ok = false;   // textures written
    bool track(int n) {
        // The result is remembered whether it is good or bad, so a track that failed is not
        // written again. A failure of the textures makes every track count as failed.
        if (!written_.count(n)) written_[n] = basegen::writeTrack(root + "/base", n);
        return ok && written_[n];
    }
    ~Generated() { testsupport::removeTree(root); }

private:
    Generated() {
        root = testsupport::makeTempDir("tracks");
        ok = basegen::writeTrackTextures(root + "/base");
    }
    std::map<int, bool> written_;
};

struct Start {
    double x, y, z;
};

// The game's grid table for tracks 1 to 15, the generator's own start after.
Start startOf(int n) {
    PhysVec game;
    if (trackStartPosition(n, game)) return {game.x, game.y, game.z};
    const basegen::TrackLayout& l = basegen::trackLayout(n);
    return {l.startX, l.startY, l.startZ};
}

struct Track {
    ms3dtest::Model collision, visual, lights;
    std::vector<int32_t> route;  // x, y, z, w, k per point
    size_t routeBytes = 0;
    bool ok = false;
};

// Reads the three models and the route of one track, generating it first if needed. Callers must
// assert ok before using the rest, since a failed parse or a wrong route size still returns a
// partly filled Track.
Track loadTrack(int n) {
    Generated& g = Generated::get();
    Track t;
    const std::string dir = g.root + "/base/maps/" + std::to_string(n) + "/";
    t.ok = g.track(n) && ms3dtest::parse(testsupport::readFile(dir + "map.ms3d"), &t.collision) &&
           ms3dtest::parse(testsupport::readFile(dir + "mapvisual.ms3d"), &t.visual) &&
           ms3dtest::parse(testsupport::readFile(dir + "light.ms3d"), &t.lights);
    const std::string ai = testsupport::readFile(dir + "points/level.ai");
    t.routeBytes = ai.size();
    if (ai.size() >= 4) {
        int32_t count;
        std::memcpy(&count, ai.data(), 4);
        // The file's size bounds the loop as well as the count, so a wrong count can't read past
        // the end. A negative count turns into a huge limit here and is then refused by the range
        // check below.
        for (size_t i = 4; i + 4 <= ai.size() && t.route.size() < static_cast<size_t>(count) * 5; i += 4) {
            int32_t v;
            std::memcpy(&v, ai.data() + i, 4);
            t.route.push_back(v);
        }
        // A count of four bytes is followed by five 4-byte values per point, with nothing after
        // them: 10 points make exactly 204 bytes.
        t.ok = t.ok && count >= 2 && count <= 150 && ai.size() == 4 + 20 * static_cast<size_t>(count);
    } else {
        t.ok = false;
    }
    return t;
}

// The index wraps round the loop, so i + 1 after the last point gives the first. It is unsigned,
// so the previous point is asked for as i + count - 1. The route must not be empty, or the
// remainder divides by zero.
P3 routePoint(const Track& t, size_t i) {
    i %= t.route.size() / 5;
    return {double(t.route[i * 5]), double(t.route[i * 5 + 1]), double(t.route[i * 5 + 2])};
}

bool isRoadMaterial(const ms3dtest::Model& m, int group) {
    if (group < 0) return false;
    const int mat = m.groups[group].material;
    if (mat < 0) return false;
    const std::string& name = m.materials[mat].name;
    // Each look has its own road and kerb: asphalt_docks, kerb_hill and so on.
    return name.rfind("asphalt", 0) == 0 || name.rfind("kerb", 0) == 0 || name == "startline";
}

// The parameter is the track number, counted from 1.
class TrackFiles : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(TrackFiles, EveryGridSlotHasRoadUnderItAndNothingAboveIt) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    const TriangleIndex index(t.collision);
    const Start s = startOf(n);
    // The start height is that of the car body, which rides 0.82 above the road. For track 1 that
    // puts the road at -5.1 - 0.82 = -5.92.
    const double road = s.y - 0.82;
    for (int slot = 0; slot < 4; ++slot) {
        // The four slots lie side by side across the road, 4.5 apart, so the last is at z + 13.5.
        // Each is sampled every unit from -3 to 3 along x, then every 5 units up to 78.
        const double cz = s.z + 4.5 * slot;
        // The car's footprint, and the straight ahead of it.
        for (double dx = -3; dx <= 80; dx += (dx < 3 ? 1.0 : 5.0))
            for (double dz = -1.3; dz <= 1.31; dz += 0.65) {
                const std::vector<Hit> hits = index.vertical(s.x + dx, cz + dz);
                const Hit* ground = nullptr;
                for (const Hit& h : hits) {
                    // Nothing may lie between just above the road and 3 units over the start
                    // height. The 0.01 lets the road surface itself pass in spite of rounding.
                    EXPECT_FALSE(h.y > road + 0.01 && h.y < s.y + 3.0)
                        << "track " << n << " slot " << slot << ": something at y " << h.y << " over (" << dx << ", " << dz << ")";
                    // The ground is the highest surface at least 0.2 below the car body, so land
                    // lying under the road, or anything overhead, isn't taken for it.
                    if (h.y <= s.y - 0.2 && (!ground || h.y > ground->y)) ground = &h;
                }
                ASSERT_NE(ground, nullptr) << "track " << n << " slot " << slot << ": no road at (" << dx << ", " << dz << ")";
                EXPECT_NEAR(ground->y, road, 0.02) << "track " << n << " slot " << slot;
                // A limit of 0.999 allows a tilt of about 2.6 degrees; a triangle wound the other
                // way would give a negative value.
                EXPECT_GT(ground->normalY, 0.999) << "track " << n << ": road not wound to face up";
            }
    }
}

TEST_P(TrackFiles, RoutePointsMakeADrivableLoopStartingAheadOfTheGrid) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    const size_t count = t.route.size() / 5;
    ASSERT_GE(count, 8u);
    const Start s = startOf(n);
    const P3 first = routePoint(t, 0);
    EXPECT_GT(first.x, s.x + 3);  // ahead of the cars' noses
    EXPECT_LT(first.x, s.x + 40);
    EXPECT_GE(first.z, s.z);
    // 13.5 is three slot widths, so the first point lies straight ahead of the grid and not off to
    // one side.
    EXPECT_LE(first.z, s.z + 13.5);
    const TriangleIndex collision(t.collision), visual(t.visual);
    for (size_t i = 0; i < count; ++i) {
        const P3 a = routePoint(t, i), b = routePoint(t, i + 1), prev = routePoint(t, i + count - 1);
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        ASSERT_GT(len, 5.0) << "track " << n << " point " << i;
        EXPECT_LT(len, 90.0) << "track " << n << " point " << i;
        // A computer driver aims at the next point; it must lie within half a
        // radian of the way it came.
        const double h0 = std::atan2(a.z - prev.z, a.x - prev.x), h1 = std::atan2(b.z - a.z, b.x - a.x);
        double turn = std::fabs(h1 - h0);
        // Headings jump at plus and minus pi. From 3.1 to -3.1 the raw difference is 6.2, but the
        // real turn is 2 pi - 6.2, about 0.08.
        if (turn > M_PI) turn = 2 * M_PI - turn;
        EXPECT_LE(turn, 0.5) << "track " << n << " point " << i;
        EXPECT_FALSE(collision.segmentHits(a, b)) << "track " << n << ": a wall between points " << i << " and " << i + 1;
        // The walls beside a point are close enough that a car passing it,
        // however far out, comes within the 15 units that count as reached.
        const double hx = std::cos(h0) + std::cos(h1), hz = std::sin(h0) + std::sin(h1);
        const double hl = std::hypot(hx, hz);
        for (int side : {-1, 1}) {
            const double rx = -hz / hl * side, rz = hx / hl * side;
            // A car touching the wall has its centre 1.3 short of it. If the wall is within 14.9 +
            // 1.3 = 16.2 of the point, the centre can be at most 14.9 away, just inside the 15
            // that count.
            const double carHalfWidth = 1.3, reach = 15.0 - 0.1;
            const P3 far{a.x + rx * (reach + carHalfWidth), a.y, a.z + rz * (reach + carHalfWidth)};
            EXPECT_TRUE(collision.segmentHits(a, far)) << "track " << n << ": no wall within reach beside point " << i;
            const P3 near{a.x + rx * 8, a.y, a.z + rz * 8};
            EXPECT_FALSE(collision.segmentHits(a, near)) << "track " << n << ": road narrower than 16 at point " << i;
        }
        // Steps about 2 units along the leg whatever its length: a leg of 60 gets 30 samples.
        for (double f = 0; f < 1; f += 2.0 / len) {
            const double x = a.x + (b.x - a.x) * f, z = a.z + (b.z - a.z) * f, y = a.y + (b.y - a.y) * f;
            // The window of 0.45 to 2.2 below the line leaves a little room at both ends: 0.82 -
            // 0.3 = 0.52 and 1.82 + 0.3 = 2.12. The collision model must supply ground there and
            // the drawn model road, so that cars drive on what the player sees.
            bool ground = false, road = false;
            // Points sit at car-body height rounded up (0.82 to 1.82 above the
            // road); over a hill the road may stray 0.3 from the straight.
            for (const Hit& h : collision.vertical(x, z)) ground = ground || (h.y < y - 0.45 && h.y > y - 2.2);
            for (const Hit& h : visual.vertical(x, z))
                road = road || (h.y < y - 0.45 && h.y > y - 2.2 && isRoadMaterial(t.visual, h.group));
            ASSERT_TRUE(ground) << "track " << n << ": no ground at car height under leg " << i << " at " << x << ", " << z;
            ASSERT_TRUE(road) << "track " << n << ": no drawn road under leg " << i << " at " << x << ", " << z;
        }
    }
}

TEST_P(TrackFiles, LampsAreValidAndLightTheWholeLoop) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    // Each triangle of the light model stands for one lamp, placed at the triangle's centre.
    const size_t lamps = t.lights.triangles.size();
    ASSERT_GE(lamps, 4u);
    ASSERT_LE(lamps, 200u);
    // Every triangle in exactly one group, every group with a lit material.
    std::vector<int> uses(lamps, 0);
    for (const auto& g : t.lights.groups) {
        ASSERT_GE(g.material, 0);
        // The material's emissive colour is the lamp's light; one channel above 0.3 is enough, so
        // coloured lamps pass too.
        const float* e = t.lights.materials[g.material].emissive;
        EXPECT_GT(std::max({e[0], e[1], e[2]}), 0.3f);
        for (uint16_t i : g.triangles) uses[i]++;
    }
    for (int u : uses) EXPECT_EQ(u, 1);
    std::vector<P3> centres;
    for (const auto& tri : t.lights.triangles) {
        P3 c;
        for (int k = 0; k < 3; ++k) {
            float p[3];
            ms3dtest::corner(t.lights, tri, k, p);
            c = {c.x + p[0] / 3, c.y + p[1] / 3, c.z + p[2] / 3};
        }
        EXPECT_GT(c.y, startOf(n).y + 4) << "lamp below head height";
        centres.push_back(c);
    }
    // Along the whole driving line a few lamps are near, as the game lights
    // the view with the four best placed.
    const size_t count = t.route.size() / 5;
    for (size_t i = 0; i < count; ++i) {
        const P3 p = routePoint(t, i);
        int near = 0;
        // Distance is measured on the ground plane only, so the height of the lamp posts doesn't
        // matter.
        for (const P3& c : centres) near += std::hypot(c.x - p.x, c.z - p.z) < 60;
        EXPECT_GE(near, 3) << "track " << n << ": dark at route point " << i;
        EXPECT_LE(near, 8) << "track " << n << ": lamps bunched at route point " << i;
    }
}

TEST_P(TrackFiles, ModelsFitTheFormatTheBudgetAndTheSkyBox) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    EXPECT_LE(t.visual.triangles.size(), 20000u) << "track " << n;
    for (const ms3dtest::Model* m : {&t.collision, &t.visual, &t.lights}) {
        // Vertex counts and indices are 16 bits wide in this format, so a larger model could not
        // be stored.
        EXPECT_LE(m->vertices.size(), 65535u);
        size_t grouped = 0;
        for (const auto& g : m->groups) grouped += g.triangles.size();
        EXPECT_EQ(grouped, m->triangles.size());
        for (const auto& v : m->vertices) {
            EXPECT_LT(std::fabs(v.p[0]), 4000.0f);
            EXPECT_LT(std::fabs(v.p[2]), 4000.0f);
            EXPECT_GT(v.p[1], -1000.0f);
        }
    }
    // Every drawn mesh names a texture that exists, at a power-of-two size.
    const std::string root = Generated::get().root + "/";
    std::set<std::string> checked;
    for (const auto& g : t.visual.groups) {
        ASSERT_GE(g.material, 0) << "untextured mesh " << g.name;
        const std::string& path = t.visual.materials[g.material].texture;
        ASSERT_FALSE(path.empty()) << "untextured mesh " << g.name;
        EXPECT_EQ(path.compare(0, 5, "base/"), 0) << path;
        // Many meshes can share a texture; each file is opened and checked once.
        if (!checked.insert(path).second) continue;
        const std::string bmp = testsupport::readFile(root + path);
        ASSERT_GE(bmp.size(), 54u) << path;
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        int32_t w, h;
        // In a BMP the width is at byte 18 and the height at byte 22, both within the 54 bytes
        // asserted above. They are copied out because neither offset is aligned for a 32-bit read.
        std::memcpy(&w, bmp.data() + 18, 4);
        std::memcpy(&h, bmp.data() + 22, 4);
        // A power of two has a single bit set, so clearing the lowest one leaves zero: 256 & 255
        // is 0, while 96 & 95 is 64.
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0) << path << " width " << w;
        EXPECT_TRUE(h > 0 && (h & (h - 1)) == 0) << path << " height " << h;
    }
}

TEST_P(TrackFiles, CollisionSurfaceHasNoHolesAndOneWinding) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    const double land = startOf(n).y - 0.82 - basegen::kGroundDrop;
    // Counts edges by direction. A triangle 4, 5, 6 adds 4-5, 5-6 and 6-4, and a neighbour wound
    // alike across the first edge adds 5-4. Edges are matched by vertex index, so neighbouring
    // triangles must share vertices and not hold copies at the same place.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& tri : t.collision.triangles)
        for (int k = 0; k < 3; ++k) edges[{tri.v[k], tri.v[(k + 1) % 3]}]++;
    int open = 0;
    for (const auto& e : edges) {
        ASSERT_EQ(e.second, 1) << "track " << n << ": an edge runs the same way in two triangles (flipped winding)";
        // The reverse edge exists, so a second triangle closes this one.
        if (edges.count({e.first.second, e.first.first})) continue;
        // The only open rims are where the walls and the land meet the ground.
        const float* a = t.collision.vertices[e.first.first].p;
        const float* b = t.collision.vertices[e.first.second].p;
        EXPECT_NEAR(a[1], land, 1e-3) << "track " << n << ": hole at " << a[0] << ", " << a[2];
        EXPECT_NEAR(b[1], land, 1e-3) << "track " << n << ": hole at " << b[0] << ", " << b[2];
        ++open;
    }
    // Some rim has to be open; this also fails a model with no triangles, which would pass the
    // loop untouched.
    EXPECT_GT(open, 0);
}

// The materials of the road, its edge, the walls, the land and the lamps; the
// rest is scenery.
bool isCircuitMaterial(const std::string& name) {
    for (const char* prefix : {"asphalt", "kerb", "wall_", "ground_", "grass", "concrete", "metal", "lamphead",
                               "startline"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST_P(TrackFiles, SceneryStandsOutsideTheWalls) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    basegen::Centerline line;
    std::string why;
    ASSERT_TRUE(basegen::buildCenterline(basegen::trackLayout(n), &line, &why)) << why;
    const float outside = basegen::wallDistance() + basegen::kWallThickness - 0.01f;
    size_t scenery = 0;
    for (const auto& tri : t.visual.triangles) {
        const int mat = t.visual.groups[tri.group].material;
        if (isCircuitMaterial(t.visual.materials[mat].name)) continue;
        ++scenery;
        for (uint16_t v : tri.v) {
            const float* p = t.visual.vertices[v].p;
            ASSERT_GE(line.distanceTo(p[0], p[2]), outside)
                << "track " << n << ": " << t.visual.materials[mat].name << " at " << p[0] << ", " << p[2];
        }
    }
    EXPECT_GT(scenery, 500u) << "track " << n;
}

namespace {

// The lamp table the game builds from a track's lamp model, and which of its
// lamps belong to the scenery (material "lamp_scenery") rather than the road.
struct LampTable {
    std::vector<Lamp> all, road;
    size_t scenery = 0;
};

LampTable gameLamps(int n, const Track& t) {
    LampTable table;
    std::vector<P3> sceneryCentres;
    for (const auto& g : t.lights.groups) {
        if (t.lights.materials[g.material].name != "lamp_scenery") continue;
        for (uint16_t i : g.triangles) {
            P3 c;
            for (int k = 0; k < 3; ++k) {
                float p[3];
                ms3dtest::corner(t.lights, t.lights.triangles[i], k, p);
                c = {c.x + p[0] / 3, c.y + p[1] / 3, c.z + p[2] / 3};
            }
            sceneryCentres.push_back(c);
        }
    }
    auto model = std::make_unique<Ms3dModel>();
    const std::string path = Generated::get().root + "/base/maps/" + std::to_string(n) + "/light.ms3d";
    if (!model->loadFromFile(path.c_str())) return table;
    model->buildFlatTriangles();
    buildLampTable(model.get());
    for (int32_t i = 0; i < lampCount; ++i) {
        table.all.push_back(lamps[i]);
        bool scenery = false;
        for (const P3& c : sceneryCentres)
            scenery = scenery || std::hypot(c.x - lamps[i].position[0], c.z - lamps[i].position[2]) < 0.01;
        if (scenery) ++table.scenery;
        else table.road.push_back(lamps[i]);
    }
    return table;
}

// The game's four lamps for a viewer, from the given table; the road lamps
// among them by position.
std::set<std::pair<float, float>> chosenRoadLamps(const std::vector<Lamp>& table, const std::vector<Lamp>& road) {
    lampCount = static_cast<int32_t>(table.size());
    std::copy(table.begin(), table.end(), lamps);
    selectLamps();
    std::set<std::pair<float, float>> chosen;
    for (int slot = 0; slot < 4; ++slot) {
        const float x = activeLights.position[slot][0], z = activeLights.position[slot][2];
        for (const Lamp& l : road)
            if (l.position[0] == x && l.position[2] == z) chosen.insert({x, z});
    }
    return chosen;
}

}  // namespace

// Scenery lamps only add their glow: wherever the viewer stands on the
// circuit looking along it, either way, and where the pause screen puts it,
// the game lights the frame with the same road lamps as it would from a lamp
// model of the road's lamps alone.
TEST_P(TrackFiles, SceneryLampsNeverTakeARoadLampsLight) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    const LampTable table = gameLamps(n, t);
    ASSERT_EQ(table.all.size(), t.lights.triangles.size());
    EXPECT_GT(table.scenery, 0u) << "track " << n << ": no lamps on the scenery";
    screenId = GameScreen::Race;
    int viewers = 0;
    auto check = [&](double x, double z, double hx, double hz) {
        viewerPosition.set(static_cast<float>(x), 2, static_cast<float>(z));
        viewerDirection.set(static_cast<float>(hx), 0, static_cast<float>(hz));
        const auto withScenery = chosenRoadLamps(table.all, table.road);
        const auto roadOnly = chosenRoadLamps(table.road, table.road);
        ++viewers;
        return withScenery == roadOnly;
    };
    const size_t count = t.route.size() / 5;
    for (size_t i = 0; i < count; ++i) {
        const P3 a = routePoint(t, i), b = routePoint(t, i + 1);
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        const double fx = (b.x - a.x) / len, fz = (b.z - a.z) / len;
        for (double f = 0; f < len; f += 6)
            for (double across : {-10.0, 0.0, 10.0})
                for (double way : {1.0, -1.0})
                    for (double turn : {-0.45, 0.0, 0.45}) {
                        const double x = a.x + fx * f - fz * across, z = a.z + fz * f + fx * across;
                        const double hx = way * (fx * std::cos(turn) - fz * std::sin(turn));
                        const double hz = way * (fz * std::cos(turn) + fx * std::sin(turn));
                        ASSERT_TRUE(check(x, z, hx, hz)) << "track " << n << ": a scenery lamp takes a road lamp's light at "
                                                         << x << ", " << z << " looking " << hx << ", " << hz;
                    }
    }
    EXPECT_TRUE(check(0, -10.5, 0, -1)) << "track " << n << ": the pause screen's garage is lit by a scenery lamp";
    EXPECT_GT(viewers, 100);
}

// Away from the lamps the far light alone shows the scenery: every scenery
// normal leans toward it at least this much; the road's stay as they are.
TEST_P(TrackFiles, SceneryFacesTurnTowardTheFarLight) {
    const int n = GetParam();
    const Track t = loadTrack(n);
    ASSERT_TRUE(t.ok);
    // Where the game puts the fifth light in a race.
    lampCount = 0;
    screenId = GameScreen::Race;
    selectLamps();
    const float* far = activeLights.position[4];
    size_t scenery = 0, road = 0;
    for (const auto& tri : t.visual.triangles) {
        const std::string& name = t.visual.materials[t.visual.groups[tri.group].material].name;
        const bool isRoad = name.rfind("asphalt", 0) == 0;
        if (!isRoad && isCircuitMaterial(name)) continue;
        for (int k = 0; k < 3; ++k) {
            float p[3];
            ms3dtest::corner(t.visual, tri, k, p);
            const float* nv = tri.n[k];
            ASSERT_NEAR(std::sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]), 1.0, 1e-3) << name;
            if (isRoad) {
                EXPECT_GT(nv[1], 0.99f) << "track " << n << ": the road's normals are its own";
                ++road;
                continue;
            }
            const double lx = far[0] - p[0], ly = far[1] - p[1], lz = far[2] - p[2];
            const double l = std::sqrt(lx * lx + ly * ly + lz * lz);
            ASSERT_GT((nv[0] * lx + nv[1] * ly + nv[2] * lz) / l, 0.44)
                << "track " << n << ": " << name << " at " << p[0] << ", " << p[1] << ", " << p[2] << " turned away";
            ++scenery;
        }
    }
    EXPECT_GT(scenery, 1500u);
    EXPECT_GT(road, 100u);
}

// The end of the range is excluded, so this runs tracks 1 to 20.
INSTANTIATE_TEST_SUITE_P(AllTracks, TrackFiles, ::testing::Range(1, 21));

TEST(Tracks, RaceTracksDifferAndGrowWithTheCareer) {
    double previous = 0;
    std::set<std::vector<float>> shapes;
    for (int n = 1; n <= 15; ++n) {
        const basegen::TrackLayout& l = basegen::trackLayout(n);
        PhysVec game;
        ASSERT_TRUE(trackStartPosition(n, game));
        EXPECT_FLOAT_EQ(l.startX, game.x);
        EXPECT_FLOAT_EQ(l.startY, game.y);
        EXPECT_FLOAT_EQ(l.startZ, game.z);
        basegen::Centerline line;
        std::string why;
        ASSERT_TRUE(basegen::buildCenterline(l, &line, &why)) << why;
        EXPECT_GT(line.length(), previous) << "track " << n;
        previous = line.length();
        // Other parts of the circuit stay clear of each other's walls.
        EXPECT_GT(line.selfClearance(150), 2 * (basegen::wallDistance() + basegen::kWallThickness) + 10) << "track " << n;
        std::vector<float> shape;
        for (const auto& c : l.corners) shape.insert(shape.end(), {c.dx, c.dz});
        EXPECT_TRUE(shapes.insert(shape).second) << "track " << n << " repeats a circuit";
    }
}

// A competition's three circuits share one road, wall and lamp colour; each
// competition has its own.
TEST(Tracks, EachCompetitionHasALookOfItsOwn) {
    std::set<std::string> looks;
    for (int c = 0; c < 5; ++c) {
        std::string first;
        for (int n = 3 * c + 1; n <= 3 * c + 3; ++n) {
            const Track t = loadTrack(n);
            ASSERT_TRUE(t.ok);
            std::set<std::string> names;
            for (const auto& g : t.visual.groups) {
                const std::string& name = t.visual.materials[g.material].name;
                if (name.rfind("asphalt", 0) == 0 || name.rfind("wall_", 0) == 0 || name.rfind("kerb", 0) == 0 ||
                    name.rfind("ground_", 0) == 0)
                    names.insert(name);
            }
            std::string look;
            for (const std::string& name : names) look += name + " ";
            ASSERT_FALSE(t.lights.materials.empty());
            for (int k = 0; k < 3; ++k) look += std::to_string(t.lights.materials[0].emissive[k]) + " ";
            if (n == 3 * c + 1) first = look;
            EXPECT_EQ(look, first) << "track " << n << " differs from its competition";
        }
        EXPECT_TRUE(looks.insert(first).second) << "competition " << c + 1 << " repeats a look: " << first;
    }
}

// Far from the lamps a wall shows at a tenth to a third of its picture: the
// lit windows of every building picture are near white, and each container
// takes one of bands of clearly different colours.
TEST(Tracks, SceneryPicturesReadAtNight) {
    ASSERT_TRUE(Generated::get().ok);
    auto picture = [](basegen::TrackTexture t) {
        contenttest::Picture p;
        std::string error;
        EXPECT_TRUE(contenttest::readBmp(Generated::get().root + "/" + basegen::trackTexturePath(t), &p, &error)) << error;
        return p;
    };
    for (basegen::TrackTexture t : {basegen::kTexFacade1, basegen::kTexFacade2, basegen::kTexFacade3,
                                    basegen::kTexFacade4, basegen::kTexShopfront}) {
        const contenttest::Picture p = picture(t);
        ASSERT_GT(p.width, 0);
        int lit = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* c = p.at(x, y);
                lit += (c[0] + c[1] + c[2]) / 3 >= 200 && std::min({c[0], c[1], c[2]}) >= 170;
            }
        EXPECT_GT(lit, p.width * p.height * 12 / 100) << basegen::trackTextureName(t) << ": " << lit << " near-white pixels";
    }
    const contenttest::Picture box = picture(basegen::kTexContainer);
    ASSERT_GT(box.height, 0);
    std::vector<std::array<double, 3>> bands;
    const int rows = box.height / basegen::kContainerColours;
    for (int k = 0; k < basegen::kContainerColours; ++k) {
        std::array<double, 3> mean{0, 0, 0};
        for (int y = k * rows; y < (k + 1) * rows; ++y)
            for (int x = 0; x < box.width; ++x)
                for (int c = 0; c < 3; ++c) mean[c] += box.at(x, y)[c] / double(rows * box.width);
        bands.push_back(mean);
    }
    for (size_t a = 0; a < bands.size(); ++a)
        for (size_t b = a + 1; b < bands.size(); ++b) {
            const double d = std::hypot(bands[a][0] - bands[b][0], bands[a][1] - bands[b][1], bands[a][2] - bands[b][2]);
            EXPECT_GT(d, 60) << "container bands " << a << " and " << b;
        }
}

TEST(Tracks, GeneratingTwiceGivesTheSameBytes) {
    // These are written one track at a time, while the second set comes from a single
    // generateTracks call. The comparison therefore also shows that a track doesn't depend on
    // which others were made before it.
    for (int n = 1; n <= 20; ++n) ASSERT_TRUE(Generated::get().track(n));
    const std::string again = testsupport::makeTempDir("tracks-again");
    ASSERT_TRUE(basegen::generateTracks(again + "/base"));
    for (int n = 1; n <= 20; ++n)
        for (const char* f : {"map.ms3d", "mapvisual.ms3d", "light.ms3d", "points/level.ai"}) {
            const std::string rel = "/base/maps/" + std::to_string(n) + "/" + f;
            EXPECT_EQ(testsupport::readFile(again + rel), testsupport::readFile(Generated::get().root + rel)) << rel;
        }
    testsupport::removeTree(again);
}
