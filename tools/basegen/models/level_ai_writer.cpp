/*
 * Serialises route points into one byte buffer and writes it in a single call. writeLevelAi checks
 * the point count first; encodeLevelAi itself accepts any number.
 */
#include "models/level_ai_writer.h"

#include <cstdio>

#include "writers/image.h"

namespace basegen {

namespace {

// Shifting as unsigned gives the same bytes on any host and keeps negative values in two's
// complement: 258 becomes 02 01 00 00, and -1 becomes FF FF FF FF.
void put32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> encodeLevelAi(const std::vector<RoutePointRecord>& points) {
    std::vector<uint8_t> out;
    // Exact final size: 150 points take 4 + 150 * 20 = 3004 bytes.
    out.reserve(4 + points.size() * 20);
    put32(out, static_cast<int32_t>(points.size()));
    for (const RoutePointRecord& p : points) {
        put32(out, p.x);
        put32(out, p.y);
        put32(out, p.z);
        put32(out, p.w);
        put32(out, p.k);
    }
    return out;
}

bool writeLevelAi(const std::string& path, const std::vector<RoutePointRecord>& points) {
    if (points.size() < 2 || points.size() > 150) {
        std::fprintf(stderr, "basegen: %s: %zu route points (2 to 150 allowed)\n", path.c_str(), points.size());
        return false;
    }
    const std::vector<uint8_t> bytes = encodeLevelAi(points);
    if (!writeBytes(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "basegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace basegen
