#include "shell/race_session.h"

#include <cstdio>
#include <cstdlib>

#include "audio/game_sounds.h"
#include "audio/music.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "platform/data_file.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/track_world.h"
#include "shell/frame.h"
#include "shell/settings.h"

int32_t raceMusicIndex = 0;

namespace {

const char* const kRaceMusicFiles[4] = {
    ".\\base\\music\\1.ogg",
    ".\\base\\music\\2.ogg",
    ".\\base\\music\\3.ogg",
    ".\\base\\music\\4.ogg",
};

// Back from a race to the menus: the career's screen for a career race,
// otherwise the main menu with the race selection of a new start; no award
// is due any more.
void returnToMenus(GameScreen careerScreen) {
    if (careerRace) {
        screenId = careerScreen;
    } else {
        screenId = GameScreen::MainMenu;
        selectedCar = 0;
        selectedCompetition = 0;
        selectedRace = 1;
    }
    careerRewardPending = 0;
    careerRace = 0;
}

void refuseTrack(int32_t track, const TrackFault& fault) {
    char text[512];
    std::snprintf(text, sizeof text, "Track %d cannot be raced:\n%s %s.", static_cast<int>(track),
                  dataPath(fault.file).c_str(), fault.problem);
    messageBox(text, "Error", MB_OK | MB_ICONEXCLAMATION);
    // Back where the race was chosen; the career and its file are as they were.
    returnToMenus(GameScreen::RaceChoice);
    if (settings.musicEnabled) menuMusicPending = 1;
}

}  // namespace

bool loadTrack(int32_t track) {
    if (settings.musicEnabled) menuMusic.rewind();
    TrackFault fault = loadTrackWorld(track);
    if (!fault.file) {
        fault = loadTrackScene(track);
        if (fault.file) {
            stopRaceSounds();
            unloadTrackWorld();
        }
    }
    if (fault.file) {
        refuseTrack(track, fault);
        return false;
    }
    // After the computer cars' models: the race draws them first from rand().
    resetRaceWait();
    raceMusicIndex = std::rand() % 4;
    raceMusic.load(kRaceMusicFiles[raceMusicIndex], true, true);
    if (settings.musicEnabled) raceMusic.play();
    musicFadeLevel = -1.5f;
    return true;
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
    returnToMenus(GameScreen::Garage);
    unloadTrack();
    if (settings.soundEnabled) clickSound.play();
    resetMenuButtons();
}
