#pragma once
// The game's own lines in what a run wrote on standard error, where the
// sound libraries write theirs too.
#include <string>
#include <vector>

namespace testsupport {

// Every line that starts with "korvessa:", in order, without its line feed.
std::vector<std::string> gameLines(const std::string& text);

}  // namespace testsupport
