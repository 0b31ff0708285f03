#pragma once
// The screen the game shows: the race or one of the menus.
#include <cstdint>

enum class GameScreen : int32_t {
    Race = 0,
    MainMenu = 1,
    Garage = 2,
    Pause = 4,
    Options = 5,
    CareerMenu = 20,
    RaceChoice = 21,
    Tuning = 29,
    Information = 50,
    QuitConfirm = 90,
};

// The current screen; MainMenu from the renderer start-up on.
extern GameScreen screenId;

// One of the nine menu screens (the pause screen included); false for the
// race and for any value outside the enumeration.
bool isMenuScreen(GameScreen screen);
