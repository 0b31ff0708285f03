#pragma once
// The body texture of a car: paint, glass, lamps, trim and livery on the
// atlas laid out in car_profile.h.
#include <cairo.h>

#include "cars/car_design.h"
#include "writers/image.h"

namespace basegen {
namespace cars {

Image paintCarTexture(const CarDesign& d);

// Copies a cairo ARGB32 surface into a straight-alpha picture.
Image cairoToImage(cairo_surface_t* surface);

}  // namespace cars
}  // namespace basegen
