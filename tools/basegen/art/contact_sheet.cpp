/*
 * Builds one large PNG from the pictures found under a folder. The files are read back into memory
 * and sorted by relative path, and the mock-ups then look them up by that path. A HUD screen and
 * five menu screens are composed from them at the top, and thumbnails with name and size fill a
 * grid below. Pictures pass through surfaceOf to become cairo surfaces and through place to reach
 * the sheet. A mock-up is left out when one of its pictures is missing.
 */
#include "art/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "art/canvas.h"

namespace basegen {

namespace {

// Little-endian reads without a bounds check: the caller has to make sure the bytes exist.
uint32_t le16(const std::vector<uint8_t>& b, size_t o) { return b[o] | (b[o + 1] << 8); }
// le16 returns an unsigned value, so shifting the upper half by 16 cannot overflow into a sign
// bit.
uint32_t le32(const std::vector<uint8_t>& b, size_t o) { return le16(b, o) | (le16(b, o + 2) << 16); }

// A cairo surface (premultiplied) holding the picture.
cairo_surface_t* surfaceOf(const Image& image, bool opaque) {
    // The caller owns the returned surface and has to destroy it. With opaque set, the stored
    // alpha is ignored.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            const uint32_t a = opaque ? 255 : p[3];
            // Colour is multiplied by alpha and rounded down: 200 at alpha 128 is stored as 100.
            row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    }
    // Tells cairo that the pixels were changed behind its back, so it does not use an older copy.
    cairo_surface_mark_dirty(s);
    return s;
}

// Draws a picture into the rectangle (x, y, w, h) with an operator.
void place(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h, cairo_operator_t op) {
    // The clip, the scale and the operator all end with the restore, so calls do not affect one
    // another.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // From here one unit is one picture pixel: a 256 pixel picture placed 200 wide is scaled by
    // 0.78125.
    cairo_scale(cr, w / cairo_image_surface_get_width(s), h / cairo_image_surface_get_height(s));
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source is chosen.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, op);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct Loaded {
    // Path relative to the base folder with forward slashes, such as textures/tex41.bmp.
    std::string name;
    Image image;
    // Taken from the .tga extension, not from the pixels. It decides whether the thumbnail gets a
    // checkerboard behind it.
    bool alpha;
};

// The pointer leads into the vector, so it holds only while the vector is left unchanged.
const Image* find(const std::vector<Loaded>& all, const char* name) {
    for (const Loaded& l : all)
        if (l.name == name) return &l.image;
    return nullptr;
}

// Text through the glyph sheet the way the game's fonts cut it: whole cells on
// quads of 19 x 20 (small) or 25 x 27 (large), advancing 10 or 13.
void sheetText(cairo_t* cr, cairo_surface_t* sheet, double x, double yTop, bool large, int set, const char* text,
               double r, double g, double b) {
    // Quads are wider than the advance, so neighbours overlap, by 9 units in small text and 12 in
    // large. This works because the ink keeps to the left of its cell.
    const double w = large ? 25 : 19, h = large ? 27 : 20, advance = large ? 13 : 10;
    // The sheet has 16 columns, so one 512 pixels wide has cells of 32.
    const double cell = cairo_image_surface_get_width(sheet) / 16.0;
    for (int i = 0; text[i]; ++i) {
        // The second set starts 128 cells later: 'A' is glyph 33 in set 0 and 161 in set 1, which
        // is row 10, column 1.
        const int glyph = static_cast<unsigned char>(text[i]) - 32 + 128 * set;
        // A skipped character still takes up its advance, because the position comes from i.
        if (glyph < 0 || glyph > 255) continue;
        cairo_save(cr);
        cairo_rectangle(cr, x + i * advance, yTop, w, h);
        cairo_clip(cr);
        cairo_translate(cr, x + i * advance, yTop);
        cairo_scale(cr, w / cell, h / cell);
        cairo_set_source_rgb(cr, r, g, b);
        // Only the sheet's alpha is used, as a stencil for the colour set above. The negative
        // offsets bring the wanted cell to the origin, and the clip hides its neighbours.
        cairo_mask_surface(cr, sheet, -(glyph % 16) * cell, -(glyph / 16) * cell);
        cairo_restore(cr);
    }
}

// Layers the race screen in a fixed order, since the multiply and add steps depend on what is
// already below them. Positions are given in an 800 x 600 space with y down, so an overlay height
// is subtracted from 600.
void hudMockup(cairo_t* cr, const std::vector<Loaded>& all, double ox, double oy) {
    const char* names[] = {"textures/tex41.bmp", "textures/tex06.bmp", "textures/tex07.bmp", "textures/tex08.bmp",
                           "textures/tex09.bmp", "textures/tex30.bmp", "textures/tex29.bmp", "textures/tex27.bmp",
                           "textures/tex10.tga", "textures/tex09.tga", "textures/tex01.tga"};
    cairo_surface_t* s[11];
    for (int i = 0; i < 11; ++i) {
        const Image* im = find(all, names[i]);
        if (!im) return;
        // The first eight pictures are drawn opaque; the nitro pair and the glyph sheet need their
        // alpha.
        s[i] = surfaceOf(*im, i < 8);
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    place(cr, s[0], 0, 0, 800, 600, CAIRO_OPERATOR_OVER);
    // Overlay y runs up; the dial quad (600, 0)-(800, 200) shifted by (6, -6).
    place(cr, s[1], 606, 406, 200, 200, CAIRO_OPERATOR_MULTIPLY);
    // The pair works as dark and light: multiplying by white and adding black both leave the scene
    // as it was, so neither layer needs alpha.
    place(cr, s[2], 606, 406, 200, 200, CAIRO_OPERATOR_ADD);
    // At 5200 rpm the needle has turned 147 degrees from its start, which leaves it 5.5 degrees
    // left of upright.
    const double rpm = 5200, a = (rpm - 1000) * 0.035, angle = 152.5 - a;
    for (int layer = 0; layer < 2; ++layer) {
        cairo_save(cr);
        // The centre of the shifted dial: 606 + 100 across and 406 + 100 down.
        cairo_translate(cr, 706, 600 - 94);
        // Negative because cairo turns clockwise when y runs down, while the angle is counted the
        // other way.
        cairo_rotate(cr, -angle * M_PI / 180);
        // The offsets put the needle picture's own pivot, (11, 104), on the origin it is rotated
        // about.
        place(cr, s[3 + layer], -11, -104, 22, 110, layer ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_MULTIPLY);
        cairo_restore(cr);
    }
    place(cr, s[5], 0, 0, 800, 64, CAIRO_OPERATOR_MULTIPLY);
    place(cr, s[6], 0, 0, 800, 64, CAIRO_OPERATOR_ADD);
    cairo_save(cr);
    cairo_translate(cr, 400, 600 - 495);
    cairo_rotate(cr, 0.5);
    // The arrow is drawn into a group first, because place has no strength setting. The group is
    // then added as one picture at 80%.
    cairo_push_group(cr);
    place(cr, s[7], -40, -40, 80, 80, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint_with_alpha(cr, 0.8);
    cairo_restore(cr);
    // Nitro at 60%: the fill cut from the bottom, then the frame.
    cairo_save(cr);
    // The gauge covers y 405 to 605. The clip starts 80 lower, at 485, and keeps the remaining
    // 120.
    cairo_rectangle(cr, -30, 600 - 195 + 200 * 0.4, 200, 200 * 0.6);
    cairo_clip(cr);
    place(cr, s[8], -30, 600 - 195, 200, 200, CAIRO_OPERATOR_OVER);
    cairo_restore(cr);
    place(cr, s[9], -30, 600 - 195, 200, 200, CAIRO_OPERATOR_OVER);
    // The text as the HUD prints it (small text sits 3 below its y).
    auto small = [&](double x, double y, int set, const char* t) { sheetText(cr, s[10], x, 600 - (y - 3) - 20, false, set, t, 1, 1, 1); };
    // Turns the bottom edge of a quad, counted upwards, into its top edge counted downwards: y 570
    // gives 3.
    auto large = [&](double x, double y, int set, const char* t) { sheetText(cr, s[10], x, 600 - y - 27, true, set, t, 1, 1, 1); };
    large(727, 37, 1, "87");
    small(732, 17, 1, "Km/h");
    // One line is printed in three passes because the digits come from the other set. Leading
    // spaces line them up: the slash is character 6 at x 94, the 2 is at 81 and the 3 at 107.
    large(16, 570, 1, " Lap: /");
    large(16, 570, 0, "     2");
    large(16, 570, 0, "       3");
    small(582, 580, 1, "Race Time    1:24.37");
    small(582, 562, 1, "Current Lap  0:41. 5");
    small(582, 544, 1, "Best Lap     0:39.88");
    large(7, 543, 1, "Place: /");
    large(7, 543, 0, "      1");
    large(7, 543, 0, "        4");
    large(330, 380, 1, "Drift: +37");
    cairo_restore(cr);
    for (cairo_surface_t* x : s) cairo_surface_destroy(x);
}

struct MockText {
    // Overlay position, with y counted up from the bottom of the screen.
    int x, y;
    bool large;
    // Null marks an unused slot; entries left out of the table end up this way.
    const char* text;
    int colour;  // 0 white, 1 red, 2 green
};

struct MockScreen {
    // Number in the file name of the background panel. It also decides whether the bars go under
    // or over that panel.
    int panel;
    bool logo, stats, lock;
    // Overlay position of the first bar; the others follow 40 units lower each.
    int statY, statX;
    const char* bottom[5];   // labels of the bottom buttons, null = no button
    // Where each label starts. The button itself is placed by its index, so moving a label does
    // not move the button.
    int bottomX[5];
    const char* top[5];      // labels of the top buttons
    int topX[5];
    MockText texts[12];
};

// Values follow the field order of MockScreen, so a new field has to be added to each row at the
// same place.
const MockScreen kScreens[] = {
    {15, true, false, false, 0, 0, {"   Career", " Fast Racing", "   Options", "    Quit", nullptr}, {15, 173, 331, 487, 0},
     {nullptr, nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}, {}},
    {19, false, true, true, 492, 364, {"  Back", " Prev car", "Next car", "  Tuning", "   Race"}, {35, 187, 351, 501, 655},
     {nullptr, nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0},
     {{355, 558, true, "Garage", 0}, {359, 512, false, "Power", 0}, {359, 472, false, "Speed", 0},
      {359, 432, false, "Suspension", 0}}},
    {20, false, false, false, 0, 0, {"  Back", nullptr, nullptr, nullptr, "  Race"}, {35, 0, 0, 0, 660},
     {"< Competition", "Competition >", nullptr, "< Race", "Race >"}, {12, 170, 0, 517, 675},
     {{300, 470, true, "Choice of race", 0}, {62, 400, true, "1-st Competition", 2}, {62, 350, true, "2-nd Competition", 0},
      {62, 300, true, "3-rd Competition", 1}, {62, 250, true, "4-th Competition", 1}, {62, 200, true, "5-th Competition", 1},
      {544, 350, true, "First race", 2}, {544, 300, true, "Second race", 0}, {544, 250, true, "Third race", 0}}},
    {18, false, true, false, 244, 352, {"  Back", nullptr, nullptr, nullptr, nullptr}, {36, 0, 0, 0, 0},
     {" Buy", nullptr, "Established", nullptr, " Buy"}, {53, 0, 340, 0, 685},
     {{4, 498, false, "Tuning Package 1.            Tuning Package 2.        Tuning Package 3.", 0},
      {4, 478, false, "Sport air filter,            Sport cylinder heads,    Professional shocks and", 0},
      {4, 458, false, "exhaust pipes,               exhaust header,          springs,", 0},
      {4, 438, false, "sport shocks and             professional tires,      sport intake manifold,", 0},
      {4, 418, false, "springs,                     sport fuel rail.         forced induction.", 0},
      {4, 398, false, "oil cooler.", 0},
      {4, 378, false, "Cost - 200.                  Cost - 400.              Cost - 800.", 0},
      {346, 264, false, "Power", 0}, {346, 224, false, "Speed", 0}, {346, 184, false, "Suspension", 0},
      {335, 20, true, "Your money: 250", 0}}},
    {16, false, false, false, 0, 0, {"  Apply", nullptr, nullptr, nullptr, "  Back"}, {34, 0, 0, 0, 669},
     {nullptr, nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0},
     {{320, 550, true, " Options", 0}, {250, 450, false, "Display resolution:", 0}, {455, 450, false, "800x600", 0},
      {250, 400, false, "Color depth:", 0}, {460, 400, false, "32 bit", 0}, {250, 350, false, "Depth buffer:", 0},
      {460, 350, false, "24 bit", 0}, {250, 250, false, "Sound:", 0}, {460, 250, false, "Yes", 0},
      {250, 200, false, "Music:", 0}, {460, 200, false, "Yes", 0}}},
};

void menuMockup(cairo_t* cr, const std::vector<Loaded>& all, double ox, double oy, const MockScreen& screen) {
    char panel[32];
    // Panel 15 becomes textures/tex15.bmp. The list below points into this buffer, so it is filled
    // first.
    std::snprintf(panel, sizeof panel, "textures/tex%02d.bmp", screen.panel);
    const char* names[] = {panel, "textures/tex21.bmp", "textures/tex22.bmp", "textures/tex12.bmp",
                           "textures/tex17.bmp", "textures/tex14.bmp", "textures/tex01.tga", "textures/tex33.bmp",
                           "textures/tex37.bmp"};
    cairo_surface_t* s[9];
    for (int i = 0; i < 9; ++i) {
        const Image* im = find(all, names[i]);
        if (!im) {
            // Releases the surfaces made before the missing picture.
            for (int k = 0; k < i; ++k) cairo_surface_destroy(s[k]);
            return;
        }
        // Only the glyph sheet, at index 6, needs its alpha.
        s[i] = surfaceOf(*im, i != 6);
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    // A stand-in for the garage: a lit floor under a dark room.
    cairo_pattern_t* room = cairo_pattern_create_radial(400, 330, 40, 400, 330, 520);
    cairo_pattern_add_color_stop_rgb(room, 0, 0.42, 0.42, 0.46);
    cairo_pattern_add_color_stop_rgb(room, 1, 0.07, 0.07, 0.09);
    cairo_set_source(cr, room);
    cairo_paint(cr);
    cairo_pattern_destroy(room);
    const double stats[3] = {0.85, 0.62, 1.0};
    auto statBars = [&]() {
        for (int i = 0; i < 3; ++i) {
            // Both values grow with the stat, so w / sMax is always about 363.6. The bar picture
            // therefore keeps its size and the clip shows more or less of it: 0.85 gives a width
            // of 270.
            const double w = (stats[i] - 0.4) * 600, sMax = (stats[i] - 0.4) * 1.65;
            // With statY 492 the bars start at y 98, 138 and 178.
            const double top = 600 - (screen.statY - 40 * i) - 10;
            cairo_save(cr);
            cairo_rectangle(cr, screen.statX, top, w, 10);
            cairo_clip(cr);
            place(cr, s[7], screen.statX, top, w / sMax, 10, CAIRO_OPERATOR_OVER);
            cairo_restore(cr);
        }
    };
    // The garage draws its bars and lock under the panel, tuning over it.
    if (screen.stats && screen.panel == 19) statBars();
    if (screen.lock) {
        // Added twice to double its brightness.
        place(cr, s[8], 250, 200, 300, 300, CAIRO_OPERATOR_ADD);
        place(cr, s[8], 250, 200, 300, 300, CAIRO_OPERATOR_ADD);
    }
    place(cr, s[0], 0, 0, 800, 600, CAIRO_OPERATOR_MULTIPLY);
    if (screen.stats && screen.panel != 19) statBars();
    if (screen.logo) {
        // The top 15 units lie above the screen and are cut off by the clip.
        place(cr, s[1], 175, 600 - 615, 450, 225, CAIRO_OPERATOR_MULTIPLY);
        place(cr, s[2], 175, 600 - 615, 450, 225, CAIRO_OPERATOR_ADD);
    }
    // Colour 0 turns on all three channels, 1 only red and 2 only green.
    auto small = [&](double x, double y, const char* t, int c) {
        sheetText(cr, s[6], x, 600 - (y - 3) - 20, false, 1, t, c != 2, c != 1, c == 0);
    };
    auto large = [&](double x, double y, const char* t, int c) {
        sheetText(cr, s[6], x, 600 - y - 27, true, 1, t, c != 2, c != 1, c == 0);
    };
    for (int c = 0; c < 5; ++c) {
        // Buttons are 148 wide with gaps of 10, so the fifth ends at 790.
        const double x = 10 + 158 * c;
        if (screen.bottom[c]) {
            // Starts at y 541 and is 74 high, so the last 15 units fall below the screen.
            place(cr, s[3], x, 600 - 59, 148, 74, CAIRO_OPERATOR_MULTIPLY);
            place(cr, s[4], x, 600 - 59, 148, 74, CAIRO_OPERATOR_ADD);
            small(screen.bottomX[c], 15, screen.bottom[c], 0);
        }
        if (screen.top[c]) {
            // Top buttons show the frame upside down, from y 541 up.
            for (int layer = 0; layer < 2; ++layer) {
                cairo_save(cr);
                // Overlay y 541..615 is cairo y 59..-15, the image's top row at 59.
                cairo_translate(cr, 0, 44);
                // Together with the shift this maps y to 44 - y, which swaps the edges -15 and 59.
                cairo_scale(cr, 1, -1);
                place(cr, s[3 + layer], x, -15, 148, 74, layer ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_MULTIPLY);
                cairo_restore(cr);
            }
            small(screen.topX[c], 569, screen.top[c], 0);
        }
    }
    for (const MockText& t : screen.texts) {
        if (!t.text) continue;
        if (t.large) large(t.x, t.y, t.text, t.colour);
        else small(t.x, t.y, t.text, t.colour);
    }
    // The cursor triangle, tip at the top.
    cairo_save(cr);
    cairo_move_to(cr, 520, 300);
    cairo_line_to(cr, 520, 320);
    cairo_line_to(cr, 535, 315);
    cairo_close_path(cr);
    // Clips to the triangle before the transform below, so its corners stay in screen units.
    cairo_clip(cr);
    // Texture (0.5, 1) -> (520, 300); (0, 0) -> (520, 320); (1, 0) -> (535, 315).
    cairo_matrix_t m = {15.0 / 64, -5.0 / 64, 7.5 / 64, 17.5 / 64, 512.5, 302.5};
    // The matrix expects a 64 x 64 picture: pixel (32, 0) lands on (520, 300) and pixel (64, 64)
    // on (535, 315).
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, s[5], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_restore(cr);
    for (cairo_surface_t* x : s) cairo_surface_destroy(x);
}

}  // namespace

// Returns false for a file that cannot be opened as well, since it reads as empty. The image is
// replaced only after the size checks have passed.
bool readPicture(const std::string& path, Image* image) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes hold both BMP headers, so the fields read below are present.
    if (b.size() >= 54 && b[0] == 'B' && b[1] == 'M' && le16(b, 28) == 24) {
        const int w = static_cast<int>(le32(b, 18)), h = static_cast<int>(le32(b, 22));
        // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as
        // 16.
        const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3), off = le32(b, 10);
        // A negative height, which marks a BMP stored from the top down, is refused here.
        if (w <= 0 || h <= 0 || off + row * h > b.size()) return false;
        *image = Image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The file starts with the bottom row and stores blue first, so both rows and
                // channels are reversed.
                const uint8_t* p = &b[off + row * (h - 1 - y) + 3 * x];
                uint8_t* q = image->pixel(x, y);
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = 255;
            }
        return true;
    }
    // TGA has no signature at its start, so it is recognised by image type and depth, after the
    // BMP test. Pixels are expected right behind the 18 byte header, bottom row first.
    if (b.size() >= 18 && b[2] == 2 && (b[16] == 24 || b[16] == 32)) {
        const int w = static_cast<int>(le16(b, 12)), h = static_cast<int>(le16(b, 14)), n = b[16] / 8;
        if (w <= 0 || h <= 0 || 18 + static_cast<size_t>(w) * h * n > b.size()) return false;
        *image = Image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &b[18 + (static_cast<size_t>(h - 1 - y) * w + x) * n];
                uint8_t* q = image->pixel(x, y);
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                // A 24-bit file has no alpha byte and becomes opaque.
                q[3] = n == 4 ? p[3] : 255;
            }
        return true;
    }
    return false;
}

