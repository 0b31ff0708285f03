#pragma once
// The smoothed frame duration that every motion, timer, fade and animation of
// the game is scaled by. The frame clock writes it once per frame; the race,
// the drivers, the car forces and the drawing read it.

extern float frameTime;  // units of 10 ms (1.0 = 10 ms); starts 0
