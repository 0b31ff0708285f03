/*
 * Holds the current screen and separates menus from the race by an explicit list.
 */
#include "menus/game_screen.h"

GameScreen screenId = GameScreen::Race;

bool isMenuScreen(GameScreen screen) {
    switch (screen) {
    case GameScreen::MainMenu:
    case GameScreen::Garage:
    case GameScreen::Pause:
    case GameScreen::Options:
    case GameScreen::CareerMenu:
    case GameScreen::RaceChoice:
    case GameScreen::Tuning:
    case GameScreen::Information:
    case GameScreen::QuitConfirm:
        return true;
    // Race and unlisted values end here; a new menu needs its own case.
    default:
        return false;
    }
}
