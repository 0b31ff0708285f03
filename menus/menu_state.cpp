/*
 * Answers the questions that clicks and drawing both ask about the career. carInRange guards the
 * per-car arrays, and the selected competition and race are turned into a track number or a
 * placing index.
 */
#include "menus/menu_state.h"

#include "assets/car_models.h"
#include "race/career.h"
#include "vehicles/car.h"

bool carInRange(int32_t car) { return car >= 0 && car < kCareerCars && car < kCarModelCount; }

bool carIsUnlocked(int32_t car) { return carInRange(car) && carUnlocked[car] != 0; }

int32_t tuningPackagesBought(int32_t car) {
    if (!carInRange(car)) return 0;
    int32_t n = 0;
    for (int p = 0; p < kTuningPackages; p++)
        if (tuningBought[car][p] != 0) n++;
    return n;
}

static float tuned(float rating, int32_t packages) {
    const float v = rating + 0.05f * static_cast<float>(packages);
    // A rating of 0.9 with three packages would be 1.05 and is held at 1.0.
    return v > 1.0f ? 1.0f : v;
}

void updatePlayerStats() {
    if (!carInRange(selectedCar)) return;
    const int32_t n = tuningPackagesBought(selectedCar);
    const CarSpec& carSpec = carSpecs[selectedCar];
    playerStats.power = tuned(carSpec.power, n);
    playerStats.speed = tuned(carSpec.speed, n);
    playerStats.suspension = tuned(carSpec.suspension, n);
}

// Tracks count from 1, placings from 0: competition 2, race 3 is track 9 but placing 8.
int32_t careerTrack() { return selectedCompetition * 3 + selectedRace; }

int32_t selectedPlacingIndex() {
    const int32_t index = selectedCompetition * 3 + selectedRace - 1;
    return index >= 0 && index < kRacePlacings ? index : -1;
}

int32_t openCompetitionLimit() {
    if (highestCompetition < 0) return 0;
    return highestCompetition > 4 ? 4 : highestCompetition;
}
