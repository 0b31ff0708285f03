#pragma once
// The route point file points/level.ai: an i32 count, then five i32 words per
// point (x, y, z, w, k), little-endian, no header.
#include <cstdint>
#include <string>
#include <vector>

namespace basegen {

struct RoutePointRecord {
    int32_t x = 0, y = 0, z = 0;  // world units, y up
    int32_t w = 0;                // carried by the game, read by nothing
    int32_t k = 0;                // likewise
};

std::vector<uint8_t> encodeLevelAi(const std::vector<RoutePointRecord>& points);

// False (with a message on stderr) when there are fewer than 2 or more than
// 150 points (the game's table size) or the file cannot be written.
bool writeLevelAi(const std::string& path, const std::vector<RoutePointRecord>& points);

}  // namespace basegen
