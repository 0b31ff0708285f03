// The player's own files, base/menu.inf and base/career.inf, written by the
// game's own savers with the default settings and a new career, and only when
// they do not exist yet: once there, they belong to the player.
#include <sys/stat.h>

#include <string>

#include "race/career.h"
#include "shell/settings.h"
#include "shell/run_flags.h"

namespace basegen {

static bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool generateSettingsFiles(const std::string& baseDir) {
    const std::string menuPath = baseDir + "/menu.inf";
    if (!exists(menuPath)) {
        const GameSettings saved = settings;
        const uint8_t savedApply = applyPressed;
        settings = kDefaultSettings;
        applyPressed = 0;
        const bool ok = saveSettingsFile(menuPath.c_str());
        settings = saved;
        applyPressed = savedApply;
        if (!ok) return false;
    }
    const std::string careerPath = baseDir + "/career.inf";
    if (!exists(careerPath)) {
        for (RacePlacing& p : racePlacings) p.flag = 0;
        resetCareer();
        if (!saveCareerFile(careerPath.c_str())) return false;
    }
    return true;
}

}  // namespace basegen
