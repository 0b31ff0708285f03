#pragma once
// The rules of the start countdown and of the career award after the finish.
#include <cstdint>

extern uint8_t newCarMessageShown;  // the results show " The new car is opened."; cleared by each track load

// One call of the countdown clock: a frame of 9.5 units or longer does not
// count; above 6 s the cars go, above 10 s the clock returns to 0.
void advanceCountdown();
// Pays the award of a career race if one is pending and clears the pending
// flag: points and the race's place for a first podium, the next competition,
// cars opened by points, prize money.
void payCareerAward();
