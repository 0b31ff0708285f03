#pragma once
// The vehicles subsystem's records now live in car.h.
#include "vehicles/car.h"
