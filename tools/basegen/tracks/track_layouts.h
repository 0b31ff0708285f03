#pragma once
// The twenty circuits: where the grid stands, the corner polygon of the
// centre-line and the look of the surroundings.
#include <vector>

#include "tracks/centerline.h"

namespace basegen {

// One look per competition: tracks 1-3, 4-6, 7-9, 10-12, 13-15.
enum class TrackTheme { Park, Docks, City, Stadium, Hill };
const int kThemeCount = 5;

struct TrackLayout {
    int number = 0;                         // 1 to 20
    float startX = 0, startY = 0, startZ = 0;  // car 0's body origin; cars 1-3 stand 4.5 further along +z each
    TrackTheme theme = TrackTheme::Park;
    float lampColor[3] = {1, 1, 1};
    std::vector<CornerSpec> corners;        // relative to the grid's middle, see CornerSpec
    std::vector<HillSpec> hills;            // `at` as a fraction of the lap from the start point
};

// Cross-section sizes shared by every circuit, in world units.
const float kRoadHalfWidth = 9.0f;     // asphalt from the centre to its edge
const float kRunoffWidth = 6.0f;       // run-off between the asphalt and the wall
const float kKerbWidth = 1.5f;         // painted strip at the asphalt's edge in corners
// On the inside of each corner, and of the straight leading into it, the
// run-off's outer part rises to the wall's foot. A car turned round and
// pressed along a sheer wall, wheels locked toward it, is held there for
// good; on the bank it climbs, tilts and comes round.
const float kBankWidth = 3.0f;
const float kBankHeight = 1.0f;
const float kWallThickness = 1.0f;
const float kWallHeight = 3.0f;      // above its foot, the bank's top where it has one: above a car lifted upright by 2
const float kGroundDrop = 0.3f;        // the land outside the walls lies this far below the road
const float kGridRoadDrop = 0.82f;     // road surface below the cars' start height
const float kBodyHeight = 0.82f;       // route points this far above the road
const float kGridSpacing = 4.5f;       // between cars along +z
const int kTrackCount = 20;
const float kFlatBeforeGrid = 150.0f;  // the start straight stays level this far behind the grid
const float kFlatAfterGrid = 250.0f;   // and this far ahead of it

inline float wallDistance() { return kRoadHalfWidth + kRunoffWidth; }
inline float bankDistance() { return wallDistance() - kBankWidth; }  // where the bank starts rising

// Layout of track n (1 to 20).
const TrackLayout& trackLayout(int n);

// The centre-line of a layout, its road at the grid height; false with a
// reason when the polygon does not make a circuit.
bool buildCenterline(const TrackLayout& layout, Centerline* line, std::string* error);

}  // namespace basegen
