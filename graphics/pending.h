#pragma once
// Forwards to the graphics subsystem's own headers for the files that still
// include this one.
#include "graphics/bitmap_font.h"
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
