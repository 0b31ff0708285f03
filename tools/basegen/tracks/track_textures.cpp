/*
 * Paints the circuits' textures with cairo from fixed colours and seeds and writes them as BMP
 * files. A painter layers shapes on a Canvas from back to front, copies the result into an Image
 * and in most cases ends with addNoise(), which works on that copy. writeTrackTextures() runs the
 * painters first, one slot per texture, and then saves the slots to the paths in kTextures. A
 * picture, its path and its name are tied together only by their shared TrackTexture index.
 */
#include "tracks/track_textures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tracks/track_layouts.h"
#include "writers/image.h"

namespace basegen {

namespace {

struct TextureInfo {
    const char* name;
    const char* path;
};

// Indexed by TrackTexture, so the rows must stand in the order of that enum: a swapped pair still
// compiles but saves each picture under the other's path. Too few rows would leave null pointers
// at the end. Each path must begin with "base/", since writeTrackTextures() skips its first five
// characters.
const TextureInfo kTextures[kTrackTextureCount] = {
    {"asphalt", "base/maps/textures/asphalt.bmp"},
    {"kerb", "base/maps/textures/kerb.bmp"},
    {"grass", "base/maps/textures/grass.bmp"},
    {"concrete", "base/maps/textures/concrete.bmp"},
    {"wall_park", "base/maps/textures/wall_park.bmp"},
    {"wall_docks", "base/maps/textures/wall_docks.bmp"},
    {"wall_city", "base/maps/textures/wall_city.bmp"},
    {"metal", "base/maps/textures/metal.bmp"},
    {"lamphead", "base/maps/textures/lamphead.bmp"},
    {"facade1", "base/maps/textures/facade1.bmp"},
    {"facade2", "base/maps/textures/facade2.bmp"},
    {"facade3", "base/maps/textures/facade3.bmp"},
    {"facade4", "base/maps/textures/facade4.bmp"},
    {"roof", "base/maps/textures/roof.bmp"},
    {"foliage", "base/maps/textures/foliage.bmp"},
    {"bark", "base/maps/textures/bark.bmp"},
    {"startline", "base/maps/textures/startline.bmp"},
    {"stand", "base/maps/textures/stand.bmp"},
    {"ground_park", "base/maps/textures/ground_park.bmp"},
    {"ground_docks", "base/maps/textures/ground_docks.bmp"},
    {"ground_city", "base/maps/textures/ground_city.bmp"},
    {"container", "base/maps/textures/container.bmp"},
    {"asphalt_docks", "base/maps/textures/asphalt_docks.bmp"},
    {"asphalt_city", "base/maps/textures/asphalt_city.bmp"},
    {"asphalt_stadium", "base/maps/textures/asphalt_stadium.bmp"},
    {"asphalt_hill", "base/maps/textures/asphalt_hill.bmp"},
    {"kerb_stadium", "base/maps/textures/kerb_stadium.bmp"},
    {"kerb_hill", "base/maps/textures/kerb_hill.bmp"},
    {"wall_stadium", "base/maps/textures/wall_stadium.bmp"},
    {"wall_hill", "base/maps/textures/wall_hill.bmp"},
    {"ground_stadium", "base/maps/textures/ground_stadium.bmp"},
    {"ground_hill", "base/maps/textures/ground_hill.bmp"},
    {"rock", "base/maps/textures/rock.bmp"},
    {"pine", "base/maps/textures/pine.bmp"},
    {"shopfront", "base/maps/textures/shopfront.bmp"},
    {"sign", "base/maps/textures/sign.bmp"},
    {"crane", "base/maps/textures/crane.bmp"},
    {"floodlight", "base/maps/textures/floodlight.bmp"},
};

// One row per theme number, picked by themeTextures(). Textures may be shared between rows, as the
// first three share kTexKerb, or within a row, as the last two use their ground texture for both
// the third and the fifth entry.
const ThemeTextures kThemeTextures[kThemeCount] = {
    {kTexAsphalt, kTexKerb, kTexGrass, kTexWallPark, kTexGroundPark},
    {kTexAsphaltDocks, kTexKerb, kTexConcrete, kTexWallDocks, kTexGroundDocks},
    {kTexAsphaltCity, kTexKerb, kTexConcrete, kTexWallCity, kTexGroundCity},
    {kTexAsphaltStadium, kTexKerbStadium, kTexGroundStadium, kTexWallStadium, kTexGroundStadium},
    {kTexAsphaltHill, kTexKerbHill, kTexGroundHill, kTexWallHill, kTexGroundHill},
};

// Fixed-seed generator so every run draws the same pictures.
struct Rng {
    // Must not be zero: the shifts and xors in next() would then give zero for ever.
    uint32_t state;
    // The large odd factor drives neighbouring seeds such as 11 and 12 far apart, and the added
    // constant keeps seed 0 from producing state 0; it starts at 12345 instead.
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    // A 32-bit xorshift step. Each call moves the state on, so adding or removing one draw in a
    // painter changes everything that painter draws from the same Rng afterwards.
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 up to but not
    // including 1 and never rounds up to 1.
    float unit() { return (next() & 0xFFFFFF) / 16777216.0f; }
};

// A cairo drawing surface that turns into a basegen::Image.
class Canvas {
public:
    // Holds one cairo surface and one context for its whole life, so helpers take it by reference;
    // a copied Canvas would release both a second time.
    Canvas(int w, int h) : w_(w), h_(h) {
        // RGB24 still takes four bytes per pixel, with the top byte unused; image() relies on that
        // layout.
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cr_ = cairo_create(surface_);
    }
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    cairo_t* cr() { return cr_; }
    // Covers the whole surface, wiping out what was drawn before, so it belongs at the start of a
    // picture.
    void fill(double r, double g, double b) {
        cairo_set_source_rgb(cr_, r, g, b);
        cairo_paint(cr_);
    }
    // Replaces the context's current colour as well as painting. Code that sets a line colour and
    // strokes later must not call this in between. Whole-number coordinates fall on pixel borders
    // and give sharp edges.
    void rect(double x, double y, double w, double h, double r, double g, double b) {
        cairo_set_source_rgb(cr_, r, g, b);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    Image image() {
        // Cairo may hold back drawing; without the flush the bytes read below could lack the last
        // shapes.
        cairo_surface_flush(surface_);
        Image img(w_, h_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        // Rows are stepped by cairo's stride, which may be larger than the width times four.
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                uint32_t px;
                // Each pixel is one native-endian 32-bit number, so it is loaded whole and split
                // by shifts, which works in either byte order. 0x00FF8000 becomes red 255, green
                // 128, blue 0.
                std::memcpy(&px, data + y * stride + x * 4, 4);
                uint8_t* o = img.pixel(x, y);
                o[0] = static_cast<uint8_t>(px >> 16);
                o[1] = static_cast<uint8_t>(px >> 8);
                o[2] = static_cast<uint8_t>(px);
                // The source has no alpha, so every pixel is made opaque.
                o[3] = 255;
            }
        return img;
    }

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Grain: each pixel brightened or darkened by up to amount (0..255).
void addNoise(Image& img, int amount, uint32_t seed) {
    Rng rng(seed);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // An amount of 16 gives whole steps from -16 to 15. One draw serves all three
            // channels, so the grain changes brightness and hardly touches the hue.
            const int d = static_cast<int>(rng.unit() * 2 * amount) - amount;
            uint8_t* p = img.pixel(x, y);
            // Clamped before the cast, or a bright 250 raised by 15 would wrap round to 9 and show
            // as a dark speck.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(p[c] + d, 0, 255));
        }
}

// Scattered soft blotches for natural surfaces.
void blotches(Canvas& c, int count, double minR, double maxR, double r, double g, double b, double alpha, uint32_t seed,
              int w, int h) {
    // Has its own generator, so changing the number of blotches in one call does not move those of
    // another call or a painter's other random marks.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Draws x, y and radius in that order. On a 256 picture a blotch at x = 250 with radius 20
        // runs 14 pixels over the right edge, and its copy at x = -6 fills those same 14 pixels on
        // the left. This needs w and h to match the canvas size and radii smaller than it.
        const double x = rng.unit() * w, y = rng.unit() * h, rad = minR + rng.unit() * (maxR - minR);
        // Drawn at the wrapped positions too, so the texture tiles.
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                cairo_set_source_rgba(c.cr(), r, g, b, alpha);
                cairo_arc(c.cr(), x + ox * w, y + oy * h, rad, 0, 6.2831853);
                cairo_fill(c.cr());
            }
    }
}

// Road markings of one look.
struct RoadStyle {
    // The tint is added to blue alone: shade 0.24 with tint -0.02 gives blue 0.22, a warmer grey,
    // while a positive tint is colder. The styles in writeTrackTextures() are filled in by
    // position, so the field order here matters.
    double shade, tint;          // base grey and its warmth
    int centre;                  // 0 none, 1 white dash, 2 double yellow, 3 yellow line
    double edge[3];              // edge line colour
    bool edgeDashed;
    // First of four seeds in a row: asphalt() uses it up to seed + 3 for patches, repairs, worn
    // paint and grain.
    uint32_t seed;
};

// Asphalt with grain, patches, darker wheel tracks and the look's lines.
Image asphalt(const RoadStyle& st) {
    // The order of layers matters: the wheel tracks come before the lines so that they don't
    // darken the paint, and the small road-coloured blotches come after the lines so that they
    // chip them.
    Canvas c(256, 256);
    const double s = st.shade;
    c.fill(s, s, s + st.tint);
    blotches(c, 70, 4, 18, s * 0.75, s * 0.75, s * 0.78, 0.45, st.seed, 256, 256);
    blotches(c, 25, 10, 30, s * 1.25, s * 1.22, s * 1.2, 0.25, st.seed + 1, 256, 256);  // repairs
    // Wheel tracks, polished darker where the cars run.
    for (double x : {62.0, 98.0, 158.0, 194.0}) {
        // Black that fades in from nothing to 0.28 at the middle of the track and out again, so
        // the 28 pixel band has no hard edge. The four tracks lie in mirrored pairs about column
        // 128.
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 14, 0, x + 14, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.28);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(c.cr(), p);
        cairo_rectangle(c.cr(), x - 14, 0, 28, 256);
        cairo_fill(c.cr());
        // The context keeps its own reference while the pattern is its source; this gives up ours.
        cairo_pattern_destroy(p);
    }
    const double* e = st.edge;
    // A dashed line takes four passes, each 40 rows of paint and 24 of gap; a solid one takes a
    // single pass over all 256 rows. Both repeat without a break at the picture's end.
    for (int y = 0; y < 256; y += st.edgeDashed ? 64 : 256) {
        c.rect(6, y, 7, st.edgeDashed ? 40 : 256, e[0], e[1], e[2]);
        c.rect(243, y, 7, st.edgeDashed ? 40 : 256, e[0], e[1], e[2]);
    }
    // Paints half the length and leaves half bare, so repeating the picture gives an even dash.
    // The centre marks of all styles are balanced about column 128.
    if (st.centre == 1) c.rect(125, 0, 6, 128, 0.85, 0.85, 0.8);
    if (st.centre == 2) {
        c.rect(119, 0, 5, 256, 0.9, 0.72, 0.12);
        c.rect(132, 0, 5, 256, 0.9, 0.72, 0.12);
    }
    if (st.centre == 3) c.rect(125, 0, 6, 256, 0.92, 0.75, 0.15);
    // Worn paint: grain over the lines too.
    blotches(c, 40, 1, 3, s, s, s, 0.6, st.seed + 2, 256, 256);
    Image img = c.image();
    addNoise(img, 16, st.seed + 3);
    return img;
}

