/*
 * Saves files with replaceDataFile on a real file system, inside a scoped work folder that
 * relative paths resolve in, and judges the result by what is left on disk. The usual path is to
 * plant files and links, call save(), then compare folder() snapshots, so a stray temporary file
 * fails a test as surely as wrong content does. Saves that must be killed, lose rights or run
 * under a size limit happen in a forked child, because those changes would otherwise stick to the
 * test process. Work that depends on the folder, such as planting links, must run after
 * ScopedWorkDir is constructed.
 */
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
        // The link test comes first so that a dangling or looping link is recorded by the text it
        // holds and is never opened. The map sorts by name, so comparisons do not depend on the
        // order in which the directory lists its entries.
        entries[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : readFile(e.path().string());
    }
    return entries;
}

// Whatever a stale temporary is, the save clears it without following it and
// goes on; nothing it could point at is touched.
TEST(ReplaceDataFile, StaleTemporaryOfAnyKindIsRemovedAndTheSaveGoesOn) {
    struct Case {
        const char* name;
        void (*plant)();  // makes base/career.inf.tmp
    } cases[] = {
        {"a file longer than the new content",
         [] { ASSERT_TRUE(writeFile("base/career.inf.tmp", std::string(900, 's').data(), 900)); }},
        {"a read-only file",
         [] {
             ASSERT_TRUE(writeFile("base/career.inf.tmp", "s", 1));
             // Mode 0400 refuses an unprivileged open for writing, but removing a file depends on
             // the rights of its folder, so the save can still clear it.
             chmod("base/career.inf.tmp", 0400);
         }},
        {"a link to a file elsewhere", [] { fs::create_symlink("../victim/file", "base/career.inf.tmp"); }},
        {"a link to nothing", [] { fs::create_symlink("../victim/none", "base/career.inf.tmp"); }},
        {"a link to a folder", [] { fs::create_symlink("../victim", "base/career.inf.tmp"); }},
        {"a link to itself", [] { fs::create_symlink("career.inf.tmp", "base/career.inf.tmp"); }},
    };
    // The 900-byte stale file is longer than the 492 new bytes: if it were reused without being
    // cut, 408 old bytes would trail the new content.
    const std::string old(492, 'o'), fresh(492, 'n'), victim(50, 'v');
    for (const Case& c : cases) {
        ScopedWorkDir dir("save-stale");
        ASSERT_TRUE(writeFile("base/career.inf", old.data(), old.size()));
        ASSERT_TRUE(writeFile("victim/file", victim.data(), victim.size()));
        c.plant();
        // Taken after planting, so it is the state the save must leave alone. In the "link to
        // nothing" case a save that followed the link would add an entry "none" here.
        const std::map<std::string, std::string> victimBefore = folder("victim");

        EXPECT_TRUE(save("base/career.inf", fresh)) << c.name;
        EXPECT_EQ(folder("base"), (std::map<std::string, std::string>{{"career.inf", fresh}})) << c.name;
        EXPECT_EQ(folder("victim"), victimBefore) << c.name << ": the save wrote through the stale link";
        // And the next save is as good as the first.
        EXPECT_TRUE(save("base/career.inf", old)) << c.name;
        EXPECT_EQ(folder("base"), (std::map<std::string, std::string>{{"career.inf", old}})) << c.name;
    }
}

