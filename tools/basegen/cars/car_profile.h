#pragma once
// The body outline shared by the body mesh and its paint: heights and widths
// along the car, and the texture atlas that both agree on.
//
// Atlas rows (t from the top): right side 0..0.27, left side 0.27..0.54,
// top view 0.54..0.76, front 0.76..0.97 (s 0..0.5) and back (s 0.5..1),
// swatches 0.97..1.0 (flat colours for the underside, chrome, trim and lamps).
#include "cars/car_design.h"

namespace basegen {
namespace cars {

struct CarProfile {
    const CarDesign* d;
    float yMin, yMax;  // side and end view height range
    float zRange;      // top and end views span z -zRange .. zRange

    explicit CarProfile(const CarDesign& design);

    float top(float x) const;           // centre line top height
    float halfWidth(float x) const;     // plan half width, the widest of the section
    float shoulder(float x) const;      // height of the shoulder crease
    float bottom(float x) const;        // underside height before the arches
    // How much of a cabin stands above the shoulder here: 0 on the bonnet
    // and boot, 1 where the side glass is full height.
    float cabin(float x) const;
    float roofHalfWidth(float x) const;   // half width of the roof edge
    float glassBaseHalfWidth(float x) const;  // half width where the side glass meets the shoulder
    // Height of the wheel-arch opening at x and the inner wall z, or -1e9
    // when x is clear of both arches.
    float archTop(float x, float* innerZ) const;
    bool greenhouse(float x) const;     // windows above the sill here
};

enum class Swatch { Underside, Chrome, Black, Accent, Paint, Glass, HeadLamp, TailLamp, Count };

// Texture coordinates of a point of the body on its view.
void sideUv(const CarProfile& p, float x, float y, bool left, float* s, float* t);
void topUv(const CarProfile& p, float x, float z, float* s, float* t);
void frontUv(const CarProfile& p, float z, float y, float* s, float* t);
void backUv(const CarProfile& p, float z, float y, float* s, float* t);
void swatchUv(Swatch w, float* s, float* t);

// Atlas row bands.
const float kRightTop = 0.0f, kLeftTop = 0.27f, kSideRows = 0.27f;
const float kTopTop = 0.54f, kTopRows = 0.22f;
const float kEndTop = 0.76f, kEndRows = 0.21f;
const float kSwatchTop = 0.97f;

}  // namespace cars
}  // namespace basegen