// Two blocks per picture, the given colour in rows 0 to 63 and near white below, so repeats keep
// alternating. The joints start at column 8 to leave the grey edge strip unbroken.
Image kerb(double r, double g, double b) {
    Canvas c(128, 128);
    c.fill(0.92, 0.92, 0.9);
    c.rect(0, 0, 128, 64, r, g, b);
    c.rect(0, 0, 8, 128, 0.3, 0.3, 0.3);  // the edge against the run-off
    for (int y : {0, 64}) c.rect(8, y, 120, 3, 0.35, 0.35, 0.35);  // joints between blocks
    Image img = c.image();
    addNoise(img, 12, 2);
    return img;
}

// Darker and lighter blotches are scaled from the base colour, so a new ground needs only that
// colour and a seed; seed to seed + 2 are used.
Image grass(double r, double g, double b, uint32_t seed) {
    Canvas c(256, 256);
    c.fill(r, g, b);
    blotches(c, 90, 5, 20, r * 0.7, g * 0.75, b * 0.7, 0.4, seed, 256, 256);
    blotches(c, 60, 3, 10, r * 1.3, g * 1.25, b * 1.2, 0.3, seed + 1, 256, 256);
    Image img = c.image();
    addNoise(img, 20, seed + 2);
    return img;
}

