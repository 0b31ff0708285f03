#pragma once
// File chores shared by the fuzz targets that hand their input to a loader
// through a file.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/paths.h"

namespace fuzzfiles {

// A new scratch folder, in memory where there is such a folder: one file is
// written per input, and some loaders' saves sync to disk.
inline std::string scratchDir(const char* tag) {
    std::string pattern = std::string("/dev/shm/korvessa-") + tag + "-XXXXXX";
    std::string dir = mkdtemp(&pattern[0]) ? pattern : testsupport::makeTempDir(tag);
    if (dir.empty()) std::abort();
    return dir;
}

inline bool writeBytes(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// True for a folder that holds nothing (a corpus that wants its seeds).
inline bool emptyDirectory(const char* path) {
    DIR* d = opendir(path);
    if (!d) return false;
    bool empty = true;
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) empty = false;
    closedir(d);
    return empty;
}

}  // namespace fuzzfiles
