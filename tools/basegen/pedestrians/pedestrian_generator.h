#pragma once
// Writes base/zombies/1: the ten body part models of the pedestrian figure
// and their texture. Each part is the box of its rigid body, centred on the
// body's centre, the figure facing +z with its right side toward -x.
#include <string>

namespace basegen {

bool generatePedestrians(const std::string& baseDir);

}  // namespace basegen
