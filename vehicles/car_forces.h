#pragma once
// Rules of the per-sub-step forces that stand on their own.
#include "math/phys_types.h"

// Crash sound of an angular momentum: 0 for 600 < a <= 1100, 1 up to 1400,
// 2 up to 2000, 3 up to 30000; -1 outside (lower edges exclusive).
int crashSoundBand(float angularMomentum);
// Air drag on a car at speed s along unit direction d (zero at rest) with the
// car's push: the strong low-speed term for an unpushed car below speed 1,
// quadratic and linear drag otherwise.
PhysVec airDrag(float s, const PhysVec& d, float driveForce);
