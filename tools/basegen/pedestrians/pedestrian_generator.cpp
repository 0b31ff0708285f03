/*
 * Paints one 256-pixel texture and writes it with ten box models that all share it. paintAtlas
 * fills a 4 x 4 grid of pictures; each kParts row then gives a part's file, its size and the
 * picture for each of its six faces. generatePedestrians builds a box from each row, with partUv
 * called back per vertex to turn position and normal into a spot inside the right picture. The
 * Cell values tie the two halves together: the painter and the mapper both derive column and row
 * from them.
 */
#include "pedestrians/pedestrian_generator.h"

#include <cairo.h>

#include <cmath>

#include "cars/car_paint.h"
#include "cars/shape.h"
#include "writers/image.h"

namespace basegen {

using namespace cars;

namespace {

const int kAtlas = 256;
const float kCell = 0.25f;  // the atlas is 4 x 4 cells

// Picture cells of the atlas, (column, row).
enum Cell {
    // A value is row * 4 + column, so the order here is the layout of the texture: Sleeve is 8,
    // which lands in column 0, row 2. Moving an entry moves its picture and its mapping together,
    // except for Face, whose features are drawn at a fixed corner.
    Face, HairBack, HairSide, HairTop,
    ShirtFront, ShirtBack, ShirtSide, Skin,
    Sleeve, TrouserFront, TrouserSide, ShoeSole,
    ShinFront, ShinSide, Dark, Hand,
};

// The order of the faces must match the indices chosen in partUv.
struct BoxLook {
    Cell faces[6];  // +x, -x, +y, -y, +z (the figure's front), -z
};

// Passed to partUv through its untyped user pointer. The half extents scale a position on the box
// to -1..1.
struct PartUv {
    P3 half;
    BoxLook look;
};

// The largest component of the normal picks the face, with x winning ties, then y. The signs of a
// are chosen so that each side picture reads the right way round from outside: on +x a viewer's
// right is -z, hence -p.z. On the top face the back edge is the top of the picture, on the bottom
// face the front edge is.
void partUv(const P3& p, const P3& n, const void* user, float* s, float* t) {
    const PartUv& u = *static_cast<const PartUv*>(user);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int face;
    float a, b;  // -1..1 across the face, b = -1 at the top of the picture
    if (ax >= ay && ax >= az) {
        face = n.x > 0 ? 0 : 1;
        a = (n.x > 0 ? -p.z : p.z) / u.half.z;
        b = -p.y / u.half.y;
    } else if (ay >= az) {
        face = n.y > 0 ? 2 : 3;
        a = p.x / u.half.x;
        b = (n.y > 0 ? p.z : -p.z) / u.half.z;
    } else {
        face = n.z > 0 ? 4 : 5;
        a = (n.z > 0 ? p.x : -p.x) / u.half.x;
        b = -p.y / u.half.y;
    }
    // The factor 0.47 instead of 0.5 keeps the edges about two pixels inside the cell, so texture
    // filtering does not pick up the neighbouring picture. For Sleeve with a = 1 and b = -1, s is
    // 0.97 * 0.25 = 0.2425 and t is 2.03 * 0.25 = 0.5075.
    const int cell = u.look.faces[face];
    const float col = cell % 4, row = cell / 4;
    *s = (col + 0.5f + 0.47f * a) * kCell;
    *t = (row + 0.5f + 0.47f * b) * kCell;
}

struct PartFile {
    const char* file;
    P3 size;  // the body's box, as built (the table's size times 1.1)
    BoxLook look;
};

// Parts without a picture of their own for the back reuse the side one, as the thighs and legs do.
// The arms end in Hand on their -y face, which continues the skin at the lower end of the Sleeve
// picture.
const PartFile kParts[10] = {
    {"body.ms3d", {0.605f, 0.77f, 0.33f}, {{ShirtSide, ShirtSide, Skin, ShirtSide, ShirtFront, ShirtBack}}},
    {"head.ms3d", {0.44f, 0.385f, 0.22f}, {{HairSide, HairSide, HairTop, Skin, Face, HairBack}}},
    {"right_arm.ms3d", {0.275f, 0.88f, 0.22f}, {{Sleeve, Sleeve, ShirtSide, Hand, Sleeve, Sleeve}}},
    {"left_arm.ms3d", {0.275f, 0.88f, 0.22f}, {{Sleeve, Sleeve, ShirtSide, Hand, Sleeve, Sleeve}}},
    {"right_forearm.ms3d", {0.25f, 0.5f, 0.2f}, {{Hand, Hand, Hand, Hand, Hand, Hand}}},
    {"left_forearm.ms3d", {0.25f, 0.5f, 0.2f}, {{Hand, Hand, Hand, Hand, Hand, Hand}}},
    {"right_thigh.ms3d", {0.297f, 0.77f, 0.22f}, {{TrouserSide, TrouserSide, Dark, Dark, TrouserFront, TrouserSide}}},
    {"left_thigh.ms3d", {0.297f, 0.77f, 0.22f}, {{TrouserSide, TrouserSide, Dark, Dark, TrouserFront, TrouserSide}}},
    {"right_leg.ms3d", {0.33f, 0.88f, 0.33f}, {{ShinSide, ShinSide, Dark, ShoeSole, ShinFront, ShinSide}}},
    {"left_leg.ms3d", {0.33f, 0.88f, 0.33f}, {{ShinSide, ShinSide, Dark, ShoeSole, ShinFront, ShinSide}}},
};

void cellRect(cairo_t* cr, int cell, double r, double g, double b) {
    const double c = kAtlas * kCell;
    cairo_rectangle(cr, (cell % 4) * c, (cell / 4) * c, c, c);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

// Rough stains and tears over a cell.
void grime(cairo_t* cr, int cell, uint32_t seed) {
    // Cells are 64 pixels wide and the centres fall 2 to 61 pixels in, with radii of 1 to 4, so
    // the spots stay almost wholly within their cell. The seed steps through a linear congruential
    // sequence that wraps at 32 bits, which makes the stains the same on every run.
    const double c = kAtlas * kCell;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double x = (cell % 4) * c + (seed >> 8) % 60 + 2, y = (cell / 4) * c + (seed >> 16) % 60 + 2;
        cairo_arc(cr, x, y, 1 + (seed >> 4) % 4, 0, 6.2831853);
        cairo_set_source_rgba(cr, 0.12, 0.08, 0.04, 0.45);
        cairo_fill(cr);
    }
}

// Flat fills come first, details next and grime last, since each step paints over the one before.
// Sleeve, ShinFront and ShinSide get no flat fill here; their two bands further down cover the
// whole cell between them.
Image paintAtlas() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAtlas, kAtlas);
    cairo_t* cr = cairo_create(surface);
    const double c = kAtlas * kCell;
    const double skin[3] = {0.42, 0.5, 0.36};
    const double shirt[3] = {0.42, 0.14, 0.1};
    const double denim[3] = {0.14, 0.18, 0.3};
    const double hair[3] = {0.1, 0.08, 0.06};
    cellRect(cr, Face, skin[0], skin[1], skin[2]);
    cellRect(cr, HairBack, hair[0], hair[1], hair[2]);
    cellRect(cr, HairSide, hair[0], hair[1], hair[2]);
    cellRect(cr, HairTop, hair[0], hair[1], hair[2]);
    cellRect(cr, ShirtFront, shirt[0], shirt[1], shirt[2]);
    cellRect(cr, ShirtBack, shirt[0] * 0.9, shirt[1] * 0.9, shirt[2] * 0.9);
    cellRect(cr, ShirtSide, shirt[0] * 0.85, shirt[1] * 0.85, shirt[2] * 0.85);
    cellRect(cr, Skin, skin[0], skin[1], skin[2]);
    cellRect(cr, TrouserFront, denim[0], denim[1], denim[2]);
    cellRect(cr, TrouserSide, denim[0] * 0.85, denim[1] * 0.85, denim[2] * 0.85);
    cellRect(cr, ShoeSole, 0.08, 0.05, 0.03);
    cellRect(cr, Dark, 0.06, 0.06, 0.06);
    cellRect(cr, Hand, skin[0], skin[1], skin[2]);
    // Face: side hair, sunken eyes, a gaping mouth.
    const double fx = 0, fy = 0;
    cairo_set_source_rgb(cr, hair[0], hair[1], hair[2]);
    cairo_rectangle(cr, fx, fy, c, c * 0.2);
    cairo_fill(cr);
    // Each eye is a dark socket with a small red pupil on top, so the larger circle has to be
    // filled first.
    for (double ex : {0.3, 0.7}) {
        cairo_arc(cr, fx + c * ex, fy + c * 0.42, c * 0.09, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
        cairo_fill(cr);
        cairo_arc(cr, fx + c * ex, fy + c * 0.42, c * 0.03, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.75, 0.15, 0.1);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, fx + c * 0.32, fy + c * 0.68, c * 0.36, c * 0.12);
    cairo_set_source_rgb(cr, 0.12, 0.03, 0.03);
    cairo_fill(cr);
    // Sleeves end above the elbow; the hand end is skin.
    const int sc = Sleeve % 4, sr = Sleeve / 4;
    // The top of the picture maps to the upper end of the arm, so the shirt colour takes the upper
    // 45 percent and skin the remaining 55.
    cairo_rectangle(cr, sc * c, sr * c, c, c * 0.45);
    cairo_set_source_rgb(cr, shirt[0] * 0.85, shirt[1] * 0.85, shirt[2] * 0.85);
    cairo_fill(cr);
    cairo_rectangle(cr, sc * c, sr * c + c * 0.45, c, c * 0.55);
    cairo_set_source_rgb(cr, skin[0], skin[1], skin[2]);
    cairo_fill(cr);
    // Shins: trousers over shoes.
    for (int cell : {ShinFront, ShinSide}) {
        const int col = cell % 4, row = cell / 4;
        cairo_rectangle(cr, col * c, row * c, c, c * 0.8);
        cairo_set_source_rgb(cr, denim[0] * (cell == ShinSide ? 0.85 : 1), denim[1] * (cell == ShinSide ? 0.85 : 1),
                             denim[2] * (cell == ShinSide ? 0.85 : 1));
        cairo_fill(cr);
        cairo_rectangle(cr, col * c, row * c + c * 0.8, c, c * 0.2);
        cairo_set_source_rgb(cr, 0.1, 0.06, 0.03);
        cairo_fill(cr);
    }
    // The seed is raised before each call, so the cells get 28, 35, 42 and so on. Changing the
    // order of this list changes the stains on the cells. Face is included, so its eyes and mouth
    // are stained too.
    uint32_t seed = 21;
    for (int cell : {ShirtFront, ShirtBack, ShirtSide, TrouserFront, TrouserSide, ShinFront, Face}) grime(cr, cell, seed += 7);
    // The drawing context goes first, but the surface keeps its own reference and must live until
    // its pixels have been copied into the image.
    cairo_destroy(cr);
    Image img = cairoToImage(surface);
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace

// Stops at the first file that cannot be written and returns false; files written before that stay
// in place.
bool generatePedestrians(const std::string& baseDir) {
    const std::string dir = baseDir + "/zombies/1/";
    if (!writeBmp(dir + "zombie.bmp", paintAtlas())) return false;
    for (const PartFile& part : kParts) {
        // A fresh shape for each file, so each model holds one part and one material. The texture
        // path is the one stored in the model and does not follow baseDir.
        Shape shape;
        ShapeMaterial m;
        m.name = "zombie";
        m.texture = "base/zombies/1/zombie.bmp";
        const int material = shape.addMaterial(m);
        ShapePart& p = shape.parts[shape.addPart("part", material)];
        // Must outlive the addBox call, which hands its address to partUv. Half the size on either
        // side of the origin centres the box: the body, 0.605 wide, spans -0.3025 to 0.3025 in x.
        PartUv uv{part.size * 0.5f, part.look};
        // Centred on the body's centre, as the physics box is.
        addBox(p, uv.half * -1.0f, uv.half, partUv, &uv);
        if (!writeShape(dir + part.file, shape)) return false;
    }
    return true;
}

}  // namespace basegen
