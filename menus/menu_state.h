#pragma once
// Readings of the career and the race selection that the menus' clicks and
// drawing share, each safe against values from a damaged career file.
#include <cstdint>

// A car index the career arrays hold (0 to 17).
bool carInRange(int32_t car);
// The car may be driven; a car outside the arrays counts as locked.
bool carIsUnlocked(int32_t car);
// Packages bought for the car, 0 to 3; 0 for a car outside the arrays.
int32_t tuningPackagesBought(int32_t car);
// The selected car's ratings with 0.05 per package bought, each at most 1.0,
// into playerStats; nothing for a car outside the arrays.
void updatePlayerStats();
// The track of the selected career race: competition x 3 + race.
int32_t careerTrack();
// racePlacings index of the selected race; -1 when the selection lies outside them.
int32_t selectedPlacingIndex();
// highestCompetition brought into 0 to 4, so that the selector keeps the race
// indices inside racePlacings and the tracks among the career's fifteen.
int32_t openCompetitionLimit();
