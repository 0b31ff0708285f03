#include "tracks/track_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/lamps.h"
#include "math/heading.h"
#include "tracks/track_textures.h"

namespace basegen {

namespace {

// A xorshift generator. A state of zero would stay zero for good; the odd multiplier and the
// offset send just one seed value there, and spread neighbouring track numbers apart.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 977u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // The low 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    float unit() { return (next() & 0xFFFFFF) / 16777216.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

// An occupied circle on the ground plan.
struct Spot {
    float x, z, r;
};

// Tracks which ground is still free. It keeps a reference to the centreline, which must outlive
// it. free only tests and take only records, so a caller has to call take once it settles on a
// spot.
class Site {
public:
    Site(const Centerline& line, const std::vector<Vec3>& keepClear) : line_(line) {
        for (const Vec3& p : keepClear) taken_.push_back({p.x, p.z, 1.0f});
        // The same height the land plane is built at, so objects rest on the land even where the
        // road beside them climbs.
        ground_ = line.at(line.gridS()).p.y - kGroundDrop;
    }
    float ground() const { return ground_; }
    // A free place for something of radius r, gap units beyond the walls.
    bool free(float x, float z, float r, float gap) const {
        // Measures to the nearest part of the whole loop, which matters where another stretch
        // passes behind the spot. With r = 3.5 and gap = 4 the centre must lie at least 7.5 units
        // beyond the wall's outer face.
        if (line_.distanceTo(x, z) < wallDistance() + kWallThickness + gap + r) return false;
        for (const Spot& s : taken_)
            if (std::hypot(s.x - x, s.z - z) < s.r + r + 1.5f) return false;
        return true;
    }
    void take(float x, float z, float r) { taken_.push_back({x, z, r}); }

private:
    const Centerline& line_;
    std::vector<Spot> taken_;
    float ground_ = 0;
};

// The race lights the track with the four lamps nearest the viewer and a
// fixed far light at (600, 600, 0) of a quarter strength. Scenery is mostly
// out of the lamps' reach, so the far light is what shows it: each scenery
// normal is turned part of the way toward it, so that a face turned away
// still catches some (kFarLightFloor of a face toward it) and the faces of a
// block keep their order of brightness.
const Vec3 kFarLight{600, 600, 0};
const float kFarLightFloor = 0.45f;

void turnTowardFarLight(Mesh& mesh, size_t from) {
    for (size_t i = from; i < mesh.triangles.size(); ++i)
        for (MeshCorner& c : mesh.triangles[i].c) {
            const Vec3 l = normalized(kFarLight - c.p);
            const float d = dot(c.n, l);
            const float want = kFarLightFloor + (1 - kFarLightFloor) * (0.5f + 0.5f * d);
            Vec3 side = c.n - l * d;
            if (length(side) < 1e-4f) side = cross(l, {0, 0, 1});
            side = normalized(side);
            c.n = l * want + side * std::sqrt(std::max(0.0f, 1 - want * want));
        }
}

int useTexture(Mesh& mesh, TrackTexture t) { return mesh.material(trackTextureName(t), trackTexturePath(t)); }

// A block with textured walls and a roof, standing on its local y = 0.
void addBuilding(Mesh& mesh, const Transform& place, float w, float d, float h, TrackTexture walls, float uvPerUnit) {
    // Built in a mesh of its own so that the triangle numbers below count from this box's first
    // face.
    Mesh box;
    const int wallMat = useTexture(box, walls);
    const int roofMat = useTexture(box, kTexRoof);
    // The roof was registered last, so the walls are selected again before the faces are added.
    box.use(wallMat);
    addBox(box, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, uvPerUnit);
    // addBox's faces come +x, -x, +y, -y, +z, -z: the top gets the roof and
    // the unseen bottom goes.
    box.triangles[4].material = box.triangles[5].material = roofMat;
    // Two triangles per face put the bottom at 6 and 7. Erasing comes after the roof is set, as it
    // shifts the later faces down.
    box.triangles.erase(box.triangles.begin() + 6, box.triangles.begin() + 8);
    mesh.append(box, place);
}

// Stepped seating facing the road along the start straight.
void addStand(Mesh& mesh, const Centerline& line, Site& site) {
    const CenterSample c = line.at(line.gridS());
    const float base = wallDistance() + kWallThickness + 3.0f;
    // Tries the left side, then the right, and builds on the first that is clear. If neither is,
    // the track has no stand and no pit building.
    for (int side : {-1, 1}) {
        const Vec3 out = c.right * static_cast<float>(side);
        const Vec3 origin = c.p + out * base + Vec3{0, -kGroundDrop, 0};
        bool clear = true;
        for (float along : {-35.0f, 0.0f, 35.0f})
            for (float depth : {0.0f, 12.0f}) {
                const Vec3 p = origin + c.forward * along + out * depth;
                // Probes both ends and the middle, front and back, in case another stretch of the
                // loop runs through the site. The half unit of slack lets the front row, which
                // stands at base itself, pass.
                clear = clear && line.distanceTo(p.x, p.z) >= base - 0.5f;
            }
        if (!clear) continue;
        Mesh stand;
        useTexture(stand, kTexStand);
        const std::vector<Vec2> outline = {{0, 0},     {12, 0},    {12, 7},    {9, 7},     {9, 5.25f},
                                           {6, 5.25f}, {6, 3.5f},  {3, 3.5f},  {3, 1.75f}, {0, 1.75f}};
        addPrism(stand, outline, -35, 35, true, 1.0f / 8.0f, 0.0f);
        // The outline's x runs away from the road, so the steps rise from 1.75 at the front to 7
        // at the back.
        mesh.append(stand, Transform::basis(out, {0, 1, 0}, c.forward, origin));
        const Vec3 mid = origin + out * 6.0f;
        // Half of the 70 by 12 footprint's diagonal is about 35.5, so this circle covers it.
        site.take(mid.x, mid.z, 37.0f);
        // The pit garages face the stand across the straight.
        const Vec3 pitOut = -out;
        const Vec3 pit = c.p + pitOut * (base + 7.0f) + c.forward * 10.0f + Vec3{0, -kGroundDrop, 0};
        bool pitClear = true;
        for (float along : {-40.0f, 0.0f, 40.0f})
            for (float depth : {-7.0f, 7.0f}) {
                const Vec3 p = pit + c.forward * along + pitOut * depth;
                pitClear = pitClear && line.distanceTo(p.x, p.z) >= base - 0.5f;
            }
        // Radius 0 asks only whether the centre is clear of taken circles; the footprint was
        // measured against the road just above.
        if (pitClear && site.free(pit.x, pit.z, 0.0f, 0.0f)) {
            addBuilding(mesh, Transform::basis(c.forward, {0, 1, 0}, c.right, pit), 80, 14, 6, kTexFacade4, 1.0f / 12.0f);
            site.take(pit.x, pit.z, 41.0f);
        }
        return;
    }
}

// A broad-leaved tree: trunk and a lumpy crown, leaning a little.
void addBroadTree(Mesh& mesh, const Transform& place, float scale) {
    Mesh tree;
    useTexture(tree, kTexBark);
    addLathe(tree, {{0.4f, 0}, {0.25f, 3.2f}}, 4, 1.0f);
    useTexture(tree, kTexFoliage);
    addLathe(tree, {{0, 2.4f}, {2.9f, 3.8f}, {2.4f, 6.4f}, {0, 8.0f}}, 5, 2.0f);
    mesh.append(tree, Transform::scale({scale, scale * 1.1f, scale}).then(place));
}

// A pine: a short trunk under three drooping tiers of needles.
void addPine(Mesh& mesh, const Transform& place, float scale) {
    Mesh tree;
    useTexture(tree, kTexBark);
    addLathe(tree, {{0.3f, 0}, {0.2f, 1.6f}}, 3, 1.0f);
    useTexture(tree, kTexPine);
    for (int k = 0; k < 3; ++k) {
        const float y = 1.2f + 2.6f * k, r = 2.6f - 0.7f * k;
        addLathe(tree, {{r, y}, {0, y + 3.6f}}, 5, 2.0f);
    }
    mesh.append(tree, Transform::scale({scale, scale * 1.2f, scale}).then(place));
}

// A rock face: an uneven mound, taller than wide, jittered out to 1.25 w.
void addRock(Mesh& mesh, const Transform& place, float w, float h, Rng& rng) {
    Mesh rock;
    useTexture(rock, kTexRock);
    std::vector<Vec2> profile = {{w, 0}, {w * rng.range(0.7f, 1.0f), h * 0.45f}, {w * rng.range(0.3f, 0.6f), h * 0.85f},
                                 {0, h}};
    addLathe(rock, profile, 5, 2.0f);
    for (MeshTriangle& t : rock.triangles)
        for (MeshCorner& c : t.c) {
            // The same offset for the same corner wherever it repeats.
            const float j = std::sin(c.p.x * 1.7f + c.p.z * 2.3f + c.p.y * 0.9f);
            c.p.x *= 1.0f + 0.25f * j;
            c.p.z *= 1.0f - 0.2f * j;
        }
    mesh.append(rock, place);
}

// A quay crane: a portal of four legs, the machinery house on it, a boom
// reaching away from the road and the stays of its A-frame. Tall enough to
// stand out against the sky over any wall.
void addCrane(Mesh& mesh, const Transform& place, float h) {
    Mesh crane;
    useTexture(crane, kTexCrane);
    for (float x : {-4.0f, 4.0f})
        for (float z : {-5.0f, 5.0f}) addBox(crane, {x - 0.6f, 0, z - 0.6f}, {x + 0.6f, h, z + 0.6f}, 0.5f);
    for (float x : {-4.0f, 4.0f}) addBox(crane, {x - 0.7f, h - 2, -5.6f}, {x + 0.7f, h, 5.6f}, 0.5f);
    addBox(crane, {-4.5f, h, -5}, {4.5f, h + 4, 3}, 0.5f);
    addBox(crane, {-0.8f, h + 4, -12}, {0.8f, h + 5.4f, 30}, 0.5f);  // away from the road
    // The stays from the A-frame's top to the boom's ends.
    const Vec3 top{0, h + 13, -2};
    for (const Vec3 end : {Vec3{0, h + 5.4f, -12}, Vec3{0, h + 5.4f, 28}}) {
        const Vec3 along = end - top;
        const Vec3 ax = normalized(along), az{1, 0, 0};
        const Vec3 ay = cross(az, ax);
        addBox(crane, {0, -0.3f, -0.3f}, {length(along), 0.3f, 0.3f}, 0.5f, Transform::basis(ax, ay, az, top));
    }
    addBox(crane, {-0.5f, h + 4, -2.5f}, {0.5f, h + 13, -1.5f}, 0.5f);
    mesh.append(crane, place);
}

// A floodlight tower: a mast and a bright panel of lamps facing the road,
// tilted down toward it.
void addFloodlight(Mesh& mesh, const Transform& place, float h) {
    Mesh tower;
    useTexture(tower, kTexMetal);
    addBox(tower, {-0.6f, 0, -0.6f}, {0.6f, h, 0.6f}, 0.5f);
    useTexture(tower, kTexFloodlight);
    const Transform tilt = Transform::rotationX(-0.35f).then(Transform::translation({0, h, 0}));
    addBox(tower, {-4.5f, 0, -1.4f}, {4.5f, 5, -0.7f}, 0, tilt);
    const size_t panel = mesh.triangles.size() + 12;  // after the mast's box
    mesh.append(tower, place);
    // A lamp face: as bright as the far light can make it, whatever way it looks.
    for (size_t i = panel; i < mesh.triangles.size(); ++i)
        for (MeshCorner& c : mesh.triangles[i].c) c.n = normalized(kFarLight - c.p);
}

// A high mast of the container yard: a pole and a ring of lamps on top.
void addMast(Mesh& mesh, const Transform& place, float h) {
    Mesh mast;
    useTexture(mast, kTexMetal);
    addBox(mast, {-0.4f, 0, -0.4f}, {0.4f, h, 0.4f}, 0.5f);
    useTexture(mast, kTexFloodlight);
    addBox(mast, {-1.8f, h, -1.8f}, {1.8f, h + 1.2f, 1.8f}, 0);
    mesh.append(mast, place);
}

// A board on two posts: street signs in the city, advertising at the stadium.
void addSign(Mesh& mesh, const Transform& place, float w, float h, float y) {
    Mesh sign;
    useTexture(sign, kTexMetal);
    if (w < 4) addBox(sign, {-0.12f, 0, -0.12f}, {0.12f, y, 0.12f}, 0.5f);
    else
        for (float x : {-w * 0.4f, w * 0.4f}) addBox(sign, {x - 0.12f, 0, -0.12f}, {x + 0.12f, y, 0.12f}, 0.5f);
    useTexture(sign, kTexSign);
    addBox(sign, {-w / 2, y, -0.15f}, {w / 2, y + h, 0.15f}, 0);
    mesh.append(sign, place);
}

// Stepped seating for a stadium straight, its back to the land, under a
// roof on columns: its tiers rise well over the wall.
void addSeating(Mesh& mesh, const Transform& place, float length) {
    Mesh stand;
    useTexture(stand, kTexStand);
    const std::vector<Vec2> outline = {{0, 0},   {14, 0},  {14, 11}, {11, 11}, {11, 8.5f}, {8, 8.5f},
                                       {8, 6},   {5, 6},   {5, 3.5f}, {2, 3.5f}, {2, 1},   {0, 1}};
    addPrism(stand, outline, -length / 2, length / 2, true, 1.0f / 8.0f, 0.0f);
    useTexture(stand, kTexRoof);
    addBox(stand, {-1, 15, -length / 2}, {15, 15.8f, length / 2}, 1.0f / 12.0f);
    useTexture(stand, kTexMetal);
    for (float z : {-length / 2 + 1, 0.0f, length / 2 - 1}) addBox(stand, {13, 11, z - 0.3f}, {13.6f, 15, z + 0.3f}, 0.5f);
    mesh.append(stand, place);
}

// Scenery may add this share of the road, walls and lamps' triangles, and
// the whole display model stays under kVisualTriangles.
const float kSceneryShare = 0.8f;
const float kVisualTriangles = 19500.0f;

struct ThemeMix {
    int broadTrees, pines, houses, warehouses, containers, towers, cranes, rocks, floods, signs, stands, masts;
};

ThemeMix mixOf(TrackTheme theme, float length) {
    const float k = std::min(1.6f, length / 2200.0f);
    auto n = [k](float count) { return static_cast<int>(count * k); };
    switch (theme) {
        case TrackTheme::Park: return {n(110), n(130), n(12), 0, 0, 0, 0, 0, 0, 0, 0, 0};
        case TrackTheme::Docks: return {n(8), 0, 0, n(30), n(90), 0, n(12), 0, 0, 0, 0, n(10)};
        case TrackTheme::City: return {n(16), 0, 0, 0, 0, n(60), 0, 0, 0, n(30), 0, 0};
        case TrackTheme::Stadium: return {n(24), 0, 0, 0, 0, 0, 0, 0, n(16), n(30), n(14), 0};
        case TrackTheme::Hill: return {0, n(110), n(6), 0, 0, 0, 0, n(70), 0, n(10), 0, 0};
    }
    return {};
}

// Triangles of one of each kind, from a sample built once.
ThemeMix costs() {
    Rng rng(1);
    const Transform id = Transform::translation({0, 0, 0});
    Mesh a, b, c, d, e, f, g, h, m;
    addBroadTree(a, id, 1);
    addPine(b, id, 1);
    addBuilding(c, id, 10, 10, 10, kTexFacade1, 0.1f);
    addCrane(d, id, 20);
    addRock(e, id, 5, 10, rng);
    addFloodlight(f, id, 20);
    addSign(g, id, 2.4f, 1.6f, 2.6f);
    addSeating(h, id, 50);
    addMast(m, id, 30);
    const int box = 10;
    auto n = [](const Mesh& m) { return static_cast<int>(m.triangleCount()); };
    // Containers stand three high on average.
    return {n(a), n(b), n(c), n(c), 3 * box, n(c), n(d), n(e), n(f), n(g), n(h), n(m)};
}

// The mix thinned evenly so that its triangles stay within budget: richer
// scenery must not cost the race frame.
ThemeMix fitBudget(ThemeMix mix, float budget) {
    static const ThemeMix cost = costs();
    int* m = &mix.broadTrees;
    const int* c = &cost.broadTrees;
    const int kinds = sizeof(ThemeMix) / sizeof(int);
    float total = 0;
    for (int k = 0; k < kinds; ++k) total += static_cast<float>(m[k]) * c[k];
    if (total <= budget) return mix;
    const float f = std::max(0.0f, budget) / total;
    for (int k = 0; k < kinds; ++k) m[k] = static_cast<int>(m[k] * f);
    return mix;
}

// The colour of each look's scenery lamps: porch lamps, the yard's sodium,
// red beacons on the towers, floodlights, farm lamps.
const float kSceneryLampColours[kThemeCount][3] = {
    {1.0f, 0.85f, 0.55f}, {1.0f, 0.62f, 0.26f}, {1.0f, 0.25f, 0.2f}, {0.95f, 0.97f, 1.0f}, {1.0f, 0.8f, 0.5f},
};

// A margin on the viewer's distance to the fourth road lamp: the chase
// camera may stand a little off the places sampled.
const float kUnlitMargin = 10.0f;
// The gap beyond the walls of the scenery that carries lamps.
const float kLampGap = 110.0f;
// The viewer's heading follows the car's way along the road: sampled this far
// either side of it, forward and back.
const float kViewTurn = 0.5f;

}  // namespace

void addScenery(const TrackLayout& layout, const Centerline& line, const std::vector<Vec3>& keepClear, Mesh* visual,
                std::vector<SceneryLamp>* lamps) {
    const size_t road = visual->triangleCount();
    Site site(line, keepClear);
    addStand(*visual, line, site);
    Rng rng(1000u + static_cast<uint32_t>(layout.number));
    const size_t start = visual->triangleCount();
    const float budget = std::min(kSceneryShare * road, kVisualTriangles - road) - (start - road);
    const ThemeMix mix = fitBudget(mixOf(layout.theme, line.length()), budget);
    const float L = line.length();
    const float gridRoad = line.at(line.gridS()).p.y;
    const float* lampColour = kSceneryLampColours[static_cast<int>(layout.theme)];
    auto lampAt = [&](Vec3 p) { lamps->push_back({p, {lampColour[0], lampColour[1], lampColour[2]}}); };
    // How far the road beside the last place stands above the grid's (hills),
    // and the room from there to the wall's outer face.
    float rise = 0, room = 0;
    // Tries a few random spots beside the circuit for one object; places it
    // at the first free one, turned to the road.
    auto place = [&](float r, float minGap, float band, Transform* out) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const CenterSample c = line.at(rng.unit() * L);
            const float side = rng.unit() < 0.5f ? -1.0f : 1.0f;
            const float d = wallDistance() + kWallThickness + minGap + r + rng.unit() * band;
            const Vec3 p = c.p + c.right * (side * d);
            if (!site.free(p.x, p.z, r, minGap)) continue;
            site.take(p.x, p.z, r);
            rise = std::max(0.0f, c.p.y - gridRoad);
            room = line.distanceTo(p.x, p.z) - wallDistance() - kWallThickness;
            // Local +z points away from the road on either side.
            *out = Transform::basis(c.forward * side, {0, 1, 0}, c.right * side, {p.x, site.ground(), p.z});
            return true;
        }
        return false;
    };
    // Stands line the straights right behind the wall, their front along it.
    auto placeAlong = [&](float length, float depth, float gap, Transform* out) {
        const float front = wallDistance() + kWallThickness + gap;
        for (int attempt = 0; attempt < 12; ++attempt) {
            const CenterSample c = line.at(rng.unit() * L);
            const float side = rng.unit() < 0.5f ? -1.0f : 1.0f;
            const Vec3 across = c.right * side;
            const Vec3 origin = c.p + across * front;
            bool clear = true;
            for (float along = -length / 2; along <= length / 2 + 0.01f && clear; along += length / 6)
                for (float in : {0.0f, depth / 2, depth}) {
                    const Vec3 p = origin + c.forward * along + across * in;
                    clear = clear && line.distanceTo(p.x, p.z) >= front - 0.5f && site.free(p.x, p.z, 0.5f, 0);
                }
            if (!clear) continue;
            for (float along = -length / 2; along <= length / 2 + 0.01f; along += length / 6) {
                const Vec3 p = origin + c.forward * along + across * (depth / 2);
                site.take(p.x, p.z, depth / 2);
            }
            // Local x away from the road, z along it.
            *out = Transform::basis(across, {0, 1, 0}, c.forward * -side, {origin.x, site.ground(), origin.z});
            return true;
        }
        return false;
    };
    Transform t;
    // Near the walls first, so the things that line a road get the places beside it.
    for (int i = 0; i < mix.stands; ++i) {
        const float len = rng.range(40, 70);
        if (placeAlong(len, 15, 2, &t)) addSeating(*visual, t, len);
    }
    for (int i = 0; i < mix.signs; ++i) {
        const bool big = layout.theme == TrackTheme::Stadium;
        if (place(big ? 4.0f : 1.5f, 1, big ? 3 : 6, &t))
            // High enough on their posts to show over the wall.
            addSign(*visual, t, big ? 8.0f : 2.4f, big ? 3.0f : 1.6f, big ? 4.5f : 3.8f);
    }
    // Lamps stand far enough out that they never light the frame instead of
    // a road lamp: floodlights behind the stands, over their roofs.
    for (int i = 0; i < mix.floods; ++i) {
        const float h = rng.range(40, 50);
        if (!place(4.5f, kLampGap, 60, &t)) continue;
        addFloodlight(*visual, t, h);
        lampAt(t.point({0, h + 2.5f, -1.5f}));
    }
    for (int i = 0; i < mix.rocks; ++i) {
        const float w = rng.range(4, 9), h = rng.range(6, 16);
        if (place(1.25f * w, 1, 25, &t)) addRock(*visual, t, w, h + rise, rng);
    }
    for (int i = 0; i < mix.cranes; ++i) {
        const float h = rng.range(26, 34);
        if (!place(18.0f, 6, 40, &t)) continue;
        addCrane(*visual, t, h);
        lampAt(t.point({0, h + 4, 29}));  // at the boom's far end
    }
    for (int i = 0; i < mix.masts; ++i) {
        const float h = rng.range(34, 42);
        if (!place(2.0f, kLampGap, 70, &t)) continue;
        addMast(*visual, t, h);
        lampAt(t.point({0, h, 0}));
    }
    for (int i = 0; i < mix.towers; ++i) {
        // One in three stands out on the skyline, a beacon on its roof.
        const bool skyline = i % 3 == 0;
        const float w = rng.range(14, 30), d = rng.range(14, 26), h = skyline ? rng.range(60, 110) : rng.range(18, 70);
        const TrackTexture face =
            rng.unit() < 0.55f ? kTexShopfront : static_cast<TrackTexture>(kTexFacade1 + rng.next() % 4);
        if (!place(0.5f * std::hypot(w, d), skyline ? kLampGap : 6, skyline ? 80 : 90, &t)) continue;
        addBuilding(*visual, t, w, d, h, face, 1.0f / 16.0f);
        if (skyline) lampAt(t.point({0, h + 1, 0}));
    }
    for (int i = 0; i < mix.warehouses; ++i) {
        const float w = rng.range(35, 80), d = rng.range(20, 40), h = rng.range(12, 18);
        if (place(0.5f * std::hypot(w, d), 6, 90, &t))
            addBuilding(*visual, t, w, d, h, rng.unit() < 0.5f ? kTexFacade2 : kTexFacade4, 1.0f / 16.0f);
    }
    for (int i = 0; i < mix.containers; ++i) {
        // Two high at least, so that the top one shows over the wall.
        const int stack = 2 + static_cast<int>(rng.next() % 3);
        if (!place(3.5f, 2, 45, &t)) continue;
        for (int k = 0; k < stack; ++k) {
            Mesh box;
            useTexture(box, kTexContainer);
            addBox(box, {-3, 2.6f * k, -1.3f}, {3, 2.6f * (k + 1), 1.3f}, 0);
            box.triangles.erase(box.triangles.begin() + 6, box.triangles.begin() + 8);
            // One of the picture's colour bands per container.
            const float band = static_cast<float>(rng.next() % kContainerColours);
            for (MeshTriangle& tri : box.triangles)
                for (MeshCorner& c : tri.c) c.v = (band + c.v) / kContainerColours;
            visual->append(box, Transform::rotationY(rng.range(-0.2f, 0.2f)).then(t));
        }
    }
    for (int i = 0; i < mix.houses; ++i) {
        // Every other one a farm out in the fields, a yard lamp over its front on the road's side.
        const bool farm = i % 2 == 0;
        const float w = rng.range(8, 14), d = rng.range(8, 12), h = rng.range(5, 9);
        if (!place(0.5f * std::hypot(w, d), farm ? kLampGap : 10, 80, &t)) continue;
        addBuilding(*visual, t, w, d, h, rng.unit() < 0.5f ? kTexFacade1 : kTexFacade3, 1.0f / 12.0f);
        if (farm) lampAt(t.point({0, h + 0.6f, -d / 2 - 0.6f}));
    }
    for (int i = 0; i < mix.pines; ++i) {
        // On a hill the trees beside the raised road grow with it, to show over its wall.
        const float base = rng.range(1.0f, 1.9f);
        if (place(2.6f * base, 2, 30, &t)) {
            const float scale = std::min(base * (1 + rise / 14), room / 2.6f);
            addPine(*visual, Transform::rotationY(rng.range(0, 6.28f)).then(t), scale);
        }
    }
    for (int i = 0; i < mix.broadTrees; ++i) {
        const float scale = rng.range(1.0f, 1.7f);
        if (place(3.1f * scale, 2, 30, &t))
            addBroadTree(*visual, Transform::rotationY(rng.range(0, 6.28f)).then(t), scale);
    }
    turnTowardFarLight(*visual, road);
}

