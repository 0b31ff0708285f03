#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/data_file.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::ScopedWorkDir;
using testsupport::writeFile;

bool save(const char* path, const std::string& bytes) { return replaceDataFile(path, bytes.data(), bytes.size()); }

// Name -> content of every entry of the folder; links show as "-> TARGET".
std::map<std::string, std::string> folder(const std::string& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        entries[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : readFile(e.path().string());
    }
    return entries;
}

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(ReplaceDataFile, StaleTemporaryFileIsOverwrittenAndGone) {
    ScopedWorkDir dir("save-stale");
    const std::string old(24, 'o'), stale(100, 's'), fresh(24, 'n');
    ASSERT_TRUE(writeFile("base/menu.inf", old.data(), old.size()));
    // What a save killed before its rename leaves, longer than the new content.
    ASSERT_TRUE(writeFile("base/menu.inf.tmp", stale.data(), stale.size()));
    ASSERT_TRUE(save(".\\base\\menu.inf", fresh));
    EXPECT_EQ(folder("base"), (std::map<std::string, std::string>{{"menu.inf", fresh}}));
}

// A child saves two files in a loop, alternating two contents each, until it is
// killed: after every kill each file holds one whole content and at most one
// temporary file per save file is left.
TEST(ReplaceDataFile, KilledSavesLeaveAtMostOneTemporaryFilePerFile) {
    ScopedWorkDir dir("save-kill");
    fs::create_directories("base");
    const char* names[2] = {"menu.inf", "career.inf"};
    const std::string contents[2][2] = {{std::string(24, 'a'), std::string(24, 'b')},
                                        {std::string(492, 'c'), std::string(492, 'd')}};
    std::mt19937 random(7);
    int killsWithATemporaryFile = 0;
    const int kKills = 100;
    for (int kill = 0; kill < kKills; ++kill) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            for (unsigned n = 0;; ++n) {
                for (int f = 0; f < 2; ++f)
                    save((std::string("base/") + names[f]).c_str(), contents[f][n & 1]);
                if (n == 0 && write(started[1], "x", 1) != 1) _exit(2);
            }
        }
        close(started[1]);
        char byte = 0;
        const bool running = read(started[0], &byte, 1) == 1;
        close(started[0]);
        if (running) usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(running) << "the saving child never finished its first round";

        const std::map<std::string, std::string> entries = folder("base");
        bool temporary = false;
        for (const auto& [name, content] : entries) {
            bool known = false;
            for (int f = 0; f < 2; ++f) {
                if (name == names[f]) {
                    known = true;
                    EXPECT_TRUE(content == contents[f][0] || content == contents[f][1])
                        << name << " torn after kill " << kill << ": " << content.size() << " bytes";
                }
                if (name == std::string(names[f]) + ".tmp") known = temporary = true;
            }
            EXPECT_TRUE(known) << "kill " << kill << " left " << name;
        }
        EXPECT_LE(entries.size(), 4u) << "kill " << kill;
        killsWithATemporaryFile += temporary;
    }
    // Otherwise no kill landed inside a save and the fixture proved nothing.
    EXPECT_GT(killsWithATemporaryFile, 0);

    for (int f = 0; f < 2; ++f) ASSERT_TRUE(save((std::string("base/") + names[f]).c_str(), contents[f][0]));
    EXPECT_EQ(folder("base"), (std::map<std::string, std::string>{{"menu.inf", contents[0][0]},
                                                                   {"career.inf", contents[1][0]}}));
}

