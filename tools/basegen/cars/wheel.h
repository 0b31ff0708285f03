#pragma once
// The wheel model: tyre and rim turned about the z axis, centred on the wheel
// centre, its outer face (the rim) toward +z. The game turns the left wheels
// 180 degrees about x so that the same model faces outward there.
#include "cars/car_design.h"
#include "cars/shape.h"
#include "writers/image.h"

namespace basegen {
namespace cars {

void buildWheel(const CarDesign& d, int material, Shape& shape);

// Outer face, inner face and tread on one picture; carNumber picks the rim.
Image paintWheelTexture(int carNumber);

}  // namespace cars
}  // namespace basegen
