#pragma once
// Placeholders for the graphics subsystem's bitmap fonts until their own files
// arrive, with bodies that do nothing. The renderer's real headers are
// included for the files that still reach them through this one.
#include "graphics/car_effects.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/particle_emitter.h"
#include "graphics/post_processing.h"
#include "graphics/race_cars.h"
#include "graphics/render_targets.h"
#include "graphics/renderer.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"

void buildSmallFont();
void buildLargeFont();
void deleteSmallFont();
void deleteLargeFont();
void printText(int x, int y, float unused, int set, const char* format, ...);
