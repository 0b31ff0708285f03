#pragma once
// A review sheet of every picture under base/ (and two mock-ups of the HUD and
// the main menu put together as the game layers them), written as
// base-contact-sheet.png beside the base folder, not inside it.
#include <string>

#include "writers/image.h"

namespace basegen {

// Reads back a BMP or TGA as the writers lay them out (24-bit BMP, type 2 TGA);
// false for anything else.
bool readPicture(const std::string& path, Image* image);

bool generateContactSheet(const std::string& baseDir);

}  // namespace basegen