// A save keeps the permission bits of the file it replaces, through a link
// too; a first save makes the file 0644 under the umask.
TEST(ReplaceDataFile, NewFileKeepsTheModeOfTheOneItReplaces) {
    struct Case {
        const char* name;
        int oldMode;  // -1: no file yet
        // Matters for a first save: 0644 under umask 077 gives 0600. An existing 0644 file must
        // stay 0644 under the same umask, so the mode has to be carried over and not left to file
        // creation.
        mode_t umaskBits;
        bool throughLink;
        int expected;
    } cases[] = {
        {"private", 0600, 022, false, 0600},
        {"group-readable", 0640, 022, false, 0640},
        {"read-only for all", 0444, 022, false, 0444},
        {"world-readable", 0644, 077, false, 0644},
        {"private, saved through a link", 0600, 022, true, 0600},
        {"first save", -1, 022, false, 0644},
        {"first save under a private umask", -1, 077, false, 0600},
    };
    const std::string old(24, 'o'), fresh(24, 'n');
    for (const Case& c : cases) {
        ScopedWorkDir dir("save-mode");
        fs::create_directories("base");
        // The file that receives the bytes and whose mode is checked. The saved path is menu.inf
        // in every case; with a link in between, the real file is real.inf.
        const char* file = c.throughLink ? "base/real.inf" : "base/menu.inf";
        // The target is relative to the folder that holds the link, so it names base/real.inf.
        if (c.throughLink) fs::create_symlink("real.inf", "base/menu.inf");
        if (c.oldMode >= 0) {
            ASSERT_TRUE(writeFile(file, old.data(), old.size()));
            ASSERT_EQ(chmod(file, static_cast<mode_t>(c.oldMode)), 0);
        }
        const mode_t before = umask(c.umaskBits);
        const bool saved = save(".\\base\\menu.inf", fresh);
        // The umask belongs to the whole process. It is restored before the first assertion, since
        // a failed ASSERT returns from the test and would leave the changed mask to later tests.
        umask(before);

        ASSERT_TRUE(saved) << c.name;
        struct stat st;
        ASSERT_EQ(stat(file, &st), 0) << c.name;
        // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
        // bits.
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.expected))
            << c.name << ": mode " << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(readFile(file), fresh) << c.name;
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink("base/menu.inf")) << c.name;
        }
        // symlink_status does not follow links, so even a dangling link left under the temporary
        // name would be found. The name is looked for beside the real file, not beside the link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(std::string(file) + ".tmp"))) << c.name;
    }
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
    // The fixed seed repeats the same delays in every run; where in a save each kill lands still
    // depends on scheduling.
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
                // One byte after the first round tells the parent that both files have been saved
                // once. Later rounds skip the write because n is no longer 0.
                if (n == 0 && write(started[1], "x", 1) != 1) _exit(2);
            }
        }
        // The parent must close its own write end first: otherwise, if the child died early, the
        // read below would wait for ever instead of returning 0.
        close(started[1]);
        char byte = 0;
        const bool running = read(started[0], &byte, 1) == 1;
        close(started[0]);
        // Up to 3 ms of further saving, so the kills fall at varied points of the loop.
        if (running) usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child guarantees that no save is still running when the folder is read. The
        // check of "running" comes after it so that a failure there leaves no child behind.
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
                // A temporary file is allowed after a kill, but just under this one name per save
                // file; a unique name for each save would pile up and fail the "known" check.
                if (name == std::string(names[f]) + ".tmp") known = temporary = true;
            }
            EXPECT_TRUE(known) << "kill " << kill << " left " << name;
        }
        // Two save files plus one temporary file for each.
        EXPECT_LE(entries.size(), 4u) << "kill " << kill;
        killsWithATemporaryFile += temporary;
    }
    // Otherwise no kill landed inside a save and the fixture proved nothing.
    EXPECT_GT(killsWithATemporaryFile, 0);

    // Leftovers of the last kill must not hinder a normal save, and the exact comparison below
    // shows that they are gone.
    for (int f = 0; f < 2; ++f) ASSERT_TRUE(save((std::string("base/") + names[f]).c_str(), contents[f][0]));
    EXPECT_EQ(folder("base"), (std::map<std::string, std::string>{{"menu.inf", contents[0][0]},
                                                                   {"career.inf", contents[1][0]}}));
}

TEST(ReplaceDataFile, SaveThroughALinkWritesWhatItNamesAndKeepsTheLink) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link path, what it holds
        const char* target;  // the file that must receive the content
        // When false the link dangles, and the save has to create the target file.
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
            // The absolute path of the work folder is not known when the table is written, so a
            // leading @ is swapped for it: "@/saves/kept.inf" becomes the folder's path followed
            // by "/saves/kept.inf".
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
        // Both folders are searched, because the temporary file may be made beside the link or
        // beside its target.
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

