#pragma once
// Everything one track folder holds, built from its layout.
#include <string>
#include <vector>

#include "models/level_ai_writer.h"
#include "models/mesh_builder.h"
#include "tracks/centerline.h"
#include "tracks/track_layouts.h"

namespace basegen {

struct TrackModels {
    Mesh collision;  // map.ms3d: road, run-off, walls and the land outside, facing the open side
    Mesh visual;     // mapvisual.ms3d: every mesh textured
    Mesh lights;     // light.ms3d: one small triangle per lamp
    std::vector<RoutePointRecord> route;  // points/level.ai
    std::vector<Vec3> lampPositions;      // road lamp heads, as the lamp triangles' centroids
};

const int kMaxLamps = 200;
const int kMaxRoutePoints = 150;

bool buildTrackModels(const TrackLayout& layout, const Centerline& line, TrackModels* out, std::string* error);

// Builds and writes track n into baseDir/maps/n/.
bool writeTrack(const std::string& baseDir, int n);

// The generator entry: textures, then all twenty tracks.
bool generateTracks(const std::string& baseDir);

}  // namespace basegen