// Tiles put joints every 64 pixels and plain slabs every 128, with slightly thinner lines. A joint
// is drawn at 0 but not at 256, because the next repeat of the picture supplies it.
Image concrete(double shade, uint32_t seed, bool tiles) {
    Canvas c(256, 256);
    c.fill(shade, shade, shade * 0.96);
    blotches(c, 50, 6, 24, shade * 0.85, shade * 0.85, shade * 0.82, 0.35, seed, 256, 256);
    cairo_set_line_width(c.cr(), tiles ? 2.0 : 1.5);
    cairo_set_source_rgb(c.cr(), shade * 0.6, shade * 0.6, shade * 0.58);
    const int step = tiles ? 64 : 128;
    for (int i = 0; i < 256; i += step) {
        cairo_move_to(c.cr(), i + 0.5, 0);
        cairo_line_to(c.cr(), i + 0.5, 256);
        cairo_move_to(c.cr(), 0, i + 0.5);
        cairo_line_to(c.cr(), 256, i + 0.5);
    }
    cairo_stroke(c.cr());
    Image img = c.image();
    addNoise(img, 12, seed + 5);
    return img;
}

// Wall faces: image rows run along the wall, columns up it (left = foot).
Image wall(int style) {
    // Style 2 has no branch of its own and lands in the final else, as would any unknown number.
    // Columns count upwards from the foot, so a mark at x = 112 sits near the top of the wall.
    Canvas c(128, 256);
    c.fill(0.55, 0.55, 0.53);
    if (style == 0) {
        // Timber planks on posts, a white reflector strip along the top.
        for (int x = 0; x < 128; x += 22) c.rect(x, 0, 20, 256, 0.36, 0.24, 0.13);
        // Stains go on after the planks but before the posts and the reflector strip, which stay
        // unstained.
        blotches(c, 40, 2, 8, 0.25, 0.16, 0.08, 0.5, 32, 128, 256);
        for (int y = 0; y < 256; y += 64) c.rect(10, y, 118, 8, 0.2, 0.13, 0.07);
        c.rect(112, 0, 10, 256, 0.92, 0.92, 0.88);
        for (int y = 0; y < 256; y += 64) c.rect(112, y + 24, 10, 16, 0.85, 0.2, 0.1);
    } else if (style == 1) {
        c.rect(72, 0, 56, 256, 0.9, 0.72, 0.1);
        cairo_set_source_rgb(c.cr(), 0.08, 0.08, 0.08);
        // Starts above the picture because the stripes slant: the one begun at row -32 reaches
        // rows 8 to 32 at the right-hand side. All stripes gather in one path that is filled once
        // after the loop.
        for (int y = -128; y < 384; y += 48) {
            cairo_move_to(c.cr(), 72, y);
            cairo_line_to(c.cr(), 128, y + 40);
            cairo_line_to(c.cr(), 128, y + 64);
            cairo_line_to(c.cr(), 72, y + 24);
            cairo_close_path(c.cr());
        }
        cairo_fill(c.cr());
    } else if (style == 3) {
        // Advertising boards: a run of coloured panels with bright lettering bars.
        const double panels[4][3] = {{0.1, 0.25, 0.7}, {0.85, 0.15, 0.1}, {0.95, 0.8, 0.1}, {0.1, 0.55, 0.25}};
        for (int k = 0; k < 4; ++k) {
            const double* p = panels[k];
            c.rect(12, k * 64, 116, 62, p[0], p[1], p[2]);
            c.rect(50, k * 64 + 10, 22, 44, 0.98, 0.98, 0.95);
            // The lower-contrast block takes the panel's opposite colour: 0.1, 0.25, 0.7 turns
            // into 0.9, 0.75, 0.3, so it shows on each of the panels.
            c.rect(82, k * 64 + 18, 14, 28, 1 - p[0], 1 - p[1], 1 - p[2]);
        }
    } else if (style == 4) {
        // Rock cut below a steel guard rail on posts.
        blotches(c, 50, 6, 22, 0.38, 0.34, 0.3, 0.6, 33, 128, 256);
        blotches(c, 40, 3, 10, 0.66, 0.62, 0.56, 0.5, 34, 128, 256);
        // Posts first, then the rail across them, then the two grooves on the rail.
        for (int y = 0; y < 256; y += 64) c.rect(50, y + 28, 60, 8, 0.25, 0.25, 0.27);
        c.rect(80, 0, 26, 256, 0.75, 0.77, 0.8);
        c.rect(86, 0, 4, 256, 0.5, 0.52, 0.55);
        c.rect(96, 0, 4, 256, 0.5, 0.52, 0.55);
        for (int y = 0; y < 256; y += 32) c.rect(110, y, 18, 10, 0.95, 0.95, 0.95);
    } else {
        // Covers the grey base with blue before the two framed posters, each built from three
        // rectangles, the largest first.
        c.fill(0.15, 0.22, 0.45);
        for (int y = 0; y < 256; y += 128) {
            c.rect(20, y + 8, 88, 112, 0.88, 0.88, 0.92);
            c.rect(34, y + 22, 60, 84, 0.75, 0.2, 0.1);
            c.rect(50, y + 40, 28, 48, 0.95, 0.8, 0.2);
        }
    }
    // Drawn last so that it darkens the foot of every style alike.
    c.rect(0, 0, 10, 256, 0.3, 0.3, 0.3);  // grime at the foot
    Image img = c.image();
    addNoise(img, 10, 30 + style);
    return img;
}