// The optional prepare step runs in the child, so dropped rights and limits end with it. The child
// leaves through _exit, which skips exit handlers and does not flush stdio buffers copied from the
// parent.
Outcome saveInChild(const char* path, const std::string& bytes, void (*prepare)()) {
    testing::internal::CaptureStderr();
    const pid_t child = fork();
    if (child == 0) {
        if (prepare) prepare();
        _exit(save(path, bytes) ? 0 : 1);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    // A failed fork or wait, or a child ended by a signal, becomes 3, apart from the codes the
    // child itself uses. The capture is ended in every one of these cases.
    Outcome o{waited && WIFEXITED(status) ? WEXITSTATUS(status) : 3, testing::internal::GetCapturedStderr()};
    return o;
}

// Root ignores permission bits, so the read-only folder cases would not fail for it. Groups and
// group id go first: once the user id is dropped, the process may no longer change them.
void dropRoot() {
    if (geteuid() != 0) return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
}

void smallFileLimit() {
    // A write that stops part-way, as on a full disk; the line on standard
    // error still fits under the limit.
    std::signal(SIGXFSZ, SIG_IGN);
    // The 1024-byte content passes this limit after 256 bytes. With SIGXFSZ ignored, the write
    // that can go no further fails with EFBIG instead of killing the child.
    const rlimit limit{256, 256};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
}

TEST(ReplaceDataFile, FailedSaveSaysWhyInOneLineAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        const char* path;
        void (*prepare)();
        // Runs in the parent before the fork, with the parent's rights, whereas prepare runs in
        // the child.
        void (*arrange)();
        int error;
        const char* failed;  // the path the line names
    } cases[] = {
        {"read-only folder", "base/menu.inf", dropRoot, [] { chmod("base", 0555); }, EACCES,
         "base/menu.inf.tmp (for base/menu.inf)"},
        {"read-only folder, the game's own spelling", ".\\base\\menu.inf", dropRoot, [] { chmod("base", 0555); },
         EACCES, "base/menu.inf.tmp (for base/menu.inf)"},
        {"write cut short", "base/menu.inf", smallFileLimit, nullptr, EFBIG, "base/menu.inf.tmp (for base/menu.inf)"},
        {"links in a loop", "base/menu.inf", nullptr,
         [] {
             fs::remove("base/menu.inf");
             // menu.inf names other.inf and other.inf names menu.inf, so resolving either one
             // never ends at a file.
             fs::create_symlink("other.inf", "base/menu.inf");
             fs::create_symlink("menu.inf", "base/other.inf");
         },
         ELOOP, "base/menu.inf"},
        {"a folder where the file should be", "base/menu.inf", nullptr,
         [] {
             fs::remove("base/menu.inf");
             fs::create_directories("base/menu.inf");
         },
         EISDIR, "base/menu.inf"},
        {"a link to a file in a read-only folder", "base/menu.inf", dropRoot,
         [] {
             fs::remove("base/menu.inf");
             // Joined to the link's folder, this text gives base/../locked/menu.inf, the spelling
             // that the expected error line carries.
             fs::create_symlink("../locked/menu.inf", "base/menu.inf");
             fs::create_directories("locked");
             ASSERT_TRUE(writeFile("locked/menu.inf", "o", 1));
             chmod("locked", 0555);
         },
         EACCES, "base/../locked/menu.inf.tmp (for base/menu.inf)"},
        {"no folder", "gone/menu.inf", nullptr, nullptr, ENOENT, "gone/menu.inf.tmp (for gone/menu.inf)"},
    };
    const std::string old(24, 'o'), fresh(1024, 'n');
    for (const Case& c : cases) {
        ScopedWorkDir dir("save-fail");
        chmod(dir.path().c_str(), 0755);  // so that the unprivileged child reaches base/
        ASSERT_TRUE(writeFile("base/menu.inf", old.data(), old.size()));
        if (c.arrange) c.arrange();
        // Taken after arrange, so it holds the links or folders the case put in place of the old
        // file.
        const std::map<std::string, std::string> before = folder("base");

        const Outcome o = saveInChild(c.path, fresh, c.prepare);
        // Write permission comes back before any assertion can return, so the work folder can be
        // emptied. Where a case has no "locked" folder the second call just fails, and its result
        // is ignored.
        chmod("base", 0755);
        chmod("locked", 0755);
        ASSERT_NE(o.exit, 3) << c.name << ": the child did not end by itself";
        ASSERT_NE(o.exit, 2) << c.name << ": the fixture could not be set up";
        EXPECT_EQ(o.exit, 1) << c.name << ": the save claimed success";
        // Exact equality also rules out a second line or any extra output.
        EXPECT_EQ(o.stderrText, std::string("korvessa: cannot save ") + c.failed + ": " + std::strerror(c.error) + "\n")
            << c.name;
        EXPECT_EQ(folder("base"), before) << c.name << ": the old file changed or a temporary file stayed";
    }
}

}  // namespace
