#include "tracks/track_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tracks/track_textures.h"

namespace basegen {

namespace {

struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 977u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float unit() { return (next() & 0xFFFFFF) / 16777216.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

struct Spot {
    float x, z, r;
};

class Site {
public:
    Site(const Centerline& line, const std::vector<Vec3>& keepClear) : line_(line) {
        for (const Vec3& p : keepClear) taken_.push_back({p.x, p.z, 1.0f});
        ground_ = line.at(line.gridS()).p.y - kGroundDrop;
    }
    float ground() const { return ground_; }
    // A free place for something of radius r, gap units beyond the walls.
    bool free(float x, float z, float r, float gap) const {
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

int useTexture(Mesh& mesh, TrackTexture t) { return mesh.material(trackTextureName(t), trackTexturePath(t)); }

// A block with textured walls and a roof, standing on its local y = 0.
void addBuilding(Mesh& mesh, const Transform& place, float w, float d, float h, TrackTexture walls, float uvPerUnit) {
    Mesh box;
    const int wallMat = useTexture(box, walls);
    const int roofMat = useTexture(box, kTexRoof);
    box.use(wallMat);
    addBox(box, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, uvPerUnit);
    // addBox's faces come +x, -x, +y, -y, +z, -z: the top gets the roof and
    // the unseen bottom goes.
    box.triangles[4].material = box.triangles[5].material = roofMat;
    box.triangles.erase(box.triangles.begin() + 6, box.triangles.begin() + 8);
    mesh.append(box, place);
}

// Stepped seating facing the road along the start straight.
void addStand(Mesh& mesh, const Centerline& line, Site& site) {
    const CenterSample c = line.at(line.gridS());
    const float base = wallDistance() + kWallThickness + 3.0f;
    for (int side : {-1, 1}) {
        const Vec3 out = c.right * static_cast<float>(side);
        const Vec3 origin = c.p + out * base + Vec3{0, -kGroundDrop, 0};
        bool clear = true;
        for (float along : {-35.0f, 0.0f, 35.0f})
            for (float depth : {0.0f, 12.0f}) {
                const Vec3 p = origin + c.forward * along + out * depth;
                clear = clear && line.distanceTo(p.x, p.z) >= base - 0.5f;
            }
        if (!clear) continue;
        Mesh stand;
        useTexture(stand, kTexStand);
        const std::vector<Vec2> outline = {{0, 0},     {12, 0},    {12, 7},    {9, 7},     {9, 5.25f},
                                           {6, 5.25f}, {6, 3.5f},  {3, 3.5f},  {3, 1.75f}, {0, 1.75f}};
        addPrism(stand, outline, -35, 35, true, 1.0f / 8.0f, 0.0f);
        mesh.append(stand, Transform::basis(out, {0, 1, 0}, c.forward, origin));
        const Vec3 mid = origin + out * 6.0f;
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

// A dock crane: two legs, a cab and a boom reaching away from the road.
void addCrane(Mesh& mesh, const Transform& place, float h) {
    Mesh crane;
    useTexture(crane, kTexCrane);
    for (float z : {-4.0f, 4.0f}) addBox(crane, {-0.6f, 0, z - 0.6f}, {0.6f, h, z + 0.6f}, 0.5f);
    addBox(crane, {-1.5f, h, -5}, {1.5f, h + 3, 5}, 0.5f);
    addBox(crane, {-0.7f, h + 3, -10}, {0.7f, h + 4.2f, 18}, 0.5f);  // away from the road
    mesh.append(crane, place);
}

// A floodlight tower: a mast and a bright panel of lamps facing the road.
void addFloodlight(Mesh& mesh, const Transform& place, float h) {
    Mesh tower;
    useTexture(tower, kTexMetal);
    addBox(tower, {-0.5f, 0, -0.5f}, {0.5f, h, 0.5f}, 0.5f);
    useTexture(tower, kTexFloodlight);
    addBox(tower, {-3, h, -1.2f}, {3, h + 3.5f, -0.6f}, 0);
    mesh.append(tower, place);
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

// Stepped seating for a stadium straight, its back to the land.
void addSeating(Mesh& mesh, const Transform& place, float length) {
    Mesh stand;
    useTexture(stand, kTexStand);
    const std::vector<Vec2> outline = {{0, 0}, {10, 0}, {10, 8}, {7.5f, 8}, {7.5f, 6}, {5, 6}, {5, 4}, {2.5f, 4},
                                       {2.5f, 2}, {0, 2}};
    addPrism(stand, outline, -length / 2, length / 2, true, 1.0f / 8.0f, 0.0f);
    useTexture(stand, kTexRoof);
    addBox(stand, {-1, 12, -length / 2}, {11, 12.6f, length / 2}, 1.0f / 12.0f);
    mesh.append(stand, place);
}

// Scenery may add this share of the road, walls and lamps' triangles.
const float kSceneryShare = 0.27f;

struct ThemeMix {
    int broadTrees, pines, houses, warehouses, containers, towers, cranes, rocks, floods, signs, stands;
};

ThemeMix mixOf(TrackTheme theme, float length) {
    const float k = std::min(1.6f, length / 2200.0f);
    auto n = [k](float count) { return static_cast<int>(count * k); };
    switch (theme) {
        case TrackTheme::Park: return {n(60), n(60), n(10), 0, 0, 0, 0, 0, 0, 0, 0};
        case TrackTheme::Docks: return {n(10), 0, 0, n(24), n(44), 0, n(6), 0, 0, 0, 0};
        case TrackTheme::City: return {n(20), 0, 0, 0, 0, n(50), 0, 0, 0, n(36), 0};
        case TrackTheme::Stadium: return {n(30), 0, 0, 0, 0, 0, 0, 0, n(14), n(30), n(6)};
        case TrackTheme::Hill: return {0, n(70), n(4), 0, 0, 0, 0, n(45), 0, n(10), 0};
    }
    return {};
}

// Triangles of one of each kind, from a sample built once.
ThemeMix costs() {
    Rng rng(1);
    const Transform id = Transform::translation({0, 0, 0});
    Mesh a, b, c, d, e, f, g, h;
    addBroadTree(a, id, 1);
    addPine(b, id, 1);
    addBuilding(c, id, 10, 10, 10, kTexFacade1, 0.1f);
    addCrane(d, id, 20);
    addRock(e, id, 5, 10, rng);
    addFloodlight(f, id, 20);
    addSign(g, id, 2.4f, 1.6f, 2.6f);
    addSeating(h, id, 50);
    const int box = 10;
    auto n = [](const Mesh& m) { return static_cast<int>(m.triangleCount()); };
    // Containers stand two high on average.
    return {n(a), n(b), n(c), n(c), 2 * box, n(c), n(d), n(e), n(f), n(g), n(h)};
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

}  // namespace

void addScenery(const TrackLayout& layout, const Centerline& line, const std::vector<Vec3>& keepClear, Mesh* visual) {
    const size_t road = visual->triangleCount();
    Site site(line, keepClear);
    addStand(*visual, line, site);
    Rng rng(1000u + static_cast<uint32_t>(layout.number));
    const size_t start = visual->triangleCount();
    const ThemeMix mix = fitBudget(mixOf(layout.theme, line.length()), kSceneryShare * road - (start - road));
    const float L = line.length();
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
            // Local +z points away from the road on either side.
            *out = Transform::basis(c.forward * side, {0, 1, 0}, c.right * side, {p.x, site.ground(), p.z});
            return true;
        }
        return false;
    };
    Transform t;
    // Near the walls first, so the things that line a road get the places beside it.
    for (int i = 0; i < mix.stands; ++i) {
        const float len = rng.range(40, 70);
        if (place(0.5f * len, 2, 4, &t)) addSeating(*visual, Transform::rotationY(-1.5707963f).then(t), len);
    }
    for (int i = 0; i < mix.signs; ++i) {
        const bool big = layout.theme == TrackTheme::Stadium;
        if (place(big ? 4.0f : 1.5f, 1, big ? 3 : 6, &t))
            addSign(*visual, t, big ? 8.0f : 2.4f, big ? 2.5f : 1.6f, big ? 1.0f : 2.6f);
    }
    for (int i = 0; i < mix.floods; ++i)
        if (place(3.0f, 2, 10, &t)) addFloodlight(*visual, t, rng.range(20, 28));
    for (int i = 0; i < mix.rocks; ++i) {
        const float w = rng.range(4, 9), h = rng.range(6, 16);
        if (place(1.25f * w, 1, 25, &t)) addRock(*visual, t, w, h, rng);
    }
    for (int i = 0; i < mix.cranes; ++i)
        if (place(18.0f, 6, 40, &t)) addCrane(*visual, t, rng.range(18, 26));
    for (int i = 0; i < mix.towers; ++i) {
        const float w = rng.range(14, 30), d = rng.range(14, 26), h = rng.range(18, 70);
        const TrackTexture face =
            rng.unit() < 0.55f ? kTexShopfront : static_cast<TrackTexture>(kTexFacade1 + rng.next() % 4);
        if (place(0.5f * std::hypot(w, d), 6, 90, &t)) addBuilding(*visual, t, w, d, h, face, 1.0f / 16.0f);
    }
    for (int i = 0; i < mix.warehouses; ++i) {
        const float w = rng.range(35, 80), d = rng.range(20, 40), h = rng.range(9, 16);
        if (place(0.5f * std::hypot(w, d), 8, 110, &t))
            addBuilding(*visual, t, w, d, h, rng.unit() < 0.5f ? kTexFacade2 : kTexFacade4, 1.0f / 16.0f);
    }
    for (int i = 0; i < mix.containers; ++i) {
        const int stack = 1 + static_cast<int>(rng.next() % 3);
        if (!place(3.5f, 4, 60, &t)) continue;
        for (int k = 0; k < stack; ++k) {
            Mesh box;
            useTexture(box, kTexContainer);
            addBox(box, {-3, 2.6f * k, -1.3f}, {3, 2.6f * (k + 1), 1.3f}, 0);
            box.triangles.erase(box.triangles.begin() + 6, box.triangles.begin() + 8);
            visual->append(box, Transform::rotationY(rng.range(-0.2f, 0.2f)).then(t));
        }
    }
    for (int i = 0; i < mix.houses; ++i) {
        const float w = rng.range(8, 14), d = rng.range(8, 12), h = rng.range(5, 9);
        if (place(0.5f * std::hypot(w, d), 10, 80, &t))
            addBuilding(*visual, t, w, d, h, rng.unit() < 0.5f ? kTexFacade1 : kTexFacade3, 1.0f / 12.0f);
    }
    for (int i = 0; i < mix.pines; ++i) {
        const float scale = rng.range(0.8f, 1.5f);
        if (place(2.6f * scale, 2, 30, &t)) addPine(*visual, Transform::rotationY(rng.range(0, 6.28f)).then(t), scale);
    }
    for (int i = 0; i < mix.broadTrees; ++i) {
        const float scale = rng.range(0.8f, 1.4f);
        if (place(3.1f * scale, 2, 30, &t))
            addBroadTree(*visual, Transform::rotationY(rng.range(0, 6.28f)).then(t), scale);
    }
}

}  // namespace basegen
