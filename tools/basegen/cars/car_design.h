#pragma once
// The look of each of the eighteen cars: where the game puts its wheels and
// exhaust pipes (the car table's columns), and the shape and paint of its body.
// Model coordinates: +x forward, y up, +z to the right; the body model stands
// at the body origin, so in the garage a wheel centre is at wheelHeight - 0.48.

namespace basegen {
namespace cars {

enum class Spoiler { None, Lip, Wing, BigWing };
enum class Stripes { None, Twin, Side, Livery };

struct CarDesign {
    // The car table's columns (body space).
    float frontWheelX, frontWheelZ, rearWheelX, rearWheelZ, wheelHeight;
    float exhaustX, exhaustSide, exhaustHeight;

    // Body shape, model units.
    float front;          // nose x
    float rear;           // tail x (negative)
    float halfWidth;      // widest half width
    float bottom;         // underside y
    float noseY;          // top of the nose at the front end
    float hoodY;          // hood top at the windscreen base
    float beltY;          // window sill height
    float roofY;          // roof top
    float screenX;        // windscreen base x
    float roofFrontX;     // windscreen top x
    float roofRearX;      // rear glass top x
    float deckX;          // rear glass base x (at the tail for a hatch)
    float tailY;          // boot lid / tail top height at the rear end
    float roofHalfWidth;  // half width of the roof
    Spoiler spoiler;
    bool hoodScoop;

    // Paint, RGB 0..1.
    float paint[3];
    float accent[3];      // stripes, roof when roofAccent, wing when wingAccent
    Stripes stripes;
    bool roofAccent;
    bool wingAccent;
    int number;           // race number on the doors, 0 = none
    bool pickupBed = false;  // open load bed behind the cab (the deck is its floor)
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
