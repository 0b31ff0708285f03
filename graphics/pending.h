#pragma once
// The graphics subsystem's particles now live in their own headers; the
// drivers reach them through here.
#include "graphics/car_effects.h"
#include "graphics/particle_emitter.h"
