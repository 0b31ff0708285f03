// A second run of the generators gives the same bytes as the build's run.
#include <gtest/gtest.h>

#include <filesystem>

#include "art/sky.h"
#include "art/textures.h"
#include "content_files.h"
#include "effects/particle_effects.h"
#include "music/music.h"
#include "sound/sounds.h"
#include "support/paths.h"

// The generators run again into a fresh folder, and each file found there is compared byte for
// byte with the file of the same relative path in the build's folder. The walk covers the fresh
// folder only, so the final count is what notices a file that the second run did not write.
TEST(Determinism, ASecondRunWritesIdenticalFiles) {
    const std::string dir = testsupport::makeTempDir("basegen");
    ASSERT_FALSE(dir.empty());
    const std::string base = dir + "/base";
    ASSERT_TRUE(basegen::generateTextures(base));
    ASSERT_TRUE(basegen::generateSky(base));
    ASSERT_TRUE(basegen::generateEffects(base));
    ASSERT_TRUE(basegen::generateSounds(base));
    ASSERT_TRUE(basegen::generateMusic(base));
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), base).generic_string();
        const std::string fresh = testsupport::readFile(entry.path().string());
        const std::string built = testsupport::readFile(contenttest::baseDir() + "/" + relative);
        // Two empty strings would compare equal, so an empty file has to fail by itself.
        EXPECT_FALSE(fresh.empty()) << relative;
        EXPECT_TRUE(fresh == built) << relative << " differs from the build's copy";
        ++compared;
    }
    // 51 + 11 textures, 20 sky faces, 3 effects, 16 sounds, 5 pieces.
    EXPECT_EQ(compared, 106);
    testsupport::removeTree(dir);
}