bool generateContactSheet(const std::string& baseDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    // Errors go to ec and end the walk, so an absent folder gives a sheet without thumbnails
    // instead of an exception.
    for (fs::recursive_directory_iterator it(baseDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        // The comparison is case sensitive.
        if (ext == ".bmp" || ext == ".tga") paths.push_back(fs::relative(it->path(), baseDir, ec).generic_string());
    }
    // Directory order is not defined; sorting keeps the grid the same from run to run.
    std::sort(paths.begin(), paths.end());
    std::vector<Loaded> all;
    for (const std::string& p : paths) {
        Loaded l;
        l.name = p;
        if (!readPicture(baseDir + "/" + p, &l.image)) continue;
        l.alpha = p.size() > 4 && p.compare(p.size() - 4, 4, ".tga") == 0;
        all.push_back(std::move(l));
    }
    const int columns = 8, cellW = 240, cellH = 200;
    // Rounds the row count up: 17 pictures need (17 + 7) / 8 = 3 rows.
    const int mockH = 620, mockRows = 3, rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    const int width = columns * cellW + 20, height = 60 + mockRows * mockH + rows * cellH + 20;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.09, 0.09, 0.11);
    cairo_paint(cr);
    setFont(cr, Font::SansBold, 24);
    cairo_set_source_rgb(cr, 1, 1, 1);
    showText(cr, "Korvessa base/ pictures", 20, 38);
    hudMockup(cr, all, 20, 60);
    for (size_t i = 0; i < sizeof kScreens / sizeof kScreens[0]; ++i) {
        // Slot 0 is taken by the HUD. Five screens fill the rest of the 2 x 3 grid, so a sixth
        // would need a larger mockRows.
        const size_t slot = i + 1;
        menuMockup(cr, all, 20 + (slot % 2) * 820, 60 + (slot / 2) * mockH, kScreens[i]);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const double x = 10 + (i % columns) * cellW, y = 60 + mockRows * mockH + (i / columns) * cellH;
        const Image& im = all[i].image;
        // Fits the picture into 220 x 160 without distortion, and enlarges small ones too: 64 x 64
        // is shown as 160 x 160.
        const double scale = std::min(220.0 / im.width, 160.0 / im.height);
        const double w = im.width * scale, h = im.height * scale, ix = x + (cellW - w) / 2, iy = y + 6 + (160 - h) / 2;
        if (all[i].alpha) {
            for (int cy = 0; cy * 10 < h; ++cy)
                for (int cx = 0; cx * 10 < w; ++cx) {
                    const double v = ((cx + cy) % 2) ? 0.3 : 0.22;
                    cairo_set_source_rgb(cr, v, v, v);
                    // The last square in a row or column is trimmed to the picture's edge.
                    cairo_rectangle(cr, ix + cx * 10, iy + cy * 10, std::min(10.0, w - cx * 10), std::min(10.0, h - cy * 10));
                    cairo_fill(cr);
                }
        }
        cairo_surface_t* s = surfaceOf(im, !all[i].alpha);
        place(cr, s, ix, iy, w, h, CAIRO_OPERATOR_OVER);
        cairo_surface_destroy(s);
        char label[300];
        // A name too long for the buffer is cut short, not written past its end.
        std::snprintf(label, sizeof label, "%s  %dx%d", all[i].name.c_str(), im.width, im.height);
        setFont(cr, Font::Sans, 12);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
        showTextCentred(cr, label, x + cellW / 2.0, y + 186);
    }
    std::string out = (fs::path(baseDir).lexically_normal().parent_path() / "base-contact-sheet.png").string();
    // A trailing slash leaves the file name empty, and the first parent is then the base folder
    // itself. Going up once more makes out/base/ and out/base both write into out.
    if (fs::path(baseDir).lexically_normal().filename().empty())
        out = (fs::path(baseDir).lexically_normal().parent_path().parent_path() / "base-contact-sheet.png").string();
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    return cairo_surface_write_to_png(target, out.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace basegen
