#pragma once
// points/dudes.dat of every track: the spots beside the road on which the
// pedestrians stand up, in the run-off between the kerb and the wall.
#include <string>
#include <vector>

#include "models/mesh_builder.h"
#include "tracks/centerline.h"

namespace basegen {

const float kPedestrianPointSpacing = 24.0f;  // along the loop, alternating sides
const float kPedestrianPointAcross = 11.5f;   // from the centre-line: past the kerb, on the level short of the bank
const float kPedestrianPointLift = 1.0f;      // above the road: a figure stood 1 higher has its feet just clear
const int kMaxPedestrianPoints = 1000;        // the game's table size

// The points of one circuit, world units; none where the circuit's other
// parts or a tight corner's inside would put a point off the run-off.
std::vector<Vec3> pedestrianPoints(const Centerline& line);

// i32 count, then x, y, z as 32-bit floats per point, little-endian.
std::vector<uint8_t> encodeDudesDat(const std::vector<Vec3>& points);

// Writes baseDir/maps/n/points/dudes.dat.
bool writePedestrianPoints(const std::string& baseDir, int n);

// The generator entry: all twenty tracks.
bool generatePedestrianPoints(const std::string& baseDir);

}  // namespace basegen
