#pragma once
// What stands around a circuit outside its walls, by its look: broad trees
// and pines, houses and farms, warehouses, containers, cranes and yard masts,
// towers with shop fronts and street signs, stands, floodlights and
// advertising boards, rock faces; a grandstand at the start. Display model
// only; the walls keep the cars away from it, and it takes at most a fixed
// share of the model's triangles. Its normals lean toward the race's far
// light, which alone shows it away from the lamps.
#include <vector>

#include "models/mesh_builder.h"
#include "tracks/centerline.h"
#include "tracks/track_layouts.h"

namespace basegen {

// A lamp on the scenery of a look's own kind (farm yard lamps, container yard
// masts, beacons on towers, floodlights): its glow shows the scenery at night.
// The lamp model takes one only where it never lights the frame in place of a
// road lamp (unlitSceneryLamps).
struct SceneryLamp {
    Vec3 p;
    float colour[3];
};

// keepClear: places (lamp posts) nothing may stand on; lamps: the places the
// scenery offers for lamps.
void addScenery(const TrackLayout& layout, const Centerline& line, const std::vector<Vec3>& keepClear, Mesh* visual,
                std::vector<SceneryLamp>* lamps);

// The scenery lamps that never take one of the frame's four lights from the
// road lamps: wherever a car's viewer can be on the circuit, looking along it
// within half a radian either way, forward or back, and where the pause
// screen puts the viewer, four road lamps that qualify stand nearer by a
// margin (or fewer than four qualify, and no road lamp is lost).
std::vector<SceneryLamp> unlitSceneryLamps(const Centerline& line, const std::vector<Vec3>& roadLamps,
                                           const std::vector<SceneryLamp>& candidates);

}  // namespace basegen
