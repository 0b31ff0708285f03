#pragma once
// Data files are named as the game's literals have them, some with a leading
// ".\" and backslashes (".\base\menu.inf"); on Linux those name base/menu.inf.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The one stream through which the game reads its small data files (settings,
// career, route points, spawn points), one at a time; null between reads.
extern FILE* dataFile;

// The path with every backslash turned into a slash and any leading "./"
// dropped: the one way the game writes a data file's path, in messages too.
std::string dataPath(const char* path);

// fopen of dataPath(path); nullptr when it cannot be opened.
FILE* openDataFile(const char* path, const char* mode);

// The whole file into bytes; false (bytes empty) when it cannot be opened or read.
bool readDataFile(const char* path, std::vector<uint8_t>& bytes);

// Replaces the file whole: the bytes go to NAME.tmp in the same folder, which is
// then renamed over the old one, so a crash or a full disk never leaves a
// half-written file. A stale NAME.tmp of any kind is removed first, never
// followed. The new file keeps the old one's permission bits. When NAME is a
// symbolic link, the file it names is replaced and the link kept. True when the
// new content is in place; otherwise one line on standard error names the path
// whose step failed and the reason, and the old file is as it was.
bool replaceDataFile(const char* path, const void* data, size_t size);
