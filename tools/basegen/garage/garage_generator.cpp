/*
 * Paints the garage pictures with cairo, then builds the room and its clutter as one mesh and the
 * lamps as a second, small one. The generator first writes each picture in the texture table, then
 * selects a material with useTexture before adding the geometry that wears it, so the order of
 * those calls decides what each piece looks like. Lamp fittings and light triangles come from the
 * same lamp table and therefore stay together. Textures use fixed random seeds, so repeated runs
 * draw the same speckles. The first failed write ends the run and leaves the files already written
 * in place.
 */
#include "garage/garage_generator.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "cars/car_paint.h"
#include "cars/stroke_text.h"
#include "models/mesh_builder.h"
#include "writers/image.h"

namespace basegen {

namespace {

// The menu backdrop stands the selected car at the garage origin with its
// wheels on y = -0.93; the camera circles about 10.5 units away.
const float kHalfRoom = 18.0f;
const float kCeiling = 7.5f;
// Must divide the room's width of 36 evenly, here into 9 tiles, because the tile count is
// truncated and a remainder would leave an open strip along two walls.
const float kTileSize = 4.0f;

// --- textures --------------------------------------------------------------

struct Canvas {
    // Both handles are created by the constructor and released only by finish, so each canvas
    // needs exactly one finish call, after the last drawing.
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(int w, int h) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
    }
    Image finish() {
        cairo_destroy(cr);
        Image img = cars::cairoToImage(surface);
        cairo_surface_destroy(surface);
        return img;
    }
};

// Deterministic speckle so concrete and metal are not flat.
uint32_t nextRandom(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly; the lowest simply alternates. As speckle
    // draws four numbers per speck, testing that bit unshifted would give all specks of a picture
    // the same shade.
    return *state >> 8;
}

// Scatters squares of 1 to 3 pixels, each black or of the given grey with about even odds; with
// light 0 they are all black. The seed is a copy, so a picture's pattern depends only on its own
// arguments. The cairo source is left at the last speck's colour, so callers must set theirs
// again.
void speckle(cairo_t* cr, int w, int h, int count, double light, double alpha, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const double x = nextRandom(&seed) % w, y = nextRandom(&seed) % h;
        const double s = 1 + nextRandom(&seed) % 3;
        const double v = (nextRandom(&seed) % 2) ? light : 0.0;
        cairo_set_source_rgba(cr, v, v, v, alpha);
        cairo_rectangle(cr, x, y, s, s);
        cairo_fill(cr);
    }
}

Image floorTexture() {
    Canvas c(256, 256);
    cairo_set_source_rgb(c.cr, 0.11, 0.11, 0.115);
    cairo_paint(c.cr);
    speckle(c.cr, 256, 256, 2500, 0.3, 0.25, 7);
    // Four slabs per tile, with dark joints.
    cairo_set_source_rgb(c.cr, 0.03, 0.03, 0.03);
    // Joints cover pixels 0-2, 127-129 and 254-256, so the outer ones meet those of the
    // neighbouring tile.
    for (double p : {0.0, 127.0, 254.0}) {
        cairo_rectangle(c.cr, p, 0, 2, 256);
        cairo_rectangle(c.cr, 0, p, 256, 2);
    }
    cairo_fill(c.cr);
    // An oil stain.
    cairo_pattern_t* g = cairo_pattern_create_radial(180, 70, 2, 180, 70, 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.35);
    // Cairo extends a gradient's last stop outward, so alpha 0 here is what keeps the full-canvas
    // paint from darkening anything beyond radius 40.
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(c.cr, g);
    cairo_paint(c.cr);
    cairo_pattern_destroy(g);
    return c.finish();
}

