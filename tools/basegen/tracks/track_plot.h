#pragma once
// Pictures of a built track for looking at it without the game: a map from
// above and a view from behind the grid, each triangle in its material's
// colour, painted far to near.
#include <string>

#include "tracks/track_models.h"

namespace basegen {

// The display model from above (x to the right, +z down), with the route
// points (red), lamps (yellow) and grid slots (blue); size x size pixels.
bool plotTrackFromAbove(const TrackLayout& layout, const TrackModels& models, const std::string& pngPath, int size);

// The display model seen from above and behind the grid, looking along +x.
bool plotTrackFromGrid(const TrackLayout& layout, const TrackModels& models, const std::string& pngPath, int width,
                       int height);

// The colour a material stands for in the plots (r, g, b in 0..1).
void plotColorOf(const std::string& materialName, float rgb[3]);

}  // namespace basegen
