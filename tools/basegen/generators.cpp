#include "generators.h"

#include "tracks/track_models.h"

namespace basegen {

bool generateSettingsFiles(const std::string& baseDir);

// Each content module registers itself here, one line per kind of content.
static const Generator kGenerators[] = {
    {"settings", generateSettingsFiles},
    {"tracks", generateTracks},
    {nullptr, nullptr},
};

const Generator* allGenerators(int* count) {
    int n = 0;
    while (kGenerators[n].run) ++n;
    *count = n;
    return kGenerators;
}

}  // namespace basegen
