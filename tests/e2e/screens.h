#pragma once
// Which screen of the game a screenshot shows, told, in overlay points, by
// the screens' own marks: the pictures of the loading sequence, which of
// the five bottom and top menu buttons stand in place, the captions.
#include <string>

#include "e2e/session.h"

namespace e2e {

enum class Screen { Unknown, Splash, Loading, MainMenu, CareerMenu, Garage, Tuning, RaceChoice, Race, Pause, Options, QuitConfirm };

const char* screenName(Screen s);

// Left edge of button column 1 to 5 (both rows).
inline int buttonLeft(int column) { return 10 + 158 * (column - 1); }
// Where a click hits a button: above its label, inside its hit area.
inline int buttonX(int column) { return buttonLeft(column) + 74; }
constexpr int kBottomButtonY = 552;
constexpr int kTopButtonY = 36;

bool bottomButtonShown(const Shot& shot, int column);
bool topButtonShown(const Shot& shot, int column);

// Loads the splash and loading pictures from base/textures of the game's folder.
bool loadLoadingPictures(const std::string& dir);
// Mean difference (0..255) between the screen and a loading picture drawn over
// the whole overlay; picture 0 is the splash, 1 the loading picture.
double pictureDifference(const Shot& shot, int picture);

Screen classify(const Shot& shot);

// Checkpoint marker pixels in the 3-D view (below the HUD's top bar, above the gauges).
int markerPixels(const Shot& shot, int* meanX);

}  // namespace e2e
