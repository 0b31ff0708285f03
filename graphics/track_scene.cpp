/*
 * Swaps the shared drawing state between one track and the garage: the two global model pointers,
 * the lamp table, the sky set and the chase camera's heading. Loading fills the display model
 * first and the lamp model second, and touches the lamp table and heading only once both have
 * loaded. A failed file clears both pointers again through deleteModels. Loading overwrites the
 * pointers without deleting what they held, so an unload has to come between two loads.
 */
#include "graphics/track_scene.h"

#include "assets/mesh_model.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "race/chase_camera.h"

Ms3dModel* trackVisualModel = nullptr;
Ms3dModel* trackLightModel = nullptr;
int32_t skySet = 0;

namespace {

const char* const kVisualFiles[20] = {
    "base/maps/1/mapvisual.ms3d",  "base/maps/2/mapvisual.ms3d",  "base/maps/3/mapvisual.ms3d",
    "base/maps/4/mapvisual.ms3d",  "base/maps/5/mapvisual.ms3d",  "base/maps/6/mapvisual.ms3d",
    "base/maps/7/mapvisual.ms3d",  "base/maps/8/mapvisual.ms3d",  "base/maps/9/mapvisual.ms3d",
    "base/maps/10/mapvisual.ms3d", "base/maps/11/mapvisual.ms3d", "base/maps/12/mapvisual.ms3d",
    "base/maps/13/mapvisual.ms3d", "base/maps/14/mapvisual.ms3d", "base/maps/15/mapvisual.ms3d",
    "base/maps/16/mapvisual.ms3d", "base/maps/17/mapvisual.ms3d", "base/maps/18/mapvisual.ms3d",
    "base/maps/19/mapvisual.ms3d", "base/maps/20/mapvisual.ms3d",
};
const char* const kLightFiles[20] = {
    "base/maps/1/light.ms3d",  "base/maps/2/light.ms3d",  "base/maps/3/light.ms3d",  "base/maps/4/light.ms3d",
    "base/maps/5/light.ms3d",  "base/maps/6/light.ms3d",  "base/maps/7/light.ms3d",  "base/maps/8/light.ms3d",
    "base/maps/9/light.ms3d",  "base/maps/10/light.ms3d", "base/maps/11/light.ms3d", "base/maps/12/light.ms3d",
    "base/maps/13/light.ms3d", "base/maps/14/light.ms3d", "base/maps/15/light.ms3d", "base/maps/16/light.ms3d",
    "base/maps/17/light.ms3d", "base/maps/18/light.ms3d", "base/maps/19/light.ms3d", "base/maps/20/light.ms3d",
};

// Deleting null does nothing and the pointers are cleared, so this may run with one model, none,
// or twice in a row.
void deleteModels() {
    delete trackVisualModel;
    trackVisualModel = nullptr;
    delete trackLightModel;
    trackLightModel = nullptr;
}

}  // namespace

TrackFault loadTrackScene(int32_t track) {
    // Set before the range check below, so 21 to 24 change the sky although they are refused as
    // tracks. Track 6 gives (6 - 1) % 4 = 1.
    if (track >= 1 && track <= 24) skySet = (track - 1) % 4;
    if (track < 1 || track > 20) return trackFault("base/maps", "holds no track of that number");
    const char* visualFile = kVisualFiles[track - 1];
    trackVisualModel = new Ms3dModel();
    if (!trackVisualModel->loadFromFile(visualFile)) {
        deleteModels();
        return modelLoadFault(visualFile);
    }
    trackVisualModel->loadMaterialTextures();
    const char* lightFile = kLightFiles[track - 1];
    trackLightModel = new Ms3dModel();
    if (!trackLightModel->loadFromFile(lightFile)) {
        deleteModels();
        return modelLoadFault(lightFile);
    }
    // The lamp table is read from the flat triangles, so they are built first.
    trackLightModel->buildFlatTriangles();
    buildLampTable(trackLightModel);
    cameraHeadingTarget[0] = 1;
    cameraHeadingTarget[1] = 0;
    cameraHeading[0] = -5.5f;
    cameraHeading[1] = -1;
    return trackFault(nullptr, "");
}

void unloadTrackScene() {
    deleteModels();
    // With no garage lamp model the table is not rebuilt and keeps the entries it has.
    if (garageLightModel) {
        garageLightModel->buildFlatTriangles();
        buildLampTable(garageLightModel);
    }
}
