#pragma once
// The content generator's modules. Each kind of content has one generator
// function that writes its files under the given base folder ("build/base").
#include <string>

namespace basegen {

struct Generator {
    const char* name;                              // shown in progress and errors
    bool (*run)(const std::string& baseDir);       // false when a file could not be written
};

// All generators in the order main runs them.
const Generator* allGenerators(int* count);

}  // namespace basegen
