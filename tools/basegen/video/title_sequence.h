#pragma once
// The intro video, base/video/intro.avi: the game's name over a night
// circuit, a camera running down a lamp-lit road, looping from dark to dark.
#include <string>

#include "writers/image.h"

namespace basegen {

constexpr int kIntroWidth = 320;          // pixels, 16:10 like the quad it is shown on
constexpr int kIntroHeight = 200;
constexpr int kIntroFramesPerSecond = 20;
constexpr int kIntroFrames = 80;          // four seconds

// Frame number n (0 .. kIntroFrames - 1) of the sequence.
Image introFrame(int n);

// Writes base/video/intro.avi under baseDir.
bool generateVideo(const std::string& baseDir);

}  // namespace basegen
