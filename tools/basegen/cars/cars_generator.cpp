/*
 * Builds and writes the model and texture files of cars 1 to 18. For each car writeCar fills a
 * body and a wheel shape from its design, then writes two bitmaps and two models into the car's
 * folder. The first failure ends the run, and files already written stay behind.
 */
#include "cars/cars_generator.h"

#include <cstdio>

#include "cars/car_body.h"
#include "cars/car_paint.h"
#include "cars/wheel.h"

namespace basegen {

using namespace cars;

static bool writeCar(const std::string& baseDir, int r) {
    // r counts from 1 and must not exceed 18, the size of the table.
    const CarDesign& d = carDesigns[r - 1];
    const std::string folder = "cars/" + std::to_string(r) + "/";

    Shape body;
    ShapeMaterial paint;
    paint.name = "paint";
    // The path stored in the model starts with base/, while the file itself goes under baseDir.
    paint.texture = "base/" + folder + "body.bmp";
    // Glossy: the body gets the reflection image on top of its texture.
    for (int i = 0; i < 3; ++i) paint.specular[i] = 0.9f;
    paint.shininess = 96;
    buildCarBody(d, body.addMaterial(paint), body);

    Shape wheel;
    ShapeMaterial rubber;
    rubber.name = "wheel";
    rubber.texture = "base/" + folder + "wheel.bmp";
    for (int i = 0; i < 3; ++i) rubber.specular[i] = 0.15f;
    rubber.shininess = 8;
    buildWheel(d, wheel.addMaterial(rubber), wheel);

    const std::string dir = baseDir + "/" + folder;
    if (!writeBmp(dir + "body.bmp", paintCarTexture(d))) return false;
    if (!writeBmp(dir + "wheel.bmp", paintWheelTexture(r))) return false;
    if (!writeShape(dir + "car.ms3d", body)) return false;
    return writeShape(dir + "wheel.ms3d", wheel);
}

bool generateCars(const std::string& baseDir) {
    for (int r = 1; r <= 18; ++r) {
        if (!writeCar(baseDir, r)) {
            std::fprintf(stderr, "basegen: car %d could not be written\n", r);
            return false;
        }
    }
    return true;
}

}  // namespace basegen
