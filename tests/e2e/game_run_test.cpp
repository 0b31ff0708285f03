// The real game binary in a folder of its own: a window titled "Korvessa"
// opens and runs, closing it ends the process with 0 and leaves both files.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// The resolution index whose size is the display's: full screen is then
// granted and no question is asked (a real dialog would block the test).
int matchingResolutionIndex() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
    SDL_DisplayMode m;
    int index = -1;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) {
        if (m.w == 640 && m.h == 480) index = 0;
        if (m.w == 800 && m.h == 600) index = 1;
        if (m.w == 1024 && m.h == 768) index = 2;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return index;
}

bool exited(pid_t pid, int* status, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(GameRun, WindowOpensRunsAndClosingWritesBothFiles) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    const int index = matchingResolutionIndex();
    if (index < 0) GTEST_SKIP() << "the display is not 640 x 480, 800 x 600 or 1024 x 768";

    const std::string dir = testsupport::makeTempDir("e2e-run");
    fs::copy(testsupport::buildDir() + "/base", dir + "/base", fs::copy_options::recursive);
    const std::string menu = std::string(1, static_cast<char>(index)) +
                             std::string("\0\0\0\x20\0\0\0\x18\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0", 23);
    ASSERT_TRUE(testsupport::writeFile(dir + "/base/menu.inf", menu.data(), menu.size()));
    fs::remove(dir + "/base/career.inf");
    // The page opened at exit goes to a stand-in that writes it down.
    const std::string bin = dir + "/bin";
    fs::create_directories(bin);
    const std::string opener = "#!/bin/sh\necho \"$1\" >> '" + dir + "/opened'\n";
    ASSERT_TRUE(testsupport::writeFile(bin + "/xdg-open", opener.data(), opener.size()));
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);

    const std::string game = testsupport::buildDir() + "/korvessa";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(90);
        setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
    ASSERT_GT(pid, 0);

    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        // By process too: other tests may have windows of that title open.
        window = run("xdotool search --all --pid " + std::to_string(pid) + " --name '^Korvessa$' 2>/dev/null | head -1");
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = 0;
    if (window.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "no window titled Korvessa appeared";
    }
    window.erase(window.find_last_not_of("\n") + 1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended on its own";

    // Close as a player would (the window manager's close key); without a
    // window manager, SDL turns the termination signal into the same close.
    run("xdotool windowactivate --sync " + window + " key --window " + window + " alt+F4 2>/dev/null");
    if (!exited(pid, &status, 5.0)) {
        kill(pid, SIGTERM);
        if (!exited(pid, &status, 10.0)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the game did not end after the close";
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::file_size(dir + "/base/menu.inf"), 24u);
    EXPECT_EQ(testsupport::readFile(dir + "/base/menu.inf"), menu);
    EXPECT_EQ(fs::file_size(dir + "/base/career.inf"), 492u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the opener runs detached
    EXPECT_EQ(testsupport::readFile(dir + "/opened"), std::string(KORVESSA_PUBLISHER_URL) + "\n");
    testsupport::removeTree(dir);
}

}  // namespace
