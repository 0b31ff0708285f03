/*
 * Fills the land outside the walls with scenery that fits the track's theme. Site keeps a list of
 * occupied circles, starting with the lamp posts; the stand and pit building claim their places
 * first, then each kind of object tries random spots beside the loop and is skipped if none is
 * free. Every random choice comes from one generator seeded by the track number, so a track gets
 * the same scenery on each run, and an added or removed draw changes everything placed after it.
 */
#include "tracks/track_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

void addTree(Mesh& mesh, const Transform& place, float scale) {
    Mesh tree;
    useTexture(tree, kTexBark);
    addLathe(tree, {{0.35f, 0}, {0.28f, 2.2f}}, 5, 1.0f);
    useTexture(tree, kTexFoliage);
    // The crown starts at 1.8, below the trunk's top at 2.2, so no gap shows. Its widest radius,
    // 2.6, is the one addScenery reserves; change both together.
    addLathe(tree, {{0, 1.8f}, {2.6f, 2.6f}, {0, 8.5f}}, 6, 2.0f);
    mesh.append(tree, Transform::scale({scale, scale, scale}).then(place));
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

struct ThemeMix {
    int trees, houses, warehouses, containers, towers;
};

// Counts grow with the loop and stop growing at 3520 units. A Park track of 1100 units has k =
// 0.5: 85 trees and 7 houses. These are numbers of tries, so fewer may end up standing.
ThemeMix mixOf(TrackTheme theme, float length) {
    const float k = std::min(1.6f, length / 2200.0f);
    switch (theme) {
        case TrackTheme::Park: return {static_cast<int>(170 * k), static_cast<int>(14 * k), 0, 0, 0};
        case TrackTheme::Docks: return {static_cast<int>(30 * k), 0, static_cast<int>(24 * k), static_cast<int>(40 * k), 0};
        case TrackTheme::City: return {static_cast<int>(40 * k), 0, 0, 0, static_cast<int>(55 * k)};
    }
    return {};
}

}  // namespace

// Kinds are placed roughly from large to small, so trees fill the gaps the buildings leave.
void addScenery(const TrackLayout& layout, const Centerline& line, const std::vector<Vec3>& keepClear, Mesh* visual) {
    Site site(line, keepClear);
    addStand(*visual, line, site);
    Rng rng(1000u + static_cast<uint32_t>(layout.number));
    const ThemeMix mix = mixOf(layout.theme, line.length());
    const float L = line.length();
    // Tries a few random spots beside the circuit for one object; places it
    // at the first free one, turned to the road.
    auto place = [&](float r, float minGap, float band, Transform* out) {
        // Twelve tries bound the work on a crowded site. On failure the transform is left as it
        // was, so callers must check the result.
        for (int attempt = 0; attempt < 12; ++attempt) {
            const CenterSample c = line.at(rng.unit() * L);
            const float side = rng.unit() < 0.5f ? -1.0f : 1.0f;
            const float d = wallDistance() + kWallThickness + minGap + r + rng.unit() * band;
            const Vec3 p = c.p + c.right * (side * d);
            if (!site.free(p.x, p.z, r, minGap)) continue;
            site.take(p.x, p.z, r);
            *out = Transform::basis(c.forward, {0, 1, 0}, c.right, {p.x, site.ground(), p.z});
            return true;
        }
        return false;
    };
    Transform t;
    for (int i = 0; i < mix.towers; ++i) {
        const float w = rng.range(14, 30), d = rng.range(14, 26), h = rng.range(18, 70);
        // Half the diagonal is the circle through the footprint's corners, so it covers the
        // building whichever way it is turned. The texture pick relies on the four facade
        // enumerators being consecutive.
        if (place(0.5f * std::hypot(w, d), 6, 90, &t))
            addBuilding(*visual, t, w, d, h, static_cast<TrackTexture>(kTexFacade1 + rng.next() % 4), 1.0f / 16.0f);
    }
    for (int i = 0; i < mix.warehouses; ++i) {
        const float w = rng.range(35, 80), d = rng.range(20, 40), h = rng.range(9, 16);
        if (place(0.5f * std::hypot(w, d), 8, 110, &t))
            addBuilding(*visual, t, w, d, h, rng.unit() < 0.5f ? kTexFacade2 : kTexFacade4, 1.0f / 16.0f);
    }
    for (int i = 0; i < mix.containers; ++i) {
        const int stack = 1 + static_cast<int>(rng.next() % 3);
        // A 6 by 2.6 container reaches about 3.27 from its centre, within the 3.5 reserved even
        // when twisted.
        if (!place(3.5f, 4, 60, &t)) continue;
        for (int k = 0; k < stack; ++k) {
            Mesh box;
            useTexture(box, kTexContainer);
            addBox(box, {-3, 2.6f * k, -1.3f}, {3, 2.6f * (k + 1), 1.3f}, 0);
            box.triangles.erase(box.triangles.begin() + 6, box.triangles.begin() + 8);
            // The small turn is applied before the placement, so each box of a stack twists about
            // the stack's own axis.
            visual->append(box, Transform::rotationY(rng.range(-0.2f, 0.2f)).then(t));
        }
    }
    for (int i = 0; i < mix.houses; ++i) {
        const float w = rng.range(8, 14), d = rng.range(8, 12), h = rng.range(5, 9);
        if (place(0.5f * std::hypot(w, d), 10, 80, &t))
            addBuilding(*visual, t, w, d, h, rng.unit() < 0.5f ? kTexFacade1 : kTexFacade3, 1.0f / 12.0f);
    }
    for (int i = 0; i < mix.trees; ++i) {
        const float scale = rng.range(0.8f, 1.5f);
        if (place(2.6f * scale, 2, 70, &t)) addTree(*visual, Transform::rotationY(rng.range(0, 6.28f)).then(t), scale);
    }
}

}  // namespace basegen
