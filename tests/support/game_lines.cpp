/*
 * Splits the text at line feeds and keeps the lines with the game's prefix; a last line without a
 * line feed still counts, and empty text gives none.
 */
#include "support/game_lines.h"

namespace testsupport {

std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("korvessa:", 0) == 0) lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace testsupport
