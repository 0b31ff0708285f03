#pragma once
// The body outline shared by the body mesh and its paint: heights and widths
// along the car, and the texture atlas that both agree on.
//
// Atlas rows (t from the top): right side 0..0.30, left side 0.30..0.60,
// top view 0.60..0.85, front 0.85..0.97 (s 0..0.5) and back (s 0.5..1),
// swatches 0.97..1.0 (flat colours for the underside, chrome and trim).
#include "cars/car_design.h"

namespace basegen {
namespace cars {

struct CarProfile {
    const CarDesign* d;
    float yMin, yMax;  // side and end view height range
    float zRange;      // top and end views span z -zRange .. zRange

    explicit CarProfile(const CarDesign& design);

    float top(float x) const;           // centre line top height
    float halfWidth(float x) const;     // plan half width at the shoulder
    float roofHalfWidth(float x) const; // half width of the top edge
    float shoulder(float x) const;      // height where the side turns in
    float bottom(float x) const;        // underside height before the arches
    // Height of the wheel-arch opening at x and the inner wall z, or -1e9
    // when x is clear of both arches.
    float archTop(float x, float* innerZ) const;
    bool greenhouse(float x) const;     // windows above the sill here
};

enum class Swatch { Underside, Chrome, Black, Accent, Paint, Glass, Count };

// Texture coordinates of a point of the body on its view.
void sideUv(const CarProfile& p, float x, float y, bool left, float* s, float* t);
void topUv(const CarProfile& p, float x, float z, float* s, float* t);
void frontUv(const CarProfile& p, float z, float y, float* s, float* t);
void backUv(const CarProfile& p, float z, float y, float* s, float* t);
void swatchUv(Swatch w, float* s, float* t);

// Atlas row bands.
const float kRightTop = 0.0f, kLeftTop = 0.30f, kSideRows = 0.30f;
const float kTopTop = 0.60f, kTopRows = 0.25f;
const float kEndTop = 0.85f, kEndRows = 0.12f;
const float kSwatchTop = 0.97f;

}  // namespace cars
}  // namespace basegen
