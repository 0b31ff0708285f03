#pragma once
// Rules the player's and the computer's driving share.
#include <cstdint>

#include "math/phys_types.h"

class Car;

// Gear band of a road speed: 1 above 0 up to 9, 2 up to 12.9, 3 up to 18,
// 4 up to 22, 5 above. The push is the band's base push before the power
// factor. False for a speed of exactly 0 (or below): no band applies.
bool gearBand(float speed, int32_t& gear, float& push);
// targetRpm from soundedGear and the road speed; an unknown gear leaves it.
void updateTargetRpm(Car& car, float speed);
// rpm eases toward targetRpm by a tenth of the gap per 10 ms.
void easeRpm(Car& car, float dt);
// Engine pitch of an rpm, 0.15..2.5.
float enginePitch(float rpm);
// The computer's steering toward a heading error e (radians, positive = target
// to the left): 0.02 per 10 ms, limit 0.7; within -0.1..0.1 (edges included)
// it creeps back toward 0.
void steerComputer(float& steering, double e, float dt);
// Distance (3-D, world units) below which a car reaches a route point.
constexpr float kRoutePointReach = 15;
// Route point index reached when within kRoutePointReach of it. Without route
// points (a missing or empty level.ai) nothing is ever reached, so no lap is
// counted from whatever the array held before.
bool routePointInReach(const PhysVec& position, int32_t index);
// The index after n on the loop of routePointCount points; 0 at the end and
// while there are no points.
int32_t nextRouteIndex(int32_t n);
