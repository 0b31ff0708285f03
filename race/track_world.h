#pragma once
// The simulated side of a track's race: its driving line, its collision model
// and a physics world with the four cars on the grid, made in one call and
// torn down in one call. The drawn side is the track scene; the game loads
// both, with the music, through loadTrack.
#include <cstdint>

#include "math/phys_types.h"

class Ms3dModel;

extern Ms3dModel* trackCollisionModel;  // physics terrain; never drawn

// Laps of a track: 1 for tracks 1..3, 2 for 4..6, 3 for 7..9, 4 from 10 on.
int32_t trackLapCount(int32_t track);
// Start position of car 0 (world); false for a track with no grid of its own
// (outside 1..15), which then starts on track 1's grid.
bool trackStartPosition(int32_t track, PhysVec& start);

// Why a track cannot be raced: the file at fault, as the game names it, and
// what is wrong with it, worded to follow the file name. file is nullptr for
// a track that loaded.
struct TrackFault {
    const char* file;
    char problem[160];
};
// A fault of file with the problem text, cut to fit.
TrackFault trackFault(const char* file, const char* problem);
// The fault of a model file whose load failed: missing when it does not
// open, damaged otherwise.
TrackFault modelLoadFault(const char* path);

// A lap needs at least this many route points, each pair of them at least
// twice the reach of a route point apart: no place is then in reach of two
// of them at once, so a lap is driven round three places, never collected
// standing still or by going back and forth.
constexpr int kLapRoutePoints = 3;

// The track's route points and collision model, the race's simulator with the
// four cars (setupRace), and the race's counters and clocks armed for the
// countdown. Call unloadTrackWorld before loading another. A route that makes
// no lap, or a collision model that does not load or has no triangles, is
// refused: the fault comes back, no simulator is made and the world is left
// as unloadTrackWorld leaves it.
TrackFault loadTrackWorld(int32_t track);
// The race's simulator in simulator: its pools, gravity (0, -8, 0) and the
// materials of the cars, the track and the pedestrians.
void createRaceSimulator();
// createRaceSimulator, the four cars on the grid with their engine sounds
// started, and the collision model as terrain.
void setupRace();
// Destroys the simulator with every body made in it, deletes the collision
// model and arms the countdown again.
void unloadTrackWorld();
// Stops skid, coast, the four engines, wind and nitro; they stay loaded.
void stopRaceSounds();