std::vector<SceneryLamp> unlitSceneryLamps(const Centerline& line, const std::vector<Vec3>& roadLamps,
                                           const std::vector<SceneryLamp>& candidates) {
    std::vector<bool> lit(candidates.size(), false);
    struct Near {
        float d2;
        Vec3 p;
    };
    std::vector<Near> nearest(roadLamps.size());
    // The game's own test: within 1.7 rad of the viewer's heading, or within 40.
    auto qualifies = [](float x, float z, const PhysVec& heading, Vec3 p, float d2) {
        PhysVec to;
        to.set(p.x - x, 0, p.z - z);
        to.normalize();
        return lampQualifies(d2, static_cast<float>(std::fabs(headingDifference(heading, to))));
    };
    // A viewer at (x, z): the road lamps nearest first, then each heading.
    auto viewFrom = [&](float x, float z, const std::vector<Vec3>& headings) {
        for (size_t i = 0; i < roadLamps.size(); ++i) {
            const float dx = roadLamps[i].x - x, dz = roadLamps[i].z - z;
            nearest[i] = {dx * dx + dz * dz, roadLamps[i]};
        }
        std::sort(nearest.begin(), nearest.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
        for (const Vec3& h : headings) {
            PhysVec heading;
            heading.set(h.x, 0, h.z);
            heading.normalize();
            int found = 0;
            float fourth = 0;
            for (size_t i = 0; i < nearest.size() && found < 4; ++i)
                if (qualifies(x, z, heading, nearest[i].p, nearest[i].d2) && ++found == 4) fourth = std::sqrt(nearest[i].d2);
            if (found < 4) continue;  // fewer than four: no road lamp to lose
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (lit[i]) continue;
                const float dx = candidates[i].p.x - x, dz = candidates[i].p.z - z;
                const float d2 = dx * dx + dz * dz;
                if (std::sqrt(d2) < fourth + kUnlitMargin && qualifies(x, z, heading, candidates[i].p, d2)) lit[i] = true;
            }
        }
    };
    const float reach = wallDistance() + kWallThickness + 2.0f;
    std::vector<Vec3> headings;
    for (float s = 0; s < line.length(); s += 3.0f) {
        const CenterSample c = line.at(s);
        headings.clear();
        for (float way : {1.0f, -1.0f})
            for (float turn : {-kViewTurn, 0.0f, kViewTurn})
                headings.push_back(c.forward * (way * std::cos(turn)) + c.right * std::sin(turn));
        for (float across = -reach; across <= reach + 0.01f; across += reach / 4) {
            const Vec3 p = c.p + c.right * across;
            viewFrom(p.x, p.z, headings);
        }
    }
    // The pause screen lights the garage by the track's lamps nearest to it.
    viewFrom(0, -10.5f, {Vec3{0, 0, -1}});
    std::vector<SceneryLamp> kept;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (!lit[i]) kept.push_back(candidates[i]);
    return kept;
}

}  // namespace basegen
