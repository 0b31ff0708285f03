// Any bytes as dudes.dat: the count stays inside the array and the whole points
// the file holds, every point read is free, nothing past the count is written,
// the save holds exactly what was read, and the distance sort keeps the points.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "physics/physics.h"
#include "fuzz/fuzz_files.h"
#include "support/paths.h"
#include "vehicles/car.h"
#include "vehicles/pedestrian_spawn_points.h"

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

using fuzzfiles::emptyDirectory;
using fuzzfiles::prepareRun;
using fuzzfiles::startDir;
using fuzzfiles::words;
using fuzzfiles::scratchDir;
using fuzzfiles::writeBytes;

std::string workDir;   // scratch folder the loaders' "base/..." paths resolve in

void removeWorkDir() { testsupport::removeTree(workDir); }

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

std::string point(float x, float y, float z) {
    std::string out;
    for (float f : {x, y, z}) {
        const uint32_t u = bitsOf(f);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
    }
    return out;
}

// The count the loader must arrive at; it reads the count and 1000 points at most.
int32_t expectedCount(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int32_t claimed = static_cast<int32_t>(uint32_t(data[0]) | uint32_t(data[1]) << 8 |
                                                 uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    if (claimed < 0) return 0;
    const size_t readable = std::min<size_t>(size, 4 + 12 * kMaxPedestrianSpawnPoints);
    return static_cast<int32_t>(std::min<int64_t>(std::min(claimed, kMaxPedestrianSpawnPoints), (readable - 4) / 12));
}

using PointBits = std::array<uint32_t, 3>;

PointBits bitsOfPoint(const PedestrianSpawnPoint& p) { return {bitsOf(p.x), bitsOf(p.y), bitsOf(p.z)}; }

const PedestrianSpawnPoint kUntouched = {true, -9.5f, -9.5f, -9.5f, -9.5f};
const int32_t kTrack = 7;

bool untouched(const PedestrianSpawnPoint& p) {
    return p.occupied && p.x == kUntouched.x && p.y == kUntouched.y && p.z == kUntouched.z &&
           p.distanceSquared == kUntouched.distanceSquared;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // One file past the capacity also lets the fuzzer make inputs that long.
    std::string full = words({kMaxPedestrianSpawnPoints + 1});
    for (int i = 0; i <= kMaxPedestrianSpawnPoints; ++i) full += point(float(i % 37), 0.5f * i, float(-i));
    prepareRun(argc, argv,
               {{"seed-two-points", words({2}) + point(1.5f, -2, 100.25f) + point(40, 0, -3)},
                {"seed-short", words({5}) + point(1, 2, 3) + point(4, 5, 6) + "\x01\x02"},
                {"seed-over-capacity", words({5000}) + point(1, 2, 3) + point(-1, -2, -3)},
                {"seed-negative", words({-3}) + point(1, 2, 3)},
                {"seed-odd-floats", words({3}) + point(NAN, INFINITY, -0.0f) + point(1e38f, -1e38f, 1e-45f) +
                                        point(-INFINITY, 0, 0)},
                {"seed-ten-points", words({10}) + point(50, 0, 0) + point(1, 0, 0) + point(31, 0, 0) +
                                        point(2, 2, 2) + point(-40, 0, 0) + point(3, 3, 3) + point(0, 0, 29) +
                                        point(100, 1, 1) + point(5, 5, 5) + point(0, 0, 0)},
                {"seed-full", full}});
    workDir = scratchDir("fuzz-dudes");
    std::atexit(removeWorkDir);
    for (const char* sub : {"/base", "/base/maps", "/base/maps/1", "/base/maps/1/points", "/base/maps/7",
                            "/base/maps/7/points"})
        mkdir((workDir + sub).c_str(), 0755);
    // The sort measures from the player's car: one body, at the origin.
    PhysPoolSizes pools;
    PhysSimulator* simulator = PhysSimulator::create(pools, PhysVec{});
    cars[0].body = simulator ? simulator->createRigidBody() : nullptr;
    if (!cars[0].body) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (chdir(workDir.c_str()) != 0) std::abort();
    const char* file = "base/maps/7/points/dudes.dat";
    if (size == 0)
        unlink(file);  // no file at all
    else if (!writeBytes(file, data, size))
        std::abort();

    for (PedestrianSpawnPoint& p : pedestrianSpawnPoints) p = kUntouched;
    pedestrianSpawnCount = pedestrianSpawnDrawCount = -7;
    loadPedestrianSpawnPoints(kTrack);
    const int32_t n = expectedCount(data, size);
    if (pedestrianSpawnCount != n || pedestrianSpawnDrawCount != n) __builtin_trap();
    for (int32_t i = 0; i < kMaxPedestrianSpawnPoints; ++i) {
        const PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
        if (i >= n) {
            if (!untouched(p)) __builtin_trap();
            continue;
        }
        uint32_t want[3];
        std::memcpy(want, data + 4 + 12 * i, 12);
        if (p.occupied || bitsOf(p.x) != want[0] || bitsOf(p.y) != want[1] || bitsOf(p.z) != want[2])
            __builtin_trap();
    }

    // The save holds the count and then exactly the points read.
    savePedestrianSpawnPoints();
    const std::string out = testsupport::readFile("base/maps/1/points/dudes.dat");
    uint32_t savedCount = 0;
    if (out.size() >= 4) std::memcpy(&savedCount, out.data(), 4);
    if (out.size() != 4 + 12 * size_t(n) || savedCount != uint32_t(n) ||
        (n > 0 && std::memcmp(out.data() + 4, data + 4, 12 * size_t(n)) != 0))
        __builtin_trap();

    // Tracks outside 1..20 have no points.
    loadPedestrianSpawnPoints(size > 0 && (data[0] & 1) ? 21 : 0);
    if (pedestrianSpawnCount != 0 || pedestrianSpawnDrawCount != 0) __builtin_trap();
    pedestrianSpawnCount = pedestrianSpawnDrawCount = n;

    // Sorting by distance only reorders the points read. The exchange sort
    // is quadratic, and a long file takes no other path through it.
    if (n > 100) {
        if (chdir(startDir.c_str()) != 0) std::abort();
        return 0;
    }
    std::vector<PointBits> before;
    for (int32_t i = 0; i < n; ++i) before.push_back(bitsOfPoint(pedestrianSpawnPoints[i]));
    if (n > 0 && (data[0] & 0x10)) pedestrianSpawnPoints[0].occupied = true;
    sortSpawnPointsByDistance();
    std::vector<PointBits> after;
    bool ordered = true, numbers = true;
    for (int32_t i = 0; i < n; ++i) {
        const PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
        after.push_back(bitsOfPoint(p));
        if (std::isnan(p.distanceSquared)) numbers = false;
        if (i > 0 && pedestrianSpawnPoints[i - 1].distanceSquared > p.distanceSquared) ordered = false;
        if (i >= activePedestrianCount && p.occupied) __builtin_trap();
    }
    if (numbers && !ordered) __builtin_trap();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after) __builtin_trap();
    for (int32_t i = n; i < kMaxPedestrianSpawnPoints; ++i)
        if (!untouched(pedestrianSpawnPoints[i])) __builtin_trap();
    // No figure is in play, so none moves and no point is taken.
    auto occupiedCount = [n] {
        int32_t c = 0;
        for (int32_t i = 0; i < n; ++i) c += pedestrianSpawnPoints[i].occupied;
        return c;
    };
    const int32_t occupiedBefore = occupiedCount();
    recycleFarthestPedestrian();
    if (occupiedCount() != occupiedBefore) __builtin_trap();

    if (chdir(startDir.c_str()) != 0) std::abort();
    return 0;
}
