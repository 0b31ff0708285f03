#pragma once
// Writes base/cars/1 .. 18: car.ms3d, wheel.ms3d and their textures.
#include <string>

namespace basegen {

bool generateCars(const std::string& baseDir);

}  // namespace basegen