// Both ends of the gradient have the same colour, so the picture repeats sideways without a seam,
// with the highlight at column 32.
Image metal() {
    Canvas c(64, 64);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 64, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.36, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.7, 0.71, 0.74);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.36, 0.38);
    cairo_set_source(c.cr(), p);
    cairo_paint(c.cr());
    cairo_pattern_destroy(p);
    Image img = c.image();
    addNoise(img, 6, 40);
    return img;
}

Image lampHead() {
    Canvas c(64, 64);
    c.fill(0.25, 0.25, 0.27);
    // The square filled below reaches beyond radius 28 at its corners; cairo extends a gradient's
    // last colour there, so the corners take the dim outer tone. The outer 4 pixels stay housing
    // grey.
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 2, 32, 32, 28);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 1, 0.9, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.45, 0.3);
    cairo_set_source(c.cr(), p);
    cairo_rectangle(c.cr(), 4, 4, 56, 56);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
    // Returned without grain, like the floodlight and the start line.
    return c.image();
}

// Four storeys of four windows; the picture covers 16 x 16 units. Far from
// the lamps a wall shows at a tenth to a third of its picture, so the lit
// windows are near white: they are what reads of a building at night.
Image facade(double r, double g, double b, uint32_t seed) {
    Canvas c(256, 256);
    c.fill(r, g, b);
    Rng rng(seed);
    for (int fy = 0; fy < 4; ++fy)
        for (int fx = 0; fx < 4; ++fx) {
            const double x = fx * 64 + 12, y = fy * 64 + 14;
            // About six windows in ten are lit. Only a lit one makes the second draw, for its
            // brightness between 0.9 and 1.0, so changing the 0.6 also reshuffles the windows that
            // follow.
            const float lit = rng.unit();
            if (lit < 0.6f) {
                const double k = 0.9 + 0.1 * rng.unit();
                c.rect(x, y, 40, 34, 1.0 * k, 0.95 * k, 0.78 * k);
            } else {
                c.rect(x, y, 40, 34, 0.08, 0.1, 0.14);
            }
            c.rect(x - 2, y + 34, 44, 4, r * 0.6, g * 0.6, b * 0.6);  // sill
        }
    Image img = c.image();
    addNoise(img, 8, seed + 3);
    return img;
}

