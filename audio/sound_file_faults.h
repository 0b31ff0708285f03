#pragma once
// Sound files that cannot be played: the game goes on silent for them, but
// says which and why, so a player who hears nothing knows where to look.
#include <string>

// One line on standard error, "korvessa: cannot play PATH: REASON", the path
// written as the game's data paths are. Each path is named once per reason
// for the run: a file loaded at every race is not named again at every race.
void nameUnplayableSound(const std::string& path, const std::string& reason);

// What a libvorbisfile error code means, in words.
std::string vorbisErrorText(int code);