Image turntableTexture() {
    // u runs around the disc, v from the rim to the centre.
    Canvas c(256, 128);
    cairo_set_source_rgb(c.cr, 0.16, 0.16, 0.17);
    cairo_paint(c.cr);
    speckle(c.cr, 256, 128, 800, 0.45, 0.2, 11);
    cairo_set_source_rgb(c.cr, 0.06, 0.06, 0.06);
    for (int k = 0; k < 32; ++k) {
        cairo_rectangle(c.cr, k * 8, 0, 1.5, 128);
        cairo_fill(c.cr);
    }
    // Rim band: yellow and black, then a dark ring.
    for (int k = 0; k < 32; ++k) {
        // An even number of 8-pixel blocks fills the 256 pixels, starting black and ending yellow,
        // so the alternation carries on where the picture meets itself. Drawn after the radial
        // lines to cover their outer ends.
        if (k % 2) cairo_set_source_rgb(c.cr, 0.55, 0.42, 0.05);
        else cairo_set_source_rgb(c.cr, 0.05, 0.05, 0.05);
        cairo_rectangle(c.cr, k * 8, 0, 8, 14);
        cairo_fill(c.cr);
    }
    cairo_set_source_rgb(c.cr, 0.04, 0.04, 0.04);
    cairo_rectangle(c.cr, 0, 14, 256, 4);
    cairo_fill(c.cr);
    return c.finish();
}

Image wallTexture() {
    Canvas c(256, 512);
    cairo_set_source_rgb(c.cr, 0.13, 0.135, 0.14);
    cairo_paint(c.cr);
    // Corrugated sheet: vertical ribs.
    for (int k = 0; k < 16; ++k) {
        // Each 16-pixel rib starts and ends in the same dark shade, so ribs join without a step,
        // also across the panel edge. The sheet takes rows 0-440, the band 28 more and the plinth
        // the last 44, which makes 512.
        cairo_pattern_t* g = cairo_pattern_create_linear(k * 16, 0, k * 16 + 16, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.08, 0.085, 0.09);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.17, 0.175, 0.18);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.085, 0.09);
        cairo_set_source(c.cr, g);
        cairo_rectangle(c.cr, k * 16, 0, 16, 440);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
    speckle(c.cr, 256, 440, 1200, 0.0, 0.3, 5);
    // Hazard band and a dark plinth at the bottom.
    cairo_rectangle(c.cr, 0, 440, 256, 28);
    // Clipping limits the full paint to the band and trims the stripes; without the reset further
    // down, the plinth would not be drawn.
    cairo_clip(c.cr);
    cairo_set_source_rgb(c.cr, 0.05, 0.05, 0.05);
    cairo_paint(c.cr);
    cairo_set_source_rgb(c.cr, 0.6, 0.46, 0.05);
    // Stripes repeat every 32 pixels, which divides 256, so the band tiles. The one for k = 7 ends
    // at x = 268 on top and is cut at 256; k = -1 reaches from -4 to 12 there and supplies the
    // missing piece at the left edge.
    for (int k = -2; k < 12; ++k) {
        cairo_move_to(c.cr, k * 32, 468);
        cairo_line_to(c.cr, k * 32 + 16, 468);
        cairo_line_to(c.cr, k * 32 + 44, 440);
        cairo_line_to(c.cr, k * 32 + 28, 440);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
    }
    cairo_reset_clip(c.cr);
    cairo_set_source_rgb(c.cr, 0.06, 0.06, 0.065);
    cairo_rectangle(c.cr, 0, 468, 256, 44);
    cairo_fill(c.cr);
    return c.finish();
}

Image ceilingTexture() {
    Canvas c(128, 128);
    cairo_set_source_rgb(c.cr, 0.07, 0.07, 0.075);
    cairo_paint(c.cr);
    speckle(c.cr, 128, 128, 300, 0.2, 0.2, 3);
    cairo_set_source_rgb(c.cr, 0.03, 0.03, 0.03);
    // Only the top and left edges get a joint, since the next tile provides the other two.
    cairo_rectangle(c.cr, 0, 0, 128, 3);
    cairo_rectangle(c.cr, 0, 0, 3, 128);
    cairo_fill(c.cr);
    return c.finish();
}

Image steelTexture() {
    Canvas c(64, 64);
    cairo_set_source_rgb(c.cr, 0.2, 0.21, 0.22);
    cairo_paint(c.cr);
    speckle(c.cr, 64, 64, 200, 0.5, 0.15, 9);
    return c.finish();
}