// Light leaves first, then fewer and smaller dark gaps over them.
Image foliage() {
    Canvas c(128, 128);
    c.fill(0.18, 0.4, 0.13);
    blotches(c, 120, 3, 9, 0.3, 0.6, 0.2, 0.6, 50, 128, 128);
    blotches(c, 60, 2, 6, 0.04, 0.12, 0.04, 0.6, 51, 128, 128);
    Image img = c.image();
    addNoise(img, 12, 52);
    return img;
}

// The grooves repeat every 8 pixels, which divides 64, so the pattern carries on across the
// picture's edge.
Image bark() {
    Canvas c(64, 64);
    c.fill(0.25, 0.16, 0.09);
    for (int x = 0; x < 64; x += 8) c.rect(x, 0, 2, 64, 0.15, 0.09, 0.05);
    Image img = c.image();
    addNoise(img, 14, 60);
    return img;
}

// Cell (0, 0) is white, and with eight cells each way the chequer continues correctly when
// repeated.
Image startLine() {
    Canvas c(128, 128);
    c.fill(0.95, 0.95, 0.95);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2) c.rect(x * 16, y * 16, 16, 16, 0.05, 0.05, 0.05);
    return c.image();
}

// Each 16 rows hold one strip of blue seats with the grey step below it. Every 8 pixels along the
// strip there is an even chance of a spectator in a random warm colour.
Image stand() {
    Canvas c(128, 128);
    c.fill(0.6, 0.6, 0.62);
    Rng rng(70);
    for (int y = 0; y < 128; y += 16) {
        c.rect(0, y, 128, 10, 0.25, 0.45, 0.9);
        for (int x = 0; x < 128; x += 8)
            if (rng.unit() < 0.5f) c.rect(x + 2, y + 1, 4, 6, 0.7 + 0.3 * rng.unit(), 0.3 + 0.6 * rng.unit(), 0.4);
    }
    Image img = c.image();
    addNoise(img, 8, 71);
    return img;
}

