#include "race/chase_camera.h"

PhysVec viewerPosition;
PhysVec viewerDirection;
