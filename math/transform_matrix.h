#pragma once
// A rigid pose as the game's 4 x 4 matrix: the matrix a body is drawn with.
#include "math/phys_types.h"
#include "math/vector3.h"

// Rotation columns and position of t, with the bottom row (0, 0, 0, 1).
Mat4 transformMatrix(const PhysTransform& t);
