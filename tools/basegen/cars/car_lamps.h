#pragma once
// The lamps on the nose and the tail, as outlines in the end views' (z, y)
// coordinates: the paint draws each lens there, and the body lays a lens face
// over the outer ones.
#include <utility>
#include <vector>

#include "cars/car_design.h"

namespace basegen {
namespace cars {

enum class LampKind { Head, Tail, Indicator, Reverse };

struct Lamp {
    LampKind kind;
    std::vector<std::pair<float, float>> outline;  // (z, y), convex, in order round the edge
    bool lens;  // a face of its own on the body; inner lamps are painted on their lens
};

// In drawing order: later lamps are painted over earlier ones.
std::vector<Lamp> frontLamps(const CarDesign& d);
std::vector<Lamp> rearLamps(const CarDesign& d);

}  // namespace cars
}  // namespace basegen
