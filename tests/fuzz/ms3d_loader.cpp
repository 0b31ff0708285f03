// Feeds arbitrary bytes to the .ms3d parser and walks whatever it accepts.
#include "assets/mesh_model.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Ms3dModel* model = new Ms3dModel();  // large: reuse one
    if (parseMs3dModel(*model, data, size)) {
        model->buildFlatTriangles();
        model->collectCentroids();
        model->assignTransparencyBands();
        model->sortFlatTriangles(1, 2, 3);
    } else if (model->vertices || model->triangles || model->meshes || model->materials || model->meshCount) {
        __builtin_trap();  // a refused file must leave the model empty
    }
    model->releaseData();
    model->releaseData();
    return 0;
}