Image lampTexture() {
    Canvas c(64, 64);
    cairo_set_source_rgb(c.cr, 0.1, 0.1, 0.1);
    cairo_paint(c.cr);
    cairo_set_source_rgb(c.cr, 1.0, 0.97, 0.88);
    cairo_rectangle(c.cr, 6, 6, 52, 52);
    cairo_fill(c.cr);
    return c.finish();
}

Image cabinetTexture() {
    Canvas c(128, 128);
    cairo_set_source_rgb(c.cr, 0.45, 0.05, 0.04);
    cairo_paint(c.cr);
    // Six drawers at a pitch of 20 pixels: a dark gap at the top of each and a handle 6 pixels
    // below it, the last pair at rows 108 and 114.
    for (int k = 0; k < 6; ++k) {
        cairo_set_source_rgb(c.cr, 0.2, 0.02, 0.02);
        cairo_rectangle(c.cr, 6, 8 + k * 20, 116, 2);
        cairo_fill(c.cr);
        cairo_set_source_rgb(c.cr, 0.6, 0.6, 0.6);
        cairo_rectangle(c.cr, 48, 14 + k * 20, 32, 3);
        cairo_fill(c.cr);
    }
    return c.finish();
}

Image tyreTexture() {
    Canvas c(128, 64);
    cairo_set_source_rgb(c.cr, 0.06, 0.06, 0.06);
    cairo_paint(c.cr);
    cairo_set_source_rgb(c.cr, 0.025, 0.025, 0.025);
    for (int k = 0; k < 32; ++k) {
        cairo_rectangle(c.cr, k * 4, 22, 1.5, 20);
        cairo_fill(c.cr);
    }
    return c.finish();
}

Image barrelTexture() {
    Canvas c(128, 128);
    cairo_set_source_rgb(c.cr, 0.08, 0.16, 0.32);
    cairo_paint(c.cr);
    speckle(c.cr, 128, 128, 300, 0.0, 0.35, 13);
    cairo_set_source_rgb(c.cr, 0.04, 0.08, 0.16);
    for (double y : {30.0, 90.0}) {
        cairo_rectangle(c.cr, 0, y, 128, 5);
        cairo_fill(c.cr);
    }
    return c.finish();
}

Image benchTexture() {
    Canvas c(128, 128);
    cairo_set_source_rgb(c.cr, 0.22, 0.14, 0.07);
    cairo_paint(c.cr);
    uint32_t seed = 17;
    for (int k = 0; k < 60; ++k) {
        // Rows may repeat, and because each line is half transparent, repeated ones come out
        // darker, which varies the grain.
        const double y = nextRandom(&seed) % 128;
        cairo_set_source_rgba(c.cr, 0.1, 0.06, 0.03, 0.5);
        cairo_rectangle(c.cr, 0, y, 128, 1);
        cairo_fill(c.cr);
    }
    return c.finish();
}

Image bannerTexture() {
    Canvas c(512, 128);
    cairo_set_source_rgb(c.cr, 0.05, 0.05, 0.06);
    cairo_paint(c.cr);
    cairo_set_source_rgb(c.cr, 0.5, 0.08, 0.05);
    cairo_rectangle(c.cr, 0, 100, 512, 10);
    cairo_fill(c.cr);
    cairo_set_source_rgb(c.cr, 0.55, 0.55, 0.58);
    // The lettering fills rows 23 to 81, clear of the red bar at 100. Of the letters, only A, E,
    // K, O, R, S and V have glyphs, so a different sign may need new ones.
    cars::strokeText(c.cr, "KORVESSA", 256, 52, 58, 10, 0.2);
    return c.finish();
}

// --- geometry --------------------------------------------------------------

struct GarageTextures {
    const char* file;
    Image (*paint)();
};

// The names must match those given to useTexture, which only stores a path and does not check that
// a picture was painted for it.
const GarageTextures kTextures[] = {
    {"floor.bmp", floorTexture},       {"turntable.bmp", turntableTexture}, {"wall.bmp", wallTexture},
    {"ceiling.bmp", ceilingTexture},   {"steel.bmp", steelTexture},         {"lamp.bmp", lampTexture},
    {"cabinet.bmp", cabinetTexture},   {"tyre.bmp", tyreTexture},           {"barrel.bmp", barrelTexture},
    {"bench.bmp", benchTexture},       {"banner.bmp", bannerTexture},
};

