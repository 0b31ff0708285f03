#pragma once
// Writes base/garage: the menu backdrop garage.ms3d, its textures, and the
// lamp model light.ms3d whose triangles are the garage's lamps.
#include <string>

namespace basegen {

// Height of the floor under the car in garage coordinates: the garage stands
// the car at the origin with its wheel centres at wheelHeight - 0.48, and a
// wheel's radius is 0.45 + wheelHeight.
const float kGarageFloorY = -0.93f;

// One garage lamp: position in garage coordinates and light colour.
struct GarageLamp {
    float x, y, z;
    float r, g, b;
};
const int kGarageLampCount = 4;
extern const GarageLamp garageLamps[kGarageLampCount];

bool generateGarage(const std::string& baseDir);

}  // namespace basegen
