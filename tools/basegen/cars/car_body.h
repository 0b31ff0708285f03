#pragma once
// The car body mesh: a lofted shell with wheel arches at the car table's wheel
// places, door mirrors, spoiler and exhaust pipes, textured from the paint atlas.
#include "cars/car_design.h"
#include "cars/shape.h"

namespace basegen {
namespace cars {

// Adds the body as one part drawn with the given material.
void buildCarBody(const CarDesign& d, int material, Shape& shape);

}  // namespace cars
}  // namespace basegen
