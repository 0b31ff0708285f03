#include "vehicles/pending.h"

float playerSpeed = 0.0f;
