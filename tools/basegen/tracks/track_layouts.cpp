#include "tracks/track_layouts.h"

#include "race/track_world.h"

namespace basegen {

namespace {

// Corner polygons, relative to the middle of the grid: dx ahead (+x), dz to
// the right (+z); the last corner and the first bound the start straight.
// They grow longer and tighter with the career.
const std::vector<CornerSpec> kCorners[15] = {
    // 1
    {{220, 0, 60}, {220, 260, 60}, {-160, 260, 60}, {-160, 0, 60}},
    // 2
    {{250, 0, 60}, {360, 170, 55}, {240, 330, 55}, {-60, 330, 60}, {-200, 200, 50}, {-200, 0, 55}},
    // 3
    {{280, 0, 55}, {320, 250, 55}, {100, 300, 45}, {40, 180, 40}, {-100, 300, 45}, {-260, 160, 50}, {-200, 0, 50}},
    // 4
    {{260, 0, 50}, {330, 60, 40}, {420, 60, 50}, {440, 300, 60}, {150, 380, 50}, {100, 260, 35}, {-100, 260, 45},
     {-180, 120, 50}, {-180, 0, 45}},
    // 5
    {{350, 0, 60}, {420, 150, 50}, {250, 250, 45}, {250, 380, 50}, {-200, 380, 60}, {-300, 200, 55}, {-250, 0, 50}},
    // 6
    {{300, 0, 50}, {300, 150, 40}, {150, 150, 35}, {150, 300, 45}, {450, 300, 55}, {450, 500, 60}, {-250, 500, 60},
     {-250, 0, 55}},
    // 7
    {{350, 0, 45}, {450, 100, 40}, {450, 250, 40}, {300, 250, 30}, {300, 400, 40}, {550, 450, 50}, {500, 650, 50},
     {0, 600, 45}, {-100, 450, 40}, {-300, 450, 50}, {-300, 0, 50}},
    // 8
    {{400, 0, 50}, {500, -150, 45}, {700, -150, 50}, {750, 150, 45}, {600, 250, 35}, {700, 400, 40}, {400, 500, 50},
     {100, 350, 40}, {-150, 500, 45}, {-350, 300, 50}, {-300, 0, 45}},
    // 9
    {{450, 0, 45}, {550, 100, 35}, {450, 200, 35}, {550, 300, 40}, {550, 500, 50}, {250, 550, 40}, {150, 400, 35},
     {-50, 400, 35}, {-150, 600, 45}, {-400, 550, 50}, {-400, 0, 55}},
    // 10
    {{500, 0, 45}, {600, -200, 45}, {850, -200, 50}, {850, 200, 40}, {650, 200, 30}, {650, 400, 40}, {900, 500, 50},
     {750, 700, 50}, {200, 650, 45}, {100, 450, 35}, {-150, 450, 40}, {-350, 250, 50}, {-300, 0, 45}},
    // 11
    {{450, 0, 40}, {550, 150, 35}, {700, 150, 40}, {750, -100, 40}, {1000, -100, 50}, {1000, 400, 45}, {700, 450, 35},
     {600, 650, 45}, {300, 650, 40}, {200, 450, 30}, {-100, 500, 45}, {-350, 350, 50}, {-350, 0, 50}},
    // 12
    {{550, 0, 40}, {650, -150, 35}, {800, -150, 35}, {900, 50, 40}, {1100, 50, 45}, {1100, 450, 50}, {850, 500, 35},
     {850, 700, 45}, {500, 750, 40}, {400, 550, 30}, {150, 600, 35}, {50, 800, 45}, {-300, 750, 50}, {-400, 400, 45},
     {-300, 0, 50}},
    // 13
    {{600, 0, 40}, {700, 150, 30}, {600, 300, 30}, {750, 450, 40}, {1000, 450, 45}, {1100, 750, 50}, {700, 850, 40},
     {550, 700, 30}, {300, 850, 40}, {0, 800, 40}, {-100, 600, 30}, {-300, 650, 45}, {-450, 400, 45}, {-350, 0, 45}},
    // 14
    {{700, 0, 45}, {800, -200, 40}, {1000, -200, 35}, {1000, 0, 30}, {1200, 100, 45}, {1200, 500, 50}, {900, 550, 35},
     {800, 400, 30}, {600, 450, 35}, {600, 750, 45}, {200, 800, 40}, {100, 600, 30}, {-150, 650, 40}, {-300, 850, 45},
     {-550, 700, 50}, {-500, 300, 40}, {-350, 150, 35}, {-350, 0, 35}},
    // 15
    {{700, 0, 40}, {800, 150, 30}, {700, 300, 30}, {800, 450, 35}, {1100, 450, 40}, {1200, 200, 40}, {1450, 200, 45},
     {1500, 700, 50}, {1100, 800, 40}, {950, 650, 30}, {700, 700, 35}, {650, 900, 40}, {250, 950, 45}, {150, 750, 30},
     {-100, 800, 35}, {-250, 1000, 45}, {-550, 900, 50}, {-550, 450, 40}, {-400, 250, 35}, {-400, 0, 40}},
};

// Each polygon is drawn on a grid and shrunk by this to give the lap length
// its place in the career (the radii stay as given).
const float kScale[15] = {1, 1, 1, 1, 1, 0.83f, 0.79f, 0.79f, 0.88f, 0.72f, 0.77f, 0.73f, 0.8f, 0.69f, 0.62f};

// Rises of the later circuits: (fraction of the lap after the start point,
// length, height).
const std::vector<HillSpec> kHills[15] = {
    {},
    {},
    {},
    {},
    {},
    {{0.5f, 300, 5}},
    {{0.45f, 300, 6}},
    {{0.35f, 350, 6}, {0.7f, 300, 5}},
    {{0.4f, 300, 7}, {0.75f, 250, 4}},
    {{0.3f, 350, 8}, {0.65f, 300, 6}},
    {{0.35f, 400, 8}, {0.7f, 300, 6}},
    {{0.3f, 350, 8}, {0.6f, 300, 6}, {0.85f, 250, 4}},
    {{0.3f, 400, 9}, {0.62f, 350, 7}},
    {{0.3f, 400, 9}, {0.55f, 300, 6}, {0.8f, 300, 7}},
    {{0.3f, 400, 10}, {0.62f, 350, 8}},
};

// Car 0's start of tracks 16 to 20, ours (the game's grid table holds 1 to
// 15 and no screen starts the others).
const float kOwnStarts[5][3] = {
    {-200, -5, 600}, {300, -5, -500}, {-600, -6, 300}, {100, -4, 900}, {-900, -5, -300},
};

const float kLampColors[kThemeCount][3] = {
    {1.0f, 0.9f, 0.7f},    // forest: warm white
    {1.0f, 0.62f, 0.26f},  // docks: sodium
    {0.7f, 0.82f, 1.0f},   // city: cold white
    {0.95f, 0.97f, 1.0f},  // stadium: floodlight white
    {1.0f, 0.78f, 0.45f},  // hill road: old yellow
};

TrackLayout makeLayout(int n) {
    TrackLayout t;
    t.number = n;
    PhysVec start;
    if (!trackStartPosition(n, start)) start.set(kOwnStarts[n - 16][0], kOwnStarts[n - 16][1], kOwnStarts[n - 16][2]);
    t.startX = start.x;
    t.startY = start.y;
    t.startZ = start.z;
    // The extra tracks keep the look of the circuit they mirror.
    const int theme = n <= 15 ? (n - 1) / 3 : (n - 16) / 3;
    t.theme = static_cast<TrackTheme>(theme);
    for (int i = 0; i < 3; ++i) t.lampColor[i] = kLampColors[theme][i];
    if (n <= 15) {
        for (const CornerSpec& c : kCorners[n - 1])
            t.corners.push_back({c.dx * kScale[n - 1], c.dz * kScale[n - 1], c.radius});
        t.hills = kHills[n - 1];
    } else {
        // The extra tracks run the first five circuits the other way round
        // the infield: mirrored across the start straight.
        for (const CornerSpec& c : kCorners[n - 16]) t.corners.push_back({c.dx, -c.dz, c.radius});
    }
    return t;
}

}  // namespace

const TrackLayout& trackLayout(int n) {
    // Made once, before any thread can ask (the initialiser is thread-safe).
    static const std::vector<TrackLayout> layouts = [] {
        std::vector<TrackLayout> all;
        for (int i = 1; i <= kTrackCount; ++i) all.push_back(makeLayout(i));
        return all;
    }();
    if (n < 1) n = 1;
    if (n > kTrackCount) n = kTrackCount;
    return layouts[n - 1];
}

bool buildCenterline(const TrackLayout& layout, Centerline* line, std::string* error) {
    const float zc = layout.startZ + 1.5f * kGridSpacing;
    if (!line->build(layout.startX, zc, layout.startY - kGridRoadDrop, layout.corners, error)) return false;
    std::vector<HillSpec> hills;
    for (const HillSpec& h : layout.hills) hills.push_back({h.at * line->length(), h.length, h.height});
    return line->setHills(hills, kFlatBeforeGrid, kFlatAfterGrid, error);
}

}  // namespace basegen
