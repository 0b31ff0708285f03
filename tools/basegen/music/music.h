#pragma once
// Writes base/music: the menu piece and the four race pieces, stereo Ogg Vorbis.
#include <string>

namespace basegen {

constexpr int kMusicRate = 44100;
extern const char* const kMusicFiles[5];  // menu.ogg, 1.ogg .. 4.ogg

bool generateMusic(const std::string& baseDir);

}  // namespace basegen
