/*
 * Checks the career save both as bytes on disk and as the globals that hold the career in memory.
 * Each test sets those globals or builds a file of 32-bit words, then saves, loads or starts a new
 * career and compares the result. The globals outlive a test, so the fixture clears them before
 * each one and creates the base folder that the save path needs. A full file is 123 little-endian
 * words, 492 bytes, and the offsets used here follow from their order.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "race/career.h"
#include "support/paths.h"

namespace {

using testsupport::readFile;
using testsupport::ScopedWorkDir;
using testsupport::writeFile;

// Goes through uint8_t because a plain char may be signed and would smear its sign over the higher
// bytes. The bytes 83 FF FF FF give -125. The offset is not checked, so callers assert the file
// size first.
int32_t wordAt(const std::string& bytes, size_t offset) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + b])) << (8 * b);
    return static_cast<int32_t>(u);
}

// The inverse of wordAt, lowest byte first whatever the machine's own byte order.
std::string fileOfWords(const std::vector<int32_t>& words) {
    std::string s;
    for (int32_t w : words)
        for (int b = 0; b < 4; ++b) s.push_back(static_cast<char>((static_cast<uint32_t>(w) >> (8 * b)) & 0xFF));
    return s;
}

// Zeroes everything the file stores. This is not the state of a new career, which has car 0
// unlocked and 250 money, so a test can tell the two apart.
void clearCareer() {
    for (auto& c : carUnlocked) c = 0;
    for (auto& car : tuningBought)
        for (auto& p : car) p = 0;
    for (auto& r : racePlacings) r = RacePlacing{0, 0};
    highestCompetition = careerPoints = money = 0;
}

class CareerFile : public ::testing::Test {
protected:
    void SetUp() override {
        clearCareer();
        selectedCar = 0;
        selectedCompetition = 0;
        selectedRace = 1;
        std::filesystem::create_directories("base");
    }
    // A member is constructed before SetUp runs, so the work folder is in place when base is
    // created.
    ScopedWorkDir dir{"career"};
};

// The blocks follow each other without gaps: 18 cars of 4 bytes end at 72, 18 times 3 packages end
// at 288, 24 placings of 8 bytes end at 480, and three single words make 492.
TEST_F(CareerFile, LayoutByteByByte) {
    carUnlocked[0] = 1;
    carUnlocked[5] = 1;
    carUnlocked[17] = 1;
    // Every entry gets its own value, so a swapped car or package index shows up; car 17 package 2
    // is 1172.
    for (int k = 0; k < kCareerCars; ++k)
        for (int p = 0; p < kTuningPackages; ++p) tuningBought[k][p] = 1000 + 10 * k + p;
    for (int i = 0; i < kRacePlacings; ++i) racePlacings[i] = RacePlacing{static_cast<uint8_t>(i % 2), 2000 + i};
    highestCompetition = 3;
    careerPoints = 700;
    money = -125;
    ASSERT_TRUE(saveCareerFile(kCareerFilePath));
    const std::string f = readFile("base/career.inf");
    ASSERT_EQ(f.size(), 492u);
    for (int k = 0; k < kCareerCars; ++k)
        EXPECT_EQ(wordAt(f, 4 * k), (k == 0 || k == 5 || k == 17) ? 1 : 0) << "car " << k;
    for (int k = 0; k < kCareerCars; ++k)
        for (int p = 0; p < kTuningPackages; ++p)
            EXPECT_EQ(wordAt(f, 72 + 12 * k + 4 * p), 1000 + 10 * k + p) << "car " << k << " package " << p;
    for (int i = 0; i < kRacePlacings; ++i) {
        EXPECT_EQ(wordAt(f, 288 + 8 * i), i % 2) << "flag " << i;
        EXPECT_EQ(wordAt(f, 292 + 8 * i), 2000 + i) << "place " << i;
    }
    EXPECT_EQ(wordAt(f, 480), 3);
    EXPECT_EQ(wordAt(f, 484), 700);
    EXPECT_EQ(wordAt(f, 488), -125);
    // -125 is 0xFFFFFF83, so the low byte comes first and the sign fills the last one.
    EXPECT_EQ(static_cast<uint8_t>(f[488]), 0x83) << "little-endian";
    EXPECT_EQ(static_cast<uint8_t>(f[491]), 0xFF);

    // Without this the checks below would pass on values still in memory from before the save.
    clearCareer();
    ASSERT_TRUE(loadCareerFile(kCareerFilePath));
    EXPECT_EQ(carUnlocked[5], 1);
    EXPECT_EQ(carUnlocked[6], 0);
    EXPECT_EQ(tuningBought[17][2], 1172);
    EXPECT_EQ(racePlacings[23].place, 2023);
    EXPECT_EQ(racePlacings[23].flag, 1);
    EXPECT_EQ(highestCompetition, 3);
    EXPECT_EQ(careerPoints, 700);
    EXPECT_EQ(money, -125);
}

// A new career is both set in memory and written to disk. It clears the places but keeps the
// placings' flags, and it resets the selected car but not the selected competition and race.
TEST_F(CareerFile, NewCareerFile) {
    for (int i = 0; i < kRacePlacings; ++i) racePlacings[i] = RacePlacing{static_cast<uint8_t>(i % 3 == 0), 3};
    for (auto& c : carUnlocked) c = 1;
    tuningBought[4][1] = 1;
    highestCompetition = 4;
    careerPoints = 1500;
    money = 9999;
    selectedCar = 7;
    selectedCompetition = 2;
    selectedRace = 3;
    startNewCareer();

    const std::string f = readFile("base/career.inf");
    ASSERT_EQ(f.size(), 492u);
    EXPECT_EQ(wordAt(f, 0), 1);
    // Words 1 to 17 are the other cars and words 18 to 71 the tuning packages.
    for (int w = 1; w <= 71; ++w) EXPECT_EQ(wordAt(f, 4 * w), 0) << "word " << w;
    for (int i = 0; i < kRacePlacings; ++i) {
        EXPECT_EQ(wordAt(f, 292 + 8 * i), 0) << "place " << i;
        EXPECT_EQ(wordAt(f, 288 + 8 * i), i % 3 == 0 ? 1 : 0) << "the flags stay, " << i;
    }
    EXPECT_EQ(wordAt(f, 480), 0);
    EXPECT_EQ(wordAt(f, 484), 0);
    EXPECT_EQ(wordAt(f, 488), 250);
    EXPECT_EQ(selectedCar, 0);
    EXPECT_EQ(selectedCompetition, 2) << "the race selection stays";
    EXPECT_EQ(selectedRace, 3);
}

TEST_F(CareerFile, NewCareerWithoutAWritableFolderStillResets) {
    std::filesystem::remove_all("base");
    money = 10;
    carUnlocked[3] = 1;
    testing::internal::CaptureStderr();
    startNewCareer();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(money, 250);
    EXPECT_EQ(carUnlocked[3], 0);
    EXPECT_FALSE(std::filesystem::exists("base/career.inf"));
    // The whole text is compared, so nothing else may reach stderr. It names the temporary file
    // because that is the one the save could not open.
    EXPECT_EQ(said, std::string("korvessa: cannot save base/career.inf.tmp (for base/career.inf): ") + std::strerror(ENOENT) + "\n");
}

TEST_F(CareerFile, SaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    std::filesystem::create_directories("home");
    // Filled with 7 so that a 0 in word 0 later proves the old content was replaced.
    const std::string old = fileOfWords(std::vector<int32_t>(123, 7));
    ASSERT_TRUE(writeFile("home/career.inf", old.data(), old.size()));
    // A relative link target is resolved from the link's own folder, base, hence the leading step
    // up.
    std::filesystem::create_symlink("../home/career.inf", "base/career.inf");
    money = 4321;
    ASSERT_TRUE(saveCareerFile(kCareerFilePath));
    // symlink_status looks at the link itself, where status would follow it. Renaming a new file
    // onto the link path would turn it into a plain file and fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("base/career.inf")));
    const std::string f = readFile("home/career.inf");
    ASSERT_EQ(f.size(), 492u);
    EXPECT_EQ(wordAt(f, 488), 4321);
    EXPECT_EQ(wordAt(f, 0), 0);
    EXPECT_FALSE(std::filesystem::exists("home/career.inf.tmp"));
}

// Flags load as 0 or 1, any other non-zero word counting as 1, and are saved that way: 5 goes back
// as 1. Tuning words and places keep their value through load and save, and hasPodiumPlace sorts
// out the bad ones, including an index outside 0 to 23.
TEST_F(CareerFile, OddWordsLoadAsTheyCountAndSaveClean) {
    std::vector<int32_t> words(123, 0);
    words[0] = 5;
    words[1] = -1;
    words[2] = 0;
    words[72 / 4 + 3] = 7;  // car 1 package 0: carried unchanged
    words[288 / 4] = -9;    // flag of placing 0
    words[292 / 4] = 4;     // place of placing 0
    words[292 / 4 + 2] = 2;
    words[292 / 4 + 4] = 0;
    words[292 / 4 + 6] = -3;
    const std::string in = fileOfWords(words);
    ASSERT_TRUE(writeFile("base/career.inf", in.data(), in.size()));
    ASSERT_TRUE(loadCareerFile(kCareerFilePath));
    EXPECT_EQ(carUnlocked[0], 1);
    EXPECT_EQ(carUnlocked[1], 1);
    EXPECT_EQ(carUnlocked[2], 0);
    EXPECT_EQ(racePlacings[0].flag, 1);
    EXPECT_FALSE(hasPodiumPlace(0)) << "a stored 4 counts as not placed";
    EXPECT_TRUE(hasPodiumPlace(1));
    EXPECT_FALSE(hasPodiumPlace(2));
    EXPECT_FALSE(hasPodiumPlace(3)) << "a damaged place is no podium";
    EXPECT_FALSE(hasPodiumPlace(-1));
    EXPECT_FALSE(hasPodiumPlace(24));

    ASSERT_TRUE(saveCareerFile(kCareerFilePath));
    const std::string out = readFile("base/career.inf");
    ASSERT_EQ(out.size(), 492u);
    EXPECT_EQ(wordAt(out, 0), 1);
    EXPECT_EQ(wordAt(out, 4), 1);
    EXPECT_EQ(wordAt(out, 72 + 12), 7);
    EXPECT_EQ(wordAt(out, 288), 1);
    EXPECT_EQ(wordAt(out, 292), 4) << "places are written unchanged";
}

// A file that lacks even one byte is not used in part. The words are all 3, so a partial load
// would leave 3 where the checks expect a new career's 0 or 250.
TEST_F(CareerFile, MissingOrShortFileStartsANewCareer) {
    struct Case {
        const char* name;
        int bytes;  // -1: no file
    } cases[] = {{"missing", -1}, {"empty", 0}, {"one word", 4}, {"one word short", 488}, {"one byte short", 491}};
    std::vector<int32_t> words(123, 3);
    const std::string full = fileOfWords(words);
    for (const Case& c : cases) {
        clearCareer();
        money = 77;
        carUnlocked[9] = 1;
        std::filesystem::remove("base/career.inf");
        if (c.bytes >= 0) {
            ASSERT_TRUE(writeFile("base/career.inf", full.data(), static_cast<size_t>(c.bytes)));
        }
        EXPECT_FALSE(loadCareerFile(kCareerFilePath)) << c.name;
        EXPECT_EQ(carUnlocked[0], 1) << c.name;
        EXPECT_EQ(carUnlocked[9], 0) << c.name;
        EXPECT_EQ(money, 250) << c.name;
        EXPECT_EQ(highestCompetition, 0) << c.name;
        EXPECT_EQ(tuningBought[0][0], 0) << c.name;
        if (c.bytes >= 0) {
            // The new career exists only in memory here, and the short file stays as it was.
            EXPECT_EQ(readFile("base/career.inf").size(), static_cast<size_t>(c.bytes)) << "reading writes nothing";
        }
    }
}

// Values outside 0 to 4 are pulled to the nearer end and the load still succeeds. The lowest
// int32_t is written as a subtraction because 2147483648 does not fit an int.
TEST_F(CareerFile, HighestCompetitionIsKeptInsideTheFiveCompetitions) {
    struct Case {
        int32_t stored, loaded;
    } cases[] = {{0, 0}, {4, 4}, {5, 4}, {1000000, 4}, {-1, 0}, {-2147483647 - 1, 0}};
    for (const Case& c : cases) {
        std::vector<int32_t> words(123, 0);
        words[120] = c.stored;
        const std::string in = fileOfWords(words);
        ASSERT_TRUE(writeFile("base/career.inf", in.data(), in.size()));
        ASSERT_TRUE(loadCareerFile(kCareerFilePath));
        EXPECT_EQ(highestCompetition, c.loaded) << c.stored;
    }
}

TEST_F(CareerFile, LongerFileReadsItsFirst123Words) {
    // Word 122, the money, is the last one read; word 125 lies past the end. The save then shrinks
    // the file from 520 bytes to 492.
    std::vector<int32_t> words(130, 0);
    words[122] = 4321;
    words[125] = 99;
    const std::string in = fileOfWords(words);
    ASSERT_TRUE(writeFile("base/career.inf", in.data(), in.size()));
    ASSERT_TRUE(loadCareerFile(kCareerFilePath));
    EXPECT_EQ(money, 4321);
    ASSERT_TRUE(saveCareerFile(kCareerFilePath));
    EXPECT_EQ(readFile("base/career.inf").size(), 492u) << "replaced whole, not overwritten in place";
}

}  // namespace
