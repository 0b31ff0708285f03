#pragma once
// The frame function: the loading pictures and the loading frame, then a race
// or a menu frame each turn of the message loop.
#include <cstdint>

extern uint8_t loadingPending;  // the loading pictures still show; starts 1
extern float loadingTime;       // seconds of frame clock spent on the loading pictures

// One frame: loading pictures and the loading frame, or a race or menu frame,
// then the debug overlay and the pending menu music. Always true.
bool runFrame();
void drawLoadingScreen(bool showText);

// What the end of the loading pictures loads for the menus: the BMP and sky
// textures, the car models and the car table, the garage and its lamps, which
// fill the lamp table.
void loadMenuAssets();
// One race frame, as runFrame draws it on the race screen: the reflection
// image, the race music, the chase camera, the lit scene and its effects, the
// post passes, the HUD, then the race step and the countdown or the results.
// A race frame too slow to step the race (65 ms or more) counts toward a
// wait; once the frames in a row add up to 2 s, one line on standard error
// says how long frames take and what helps, once a race.
void runRaceFrame();
// A new race: its wait starts from nothing and may be named again.
void resetRaceWait();

// The passes of runRaceFrame in their order, as a hook sees them end.
enum class RacePass {
    Reflection,  // the reflection image
    Setup,       // clear, race music, chase camera, lights
    Cars,
    Track,
    Sky,
    Effects,
    Markers,     // checkpoint marker and lamp glows
    SceneCopy,
    PostPasses,
    Hud,
    Step,        // the race step, the countdown or the results
    Count
};
// Called at the end of each pass of runRaceFrame; null in the game. The
// benchmark times the passes through it.
extern void (*racePassDone)(RacePass pass);
// One menu frame, the pause screen's included: the menu music, the garage
// backdrop and the current screen.
void runMenuFrame();
