// What each menu button does when clicked, screen by screen.
#include <cstdlib>

#include "assets/car_models.h"
#include "audio/game_sounds.h"
#include "audio/music.h"
#include "menus/game_screen.h"
#include "menus/hit_areas.h"
#include "menus/menu_buttons.h"
#include "menus/menu_state.h"
#include "menus/window_proc.h"
#include "race/career.h"
#include "race/race_state.h"
#include "shell/race_session.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "vehicles/car.h"

namespace {

// These tests read the overlay position that mapCursorToOverlay writes, with y from the top, not
// raw window pixels.
bool bottom(int32_t column) { return inBottomButton(column, mouseX, mouseY); }
bool top(int32_t column) { return inTopButton(column, mouseX, mouseY); }
bool row(OptionRow r) { return inOptionRow(r, mouseX, mouseY); }

void playClick() {
    if (settings.soundEnabled) clickSound.play();
}
void playHover() {
    if (settings.soundEnabled) hoverSound.play();
}
// The usual end of an action.
void clickAndReset() {
    playClick();
    resetMenuButtons();
}

void go(GameScreen screen) { screenId = screen; }

// Copies the car's plain specification, so bought tuning packages do not count. The index is not
// checked; startQuickRace passes 0 to 5.
void useBareRatings(int32_t car) {
    const CarSpec& carSpec = carSpecs[car];
    playerStats.power = carSpec.power;
    playerStats.speed = carSpec.speed;
    playerStats.suspension = carSpec.suspension;
}

// A quick race on fastRaceTrack with a random car of the first six.
void startQuickRace() {
    // Both career flags are cleared so that the pause screen later treats this as a quick race.
    // The random car replaces whatever was selected in the garage.
    careerRewardPending = 0;
    careerRace = 0;
    selectedCar = std::rand() % 6;
    useBareRatings(selectedCar);
    loadTrack(fastRaceTrack);
}

void startCareerRace() { loadTrack(careerTrack()); }

// Like the other click handlers here, returns true when the click hit an active button and false
// when it did nothing.
bool clickMainMenu() {
    if (bottom(1)) {
        go(GameScreen::CareerMenu);
    } else if (bottom(2)) {
        go(GameScreen::Race);
        // From the main menu a quick race is on track 1; only a restart from the pause screen
        // draws another.
        fastRaceTrack = 1;
        startQuickRace();
    } else if (bottom(3)) {
        go(GameScreen::Options);
    } else if (bottom(4)) {
        go(GameScreen::QuitConfirm);
    } else {
        return false;
    }
    clickAndReset();
    return true;
}

bool clickQuitConfirm() {
    if (bottom(1)) {
        // Only raises the flag; the screen stays the same.
        quitRequested = 1;
    } else if (bottom(5)) {
        go(GameScreen::MainMenu);
    } else {
        return false;
    }
    clickAndReset();
    return true;
}

// The car range is tested first because selectedCar then indexes tuningBought. The price is taken
// once: with 400 money, package 1 at 400 leaves 0, and a second click changes nothing. The click
// sounds whether or not the purchase goes through.
void buyPackage(int package, int32_t price) {
    if (carInRange(selectedCar) && money >= price && tuningBought[selectedCar][package] == 0) {
        money -= price;
        tuningBought[selectedCar][package] = 1;
    }
    playClick();
}

// Buying stays on this screen, so it only plays the click; the buttons are scattered on the way
// back to the garage.
bool clickTuning() {
    if (bottom(1)) {
        go(GameScreen::Garage);
        clickAndReset();
    } else if (top(1)) {
        buyPackage(0, 200);
    } else if (top(3)) {
        buyPackage(1, 400);
    } else if (top(5)) {
        buyPackage(2, 800);
    } else {
        return false;
    }
    return true;
}

bool clickCareerMenu() {
    if (bottom(2)) {
        go(GameScreen::Garage);
        // Both this button and the next lead to the garage, but only this one starts the career
        // afresh.
        startNewCareer();
    } else if (bottom(3)) {
        go(GameScreen::Garage);
    } else if (bottom(4)) {
        go(GameScreen::MainMenu);
    } else {
        return false;
    }
    clickAndReset();
    return true;
}

bool clickInformation() {
    if (!bottom(3)) return false;
    go(GameScreen::MainMenu);
    clickAndReset();
    return true;
}

bool clickGarage() {
    if (bottom(1)) {
        go(GameScreen::MainMenu);
        clickAndReset();
        // The arrows can stop on a locked car, so leaving for the main menu falls back to car 0.
        if (!carIsUnlocked(selectedCar)) selectedCar = 0;
        return true;
    }
    if (bottom(2)) {
        // At either end of the list the car stays, yet the click still counts, with its sound and
        // a new scatter.
        if (selectedCar > 0) selectedCar--;
    } else if (bottom(3)) {
        if (selectedCar < maxSelectableCar) selectedCar++;
    } else if (bottom(4) && carIsUnlocked(selectedCar)) {
        // On a locked car the tuning and race buttons fall through to the final branch and the
        // click is ignored.
        go(GameScreen::Tuning);
    } else if (bottom(5) && carIsUnlocked(selectedCar)) {
        go(GameScreen::RaceChoice);
    } else {
        return false;
    }
    clickAndReset();
    return true;
}

bool clickPause() {
    if (bottom(2)) {
        go(GameScreen::Race);
        if (settings.musicEnabled) {
            raceMusic.play();
            musicFadeLevel = -1.5f;
        }
        // Resuming scatters the buttons without the click sound, unlike the other two actions of
        // this screen.
        resetMenuButtons();
        return true;
    }
    if (bottom(3)) {
        go(GameScreen::Race);
        // The running track is released before the restart loads one, since loading does not free
        // the old models.
        unloadTrack();
        if (careerRace) {
            startCareerRace();
        } else {
            // Gives 1 to 9. A career restart instead keeps the chosen competition and race.
            fastRaceTrack = std::rand() % 9 + 1;
            startQuickRace();
        }
    } else if (bottom(4)) {
        // careerRace decides where to go, so it is read before it is cleared below. Only leaving a
        // quick race resets the car, competition and race choice.
        if (careerRace) {
            go(GameScreen::Garage);
        } else {
            go(GameScreen::MainMenu);
            selectedCar = 0;
            selectedCompetition = 0;
            selectedRace = 1;
        }
        careerRewardPending = 0;
        careerRace = 0;
        unloadTrack();
    } else {
        return false;
    }
    clickAndReset();
    return true;
}

bool clickRaceChoice() {
    if (bottom(1)) {
        go(GameScreen::Garage);
        clickAndReset();
    } else if (bottom(5)) {
        go(GameScreen::Race);
        // Marks the race as a career race, which is what the pause screen checks when it restarts
        // or leaves.
        careerRewardPending = 1;
        careerRace = 1;
        startCareerRace();
        clickAndReset();
    } else if (top(1)) {
        selectedCompetition--;
        // A step below 0 is undone and keeps the selected race; a real change of competition goes
        // back to race 1.
        if (selectedCompetition < 0)
            selectedCompetition = 0;
        else
            selectedRace = 1;
        playClick();
    } else if (top(2)) {
        selectedCompetition++;
        // Same rule at the upper end: past the limit the step is undone and the selected race
        // stays.
        if (selectedCompetition > openCompetitionLimit())
            selectedCompetition = openCompetitionLimit();
        else
            selectedRace = 1;
        playClick();
    } else if (top(4)) {
        selectedRace--;
        if (selectedRace < 1) selectedRace = 1;
        playClick();
    } else if (top(5)) {
        // The step needs a placing above 0 in the race now selected, and a negative index blocks
        // it. With race 1 still unplaced the choice stays at 1; race 3 is the last.
        const int index = selectedPlacingIndex();
        if (index >= 0 && racePlacings[index].place > 0) selectedRace++;
        if (selectedRace > 3) selectedRace = 3;
        playClick();
    } else {
        return false;
    }
    return true;
}

// Steps 640 x 480 to 800 x 600 to 1024 x 768 and back to the start. The height is written only for
// these three widths; any other width comes back unchanged with its height.
int32_t nextResolutionWidth(int32_t width, int32_t* height) {
    switch (width) {
    case 640: *height = 600; return 800;
    case 800: *height = 768; return 1024;
    case 1024: *height = 480; return 640;
    default: return width;
    }
}

bool clickOptions() {
    if (bottom(1)) {
        clickAndReset();
        // The rows below change the settings in place as they are clicked; this button only raises
        // the flag.
        applyPressed = 1;
    } else if (bottom(5)) {
        go(GameScreen::MainMenu);
        clickAndReset();
    } else if (row(OptionRow::Resolution)) {
        playHover();
        resetMenuButtons();
        settings.screenWidth = nextResolutionWidth(settings.screenWidth, &settings.screenHeight);
    } else if (row(OptionRow::ColourDepth)) {
        playHover();
        resetMenuButtons();
        // Toggles between 16 and 32; any other value stays as it is.
        if (settings.colourBits == 16)
            settings.colourBits = 32;
        else if (settings.colourBits == 32)
            settings.colourBits = 16;
    } else if (row(OptionRow::DepthBuffer)) {
        playHover();
        resetMenuButtons();
        if (settings.depthBits == 16)
            settings.depthBits = 24;
        else if (settings.depthBits == 24)
            settings.depthBits = 16;
    } else if (row(OptionRow::Sound)) {
        resetMenuButtons();
        // Neither direction plays a sound, unlike the three display rows above.
        settings.soundEnabled = settings.soundEnabled ? 0 : 1;
    } else if (row(OptionRow::Music)) {
        resetMenuButtons();
        // The music follows the setting at once: switching off rewinds the menu track, switching
        // on plays it and sets the fade level as resuming a race does.
        if (settings.musicEnabled) {
            settings.musicEnabled = 0;
            menuMusic.rewind();
        } else {
            settings.musicEnabled = 1;
            menuMusic.play();
            musicFadeLevel = -1.5f;
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The screen is looked up once, before the handler runs, so a click that changes screenId cannot
// also act on the new screen. The race and unlisted values return false.
bool handleMenuClick() {
    switch (screenId) {
    case GameScreen::MainMenu: return clickMainMenu();
    case GameScreen::QuitConfirm: return clickQuitConfirm();
    case GameScreen::Tuning: return clickTuning();
    case GameScreen::CareerMenu: return clickCareerMenu();
    case GameScreen::Information: return clickInformation();
    case GameScreen::Garage: return clickGarage();
    case GameScreen::Pause: return clickPause();
    case GameScreen::RaceChoice: return clickRaceChoice();
    case GameScreen::Options: return clickOptions();
    default: return false;
    }
}
