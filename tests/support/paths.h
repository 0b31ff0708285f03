#pragma once
// Where tests find the source tree, the build tree and a scratch folder.
#include <string>
#include <vector>

namespace testsupport {

// The source checkout (for hand-written data such as base/shaders).
std::string sourceDir();
// The build folder; it holds the generated base/ once the build has run.
std::string buildDir();
// A new empty folder under the system's temporary folder, removed by the caller
// through removeTree when it is done.
std::string makeTempDir(const char* tag);
void removeTree(const std::string& dir);
// Writes bytes to a file, creating parent folders; true on success.
bool writeFile(const std::string& path, const void* data, size_t size);
// Reads a whole file; empty when missing.
std::string readFile(const std::string& path);
// True when every one of the files opens for reading (a test's content is there).
bool filesPresent(const std::vector<const char*>& paths);

// Runs the test body in a fresh temporary folder as the working directory and
// returns to the old one afterwards, so the game's relative "base/..." paths
// resolve inside the fixture.
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const char* tag);
    ~ScopedWorkDir();
    const std::string& path() const { return dir_; }
private:
    std::string dir_;
    std::string old_;
};

}  // namespace testsupport
