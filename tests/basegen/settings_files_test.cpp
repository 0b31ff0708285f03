/*
 * Runs the settings generator against throwaway folders and checks what it leaves on disk. The
 * first test compares raw bytes, then feeds the files through the game's own loaders, which fill
 * the globals it inspects. The others cover files already present and a folder that isn't there.
 */
#include <gtest/gtest.h>

#include <string>

#include "race/career.h"
#include "shell/settings.h"
#include "support/paths.h"

namespace basegen {
bool generateSettingsFiles(const std::string& baseDir);
}

namespace {

using testsupport::readFile;

TEST(SettingsFilesGenerator, WritesDefaultsThatTheGameReadsBack) {
    const std::string dir = testsupport::makeTempDir("basegen-settings");
    // These differ from the defaults expected below (800 and 250), so the later checks can only
    // pass if the loaders really ran.
    settings.screenWidth = 1234;  // the game's own state is left as it was
    money = 31;
    ASSERT_TRUE(basegen::generateSettingsFiles(dir));
    EXPECT_EQ(settings.screenWidth, 1234);

    // The explicit length keeps the embedded zero bytes; without it the string would end after the
    // first byte.
    EXPECT_EQ(readFile(dir + "/menu.inf"), std::string("\x01\0\0\0\x20\0\0\0\x18\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\0\0", 24));
    const std::string career = readFile(dir + "/career.inf");
    ASSERT_EQ(career.size(), 492u);

    ASSERT_TRUE(loadCareerFile((dir + "/career.inf").c_str()));
    EXPECT_EQ(carUnlocked[0], 1);
    for (int k = 1; k < kCareerCars; ++k) EXPECT_EQ(carUnlocked[k], 0) << k;
    EXPECT_EQ(money, 250);
    EXPECT_EQ(highestCompetition, 0);
    for (const RacePlacing& p : racePlacings) {
        EXPECT_EQ(p.flag, 0);
        EXPECT_EQ(p.place, 0);
    }
    ASSERT_TRUE(loadSettingsFile((dir + "/menu.inf").c_str()));
    EXPECT_EQ(settings.screenWidth, 800);
    testsupport::removeTree(dir);
}

TEST(SettingsFilesGenerator, NeverOverwritesThePlayersFiles) {
    const std::string dir = testsupport::makeTempDir("basegen-keep");
    ASSERT_TRUE(testsupport::writeFile(dir + "/menu.inf", "mine", 4));
    ASSERT_TRUE(testsupport::writeFile(dir + "/career.inf", "career", 6));
    // Finding both files already there counts as success, even though their contents are no valid
    // settings.
    ASSERT_TRUE(basegen::generateSettingsFiles(dir));
    EXPECT_EQ(readFile(dir + "/menu.inf"), "mine");
    EXPECT_EQ(readFile(dir + "/career.inf"), "career");
    testsupport::removeTree(dir);
}

TEST(SettingsFilesGenerator, MissingFolderFails) {
    EXPECT_FALSE(basegen::generateSettingsFiles("/nonexistent-korvessa-folder/base"));
}

}  // namespace