// Uses seed to seed + 3: two layers of blotches, the cracks and the grain.
Image rock(double r, double g, double b, uint32_t seed) {
    Canvas c(256, 256);
    c.fill(r, g, b);
    blotches(c, 80, 8, 30, r * 0.7, g * 0.7, b * 0.7, 0.5, seed, 256, 256);
    blotches(c, 60, 3, 12, r * 1.35, g * 1.3, b * 1.25, 0.4, seed + 1, 256, 256);
    cairo_set_source_rgba(c.cr(), 0.05, 0.05, 0.05, 0.6);
    cairo_set_line_width(c.cr(), 2);
    Rng rng(seed + 2);
    for (int i = 0; i < 14; ++i) {  // cracks
        double x = rng.unit() * 256, y = rng.unit() * 256;
        cairo_move_to(c.cr(), x, y);
        for (int k = 0; k < 4; ++k) {
            // Each of the four pieces strays up to 15 pixels sideways but never goes back up, so a
            // crack runs down the face, at most 120 rows in all.
            x += rng.unit() * 30 - 15;
            y += rng.unit() * 30;
            cairo_line_to(c.cr(), x, y);
        }
        cairo_stroke(c.cr());
    }
    Image img = c.image();
    addNoise(img, 18, seed + 3);
    return img;
}

// Mown stripes of a stadium infield.
Image stadiumGrass() {
    Canvas c(256, 256);
    c.fill(0.14, 0.36, 0.12);
    // Stripe and gap are 32 pixels each, four pairs to the picture, so the mowing pattern repeats
    // evenly.
    for (int x = 0; x < 256; x += 64) c.rect(x, 0, 32, 256, 0.18, 0.44, 0.15);
    Image img = c.image();
    addNoise(img, 12, 140);
    return img;
}

Image pine() {
    Canvas c(128, 128);
    c.fill(0.1, 0.28, 0.14);
    cairo_set_line_width(c.cr(), 2);
    Rng rng(141);
    for (int i = 0; i < 90; ++i) {  // needles in drooping strokes
        const double x = rng.unit() * 128, y = rng.unit() * 128;
        cairo_set_source_rgba(c.cr(), 0.18, 0.5 + 0.2 * rng.unit(), 0.2, 0.8);
        // Two needles fall from one tip. Both go into a single stroke, so their see-through colour
        // is not laid down twice where they meet.
        cairo_move_to(c.cr(), x, y);
        cairo_line_to(c.cr(), x + 8, y + 10);
        cairo_move_to(c.cr(), x, y);
        cairo_line_to(c.cr(), x - 8, y + 10);
        cairo_stroke(c.cr());
    }
    Image img = c.image();
    addNoise(img, 10, 142);
    return img;
}

