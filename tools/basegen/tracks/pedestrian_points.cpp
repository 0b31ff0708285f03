/*
 * Places points along a circuit's centre-line, alternately left and right, and writes them as one
 * binary file per track. For each track the centre-line is built with its hills, pedestrianPoints
 * picks the spots, and encodeDudesDat packs them. A failure is reported on stderr and ends the
 * run, leaving files already written.
 */
#include "tracks/pedestrian_points.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "tracks/track_layouts.h"
#include "writers/image.h"

namespace basegen {

namespace {

// Shifting puts the low byte first whatever the machine's own byte order.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    put32(out, u);
}

}  // namespace

std::vector<Vec3> pedestrianPoints(const Centerline& line) {
    std::vector<Vec3> points;
    const float L = line.length();
    const int count = static_cast<int>(L / kPedestrianPointSpacing);
    // The limit counts kept points, while k also advances past dropped ones, so the sides still
    // alternate by position. A loop of 1000 gives 41 candidates, the first 12 units after the
    // start point.
    for (int k = 0; k < count && static_cast<int>(points.size()) < kMaxPedestrianPoints; ++k) {
        const CenterSample c = line.at(line.gridS() + kPedestrianPointSpacing * (k + 0.5f));
        const float side = (k % 2) ? 1.0f : -1.0f;
        const Vec3 p = c.p + c.right * (side * kPedestrianPointAcross);
        // Nearer to some other stretch of centre-line than to its own: the
        // point would stand on that road, or across a tight corner's inside.
        if (line.distanceTo(p.x, p.z) < kPedestrianPointAcross - 0.5f) continue;
        points.push_back({p.x, c.p.y + kPedestrianPointLift, p.z});
    }
    return points;
}

std::vector<uint8_t> encodeDudesDat(const std::vector<Vec3>& points) {
    std::vector<uint8_t> out;
    out.reserve(4 + 12 * points.size());
    // The count leads the data: 41 points make 4 + 12 * 41 = 496 bytes.
    put32(out, static_cast<uint32_t>(points.size()));
    for (const Vec3& p : points) {
        putFloat(out, p.x);
        putFloat(out, p.y);
        putFloat(out, p.z);
    }
    return out;
}

bool writePedestrianPoints(const std::string& baseDir, int n) {
    Centerline line;
    std::string error;
    // trackLayout clamps n but the path below uses it as given, so n must be 1 to kTrackCount.
    if (!buildCenterline(trackLayout(n), &line, &error)) {
        std::fprintf(stderr, "basegen: track %d: %s\n", n, error.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = encodeDudesDat(pedestrianPoints(line));
    const std::string path = baseDir + "/maps/" + std::to_string(n) + "/points/dudes.dat";
    if (!writeBytes(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "basegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool generatePedestrianPoints(const std::string& baseDir) {
    for (int n = 1; n <= kTrackCount; ++n)
        if (!writePedestrianPoints(baseDir, n)) return false;
    return true;
}

}  // namespace basegen
