#pragma once
// The start countdown and the results after the finish, drawn over the race.

// Countdown pictures from 3 s, the cars released above 6 s, the start
// picture until 8 s, raceTimer back to 0 above 10 s.
void drawCountdown();
// From 1 s after the finish: the award once, the place; above 10 s back to
// the garage (career) or the main menu (quick race).
void showFinishResults();