// A shop storey below: bright windows, awnings and a sign band; dark
// offices above with a few lit. Covers 16 x 16 units.
Image shopfront(uint32_t seed) {
    Canvas c(256, 256);
    c.fill(0.18, 0.17, 0.2);
    Rng rng(seed);
    // Five columns of 51 pixels and three rows of 52; the last windows end at row 146, clear of
    // the sign bands that begin at row 166.
    for (int fy = 0; fy < 3; ++fy)
        for (int fx = 0; fx < 5; ++fx) {
            const double x = fx * 51 + 8, y = fy * 52 + 10;
            const bool lit = rng.unit() < 0.5f;
            if (lit) c.rect(x, y, 34, 32, 1.0, 0.94, 0.75);
            else c.rect(x, y, 34, 32, 0.06, 0.08, 0.12);
        }
    const double shops[4][3] = {{0.9, 0.2, 0.3}, {0.2, 0.7, 0.9}, {0.95, 0.6, 0.1}, {0.4, 0.9, 0.3}};
    for (int k = 0; k < 4; ++k) {
        // The seed turns the order of the shop colours: 147 leaves 3 over, so the first shop takes
        // the last colour and the second shop the first.
        const double* p = shops[(k + seed) % 4];
        const double x = k * 64;
        c.rect(x + 2, 166, 60, 14, p[0], p[1], p[2]);           // sign band
        c.rect(x + 6, 184, 52, 64, 1.0, 0.93, 0.7);              // lit window
        // Painted after the window because it covers the window's top six rows; the mullion starts
        // below it.
        c.rect(x + 6, 184, 52, 6, p[0] * 0.6, p[1] * 0.6, p[2] * 0.6);  // awning
        c.rect(x + 30, 196, 3, 52, 0.3, 0.3, 0.3);               // mullion
    }
    Image img = c.image();
    addNoise(img, 8, seed + 1);
    return img;
}

// Signs: a blue street name plate on top, a green direction sign below,
// an advertising panel at the bottom.
Image sign() {
    // The signs fill rows 2 to 42, 44 to 84 and 86 to 126. Geometry that shows a single sign
    // depends on these rows, so move them together.
    Canvas c(128, 128);
    c.fill(0.9, 0.9, 0.9);
    c.rect(2, 2, 124, 40, 0.1, 0.25, 0.65);
    c.rect(14, 16, 100, 10, 0.95, 0.95, 0.95);
    c.rect(2, 44, 124, 40, 0.05, 0.45, 0.2);
    c.rect(10, 58, 70, 10, 0.95, 0.95, 0.95);
    cairo_set_source_rgb(c.cr(), 0.95, 0.95, 0.95);
    cairo_move_to(c.cr(), 92, 52);
    cairo_line_to(c.cr(), 118, 63);
    cairo_line_to(c.cr(), 92, 74);
    // The arrowhead has only three points and no closing line; cairo_fill() closes the shape
    // itself.
    cairo_fill(c.cr());
    c.rect(2, 86, 124, 40, 0.9, 0.15, 0.35);
    c.rect(12, 98, 60, 16, 1.0, 0.95, 0.3);
    Image img = c.image();
    addNoise(img, 6, 143);
    return img;
}

Image crane() {
    Canvas c(64, 64);
    c.fill(1.0, 0.78, 0.1);
    cairo_set_source_rgb(c.cr(), 0.35, 0.25, 0.05);
    cairo_set_line_width(c.cr(), 3);
    // The diagonals run from corner to corner, so repeated pictures join into continuous bracing.
    // The dark bar is painted afterwards and covers their upper ends.
    cairo_move_to(c.cr(), 0, 0);
    cairo_line_to(c.cr(), 64, 64);
    cairo_move_to(c.cr(), 64, 0);
    cairo_line_to(c.cr(), 0, 64);
    cairo_stroke(c.cr());
    c.rect(0, 0, 64, 4, 0.3, 0.2, 0.05);
    Image img = c.image();
    addNoise(img, 10, 144);
    return img;
}

Image floodlight() {
    Canvas c(64, 64);
    c.fill(0.2, 0.2, 0.22);
    // Sixteen lamps of 12 pixels, each with a 2 pixel margin, which makes even gaps of 4 across
    // repeats too.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) c.rect(x * 16 + 2, y * 16 + 2, 12, 12, 1.0, 1.0, 0.92);
    return c.image();
}

// kContainerColours bands of corrugated steel in shipping-line colours,
// bright enough to tell apart by the far light alone.
Image container() {
    Canvas c(128, 128);
    const double colours[kContainerColours][3] = {
        {0.85, 0.3, 0.16}, {0.2, 0.45, 0.85}, {0.25, 0.7, 0.35}, {0.95, 0.75, 0.2}};
    // Four colours give bands of 32 rows, starting at 0, 32, 64 and 96. A changed count needs as
    // many colour rows, as missing ones would be black, and should divide 128 or the last rows
    // stay unpainted.
    const int band = 128 / kContainerColours;
    for (int k = 0; k < kContainerColours; ++k) {
        const double* p = colours[k];
        const int y0 = k * band;
        c.rect(0, y0, 128, band, p[0], p[1], p[2]);
        for (int x = 0; x < 128; x += 8) c.rect(x, y0, 3, band, p[0] * 0.6, p[1] * 0.6, p[2] * 0.6);
        // The dark lines at a band's top and bottom go over the ribs and keep neighbouring colours
        // apart.
        c.rect(0, y0, 128, 2, p[0] * 0.4, p[1] * 0.4, p[2] * 0.4);
        c.rect(0, y0 + band - 2, 128, 2, p[0] * 0.4, p[1] * 0.4, p[2] * 0.4);
    }
    Image img = c.image();
    addNoise(img, 10, 98);
    return img;
}

}  // namespace

