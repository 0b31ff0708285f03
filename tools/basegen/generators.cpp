#include "generators.h"

#include "cars/cars_generator.h"
#include "garage/garage_generator.h"
#include "pedestrians/pedestrian_generator.h"
#include "tracks/track_models.h"

namespace basegen {

bool generateSettingsFiles(const std::string& baseDir);

// Each content module registers itself here, one line per kind of content.
static const Generator kGenerators[] = {
    {"settings", generateSettingsFiles},
    {"cars", generateCars},
    {"garage", generateGarage},
    {"pedestrians", generatePedestrians},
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
