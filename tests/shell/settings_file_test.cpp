/*
 * Checks how the settings travel between the global settings object and a file of six 32-bit
 * words: resolution index, colour bits, depth bits, sound, music and mouse steering factor.
 * words() and readWords() turn numbers into file bytes and back, so a test can write a file, load
 * it, change settings, save and look at the words that come out. Width and height are not in the
 * file; they follow from the index on loading, and on saving they change it only when applyPressed
 * is set. Each test works in its own folder, which has to exist before the relative paths are
 * used.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "shell/run_flags.h"
#include "support/paths.h"

namespace {

using testsupport::readFile;
using testsupport::ScopedWorkDir;
using testsupport::writeFile;

// Writes each word lowest byte first whatever the host's byte order, so 1 becomes 01 00 00 00. The
// cast to unsigned gives negative words a plain bit pattern to shift: -1 becomes four FF bytes.
std::string words(std::vector<int32_t> v) {
    std::string s;
    for (int32_t w : v)
        for (int b = 0; b < 4; ++b) s.push_back(static_cast<char>((static_cast<uint32_t>(w) >> (8 * b)) & 0xFF));
    return s;
}

// Reverse of words(). The step through uint8_t matters where char is signed: a byte FF would
// otherwise widen to all ones and spoil the higher bytes. A tail of fewer than four bytes is
// ignored, so 14 bytes give three words.
std::vector<int32_t> readWords(const std::string& bytes) {
    std::vector<int32_t> v;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + b])) << (8 * b);
        v.push_back(static_cast<int32_t>(u));
    }
    return v;
}

class SettingsFile : public ::testing::Test {
protected:
    // Does not start from kDefaultSettings, so that defaults found after a load are the work of
    // the load. applyPressed is cleared because a leftover 1 would change the index being saved.
    void SetUp() override {
        settings = GameSettings{};
        applyPressed = 0;
    }
    ScopedWorkDir dir{"settings"};
};

TEST_F(SettingsFile, LoadsWhatTheFileHolds) {
    struct Case {
        const char* name;
        // Words in file order. The expected settings have width and height inserted after the
        // index, so {0, 16, 16, 1, 0, 3} becomes {0, 640, 480, 16, 16, 1, 0, 3}.
        std::vector<int32_t> file;
        GameSettings expected;
        // The expected return value: false only when words are missing. A value outside the
        // accepted ones is replaced and the load still returns true, as with index 3, which
        // becomes 1 with 800 x 600. Any nonzero sound or music word counts as 1, while the mouse
        // factor is taken as it stands, even -2 or 9.
        bool whole;
    } cases[] = {
        {"640 x 480, 16-bit", {0, 16, 16, 1, 0, 3}, {0, 640, 480, 16, 16, 1, 0, 3}, true},
        {"800 x 600", {1, 32, 24, 0, 1, -2}, {1, 800, 600, 32, 24, 0, 1, -2}, true},
        {"1024 x 768", {2, 32, 16, 1, 1, 1}, {2, 1024, 768, 32, 16, 1, 1, 1}, true},
        {"sound word 7 is on", {1, 32, 24, 7, -5, 1}, {1, 800, 600, 32, 24, 1, 1, 1}, true},
        {"resolution 3 takes the default", {3, 16, 16, 1, 1, 1}, {1, 800, 600, 16, 16, 1, 1, 1}, true},
        {"resolution -1 takes the default", {-1, 32, 24, 1, 1, 1}, {1, 800, 600, 32, 24, 1, 1, 1}, true},
        {"colour 24 and depth 32 take the defaults", {0, 24, 32, 1, 1, 1}, {0, 640, 480, 32, 24, 1, 1, 1}, true},
        {"colour 0 and depth 8 take the defaults", {2, 0, 8, 0, 0, 9}, {2, 1024, 768, 32, 24, 0, 0, 9}, true},
        {"empty file", {}, {1, 800, 600, 32, 24, 1, 1, 1}, false},
        {"three words", {0, 16, 16}, {0, 640, 480, 16, 16, 1, 1, 1}, false},
        {"five words", {2, 16, 24, 0, 0}, {2, 1024, 768, 16, 24, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = words(c.file);
        ASSERT_TRUE(writeFile("base/menu.inf", bytes.data(), bytes.size()));
        // Wiped for each case, or a field the load failed to set could pass with the previous
        // case's value.
        settings = GameSettings{};
        EXPECT_EQ(loadSettingsFile(kSettingsFilePath), c.whole) << c.name;
        const GameSettings& e = c.expected;
        EXPECT_EQ(settings.resolutionIndex, e.resolutionIndex) << c.name;
        EXPECT_EQ(settings.screenWidth, e.screenWidth) << c.name;
        EXPECT_EQ(settings.screenHeight, e.screenHeight) << c.name;
        EXPECT_EQ(settings.colourBits, e.colourBits) << c.name;
        EXPECT_EQ(settings.depthBits, e.depthBits) << c.name;
        EXPECT_EQ(settings.soundEnabled, e.soundEnabled) << c.name;
        EXPECT_EQ(settings.musicEnabled, e.musicEnabled) << c.name;
        EXPECT_EQ(settings.mouseSteerFactor, e.mouseSteerFactor) << c.name;
    }
}

TEST_F(SettingsFile, ShortFileCutInsideAWordKeepsOnlyWholeWords) {
    // Four words make 16 bytes; cutting to 14 leaves three whole words and half of the fourth.
    // That word is 0, so padding the fragment would switch the sound off, while treating it as
    // missing gives the default 1.
    std::string bytes = words({0, 16, 16, 0});
    bytes.resize(14);
    ASSERT_TRUE(writeFile("base/menu.inf", bytes.data(), bytes.size()));
    EXPECT_FALSE(loadSettingsFile(kSettingsFilePath));
    EXPECT_EQ(settings.depthBits, 16);
    EXPECT_EQ(settings.soundEnabled, 1) << "the cut word is missing, so the default";
}

// Nothing has been written to the new folder, so the load returns false as for a short file, yet
// leaves usable settings.
TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
    EXPECT_FALSE(loadSettingsFile(kSettingsFilePath));
    EXPECT_EQ(settings.resolutionIndex, kDefaultSettings.resolutionIndex);
    EXPECT_EQ(settings.screenWidth, 800);
    EXPECT_EQ(settings.screenHeight, 600);
    EXPECT_EQ(settings.colourBits, 32);
    EXPECT_EQ(settings.depthBits, 24);
    EXPECT_EQ(settings.soundEnabled, 1);
    EXPECT_EQ(settings.musicEnabled, 1);
    EXPECT_EQ(settings.mouseSteerFactor, 1);
}

TEST_F(SettingsFile, SavesSixWordsAndFlagsAsOneOrZero) {
    const std::string in = words({1, 32, 24, 7, 0, 5});
    ASSERT_TRUE(writeFile("base/menu.inf", in.data(), in.size()));
    // The sound word 7 becomes 1 here, on loading; the mouse factor 5 comes through unchanged.
    loadSettingsFile(kSettingsFilePath);
    ASSERT_TRUE(saveSettingsFile(kSettingsFilePath));
    const std::string out = readFile("base/menu.inf");
    ASSERT_EQ(out.size(), 24u);
    EXPECT_EQ(readWords(out), (std::vector<int32_t>{1, 32, 24, 1, 0, 5}));
}

// Without Apply the index read from the file is saved again, whatever size was picked: 0 stays 0
// with 1024 x 768 chosen. With Apply the index is worked out from the picked size, here 2.
TEST_F(SettingsFile, ResolutionReachesTheFileOnlyThroughApply) {
    struct Case {
        const char* name;
        int32_t readIndex;
        int32_t pickedWidth, pickedHeight;
        bool apply;
        int32_t savedIndex;
    } cases[] = {
        {"picked without Apply", 0, 1024, 768, false, 0},
        {"picked with Apply", 0, 1024, 768, true, 2},
        {"Apply back to 640", 2, 640, 480, true, 0},
        {"Apply at 800", 0, 800, 600, true, 1},
        {"Apply without a change", 1, 800, 600, true, 1},
    };
    for (const Case& c : cases) {
        const std::string in = words({c.readIndex, 32, 24, 1, 1, 1});
        ASSERT_TRUE(writeFile("base/menu.inf", in.data(), in.size()));
        loadSettingsFile(kSettingsFilePath);
        // Only the size is changed; resolutionIndex keeps the value just loaded, which is what
        // tells the two sources apart.
        settings.screenWidth = c.pickedWidth;
        settings.screenHeight = c.pickedHeight;
        settings.colourBits = 16;  // saved whether or not Apply was pressed
        applyPressed = c.apply ? 1 : 0;
        ASSERT_TRUE(saveSettingsFile(kSettingsFilePath));
        const std::vector<int32_t> out = readWords(readFile("base/menu.inf"));
        ASSERT_EQ(out.size(), 6u) << c.name;
        EXPECT_EQ(out[0], c.savedIndex) << c.name;
        EXPECT_EQ(out[1], 16) << c.name;
    }
}

TEST_F(SettingsFile, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    // Writing 24 bytes over the start of these 40 without cutting the file would leave 16 old ones
    // at the end, which the size check would catch.
    const std::string old(40, 'x');  // longer than the new content
    ASSERT_TRUE(writeFile("base/menu.inf", old.data(), old.size()));
    settings = kDefaultSettings;
    ASSERT_TRUE(saveSettingsFile(kSettingsFilePath));
    EXPECT_EQ(readFile("base/menu.inf").size(), 24u);
    int entries = 0;
    // A temporary file left beside menu.inf would make the count 2.
    for (const auto& e : std::filesystem::directory_iterator("base")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFile, UnwritableFolderIsReportedAndNothingIsWritten) {
    settings = kDefaultSettings;
    testing::internal::CaptureStderr();
    // A missing folder fails for every user, including one whom permission bits would not stop.
    // The save must not create it. The message names the temporary file first, as that is the one
    // that could not be opened.
    EXPECT_FALSE(saveSettingsFile("missing-folder/menu.inf"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists("missing-folder"));
    EXPECT_EQ(said, std::string("korvessa: cannot save missing-folder/menu.inf.tmp (for missing-folder/menu.inf): ") + std::strerror(ENOENT) + "\n");
}

TEST_F(SettingsFile, SaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    std::filesystem::create_directories("base");
    std::filesystem::create_directories("home");
    // Differs from the defaults in five of six words, so an untouched target cannot pass for a
    // saved one.
    const std::string old = words({0, 16, 16, 0, 0, 1});
    ASSERT_TRUE(writeFile("home/menu.inf", old.data(), old.size()));
    // A relative link target is resolved from the folder of the link, so from base/ this leads to
    // home/menu.inf.
    std::filesystem::create_symlink("../home/menu.inf", "base/menu.inf");
    settings = kDefaultSettings;
    ASSERT_TRUE(saveSettingsFile(kSettingsFilePath));
    // symlink_status() looks at the link itself where status() would follow it. Renaming a
    // temporary file over base/menu.inf would replace the link with a plain file and leave the
    // target old, so the save has to work on the path the link leads to.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("base/menu.inf")));
    EXPECT_EQ(readWords(readFile("home/menu.inf")), (std::vector<int32_t>{1, 32, 24, 1, 1, 1}));
    EXPECT_FALSE(std::filesystem::exists("home/menu.inf.tmp"));
}

}  // namespace
