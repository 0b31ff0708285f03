#pragma once
// The pictures the track display models name, shared by all tracks and kept
// in base/maps/textures/. The paths are the ones stored in the materials,
// relative to the game's working directory.
#include <string>

namespace basegen {

enum TrackTexture {
    kTexAsphalt,     // road: u across (0 = left edge), v along, one repeat per road width
    kTexKerb,        // red and white blocks along v
    kTexGrass,
    kTexConcrete,
    kTexWallPark,    // barrier faces: v along the wall, u up it
    kTexWallDocks,
    kTexWallCity,
    kTexMetal,       // lamp posts
    kTexLampHead,
    kTexFacade1,     // building walls with windows
    kTexFacade2,
    kTexFacade3,
    kTexFacade4,
    kTexRoof,
    kTexFoliage,
    kTexBark,
    kTexStartLine,   // chequered
    kTexStand,       // grandstand steps
    kTexGroundPark,  // the land outside the walls
    kTexGroundDocks,
    kTexGroundCity,
    kTexContainer,   // corrugated steel, ribs along u, kContainerColours bands along v
    kTexAsphaltDocks,  // each look's road, kerb, wall and land
    kTexAsphaltCity,
    kTexAsphaltStadium,
    kTexAsphaltHill,
    kTexKerbStadium,
    kTexKerbHill,
    kTexWallStadium,   // advertising boards
    kTexWallHill,      // guard rail
    kTexGroundStadium,
    kTexGroundHill,
    kTexRock,
    kTexPine,
    kTexShopfront,     // lit shop windows under dark storeys
    kTexSign,          // street and advertising signs
    kTexCrane,         // yellow lattice steel
    kTexFloodlight,
    kTrackTextureCount
};

// The container picture holds this many colour bands, one above the other;
// each container takes one.
const int kContainerColours = 4;

// The textures that make one look's road and surroundings.
struct ThemeTextures {
    TrackTexture asphalt, kerb, runoff, wall, ground;
};
const ThemeTextures& themeTextures(int theme);

// "base/maps/textures/<name>.bmp"
const char* trackTexturePath(TrackTexture t);
// The material name that goes with it.
const char* trackTextureName(TrackTexture t);

// Draws every texture into baseDir/maps/textures/; false when one cannot be written.
bool writeTrackTextures(const std::string& baseDir);

}  // namespace basegen
