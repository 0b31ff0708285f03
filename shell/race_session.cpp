#include "shell/race_session.h"

#include <cstdlib>

#include "audio/game_sounds.h"
#include "audio/music.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/track_world.h"
#include "shell/settings.h"

int32_t raceMusicIndex = 0;

namespace {

const char* const kRaceMusicFiles[4] = {
    ".\\base\\music\\1.ogg",
    ".\\base\\music\\2.ogg",
    ".\\base\\music\\3.ogg",
    ".\\base\\music\\4.ogg",
};

}  // namespace

void loadTrack(int32_t track) {
    if (settings.musicEnabled) menuMusic.rewind();
    loadTrackWorld(track);
    loadTrackScene(track);
    // After the computer cars' models: the race draws them first from rand().
    raceMusicIndex = std::rand() % 4;
    raceMusic.load(kRaceMusicFiles[raceMusicIndex], true, true);
    if (settings.musicEnabled) raceMusic.play();
    musicFadeLevel = -1.5f;
}

void unloadTrack() {
    stopRaceSounds();
    unloadTrackWorld();
    unloadTrackScene();
    if (settings.musicEnabled) raceMusic.rewind();
    raceMusic.close();
    if (static_cast<int32_t>(screenId) > 0 && settings.musicEnabled) menuMusicPending = 1;
}

void leaveRace() {
    if (careerRace) {
        screenId = GameScreen::Garage;
    } else {
        screenId = GameScreen::MainMenu;
        selectedCar = 0;
        selectedCompetition = 0;
        selectedRace = 1;
    }
    careerRewardPending = 0;
    careerRace = 0;
    unloadTrack();
    if (settings.soundEnabled) clickSound.play();
    resetMenuButtons();
}
