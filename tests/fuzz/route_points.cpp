// Any bytes as level.ai and objects.dat: the counts stay inside the arrays and
// the whole records the file holds, nothing past the count is written, and what
// is saved reads back the same.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "race/route_points.h"
#include "fuzz/fuzz_files.h"
#include "support/paths.h"

// Makes an undefined-behaviour report end the process, so that the fuzzer records the input as a
// failure instead of running on past it.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

using fuzzfiles::emptyDirectory;
using fuzzfiles::prepareRun;
using fuzzfiles::startDir;
using fuzzfiles::words;
using fuzzfiles::scratchDir;
using fuzzfiles::writeBytes;

std::string workDir;   // scratch folder the loaders' "base/..." paths resolve in

// atexit takes a function without arguments, so the folder comes from the global. workDir is
// constructed before the registration, so it is destroyed only after this has run.
void removeWorkDir() { testsupport::removeTree(workDir); }

// Reads a little-endian word byte by byte, so p needs no alignment. Shifting unsigned values keeps
// a set top bit from overflowing: FF FF FF FF gives -1.
int32_t wordAt(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The count a loader must arrive at for these bytes.
int32_t expectedCount(const uint8_t* data, size_t size, size_t recordWords, int32_t capacity) {
    if (size < 4) return 0;
    const int32_t claimed = wordAt(data);
    if (claimed < 0) return 0;
    // The size check above keeps the subtraction from wrapping. Both divisions round down,
    // dropping a partial word and then a partial record: 32 bytes are 8 words, 7 after the count,
    // so one record of 5 words even if the file claims 4.
    const size_t present = (size / 4 - 1) / recordWords;
    int64_t n = claimed < capacity ? claimed : capacity;
    if (static_cast<size_t>(n) > present) n = static_cast<int64_t>(present);
    return static_cast<int32_t>(n);
}

const int32_t kTrack = 3;
// The fraction matters: route coordinates are converted from whole numbers, so no file can produce
// this value.
const float kUntouched = -12345.5f;
const int32_t kUntouchedWord = 0x5A5A5A5A;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Each seed serves as both files, so its words are read as records of five and of four. The 15
    // words after the first seed's count make three of either. 16777217 in the last seed is one
    // more than a float can hold exactly.
    prepareRun(argc, argv,
               {{"seed-three-points", words({3, 10, 0, 20, 0, 7, 30, 1, 40, 0, 0, -5, 2, 0, 1, 0})},
                {"seed-short", words({4, 1, 2, 3, 4, 5, 6, 7})},
                {"seed-over-capacity", words({1000, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
                {"seed-negative", words({-1, 1, 2, 3, 4, 5})},
                {"seed-extremes", words({2, 2147483647, -2147483647 - 1, 16777217, 0, -1, 1, 1, 1, 1, 1})}});
    workDir = scratchDir("fuzz-route");
    std::atexit(removeWorkDir);
    // Parents come before children, because mkdir creates one level at a time.
    for (const char* sub : {"/base", "/base/maps", "/base/maps/3", "/base/maps/3/points", "/base/maps/5",
                            "/base/maps/5/points"})
        mkdir((workDir + sub).c_str(), 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (chdir(workDir.c_str()) != 0) std::abort();
    const char* routeFile = "base/maps/3/points/level.ai";
    const char* objectFile = "base/maps/3/points/objects.dat";
    // An empty input stands for a missing file, so what the previous input left behind has to go.
    if (size == 0) {
        // No file at all.
        unlink(routeFile);
        unlink(objectFile);
    } else if (!writeBytes(routeFile, data, size) || !writeBytes(objectFile, data, size)) {
        std::abort();
    }

    // Route points.
    for (RoutePoint& p : routePoints) p = RoutePoint{kUntouched, kUntouched, kUntouched, kUntouched, kUntouchedWord};
    // No load may end with a negative count, so a loader that forgets to set it is caught.
    routePointCount = -7;
    loadRoutePoints(kTrack);
    const int32_t n = expectedCount(data, size, 5, kMaxRoutePoints);
    if (routePointCount != n) __builtin_trap();
    for (int32_t i = 0; i < kMaxRoutePoints; ++i) {
        const RoutePoint& p = routePoints[i];
        if (i < n) {
            // Records are 20 bytes and follow the 4-byte count, so record 2 starts at byte 44.
            const uint8_t* r = data + 4 + 20 * i;
            // The expected words get the same rounding to float as the loaded ones: 16777217
            // becomes 16777216 on both sides. k stays a whole number and must match exactly.
            if (p.x != float(wordAt(r)) || p.y != float(wordAt(r + 4)) || p.z != float(wordAt(r + 8)) ||
                p.w != float(wordAt(r + 12)) || p.k != wordAt(r + 16))
                __builtin_trap();
        } else if (p.x != kUntouched || p.y != kUntouched || p.z != kUntouched || p.w != kUntouched ||
                   p.k != kUntouchedWord) {
            __builtin_trap();
        }
    }
    // The editor's save reads back as the same points.
    saveRoutePoints();
    // The next load overwrites the array, so the comparison needs a copy. It compares points
    // rather than file bytes, since rounding to float may already have changed a word.
    RoutePoint saved[kMaxRoutePoints];
    std::memcpy(saved, routePoints, sizeof saved);
    routePointCount = -7;
    loadRoutePoints(5);
    if (routePointCount != n) __builtin_trap();
    for (int32_t i = 0; i < n; ++i)
        if (routePoints[i].x != saved[i].x || routePoints[i].y != saved[i].y || routePoints[i].z != saved[i].z ||
            routePoints[i].w != saved[i].w || routePoints[i].k != saved[i].k)
            __builtin_trap();
    // Tracks outside 1..20 have no route.
    loadRoutePoints(size > 0 && (data[0] & 1) ? 21 : 0);
    // The lowest bit of the input picks the track number just above or just below the valid range.
    if (routePointCount != 0) __builtin_trap();

    // Track objects.
    for (TrackObject& o : trackObjects)
        o = TrackObject{kUntouchedWord, kUntouchedWord, kUntouchedWord, kUntouchedWord, kUntouchedWord, nullptr};
    trackObjectCount = trackObjectDrawCount = -7;
    loadTrackObjects(kTrack);
    const int32_t m = expectedCount(data, size, 4, kMaxTrackObjects);
    if (trackObjectCount != m || trackObjectDrawCount != m) __builtin_trap();
    for (int32_t i = 0; i < kMaxTrackObjects; ++i) {
        const TrackObject& o = trackObjects[i];
        // The file holds neither of these fields, so they must keep their preset values in every
        // slot, loaded or not.
        if (o.spare != kUntouchedWord || o.body) __builtin_trap();
        if (i < m) {
            const uint8_t* r = data + 4 + 16 * i;
            if (o.kind != wordAt(r) || o.x != wordAt(r + 4) || o.y != wordAt(r + 8) || o.z != wordAt(r + 12))
                __builtin_trap();
        } else if (o.kind != kUntouchedWord || o.x != kUntouchedWord || o.y != kUntouchedWord ||
                   o.z != kUntouchedWord) {
            __builtin_trap();
        }
    }
    // The save holds the count and then exactly the records read.
    saveTrackObjects();
    const std::string out = testsupport::readFile("base/maps/objects_1.dat");
    // The size is tested first, so wordAt never reads from a file shorter than its count. With m
    // at 0 the input may be under 4 bytes, hence the guard before data + 4 is used.
    if (out.size() != 4 + 16 * size_t(m) || wordAt(reinterpret_cast<const uint8_t*>(out.data())) != m ||
        (m > 0 && std::memcmp(out.data() + 4, data + 4, 16 * size_t(m)) != 0))
        __builtin_trap();
    loadTrackObjects(0);
    if (trackObjectCount != 0 || trackObjectDrawCount != 0) __builtin_trap();

    // Relative paths given to the fuzzer, such as its corpus folder, must resolve again between
    // inputs.
    if (chdir(startDir.c_str()) != 0) std::abort();
    return 0;
}
