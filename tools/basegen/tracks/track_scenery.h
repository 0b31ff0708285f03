#pragma once
// What stands around a circuit outside its walls, by its look: broad trees
// and pines, houses, warehouses, containers and cranes, towers with shop
// fronts and street signs, stands, floodlights and advertising boards, rock
// faces; a grandstand at the start. Display model only; the walls keep the
// cars away from it, and it takes at most a fixed share of the model's
// triangles.
#include <vector>

#include "models/mesh_builder.h"
#include "tracks/centerline.h"
#include "tracks/track_layouts.h"

namespace basegen {

// keepClear: places (lamp posts) nothing may stand on.
void addScenery(const TrackLayout& layout, const Centerline& line, const std::vector<Vec3>& keepClear, Mesh* visual);

}  // namespace basegen
