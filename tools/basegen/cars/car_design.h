#pragma once
// The look of each of the eighteen cars: where the game puts its wheels and
// exhaust pipes (the car table's columns), and the shape and paint of its body.
// Model coordinates: +x forward, y up, +z to the right; the body model stands
// at the body origin, so in the garage a wheel centre is at wheelHeight - 0.48.

namespace basegen {
namespace cars {

enum class Spoiler { None, Lip, Ducktail, Roof, Wing, BigWing };
enum class Stripes { None, Twin, Side, Livery };
// Lamp and grille shapes, painted on the front and back of the body.
enum class HeadLamps { Slim, Round, Wide, Twin };
enum class TailLamps { Bar, Round, Vertical, Wide, Slant };
enum class Grille { Bars, Mesh, Split, Intakes };

// Add-ons, or-ed together.
enum Extra : unsigned {
    kHoodScoop = 1u << 0,      // air scoop on the bonnet
    kSpotLamps = 1u << 1,      // four rally lamps on the front bumper
    kRoofRack = 1u << 2,       // rails and bars on the roof
    kSpareWheel = 1u << 3,     // spare wheel on the tailgate
    kBullBar = 1u << 4,        // tube guard on the nose
    kMudFlaps = 1u << 5,       // flaps behind the wheels
    kSplitter = 1u << 6,       // flat blade under the nose
    kDiffuser = 1u << 7,       // fins under the tail
    kSideIntakes = 1u << 8,    // scoops ahead of the rear wheels
    kChromeBumpers = 1u << 9,  // bright bars across both ends
    kRoofScoop = 1u << 10,     // intake on the roof
    kPickupBed = 1u << 11,     // open load bed behind the cab (the deck is its floor)
    kLouvres = 1u << 12,       // slats over the rear glass
    kOpenTop = 1u << 13,       // no roof: a windscreen, an open cockpit and faired headrests
};

struct CarDesign {
    // The car table's columns (body space).
    float frontWheelX, frontWheelZ, rearWheelX, rearWheelZ, wheelHeight;
    float exhaustX, exhaustSide, exhaustHeight;

    // Body shape, model units.
    float front;          // nose x
    float rear;           // tail x (negative)
    float halfWidth;      // half width over the wheel arches, the widest
    float bottom;         // underside y
    float noseY;          // top of the nose at the front end
    float hoodY;          // hood top at the windscreen base
    float beltY;          // window sill height
    float roofY;          // roof top (the windscreen's top edge on an open car)
    float screenX;        // windscreen base x
    float roofFrontX;     // windscreen top x
    float roofRearX;      // rear glass top x
    float deckX;          // rear glass base x (at the tail for a hatch)
    float tailY;          // boot lid / tail top height at the rear end
    float roofHalfWidth;  // half width of the roof
    // Form: waist half width between the arches as a share of halfWidth
    // (a coke-bottle body below 1), how far the side glass leans in (0
    // upright .. 1), and how much the nose and tail round in, seen from above.
    float waist, tumble, noseTaper, tailTaper;

    Spoiler spoiler;
    HeadLamps headLamps;
    TailLamps tailLamps;
    Grille grille;
    unsigned extras;

    // Paint, RGB 0..1.
    float paint[3];
    float accent[3];      // stripes, roof when roofAccent, wing when wingAccent
    Stripes stripes;
    bool roofAccent;
    bool wingAccent;
    int number;           // race number on the doors, 0 = none

    bool has(Extra e) const { return (extras & e) != 0; }
};

// Row r - 1 is car r. Cars 13 to 18 have no wheel or exhaust columns in the
// table, so the game would put their wheels at x = +-3, z = +-1, radius 0.45;
// their bodies are built around those places.
extern const CarDesign carDesigns[18];

// Wheel centre in model coordinates, garage placement.
inline float wheelCentreY(const CarDesign& d) { return d.wheelHeight - 0.48f; }
inline float wheelRadius(const CarDesign& d) { return 0.45f + d.wheelHeight; }
inline float frontAxleX(const CarDesign& d) { return 3 + d.frontWheelX; }
inline float rearAxleX(const CarDesign& d) { return -3 - d.rearWheelX; }
inline float frontTrackZ(const CarDesign& d) { return 1 + d.frontWheelZ; }
inline float rearTrackZ(const CarDesign& d) { return 1 + d.rearWheelZ; }

// Half the tyre width; the wheel model spans z -wheelHalfWidth .. +wheelHalfWidth.
const float wheelHalfWidth = 0.17f;

}  // namespace cars
}  // namespace basegen
