#pragma once
// The race's 2-D overlay: scene and glow images, tachometer, next-turn arrow,
// top bar, nitro gauge, speed, drift, lap, clocks, standings and place.
#include <cstdint>

#include "math/phys_types.h"

// Once per race frame after the post-processing; also rebuilds standings.
void drawHud();

// Rotation of the tachometer needle, degrees counter-clockwise about the
// screen normal: 152.5 at 1000 rpm and below, -90.5 from 7943 rpm on.
float tachometerNeedleAngle(float rpm);

// The drift text's look for the running drift's points.
struct DriftTextStyle {
    bool shown;     // points above 0.05
    int32_t color;  // textColor: 0 white, 2 green above 25, 1 red above 50
    float alpha;    // points / 5, at most 1
};
DriftTextStyle driftTextStyle(float driftPoints);

// The next-turn arrow for car 0 at position with velocity heading for route
// point nextPoint.
struct TurnArrow {
    bool shown;      // heading within 35 degrees of the leg, race running, a route to show
    float turn;      // radians from the leg into the next point to the leg after it
    float fade;      // 1 at the point, 0 about 173 units away (unclamped)
    float pulse;     // half-size growth: 1, or 8 sin(markerClock 0.05) for a sharp turn
    float rotation;  // degrees, turn limited to -90..90
    float color[4];  // before OpenGL's clamping
};
TurnArrow nextTurnArrow(const PhysVec& position, const PhysVec& velocity, int32_t nextPoint);
