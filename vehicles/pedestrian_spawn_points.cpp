#include "vehicles/pedestrian_spawn_points.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <vector>

#include "physics/physics.h"
#include "platform/data_file.h"
#include "platform/little_endian.h"
#include "vehicles/car.h"
#include "vehicles/pedestrian.h"

PedestrianSpawnPoint pedestrianSpawnPoints[kMaxPedestrianSpawnPoints];
int32_t pedestrianSpawnCount = 0;
int32_t pedestrianSpawnDrawCount = 0;
int32_t activePedestrianCount = 8;

namespace {

const char* const kSpawnFiles[20] = {
    "base/maps/1/points/dudes.dat",  "base/maps/2/points/dudes.dat",  "base/maps/3/points/dudes.dat",
    "base/maps/4/points/dudes.dat",  "base/maps/5/points/dudes.dat",  "base/maps/6/points/dudes.dat",
    "base/maps/7/points/dudes.dat",  "base/maps/8/points/dudes.dat",  "base/maps/9/points/dudes.dat",
    "base/maps/10/points/dudes.dat", "base/maps/11/points/dudes.dat", "base/maps/12/points/dudes.dat",
    "base/maps/13/points/dudes.dat", "base/maps/14/points/dudes.dat", "base/maps/15/points/dudes.dat",
    "base/maps/16/points/dudes.dat", "base/maps/17/points/dudes.dat", "base/maps/18/points/dudes.dat",
    "base/maps/19/points/dudes.dat", "base/maps/20/points/dudes.dat",
};

constexpr float kNearestFreeDistanceSquared = 900;  // 30 units

// Points the count may really index: 0 to 1000.
int32_t clampedCount(int32_t n) { return std::max(0, std::min(n, kMaxPedestrianSpawnPoints)); }

// Figures that take part, within the ten records.
int32_t activeCount() { return std::max(0, std::min(activePedestrianCount, kPedestrianCount)); }

float squaredDistance(const PhysVec& a, float x, float y, float z) {
    const float dx = x - a.x, dy = y - a.y, dz = z - a.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void loadPedestrianSpawnPoints(int32_t track) {
    int32_t n = 0;
    if (track >= 1 && track <= 20) {
        // Bytes past the count and the 1000 points are never used; they are not read.
        std::vector<uint8_t> bytes(4 + 12 * kMaxPedestrianSpawnPoints);
        size_t got = 0;
        dataFile = openDataFile(kSpawnFiles[track - 1], "rb");
        if (dataFile) {
            got = std::fread(bytes.data(), 1, bytes.size(), dataFile);
            std::fclose(dataFile);
            dataFile = nullptr;
        }
        bytes.resize(got);
        if (bytes.size() >= 4) {
            const int32_t count = static_cast<int32_t>(readLe32(bytes.data()));
            const int64_t present = (static_cast<int64_t>(bytes.size()) - 4) / 12;
            n = clampedCount(count);
            if (n > present) n = static_cast<int32_t>(present);
        }
        for (int32_t i = 0; i < n; i++) {
            const uint8_t* r = bytes.data() + 4 + 12 * i;
            PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
            p.x = readLeFloat(r);
            p.y = readLeFloat(r + 4);
            p.z = readLeFloat(r + 8);
            p.occupied = false;
        }
    }
    pedestrianSpawnCount = n;
    pedestrianSpawnDrawCount = pedestrianSpawnCount;
}

void savePedestrianSpawnPoints() {
    pedestrianSpawnCount = pedestrianSpawnDrawCount;
    const int32_t n = clampedCount(pedestrianSpawnCount);
    std::vector<uint8_t> out;
    appendLe32(out, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; i++) {
        appendLeFloat(out, pedestrianSpawnPoints[i].x);
        appendLeFloat(out, pedestrianSpawnPoints[i].y);
        appendLeFloat(out, pedestrianSpawnPoints[i].z);
    }
    replaceDataFile("base/maps/1/points/dudes.dat", out.data(), out.size());
}

// Needs the player's car to have its body. Swaps move whole records, so a point keeps its occupied
// flag as its rank changes.
void sortSpawnPointsByDistance() {
    assert(cars[0].body);
    const PhysVec car = cars[0].body->getPosition();
    const int32_t n = clampedCount(pedestrianSpawnCount);
    for (int32_t i = 0; i < n; i++) {
        PedestrianSpawnPoint& p = pedestrianSpawnPoints[i];
        p.distanceSquared = squaredDistance(car, p.x, p.y, p.z);
    }
    // An exchange sort: equal distances keep their order.
    for (int32_t i = 0; i + 1 < n; i++)
        for (int32_t j = i + 1; j < n; j++)
            if (pedestrianSpawnPoints[i].distanceSquared > pedestrianSpawnPoints[j].distanceSquared)
                std::swap(pedestrianSpawnPoints[i], pedestrianSpawnPoints[j]);
    // The nearest points keep their flags, so a used point is not used again until it has left
    // that group. The floor at 0 keeps a negative count from indexing before the array.
    for (int32_t i = std::max(activePedestrianCount, 0); i < n; i++) pedestrianSpawnPoints[i].occupied = false;
}

// Tries the nearest points in order and stops after the first move. With a free point at 40 units
// (1600) and the farthest figure at 50 (2500), the figure moves; at 35 (1225) it stays. Figures
// are measured afresh here, while points keep their distance from the last sort.
void recycleFarthestPedestrian() {
    assert(cars[0].body);
    const PhysVec car = cars[0].body->getPosition();
    const int32_t n = std::min(clampedCount(pedestrianSpawnCount), activeCount());
    for (int32_t i = 0; i < n; i++) {
        PedestrianSpawnPoint& point = pedestrianSpawnPoints[i];
        // Written as a negated comparison so that a NaN distance is skipped too.
        if (point.occupied || !(point.distanceSquared > kNearestFreeDistanceSquared)) continue;
        float farthest = 0;
        Pedestrian* pick = nullptr;
        for (int32_t k = 0; k < activeCount(); k++) {
            Pedestrian& figure = pedestrians[k];
            if (!figure.isCreated()) continue;
            const PhysVec torso = figure.parts[0]->getPosition();
            const float d = squaredDistance(car, torso.x, torso.y, torso.z);
            if (d > farthest) {
                farthest = d;
                pick = &figure;
            }
        }
        if (pick && farthest > point.distanceSquared) {
            point.occupied = true;
            pick->spawnPosition.set(point.x, point.y + 1, point.z);
            pick->reset(pick->spawnPosition);
            return;
        }
    }
}
