#pragma once
// What stands around a circuit outside its walls: trees, houses, warehouses,
// containers, towers and a grandstand at the start. Display model only; the
// walls keep the cars away from it.
#include <vector>

#include "models/mesh_builder.h"
#include "tracks/centerline.h"
#include "tracks/track_layouts.h"

namespace basegen {

// keepClear: places (lamp posts) nothing may stand on.
void addScenery(const TrackLayout& layout, const Centerline& line, const std::vector<Vec3>& keepClear, Mesh* visual);

}  // namespace basegen
