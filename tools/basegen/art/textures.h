#pragma once
// Writes base/textures: the 51 BMP pictures and the 11 TGA textures.
#include <string>

namespace basegen {

bool generateTextures(const std::string& baseDir);

}  // namespace basegen
