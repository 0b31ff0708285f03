#pragma once
// What the body shell and its add-ons share: texture rules for faces in one
// flat colour of the atlas, and the round and swept pieces they are made of.
#include "cars/car_design.h"
#include "cars/car_profile.h"
#include "cars/shape.h"

namespace basegen {
namespace cars {

struct SwatchChoice {
    Swatch swatch;
};
// UvFunction for a SwatchChoice.
void swatchFaceUv(const P3& p, const P3& n, const void* user, float* s, float* t);

// One swatch for faces looking along +x or -x (an intake's mouth, a lamp's
// lens), another for the rest.
struct EndSwatches {
    Swatch sides;
    Swatch ends;
};
void endSwatchUv(const P3& p, const P3& n, const void* user, float* s, float* t);

// A tube along x from x0 to x1 with smooth sides, closed by a flat disc at x1.
void addCylinderX(ShapePart& part, float x0, float x1, float y, float z, float radius, int sides, Swatch tube,
                  Swatch end);

// The spoiler of the design.
void addSpoiler(ShapePart& part, const CarDesign& d, const CarProfile& prof);
// Mirrors, lamp lenses and the add-ons of the design's extras; endShrink is
// how far the end faces of the shell pull in toward the middle of the section.
void addExtras(ShapePart& part, const CarDesign& d, const CarProfile& prof, float endShrink);

}  // namespace cars
}  // namespace basegen
