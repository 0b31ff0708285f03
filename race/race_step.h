#pragma once
// One race frame of simulation: clocks, drivers, front wheels, physics.
struct RaceClock;

// Adds dt hundredths to the clock. A hundredths part reaching 100 becomes 0
// and a second is added: the part above 100 is dropped, as the race clock has
// always done.
void advanceRaceClock(RaceClock& clock, float dt);
void stepRace();
