#pragma once
// The start countdown, the results after the finish and the career award.
#include <cstdint>

extern uint8_t newCarMessageShown;  // the results show " The new car is opened."; cleared by loadTrack

// Countdown pictures from 3 s, the cars released above 6 s, the start
// picture until 8 s, raceTimer back to 0 above 10 s.
void drawCountdown();
// From 1 s after the finish: the award once, the place; above 10 s back to
// the garage (career) or the main menu (quick race).
void showFinishResults();

// One call of the countdown clock: a frame of 9.5 units or longer does not
// count; above 6 s the cars go, above 10 s the clock returns to 0.
void advanceCountdown();
// Pays the award of a career race if one is pending and clears the pending
// flag: points and the race's place for a first podium, the next competition,
// cars opened by points, prize money.
void payCareerAward();
// Leaves the race for the garage or the main menu.
void leaveRace();
