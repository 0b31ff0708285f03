#pragma once
// The chase camera's values for the rest of the frame.
#include "math/phys_types.h"

// Eye of lamp selection, lighting and reflections; world units. Zero at start.
extern PhysVec viewerPosition;
// Direction of lamp selection, set with viewerPosition; need not be unit length.
extern PhysVec viewerDirection;
