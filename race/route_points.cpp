/*
 * Loads a track's route points and box objects into global arrays and writes them back. Both file
 * kinds are a count word followed by fixed records of little-endian 32-bit words, five for a route
 * point and four for an object, so each loader and its writer must keep the same field order.
 * readWords fetches the whole file, usableCount limits the record count, and only then are the
 * arrays filled.
 */
#include "race/route_points.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "math/vec_functions.h"
#include "platform/data_file.h"
#include "platform/little_endian.h"

RoutePoint routePoints[kMaxRoutePoints];
int32_t routePointCount = 0;

TrackObject trackObjects[kMaxTrackObjects];
int32_t trackObjectCount = 0;
int32_t trackObjectDrawCount = 0;

namespace {

// Static strings, so a pointer handed out by routePointsFile stays valid for the whole run.
const char* const kRouteFiles[20] = {
    "base/maps/1/points/level.ai",  "base/maps/2/points/level.ai",  "base/maps/3/points/level.ai",
    "base/maps/4/points/level.ai",  "base/maps/5/points/level.ai",  "base/maps/6/points/level.ai",
    "base/maps/7/points/level.ai",  "base/maps/8/points/level.ai",  "base/maps/9/points/level.ai",
    "base/maps/10/points/level.ai", "base/maps/11/points/level.ai", "base/maps/12/points/level.ai",
    "base/maps/13/points/level.ai", "base/maps/14/points/level.ai", "base/maps/15/points/level.ai",
    "base/maps/16/points/level.ai", "base/maps/17/points/level.ai", "base/maps/18/points/level.ai",
    "base/maps/19/points/level.ai", "base/maps/20/points/level.ai",
};

const char* const kObjectFiles[20] = {
    "base/maps/1/points/objects.dat",  "base/maps/2/points/objects.dat",  "base/maps/3/points/objects.dat",
    "base/maps/4/points/objects.dat",  "base/maps/5/points/objects.dat",  "base/maps/6/points/objects.dat",
    "base/maps/7/points/objects.dat",  "base/maps/8/points/objects.dat",  "base/maps/9/points/objects.dat",
    "base/maps/10/points/objects.dat", "base/maps/11/points/objects.dat", "base/maps/12/points/objects.dat",
    "base/maps/13/points/objects.dat", "base/maps/14/points/objects.dat", "base/maps/15/points/objects.dat",
    "base/maps/16/points/objects.dat", "base/maps/17/points/objects.dat", "base/maps/18/points/objects.dat",
    "base/maps/19/points/objects.dat", "base/maps/20/points/objects.dat",
};

// The whole file as little-endian words; a trailing partial word is dropped.
// Empty, and opened false, when the file does not open.
std::vector<int32_t> readWords(const char* path, bool* opened = nullptr) {
    std::vector<int32_t> words;
    dataFile = openDataFile(path, "rb");
    // An unopened file and an empty one both return no words; this flag is what separates them.
    if (opened) *opened = dataFile != nullptr;
    if (!dataFile) return words;
    uint8_t b[4];
    while (std::fread(b, 1, 4, dataFile) == 4)
        words.push_back(readLeInt32(b));
    std::fclose(dataFile);
    dataFile = nullptr;
    return words;
}


// Records that a file of words can really supply: its count, cut to the
// capacity and to the complete records present; 0 for a missing file or a
// negative count.
int32_t usableCount(const std::vector<int32_t>& words, int recordWords, int capacity) {
    // The emptiness test comes first because words[0] does not exist for an empty file.
    if (words.empty() || words[0] < 0) return 0;
    int64_t n = words[0];
    if (n > capacity) n = capacity;
    // Leaves out the count word, then drops a cut-off record: 12 words of route give (12 - 1) / 5
    // = 2 points, even if the count says 9.
    const int64_t present = (static_cast<int64_t>(words.size()) - 1) / recordWords;
    if (n > present) n = present;
    return static_cast<int32_t>(n);
}

}  // namespace

const char* routePointsFile(int32_t track) { return track >= 1 && track <= 20 ? kRouteFiles[track - 1] : nullptr; }

bool loadRoutePoints(int32_t track) {
    const char* path = routePointsFile(track);
    if (!path) {
        // Without this the previous track's route would stay in use.
        routePointCount = 0;
        return false;
    }
    bool opened = false;
    const std::vector<int32_t> words = readWords(path, &opened);
    const int32_t n = usableCount(words, 5, kMaxRoutePoints);
    for (int32_t i = 0; i < n; i++) {
        // Point i starts after the count word, so point 2 starts at word 11. usableCount
        // guarantees that the last word read, index 5n, exists.
        const int32_t* r = &words[1 + 5 * i];
        routePoints[i].x = static_cast<float>(r[0]);
        routePoints[i].y = static_cast<float>(r[1]);
        routePoints[i].z = static_cast<float>(r[2]);
        routePoints[i].w = static_cast<float>(r[3]);
        routePoints[i].k = r[4];
    }
    routePointCount = n;
    return opened;
}

void saveRoutePoints() {
    // The clamped copy keeps the loop inside the array and the written count equal to the number
    // of records that follow.
    int32_t n = routePointCount;
    if (n < 0) n = 0;
    if (n > kMaxRoutePoints) n = kMaxRoutePoints;
    std::vector<uint8_t> out;
    appendLeInt32(out, n);
    for (int32_t i = 0; i < n; i++) {
        // Stored as integers, so a fraction does not survive a save and reload.
        appendLeInt32(out, truncateToInt(routePoints[i].x));
        appendLeInt32(out, truncateToInt(routePoints[i].y));
        appendLeInt32(out, truncateToInt(routePoints[i].z));
        appendLeInt32(out, truncateToInt(routePoints[i].w));
        appendLeInt32(out, routePoints[i].k);
    }
    replaceDataFile("base/maps/5/points/level.ai", out.data(), out.size());
}

void loadTrackObjects(int32_t track) {
    int32_t n = 0;
    if (track >= 1 && track <= 20) {
        const std::vector<int32_t> words = readWords(kObjectFiles[track - 1]);
        n = usableCount(words, 4, kMaxTrackObjects);
        // Sets only the fields held in the file; body keeps its value until something else sets
        // it.
        for (int32_t i = 0; i < n; i++) {
            const int32_t* r = &words[1 + 4 * i];
            trackObjects[i].kind = r[0];
            trackObjects[i].x = r[1];
            trackObjects[i].y = r[2];
            trackObjects[i].z = r[3];
        }
    }
    // Still 0 for a track outside 1 to 20, which empties the object list.
    trackObjectCount = n;
    trackObjectDrawCount = trackObjectCount;
}

void saveTrackObjects() {
    // The draw count decides what is saved: an object counted only in trackObjectCount would be
    // lost here.
    trackObjectCount = trackObjectDrawCount;
    int32_t n = trackObjectCount;
    if (n < 0) n = 0;
    if (n > kMaxTrackObjects) n = kMaxTrackObjects;
    std::vector<uint8_t> out;
    appendLeInt32(out, n);
    for (int32_t i = 0; i < n; i++) {
        appendLeInt32(out, trackObjects[i].kind);
        appendLeInt32(out, trackObjects[i].x);
        appendLeInt32(out, trackObjects[i].y);
        appendLeInt32(out, trackObjects[i].z);
    }
    replaceDataFile("base/maps/objects_1.dat", out.data(), out.size());
}
