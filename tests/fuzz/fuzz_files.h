#pragma once
// File chores shared by the fuzz targets that hand their input to a loader
// through a file.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

// Where the run began: crash files and relative paths.
inline std::string startDir;

// Crash files go where the run started, not into a scratch folder; an empty
// corpus folder gets the seeds.
inline void prepareRun(int* argc, char*** argv, const std::vector<std::pair<std::string, std::string>>& seeds) {
    char cwd[4096];
    startDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    static std::vector<char*> args;
    static std::string prefix = "-artifact_prefix=" + startDir + "/";
    bool hasPrefix = false;
    const char* corpus = nullptr;
    for (int i = 0; i < *argc; ++i) {
        char* a = (*argv)[i];
        args.push_back(a);
        if (std::strncmp(a, "-artifact_prefix=", 17) == 0) hasPrefix = true;
        if (i > 0 && a[0] != '-' && !corpus) corpus = a;
    }
    if (!hasPrefix) args.push_back(&prefix[0]);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    if (corpus && emptyDirectory(corpus))
        for (const auto& seed : seeds)
            writeBytes(std::string(corpus) + "/" + seed.first, seed.second.data(), seed.second.size());
}

// Little-endian 32-bit words, as the game's data files hold them.
inline std::string words(std::initializer_list<int32_t> w) {
    std::string out;
    for (int32_t v : w) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
    }
    return out;
}

}  // namespace fuzzfiles
