/*
 * Hands tests the folders fixed at build time and does their scratch file work. ScopedWorkDir
 * builds on makeTempDir and removeTree and changes the working directory of the whole process, so
 * two of them must be nested, not overlapped.
 */
#include "support/paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

std::string sourceDir() { return KORVESSA_SOURCE_DIR; }
std::string buildDir() { return KORVESSA_BUILD_DIR; }

std::string makeTempDir(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("korvessa-") + tag + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X characters, so pattern has to be a writable
    // string.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

void removeTree(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    std::error_code ec;
    fs::path p(path);
    // The error code is dropped here: a folder that could not be made shows up when the open below
    // fails.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file and an empty one look the same to the caller; filesPresent tells them apart.
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool filesPresent(const std::vector<const char*>& paths) {
    for (const char* path : paths) {
        FILE* f = std::fopen(path, "rb");
        if (!f) return false;
        std::fclose(f);
    }
    return true;
}

ScopedWorkDir::ScopedWorkDir(const char* tag) : dir_(makeTempDir(tag)), old_(fs::current_path().string()) {
    // With an empty dir_ this throws, so no test body runs in the old folder by mistake.
    fs::current_path(dir_);
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ec;
    // Step out first, so that the process is not left in a deleted folder.
    fs::current_path(old_, ec);
    removeTree(dir_);
}

}  // namespace testsupport