// The material is named after the file up to its first dot, so floor.bmp becomes floor. The stored
// path always starts with base/garage/, whatever baseDir the pictures are written to.
int useTexture(Mesh& mesh, const char* file) {
    std::string name(file);
    name = name.substr(0, name.find('.'));
    return mesh.material(name, std::string("base/garage/") + file);
}

void tiledFloor(Mesh& mesh, float y) {
    const int n = static_cast<int>(2 * kHalfRoom / kTileSize);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float x0 = -kHalfRoom + i * kTileSize, x1 = x0 + kTileSize;
            const float z0 = -kHalfRoom + j * kTileSize, z1 = z0 + kTileSize;
            // Corners run counter-clockwise seen from above, so the floor faces up. Each tile
            // carries the whole picture from 0 to 1.
            mesh.flatQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
        }
    }
}

void tiledCeiling(Mesh& mesh, float y) {
    const int n = static_cast<int>(2 * kHalfRoom / kTileSize);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float x0 = -kHalfRoom + i * kTileSize, x1 = x0 + kTileSize;
            const float z0 = -kHalfRoom + j * kTileSize, z1 = z0 + kTileSize;
            // The opposite corner order from the floor makes this face down into the room.
            mesh.flatQuad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
        }
    }
}

// The four walls, panel by panel, facing into the room.
void walls(Mesh& mesh, float floorY) {
    // On each wall the first two corners run left to right along the floor as seen from inside,
    // which is why front and left go from a1 to a0 and the other two from a0 to a1. Texture v is 1
    // at the floor and 0 at the ceiling, putting the hazard band at the bottom.
    const int n = static_cast<int>(2 * kHalfRoom / kTileSize);
    const float h = kHalfRoom;
    for (int i = 0; i < n; ++i) {
        const float a0 = -h + i * kTileSize, a1 = a0 + kTileSize;
        // Back (z = -h), front (z = +h), left (x = -h), right (x = +h).
        mesh.flatQuad({a0, floorY, -h}, {a1, floorY, -h}, {a1, kCeiling, -h}, {a0, kCeiling, -h}, {0, 1}, {1, 1},
                      {1, 0}, {0, 0});
        mesh.flatQuad({a1, floorY, h}, {a0, floorY, h}, {a0, kCeiling, h}, {a1, kCeiling, h}, {0, 1}, {1, 1},
                      {1, 0}, {0, 0});
        mesh.flatQuad({-h, floorY, a1}, {-h, floorY, a0}, {-h, kCeiling, a0}, {-h, kCeiling, a1}, {0, 1}, {1, 1},
                      {1, 0}, {0, 0});
        mesh.flatQuad({h, floorY, a0}, {h, floorY, a1}, {h, kCeiling, a1}, {h, kCeiling, a0}, {0, 1}, {1, 1},
                      {1, 0}, {0, 0});
    }
}

void tyreStack(Mesh& mesh, float x, float z, float floorY, int count) {
    for (int k = 0; k < count; ++k) {
        Mesh tyre;
        // Taking over the material list and the current choice gives the new triangles the same
        // material indices as the mesh they are appended to.
        tyre.materials = mesh.materials;
        tyre.use(mesh.current());
        const float y0 = 0.0f, t = 0.3f;
        addLathe(tyre, {{0.28f, y0 + t}, {0.3f, y0 + t}, {0.42f, y0 + t - 0.01f}, {0.46f, y0 + t * 0.5f},
                        {0.42f, y0 + 0.01f}, {0.3f, y0}, {0.28f, y0}, {0.28f, y0 + t}},
                 16, 4.0f);
        // The profile runs top to bottom on the inside, so flip it to face out.
        for (MeshTriangle& tri : tyre.triangles) {
            // Swapping two corners reverses only the winding; the stored normals have to be
            // negated as well, or the faces would be shaded as if seen from behind.
            std::swap(tri.c[1], tri.c[2]);
            for (MeshCorner& c : tri.c) c.n = -c.n;
        }
        // The turn comes before the move, so each tyre spins about its own axis instead of
        // swinging around the room. The step equals the thickness of 0.3, so tyres rest on each
        // other: five reach 1.5 above the floor.
        mesh.append(tyre, Transform::rotationY(0.4f * k).then(Transform::translation({x, floorY + k * t, z})));
    }
}

