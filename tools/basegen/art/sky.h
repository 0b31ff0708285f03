#pragma once
// Writes base/sky: four night skies of five faces (files 5s .. 5s + 4).
#include <string>

#include "writers/image.h"

namespace basegen {

// One face of sky set 0..3, face 0..4 in the sky box's order; walls are
// 1024 x 512, the top 512 x 512. Each pixel is the sky seen in its direction
// from the box's centre, so the faces meet without seams.
Image skyFace(int set, int face);

bool generateSky(const std::string& baseDir);

}  // namespace basegen
