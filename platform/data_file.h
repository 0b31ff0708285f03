#pragma once
// Data files are named as the game's literals have them, some with a leading
// ".\" and backslashes (".\base\menu.inf"); on Linux those name base/menu.inf.
#include <cstdio>
#include <string>

// The path with every backslash turned into a slash.
std::string dataPath(const char* path);

// fopen of dataPath(path); nullptr when it cannot be opened.
FILE* openDataFile(const char* path, const char* mode);

// Replaces the file whole: the bytes go to a temporary file in the same folder,
// which is then renamed over the old one, so a crash or a full disk never leaves
// a half-written file. True when the new content is in place.
bool replaceDataFile(const char* path, const void* data, size_t size);
