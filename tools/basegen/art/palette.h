#pragma once
// The colours of the game's art: night blue glass, cyan light, sodium orange.
#include "art/canvas.h"

namespace basegen {

constexpr Rgb kCyan = {0.30, 0.85, 1.00};
constexpr Rgb kIce = {0.80, 0.95, 1.00};
constexpr Rgb kOrange = {1.00, 0.55, 0.12};
constexpr Rgb kAmber = {1.00, 0.78, 0.30};
constexpr Rgb kRed = {1.00, 0.16, 0.10};
constexpr Rgb kWhite = {1.00, 1.00, 1.00};
constexpr Rgb kBlack = {0.00, 0.00, 0.00};
// What a multiply layer leaves of the picture behind a panel.
constexpr Rgb kGlass = {0.26, 0.29, 0.37};

}  // namespace basegen
