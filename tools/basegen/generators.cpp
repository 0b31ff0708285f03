#include "generators.h"

#include "art/contact_sheet.h"
#include "art/sky.h"
#include "art/textures.h"
#include "cars/cars_generator.h"
#include "effects/particle_effects.h"
#include "garage/garage_generator.h"
#include "music/music.h"
#include "pedestrians/pedestrian_generator.h"
#include "sound/sounds.h"
#include "tracks/pedestrian_points.h"
#include "tracks/track_models.h"
#include "video/title_sequence.h"

namespace basegen {

bool generateSettingsFiles(const std::string& baseDir);

// Each content module registers itself here, one line per kind of content.
static const Generator kGenerators[] = {
    {"settings", generateSettingsFiles},
    {"cars", generateCars},
    {"garage", generateGarage},
    {"pedestrians", generatePedestrians},
    {"tracks", generateTracks},
    {"dudes", generatePedestrianPoints},
    {"textures", generateTextures},
    {"sky", generateSky},
    {"effects", generateEffects},
    {"sounds", generateSounds},
    {"music", generateMusic},
    {"video", generateVideo},
    // Reads back every picture written before it: keep it last.
    {"contact", generateContactSheet},
    {nullptr, nullptr},
};

const Generator* allGenerators(int* count) {
    int n = 0;
    while (kGenerators[n].run) ++n;
    *count = n;
    return kGenerators;
}

}  // namespace basegen
