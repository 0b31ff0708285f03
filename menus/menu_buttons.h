#pragma once
// The buttons' slide-in: each screen change throws them out to random
// distances, and every menu frame eases them home.

enum : int { kButtonOffsetCount = 10 };

// Overlay units below the rest height (y 0), 0 or negative; entries 0 to 4 are
// the bottom buttons B1 to B5, the rest move but are never drawn.
extern float bottomButtonOffsets[kButtonOffsetCount];
// Overlay units above the rest height (y 600), 0 or positive; entries 0 to 3
// are a screen's top buttons from left to right.
extern float topButtonOffsets[kButtonOffsetCount];

// Reseeds rand() with the calendar time in seconds, then top offsets 500 to
// 2299 and bottom offsets -2300 to -501.
void scatterMenuButtons();
// One menu frame's easing: 7 % of the offset per 10 ms of frame time, at least
// 0.05, never past the rest; a top offset below 1 snaps home.
void slideMenuButtons();
// Clears the hover flags, then scatters.
void resetMenuButtons();
