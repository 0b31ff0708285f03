#pragma once
// One race frame of simulation: clocks, drivers, front wheels, physics.
#include <cstdint>

struct RaceClock;

// The physics world advances this many seconds per unit of frame time (10 ms):
// 2.8 times faster than real time, in kRaceSubSteps sub-steps a frame.
constexpr float kSimSecondsPerFrameUnit = 0.028f;
constexpr int32_t kRaceSubSteps = 4;
// A frame of this frameTime or longer skips the race step rather than take one huge step.
constexpr float kLongestSteppedFrame = 6.5f;

// Adds dt hundredths to the clock. A hundredths part reaching 100 becomes 0
// and a second is added: the part above 100 is dropped, as the race clock has
// always done.
void advanceRaceClock(RaceClock& clock, float dt);
// Race and lap clocks, the player's and the computers' driving, the front
// wheels' rolling directions, then the physics advance of frameTime.
void stepRace();