void barrel(Mesh& mesh, float x, float z, float floorY) {
    Mesh b;
    b.materials = mesh.materials;
    b.use(mesh.current());
    // The outer wall runs upward here, so the faces already point out and need no flip, unlike the
    // tyre. Starting and ending at radius 0 closes both ends.
    addLathe(b, {{0.0f, 0.0f}, {0.42f, 0.0f}, {0.45f, 0.65f}, {0.42f, 1.3f}, {0.0f, 1.3f}}, 16, 2.0f);
    mesh.append(b, Transform::translation({x, floorY, z}));
}

}  // namespace

// Each row holds the position, then the colour. Rods run from y + 0.25 up to the beams' underside
// at 6.9, so a lamp has to stay below 6.65.
const GarageLamp garageLamps[kGarageLampCount] = {
    // Warm key lights on the camera's side, cooler ones beyond the car.
    {-3.2f, 5.0f, 3.0f, 1.0f, 0.92f, 0.78f},
    {3.2f, 5.0f, 3.0f, 1.0f, 0.92f, 0.78f},
    {-3.6f, 5.4f, -3.2f, 0.7f, 0.78f, 1.0f},
    {3.6f, 5.4f, -3.2f, 0.7f, 0.78f, 1.0f},
};

bool generateGarage(const std::string& baseDir) {
    const std::string dir = baseDir + "/garage/";
    for (const GarageTextures& t : kTextures)
        if (!writeBmp(dir + t.file, t.paint())) return false;

    Mesh mesh;
    const float floorY = kGarageFloorY - 0.03f;  // the turntable stands 3 cm proud of the floor
    useTexture(mesh, "floor.bmp");
    tiledFloor(mesh, floorY);
    useTexture(mesh, "turntable.bmp");
    // The short vertical step forms the rim, and the disc then runs inward to the centre at the
    // height of kGarageFloorY.
    addLathe(mesh, {{4.6f, floorY}, {4.6f, kGarageFloorY}, {0.0f, kGarageFloorY}}, 40, 8.0f);
    useTexture(mesh, "wall.bmp");
    walls(mesh, floorY);
    useTexture(mesh, "ceiling.bmp");
    tiledCeiling(mesh, kCeiling);

    // Roof beams and the lamp fittings hanging from them.
    useTexture(mesh, "steel.bmp");
    for (float x : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
        addBox(mesh, {x - 0.2f, kCeiling - 0.6f, -kHalfRoom}, {x + 0.2f, kCeiling, kHalfRoom}, 0.5f);
    for (const GarageLamp& l : garageLamps) {
        // A thin rod down from beam height, then the housing. The glowing panel added later fills
        // the 0.04 just beneath the housing, at y + 0.08 to y + 0.12.
        addBox(mesh, {l.x - 0.03f, l.y + 0.25f, l.z - 0.03f}, {l.x + 0.03f, kCeiling - 0.6f, l.z + 0.03f}, 1.0f);
        addBox(mesh, {l.x - 0.8f, l.y + 0.12f, l.z - 0.25f}, {l.x + 0.8f, l.y + 0.25f, l.z + 0.25f}, 1.0f);
    }
    useTexture(mesh, "lamp.bmp");
    for (const GarageLamp& l : garageLamps)
        addBox(mesh, {l.x - 0.7f, l.y + 0.08f, l.z - 0.18f}, {l.x + 0.7f, l.y + 0.12f, l.z + 0.18f}, 0.0f);

    // Workshop clutter along the walls.
    useTexture(mesh, "cabinet.bmp");
    // Furniture stands 0.05 off the wall so that its back does not share a plane with it, which
    // would flicker when drawn.
    for (float x : {-9.0f, -7.4f, 11.0f})
        addBox(mesh, {x, floorY, -kHalfRoom + 0.05f}, {x + 1.4f, floorY + 1.8f, -kHalfRoom + 0.85f}, 0.0f);
    addBox(mesh, {kHalfRoom - 0.85f, floorY, 4.0f}, {kHalfRoom - 0.05f, floorY + 1.6f, 5.4f}, 0.0f);
    useTexture(mesh, "bench.bmp");
    addBox(mesh, {2.0f, floorY + 1.0f, -kHalfRoom + 0.05f}, {7.0f, floorY + 1.12f, -kHalfRoom + 1.1f}, 0.5f);
    addBox(mesh, {-kHalfRoom + 0.05f, floorY + 1.0f, -6.0f}, {-kHalfRoom + 1.1f, floorY + 1.12f, -1.0f}, 0.5f);
    useTexture(mesh, "steel.bmp");
    // Legs end at floorY + 1.0, exactly the underside of the bench tops, and sit within their
    // ends: 2.1 to 6.9 under a top from 2 to 7.
    for (float x : {2.1f, 6.8f})
        addBox(mesh, {x, floorY, -kHalfRoom + 0.15f}, {x + 0.1f, floorY + 1.0f, -kHalfRoom + 1.0f}, 1.0f);
    for (float z : {-5.9f, -1.2f})
        addBox(mesh, {-kHalfRoom + 0.15f, floorY, z}, {-kHalfRoom + 1.0f, floorY + 1.0f, z + 0.1f}, 1.0f);
    // Shelving on the right wall.
    for (float y : {0.6f, 1.6f, 2.6f})
        addBox(mesh, {kHalfRoom - 0.9f, floorY + y, -10.0f}, {kHalfRoom - 0.05f, floorY + y + 0.06f, -4.0f}, 0.5f);
    useTexture(mesh, "tyre.bmp");
    // Tyres have an outer radius of 0.46, so neighbouring stacks need centres more than 0.92
    // apart; the first two are about 1.3 apart.
    tyreStack(mesh, -14.5f, -14.5f, floorY, 5);
    tyreStack(mesh, -13.4f, -15.2f, floorY, 3);
    tyreStack(mesh, 14.8f, 13.5f, floorY, 4);
    tyreStack(mesh, -15.0f, 9.0f, floorY, 2);
    useTexture(mesh, "barrel.bmp");
    barrel(mesh, 15.2f, -15.0f, floorY);
    barrel(mesh, 14.1f, -15.6f, floorY);
    barrel(mesh, -15.4f, 13.8f, floorY);
    useTexture(mesh, "banner.bmp");
    // Measures 10 by 2.5, the same 4:1 shape as its 512 by 128 picture, so the letters are not
    // stretched. It hangs 0.05 in front of the back wall.
    mesh.flatQuad({-5.0f, 3.0f, -kHalfRoom + 0.05f}, {5.0f, 3.0f, -kHalfRoom + 0.05f},
                  {5.0f, 5.5f, -kHalfRoom + 0.05f}, {-5.0f, 5.5f, -kHalfRoom + 0.05f}, {0, 1}, {1, 1}, {1, 0}, {0, 0});
    if (!writeMesh(dir + "garage.ms3d", mesh)) return false;

    // The lamp model: one small level triangle per lamp, centred on the lamp.
    Mesh lamps;
    for (int i = 0; i < kGarageLampCount; ++i) {
        const GarageLamp& l = garageLamps[i];
        // One material per lamp, numbered from lamp0, carries that lamp's colour.
        lamps.use(lamps.lampMaterial("lamp" + std::to_string(i), l.r, l.g, l.b));
        const float s = 0.2f;
        // The third corner lies 2 * s out to balance the two at -s: x offsets of -0.2, -0.2 and
        // 0.4 average to 0, as do the z offsets, so the mean of the corners is the lamp position
        // itself.
        lamps.flatTriangle({l.x - s, l.y, l.z - s}, {l.x - s, l.y, l.z + s}, {l.x + 2 * s, l.y, l.z}, {0, 0}, {0, 1},
                           {1, 0.5f});
    }
    return writeMesh(dir + "light.ms3d", lamps);
}

}  // namespace basegen