// The index is not checked here or in trackTextureName(), so t must be a real texture and not the
// count. The strings are literals and stay valid for the whole run.
const char* trackTexturePath(TrackTexture t) { return kTextures[t].path; }
const char* trackTextureName(TrackTexture t) { return kTextures[t].name; }
// A theme number out of range gets the nearest row, so -1 gives the first theme.
const ThemeTextures& themeTextures(int theme) { return kThemeTextures[std::clamp(theme, 0, kThemeCount - 1)]; }

// Returns false at the first file that cannot be written; the files before it stay on disk and the
// later ones are not tried. With baseDir "out", the kerb goes to "out/maps/textures/kerb.bmp".
bool writeTrackTextures(const std::string& baseDir) {
    // A new texture needs an enum value, its row in kTextures and an assignment here; a slot left
    // out would go to writeBmp() as an empty default Image.
    Image images[kTrackTextureCount];
    images[kTexAsphalt] = asphalt({0.2, 0.0, 0, {0.85, 0.85, 0.82}, false, 11});
    images[kTexAsphaltDocks] = asphalt({0.24, -0.02, 1, {0.9, 0.8, 0.2}, true, 12});
    images[kTexAsphaltCity] = asphalt({0.17, 0.02, 2, {0.88, 0.88, 0.86}, false, 13});
    images[kTexAsphaltStadium] = asphalt({0.14, 0.01, 0, {0.95, 0.95, 0.95}, false, 14});
    images[kTexAsphaltHill] = asphalt({0.26, -0.01, 3, {0.85, 0.85, 0.8}, true, 15});
    images[kTexKerb] = kerb(0.78, 0.1, 0.08);
    images[kTexKerbStadium] = kerb(0.1, 0.25, 0.75);
    images[kTexKerbHill] = kerb(0.85, 0.7, 0.1);
    images[kTexWallStadium] = wall(3);
    images[kTexWallHill] = wall(4);
    images[kTexGroundStadium] = stadiumGrass();
    images[kTexGroundHill] = rock(0.3, 0.27, 0.22, 145);
    images[kTexRock] = rock(0.58, 0.53, 0.46, 146);
    images[kTexPine] = pine();
    images[kTexShopfront] = shopfront(147);
    images[kTexSign] = sign();
    images[kTexCrane] = crane();
    images[kTexFloodlight] = floodlight();
    images[kTexGrass] = grass(0.16, 0.33, 0.12, 80);
    images[kTexConcrete] = concrete(0.5, 81, false);
    images[kTexWallPark] = wall(0);
    images[kTexWallDocks] = wall(1);
    images[kTexWallCity] = wall(2);
    images[kTexMetal] = metal();
    images[kTexLampHead] = lampHead();
    images[kTexFacade1] = facade(0.45, 0.38, 0.32, 90);
    images[kTexFacade2] = facade(0.3, 0.32, 0.36, 91);
    images[kTexFacade3] = facade(0.5, 0.25, 0.2, 92);
    images[kTexFacade4] = facade(0.55, 0.53, 0.48, 93);
    images[kTexRoof] = concrete(0.32, 94, false);
    images[kTexFoliage] = foliage();
    images[kTexBark] = bark();
    images[kTexStartLine] = startLine();
    images[kTexStand] = stand();
    images[kTexGroundPark] = grass(0.1, 0.22, 0.08, 95);
    images[kTexGroundDocks] = concrete(0.3, 96, true);
    images[kTexGroundCity] = concrete(0.38, 97, true);
    images[kTexContainer] = container();
    // The texture paths begin with "base/"; baseDir stands in for it.
    for (int i = 0; i < kTrackTextureCount; ++i)
        if (!writeBmp(baseDir + "/" + (kTextures[i].path + 5), images[i])) return false;
    return true;
}

}  // namespace basegen
