// Checks the generated content of build/base against the loaders; skips until
// the generator has written models there.
#include "assets/mesh_model.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

TEST(BaseContent, EveryGeneratedModelLoads) {
    const fs::path base = fs::path(testsupport::buildDir()) / "base";
    std::vector<fs::path> models;
    std::error_code ec;
    if (fs::is_directory(base, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(base, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".ms3d") models.push_back(entry.path());
    }
    if (models.empty()) GTEST_SKIP() << "no generated models in " << base;

    // Material texture paths are relative to the folder that holds base/.
    const fs::path root = fs::path(testsupport::buildDir());
    for (const fs::path& path : models) {
        auto model = std::make_unique<Ms3dModel>();
        ASSERT_TRUE(model->loadFromFile(path.string().c_str())) << path;
        EXPECT_GT(model->triangleCount, 0) << path;
        for (int i = 0; i < model->materialCount; ++i) {
            const char* texture = model->materials[i].textureFile;
            if (!texture[0]) continue;
            std::string relative = texture;
            for (char& c : relative)
                if (c == '\\') c = '/';
            EXPECT_TRUE(fs::is_regular_file(root / relative)) << path << " names " << texture;
        }
    }
}
