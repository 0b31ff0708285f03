#pragma once
// The engine loops: en1..en4 for cars 0..3 on load, and the player's
// off-throttle layer, all recorded at the revs that play at pitch 1.0.
#include "sound/synth.h"

namespace basegen {

constexpr int kEngineVoices = 5;  // 0..3 the cars on load, 4 the player's coasting layer

// The engine speed that plays at pitch 1.0: the game sets pitch
// (rpm - 1000) x 0.0002 + 0.35, so about 4250 rpm.
constexpr double kRecordedRpm = 4250;

// Two seconds of one engine, joined end to start, peaking at the given level (0..1).
Signal engineLoop(int voice, float peak);
// Exhaust pulses per second of a voice at pitch 1.0.
double engineFiringHz(int voice);
// Engine cycles (two turns) per second: every pulse pattern repeats at this rate.
double engineCycleHz();

}  // namespace basegen
