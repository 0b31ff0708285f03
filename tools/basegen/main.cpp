// basegen: writes every file of the game's base/ folder from source, with fixed
// seeds, so two runs give the same bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "generators.h"

// Runs the generators in table order and stops at the first failure, leaving what was already
// written on disk. Exit status is 2 for a wrong argument count, 1 for a folder or generator
// failure and 0 when all succeed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: basegen OUTPUT_BASE_DIR\n");
        return 2;
    }
    const std::string baseDir = argv[1];
    // The error_code overload reports failure through ec instead of throwing. A folder that
    // already exists is no error, so a rerun works.
    std::error_code ec;
    std::filesystem::create_directories(baseDir, ec);
    if (ec) {
        std::fprintf(stderr, "basegen: cannot create %s: %s\n", baseDir.c_str(), ec.message().c_str());
        return 1;
    }
    int count = 0;
    const basegen::Generator* generators = basegen::allGenerators(&count);
    // steady_clock never jumps backwards, so a time stays non-negative.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!generators[i].run(baseDir)) {
            std::fprintf(stderr, "basegen: %s failed\n", generators[i].name);
            return 1;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("basegen: %-12s %6.2f s\n", generators[i].name, s);
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("basegen: all          %6.2f s\n", total);
    return 0;
}