TEST(ReplaceDataFile, SaveThroughALinkWritesWhatItNamesAndKeepsTheLink) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link path, what it holds
        const char* target;  // the file that must receive the content
        bool targetThere;
    } cases[] = {
        {"beside it", {{"base/menu.inf", "menu-real.inf"}}, "base/menu-real.inf", true},
        {"in another folder", {{"base/menu.inf", "../saves/menu.inf"}}, "saves/menu.inf", true},
        {"absolute (@ is the test folder)", {{"base/menu.inf", "@/saves/kept.inf"}}, "saves/kept.inf", true},
        {"a link to a link",
         {{"base/menu.inf", "../saves/first"}, {"saves/first", "second.inf"}},
         "saves/second.inf",
         true},
        {"to a file not yet there", {{"base/menu.inf", "../saves/new.inf"}}, "saves/new.inf", false},
    };
    const std::string old(24, 'o'), fresh(24, 'n');
    for (const Case& c : cases) {
        ScopedWorkDir dir("save-link");
        fs::create_directories("base");
        fs::create_directories("saves");
        for (const auto& [link, to] : c.links) {
            const std::string held = to[0] == '@' ? dir.path() + to.substr(1) : to;
            fs::create_symlink(held, link);
        }
        if (c.targetThere) {
            ASSERT_TRUE(writeFile(c.target, old.data(), old.size()));
        }

        ASSERT_TRUE(save("base\\menu.inf", fresh)) << c.name;
        EXPECT_EQ(readFile(c.target), fresh) << c.name;
        for (const auto& [link, to] : c.links)
            EXPECT_EQ(fs::read_symlink(link).string(), to[0] == '@' ? dir.path() + to.substr(1) : to)
                << c.name << ": " << link << " replaced";
        for (const char* d : {"base", "saves"})
            for (const auto& [name, content] : folder(d))
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.name << ": " << d << "/" << name;
    }
}

// The save runs in a child so that a root test run can drop its rights first;
// the child's standard error is the parent's, so the capture sees its line.
struct Outcome {
    int exit;  // 0 saved, 1 refused, anything else a broken fixture
    std::string stderrText;
};

Outcome saveInChild(const char* path, const std::string& bytes, void (*prepare)()) {
    testing::internal::CaptureStderr();
    const pid_t child = fork();
    if (child == 0) {
        if (prepare) prepare();
        _exit(save(path, bytes) ? 0 : 1);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    Outcome o{waited && WIFEXITED(status) ? WEXITSTATUS(status) : 3, testing::internal::GetCapturedStderr()};
    return o;
}

void dropRoot() {
    if (geteuid() != 0) return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
}

void smallFileLimit() {
    // A write that stops part-way, as on a full disk; the line on standard
    // error still fits under the limit.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{256, 256};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
}

TEST(ReplaceDataFile, FailedSaveSaysWhyInOneLineAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        const char* path;
        void (*prepare)();
        void (*arrange)();
        int error;
    } cases[] = {
        {"read-only folder", "base/menu.inf", dropRoot, [] { chmod("base", 0555); }, EACCES},
        {"write cut short", "base/menu.inf", smallFileLimit, nullptr, EFBIG},
        {"links in a loop", "base/menu.inf", nullptr,
         [] {
             fs::remove("base/menu.inf");
             fs::create_symlink("other.inf", "base/menu.inf");
             fs::create_symlink("menu.inf", "base/other.inf");
         },
         ELOOP},
        {"no folder", "gone/menu.inf", nullptr, nullptr, ENOENT},
    };
    const std::string old(24, 'o'), fresh(1024, 'n');
    for (const Case& c : cases) {
        ScopedWorkDir dir("save-fail");
        chmod(dir.path().c_str(), 0755);  // so that the unprivileged child reaches base/
        ASSERT_TRUE(writeFile("base/menu.inf", old.data(), old.size()));
        if (c.arrange) c.arrange();
        const std::map<std::string, std::string> before = folder("base");

        const Outcome o = saveInChild(c.path, fresh, c.prepare);
        chmod("base", 0755);
        ASSERT_NE(o.exit, 3) << c.name << ": the child did not end by itself";
        ASSERT_NE(o.exit, 2) << c.name << ": the fixture could not be set up";
        EXPECT_EQ(o.exit, 1) << c.name << ": the save claimed success";
        EXPECT_EQ(lineCount(o.stderrText), 1) << c.name << ": " << o.stderrText;
        EXPECT_EQ(o.stderrText.back(), '\n') << c.name;
        EXPECT_NE(o.stderrText.find(c.path), std::string::npos) << c.name << ": " << o.stderrText;
        EXPECT_NE(o.stderrText.find(std::strerror(c.error)), std::string::npos) << c.name << ": " << o.stderrText;
        EXPECT_EQ(folder("base"), before) << c.name << ": the old file changed or a temporary file stayed";
    }
}

}  // namespace
