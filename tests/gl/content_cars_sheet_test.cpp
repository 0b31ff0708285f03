// The twelve cars a career can open, drawn by the game's renderer on the
// generated content: in the garage as the menus show them (side on, from the
// nose, from the tail), and from behind on the grid of track 1, as the chase
// camera shows the player's car and as it shows a rival 12 units further on;
// and driven flat out, their exhaust lit, from behind and from the side.
// The pictures are kept in content-shots/cars/ of the build folder for people
// to judge; the checks are that every car fills a plausible share of its
// picture, that no two cars have near-copies of an outline in any view, and
// that the exhaust is a short flame with a hot core over a smoke no brighter
// than the car's tail lamps.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/bmp_textures.h"
#include "assets/car_models.h"
#include "graphics/garage_backdrop.h"
#include "graphics/particle_emitter.h"
#include "graphics/post_processing.h"
#include "graphics/race_cars.h"
#include "graphics/race_hud.h"
#include "graphics/race_scene.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "menus/game_screen.h"
#include "menus/menu_drawing.h"
#include "platform/frame_time.h"
#include "platform/key_state.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "shell/frame.h"
#include "shell/main_window.h"
#include "shell/race_session.h"
#include "sim/race_driver.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "tests/gl/renderer_scene.h"
#include "tests/gl/renderer_suite.h"
#include "vehicles/effect_steering.h"

using namespace rendererscene;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSheetCars = 12;  // model indices 0..11, the garage's choice

// A pixel belongs to the car when a channel differs from the empty picture by
// more than this; the renderer is deterministic, so the rest is equal.
constexpr int kCarPixelThreshold = 10;
// Two outlines are near copies when fewer than this share of the pixels that
// either covers are covered by one alone. One car's body built on another's
// wheels and tail comes out 0.04 to 0.10 apart from it, depending on the view;
// the twelve designs stand 0.13 or more apart in every view.
constexpr double kGarageOutlineApart = 0.10;
constexpr double kRearOutlineApart = 0.09;

// RGB rows from the bottom up, as GL reads them.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    unsigned char* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

Picture blank(int w, int h, unsigned char grey) {
    Picture p;
    p.w = w;
    p.h = h;
    p.rgb.assign(static_cast<size_t>(w) * h * 3, grey);
    return p;
}

Picture sceneShot() {
    Picture p;
    p.w = kWidth;
    p.h = kHeight;
    p.rgb = readTexture(renderTargets.scene, kWidth, kHeight);
    return p;
}

// The w x h window centred on (cx, cy), clamped into the picture.
Picture crop(const Picture& from, int cx, int cy, int w, int h) {
    Picture p = blank(w, h, 0);
    const int x0 = std::min(std::max(cx - w / 2, 0), from.w - w);
    const int y0 = std::min(std::max(cy - h / 2, 0), from.h - h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy_n(from.at(x0 + x, y0 + y), 3, p.at(x, y));
    return p;
}

// Box filter down by a whole factor, or pixel repetition up by one.
Picture scaled(const Picture& from, int down, int up) {
    Picture p = blank(from.w / down * up, from.h / down * up, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int sx = x / up * down, sy = y / up * down;
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < down; ++j)
                    for (int i = 0; i < down; ++i) sum += from.at(sx + i, sy + j)[c];
                p.at(x, y)[c] = static_cast<unsigned char>(sum / (down * down));
            }
        }
    return p;
}

void paste(Picture& into, const Picture& what, int x0, int y0) {
    for (int y = 0; y < what.h; ++y)
        for (int x = 0; x < what.w; ++x)
            if (x0 + x < into.w && y0 + y < into.h) std::copy_n(what.at(x, y), 3, into.at(x0 + x, y0 + y));
}

std::string shotDir() { return testsupport::buildDir() + "/content-shots/cars"; }

// PNG through cairo, top row first.
bool writePng(const std::string& name, const Picture& p) {
    std::filesystem::create_directories(shotDir());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.w, p.h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const unsigned char* c = p.at(x, p.h - 1 - y);
            uint32_t* o = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *o = (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
        }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, (shotDir() + "/" + name).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

std::string numbered(const char* stem, int model) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d.png", stem, model + 1);
    return name;
}

typedef std::vector<unsigned char> Mask;

Mask carMask(const Picture& with, const Picture& empty) {
    Mask m(static_cast<size_t>(with.w) * with.h, 0);
    for (size_t i = 0; i < m.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(with.rgb[i * 3 + c] - empty.rgb[i * 3 + c]) > kCarPixelThreshold) m[i] = 1;
    return m;
}

double coverage(const Mask& m) {
    size_t n = 0;
    for (unsigned char v : m) n += v;
    return static_cast<double>(n) / m.size();
}

// Pixels covered by one outline alone over pixels covered by either.
double outlineDistance(const Mask& a, const Mask& b) {
    size_t either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] | b[i];
        one += a[i] ^ b[i];
    }
    return either ? static_cast<double>(one) / either : 0;
}

// Centre of the mask's bounding box, or the picture's centre when empty.
void maskCentre(const Mask& m, int w, int h, int* cx, int* cy) {
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (m[static_cast<size_t>(y) * w + x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    *cx = x1 < 0 ? w / 2 : (x0 + x1) / 2;
    *cy = y1 < 0 ? h / 2 : (y0 + y1) / 2;
}

// Every pair of outlines at least `apart` from each other; names the pairs that are not.
void expectOutlinesApart(const std::vector<Mask>& masks, double apart, const char* view) {
    double closest = 1;
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            const double d = outlineDistance(masks[a], masks[b]);
            closest = std::min(closest, d);
            EXPECT_GE(d, apart) << view << ": cars " << a + 1 << " and " << b + 1 << " have nearly one outline";
        }
    std::printf("%s: closest pair of outlines %.3f apart\n", view, closest);
}

class CarsSheet : public RendererSuite {
protected:
    static void SetUpTestSuite() {
        startSuite({"base/maps/1/mapvisual.ms3d", "base/garage/garage.ms3d", "base/cars/12/car.ms3d"});
    }
    void SetUp() override {
        RendererSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int k = 0; k < kSheetCars; ++k) ASSERT_NE(carModels[k], nullptr) << "car " << k + 1;
    }
};

// The garage scene image at a menu clock reading, with a car or none (-1).
Picture garageShot(int model, float clock) {
    screenId = GameScreen::Garage;
    menuClock = clock;
    selectedCar = model;
    resizeViewport(kWidth, kHeight);
    drawGarageBackdrop();
    drawGarageBackdrop();
    return sceneShot();
}

// Menu clock readings of the garage views. At 0 the garage stands square to
// the camera and the cars side on, where bonnet, roof, tail and wing lines
// make the outline; at 80 it has turned to show the nose, at 394 the tail.
struct GarageView {
    const char* stem;
    float clock;
};
const GarageView kGarageViews[] = {{"garage_side", 0}, {"garage", 80}, {"garage_rear", 394}};

TEST_F(CarsSheet, GarageShowsTwelveCarsOfTheirOwnOutline) {
    for (const GarageView& view : kGarageViews) {
        const Picture empty = garageShot(-1, view.clock);
        std::vector<Mask> masks;
        Picture sheet = blank(4 * 512, 3 * 384, 0);
        for (int k = 0; k < kSheetCars; ++k) {
            const Picture shot = garageShot(k, view.clock);
            ASSERT_TRUE(writePng(numbered(view.stem, k), shot));
            paste(sheet, scaled(shot, 2, 1), (k % 4) * 512, (2 - k / 4) * 384);
            masks.push_back(carMask(shot, empty));
            // The car stands in the middle of the frame, big, with the garage
            // round it (the twelve cover 14 to 21 per cent; wheels, ends and
            // add-ons without the body shell about 6).
            EXPECT_GT(coverage(masks.back()), 0.10) << view.stem << ", car " << k + 1;
            EXPECT_LT(coverage(masks.back()), 0.35) << view.stem << ", car " << k + 1;
        }
        ASSERT_TRUE(writePng(std::string(view.stem) + "_sheet.png", sheet));
        expectOutlinesApart(masks, kGarageOutlineApart, view.stem);
    }
    selectedCar = 0;
    screenId = GameScreen::MainMenu;
}

// An eye behind the grid's first car and above it, in the chase camera's
// shape: looking 30 ahead along the car, 1 down.
void placeEyeBehind(float behind, float up) {
    const PhysTransform t = cars[0].body->getTransform();
    const PhysVec f = t.rot.columns[0];
    PhysVec eye, target;
    eye.set(t.pos.x - behind * f.x, t.pos.y + up, t.pos.z - behind * f.z);
    target.set(t.pos.x + 30 * f.x, t.pos.y - 1, t.pos.z + 30 * f.z);
    placeCamera(eye, target);
}

// The race frame's scene passes from the placed camera into the scene image:
// the cars, the track and the sky, then with `effects` the car effects and
// the markers as the frame draws them after the sky.
void drawSceneImage(bool effects) {
    resizeViewport(kWidth, kHeight);
    renderReflectionTexture(true);
    resizeViewport(kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginRaceScene();
    lookFromCamera();
    lightRaceScene();
    drawRaceCars();
    drawTrack();
    drawRaceSky();
    if (effects) {
        drawRaceEffects();
        drawRaceMarkers();
    }
    copySceneImage(kWidth, kHeight);
}

// The scene passes from an eye behind the grid's first car, which alone is
// drawn, as the given model (or none, -1).
Picture rearShot(int model, float behind, float up) {
    for (int c = 0; c < 4; ++c) cars[c].modelIndex = -1;
    cars[0].modelIndex = model;
    placeEyeBehind(behind, up);
    drawSceneImage(false);
    return sceneShot();
}

TEST_F(CarsSheet, EachCarReadsFromBehindAtRaceDistance) {
    // The garage's three-quarter views first, for the sheet of every view.
    std::vector<Picture> garagePics;
    for (int k = 0; k < kSheetCars; ++k) garagePics.push_back(scaled(garageShot(k, 80), 2, 1));
    ASSERT_TRUE(loadQuickRace(1));
    ASSERT_NE(cars[0].body, nullptr);
    // Let the cars settle on their suspension, held by the countdown.
    frameTime = 1.0f;
    for (int i = 0; i < 40; ++i) stepRace();
    countdownRunning = 1;

    // The chase camera (6.5 behind, 2 up) and a rival 12 units ahead of it.
    const float chaseBehind = 6.5f, rivalBehind = 18.5f, up = 2.0f;
    const Picture emptyChase = rearShot(-1, chaseBehind, up);
    const Picture emptyRival = rearShot(-1, rivalBehind, up);
    std::vector<Mask> chases, rivals;
    std::vector<Picture> chasePics, rivalPics;
    for (int k = 0; k < kSheetCars; ++k) {
        const Picture chase = rearShot(k, chaseBehind, up);
        const Picture rival = rearShot(k, rivalBehind, up);
        chases.push_back(carMask(chase, emptyChase));
        rivals.push_back(carMask(rival, emptyRival));
        int cx, cy;
        maskCentre(chases.back(), kWidth, kHeight, &cx, &cy);
        chasePics.push_back(crop(chase, cx, cy, 640, 384));
        maskCentre(rivals.back(), kWidth, kHeight, &cx, &cy);
        rivalPics.push_back(scaled(crop(rival, cx, cy, 320, 192), 1, 2));
        ASSERT_TRUE(writePng(numbered("chase", k), chasePics.back()));
        ASSERT_TRUE(writePng(numbered("rival", k), rivalPics.back()));
        // From behind the car is wide and low: a clear patch, never the frame
        // (the twelve cover 6 to 10 per cent behind the chase camera, a third
        // to a half of one per cent as a rival).
        EXPECT_GT(coverage(chases.back()), 0.05) << "car " << k + 1;
        EXPECT_LT(coverage(chases.back()), 0.20) << "car " << k + 1;
        EXPECT_GT(coverage(rivals.back()), 0.002) << "car " << k + 1;
        EXPECT_LT(coverage(rivals.back()), 0.01) << "car " << k + 1;
    }
    expectOutlinesApart(chases, kRearOutlineApart, "from behind, chase camera");
    expectOutlinesApart(rivals, kRearOutlineApart, "from behind, rival");

    unloadTrack();
    screenId = GameScreen::MainMenu;

    // One sheet of every car: the garage's three-quarter view over the chase
    // camera's view over the rival's.
    const int cellW = 640, cellH = 3 * 384;
    Picture sheet = blank(4 * cellW, 3 * cellH, 0);
    for (int k = 0; k < kSheetCars; ++k) {
        const int x = (k % 4) * cellW, y = (2 - k / 4) * cellH;
        paste(sheet, rivalPics[k], x, y);
        paste(sheet, chasePics[k], x, y + 384);
        paste(sheet, garagePics[k], x + (cellW - garagePics[k].w) / 2, y + 768);
    }
    ASSERT_TRUE(writePng("cars_sheet.png", sheet));
}

// The window as the player sees it after one race frame's passes from the
// placed camera (the race step and the music left out): the scene image with
// the car effects, the post passes that make its glow, and the HUD, which
// adds the glow over the scene before its own art.
Picture windowShot() {
    drawSceneImage(true);
    runRacePostPasses();
    drawHud();
    Picture p;
    p.w = kWidth;
    p.h = kHeight;
    p.rgb = readBackBuffer(kWidth, kHeight);
    return p;
}

// The same frame's scene image alone, before the glow.
Picture effectsSceneShot() {
    drawSceneImage(true);
    return sceneShot();
}

// An eye 9 to the right of the grid's first car and a little above, looking
// square at a point 2 behind its middle: the exhaust streams across the view.
void placeEyeBeside() {
    const PhysTransform t = cars[0].body->getTransform();
    const PhysVec f = t.rot.columns[0], side = t.rot.columns[2];
    PhysVec eye, target;
    target.set(t.pos.x - 2 * f.x, t.pos.y, t.pos.z - 2 * f.z);
    eye.set(target.x + 9 * side.x, target.y + 0.8f, target.z + 9 * side.z);
    placeCamera(eye, target);
}

// Every car's dust, fire and smoke emitters (kinds 0, 1, 2), each drawn or
// not: an emitter with a count of 0 draws and moves nothing, and its
// particles wait. The counts are put back at the end.
class ShownEmitters {
public:
    ShownEmitters() {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 3; ++k) held_[c][k] = of(c, k).count;
    }
    ~ShownEmitters() {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 3; ++k) of(c, k).count = held_[c][k];
    }
    void show(int car, int kind, bool on) { of(car, kind).count = on ? held_[car][kind] : 0; }
    // The first car's fire and smoke.
    void exhaust(bool fire, bool smoke) {
        show(0, 1, fire);
        show(0, 2, smoke);
    }

private:
    static ParticleEmitter& of(int car, int kind) {
        ParticleEmitter* all[3] = {dustEmitters, firePipeEmitters, smokePipeEmitters};
        return all[kind][car];
    }
    int32_t held_[4][3];
};

// Brightness as HSB has it, the strongest channel: for a saturated light such
// as a red lamp it follows how bright it looks better than luminance does.
int brightness(const unsigned char* c) { return std::max({c[0], c[1], c[2]}); }

// Lamp red: red well above green and blue.
bool lampRed(const unsigned char* c) { return c[0] > 1.6 * c[1] && c[0] > 1.6 * c[2]; }
bool anyColour(const unsigned char*) { return true; }

// The brightness that the brightest 0.5 per cent of the mask's pixels (of
// the given colour) reach, so that no stray pixel decides; 0 for none.
int brightestOf(const Picture& p, const Mask& m, bool (*colour)(const unsigned char*)) {
    std::vector<int> v;
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i] && colour(&p.rgb[i * 3])) v.push_back(brightness(&p.rgb[i * 3]));
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() - 1 - v.size() / 200];
}

// Pixels outside `car` that the exhaust made brighter by more than 8: the
// exhaust seen against the road, not its light on the car's own pipes.
Mask litOutside(const Picture& with, const Picture& without, const Mask& car) {
    Mask m(car.size(), 0);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = !car[i] && brightness(&with.rgb[i * 3]) > brightness(&without.rgb[i * 3]) + 8;
    return m;
}

// Pixels that differ from `without` in any channel by more than 3: even the
// faint tip of an added flame (the renderer is deterministic).
Mask touched(const Picture& with, const Picture& without) {
    Mask m(static_cast<size_t>(with.w) * with.h, 0);
    for (size_t i = 0; i < m.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(with.rgb[i * 3 + c] - without.rgb[i * 3 + c]) > 3) m[i] = 1;
    return m;
}

// First and last column the mask covers (last < first when empty).
void maskColumns(const Mask& m, int w, int* first, int* last) {
    *first = w;
    *last = -1;
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i]) {
            *first = std::min(*first, static_cast<int>(i % w));
            *last = std::max(*last, static_cast<int>(i % w));
        }
}

// Lowest row of the mask (rows count from the bottom), or the middle when empty.
int maskBottom(const Mask& m, int w, int h) {
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i]) return static_cast<int>(i / w);
    return h / 2;
}

// The player's car flat out from the grid of track 1, then from behind (as
// the chase camera sees it) and from the side as each of the twelve models,
// the rivals and the wheel dust hidden. The exhaust must be a short flame, at
// most half a car length past the tail, whose hot core outshines the car's
// tail lamps only on a small patch at each pipe, over a smoke no brighter than
// the lamps. The pictures of every car, behind over beside, make
// exhaust_sheet.png.
TEST_F(CarsSheet, ExhaustAtFullThrottleIsAShortHotFlameOverASmokeDimmerThanTheTailLamps) {
    const PlayerStats stats = playerStats;
    // The particles' draws from a seed of their own, not the menus' clock:
    // the same pictures in every run (other seeds give the same verdicts).
    std::srand(29);
    // The quick race's bare ratings of car 1, as the menus leave them.
    playerStats = {carSpecs[0].speed, carSpecs[0].suspension, carSpecs[0].power};
    ASSERT_TRUE(loadQuickRace(1));
    ASSERT_NE(cars[0].body, nullptr);
    frameTime = 1.6f;  // 60 frames a second: one particle sub-step a frame
    for (int i = 0; i < 40; ++i) stepRace();
    countdownRunning = 0;
    // Up to the top of first gear, where the driving gives the fire nearly
    // the full strength its clamp allows (1 at 8000 rpm).
    for (int i = 0; i < 600 && carEffectSteering[0].fire.startLife < 0.95f; ++i) {
        racedriver::scriptPlayer();
        stepRace();
    }
    std::memset(keyDown, 0, sizeof keyDown);
    ASSERT_GE(carEffectSteering[0].fire.startLife, 0.95f) << "the car never got to the top of first gear";

    // From here the race holds still and the effects run on with what the
    // driving last wrote; a few hundred frames first spread the particles'
    // restarts as a long race has them (they all start together at load).
    ShownEmitters shown;
    for (int c = 1; c < 4; ++c) {
        cars[c].modelIndex = -1;
        for (int k = 0; k < 3; ++k) shown.show(c, k, false);
    }
    shown.show(0, 0, false);
    for (int i = 0; i < 400; ++i) drawRaceEffects();

    cars[0].modelIndex = -1;
    shown.exhaust(false, false);
    placeEyeBehind(6.5f, 2.0f);
    windowShot();  // the glow's threshold follows the last frame's glow
    const Picture emptyBehind = windowShot();
    placeEyeBeside();
    const Picture emptyBeside = effectsSceneShot();

    std::vector<Picture> behindPics, besidePics;
    for (int k = 0; k < kSheetCars; ++k) {
        cars[0].modelIndex = k;
        placeEyeBehind(6.5f, 2.0f);
        shown.exhaust(false, false);
        windowShot();
        const Picture dark = windowShot();
        const Mask car = carMask(dark, emptyBehind);
        const int lamps = brightestOf(dark, car, lampRed);
        // The exhaust flickers: medians of eight frames. The smoke alone
        // first, then with the fire.
        auto median = [](std::vector<int> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        shown.exhaust(false, true);
        windowShot();
        std::vector<int> smoke;
        for (int i = 0; i < 8; ++i) {
            const Picture p = windowShot();
            smoke.push_back(brightestOf(p, litOutside(p, dark, car), anyColour));
        }
        shown.exhaust(true, true);
        windowShot();
        std::vector<int> hottest, hotPixels, litPixels;
        Picture lit;
        for (int i = 0; i < 8; ++i) {
            lit = windowShot();
            const Mask m = litOutside(lit, dark, car);
            int n = 0, hot = 0;
            for (size_t j = 0; j < m.size(); ++j) {
                n += m[j];
                hot += m[j] && brightness(&lit.rgb[j * 3]) > lamps;
            }
            litPixels.push_back(n);
            hotPixels.push_back(hot);
            hottest.push_back(brightestOf(lit, m, anyColour));
        }
        size_t carPixels = 0;
        for (unsigned char v : car) carPixels += v;
        EXPECT_GT(median(litPixels), 100) << "car " << k + 1 << ": no exhaust to be seen";
        EXPECT_LE(median(smoke), lamps) << "car " << k + 1 << ": the smoke outshines the tail lamps";
        EXPECT_GT(median(hottest), lamps) << "car " << k + 1 << ": no hot core to the flame";
        // Hotter than the tail lamps only in a core at each pipe, not in a jet
        // (the old white jets outshone them over 5 to 60 per cent of the car's
        // area, these cores over 0.4 to 2).
        EXPECT_LE(median(hotPixels), 0.03 * carPixels)
            << "car " << k + 1 << ": " << median(hotPixels) << " pixels outshine the tail lamps";
        std::printf("car %2d: smoke %3d, tail lamps %3d, flame %3d, %4d of %6zu car pixels brighter than the lamps\n",
                    k + 1, median(smoke), lamps, median(hottest), median(hotPixels), carPixels);
        const int pipesY = maskBottom(car, kWidth, kHeight);
        int cx, cy;
        maskCentre(car, kWidth, kHeight, &cx, &cy);
        behindPics.push_back(crop(lit, cx, pipesY + 40, 512, 256));
        ASSERT_TRUE(writePng(numbered("exhaust", k), behindPics.back()));

        placeEyeBeside();
        shown.exhaust(false, false);
        const Picture side = effectsSceneShot();
        shown.exhaust(true, false);
        const Picture fire = effectsSceneShot();
        const Mask sideCar = carMask(side, emptyBeside);
        int c0, c1, f0, f1;
        maskColumns(sideCar, kWidth, &c0, &c1);
        maskColumns(touched(fire, side), kWidth, &f0, &f1);
        ASSERT_GT(c1, c0) << "car " << k + 1;
        ASSERT_GE(f1, f0) << "car " << k + 1 << ": no fire to be seen from the side";
        // The tail is the end of the car that the fire leaves.
        const bool tailLeft = c0 - f0 > f1 - c1;
        const double past = tailLeft ? c0 - f0 : f1 - c1;
        EXPECT_LE(past / (c1 - c0), 0.5) << "car " << k + 1 << ": the fire reaches " << past / (c1 - c0)
                                          << " car lengths past the tail";
        std::printf("car %2d: fire %.2f car lengths past the tail\n", k + 1, past / (c1 - c0));
        shown.exhaust(true, true);
        const Picture beside = effectsSceneShot();
        const int tailX = tailLeft ? c0 - 48 : c1 + 48;
        besidePics.push_back(scaled(crop(beside, tailX, maskBottom(sideCar, kWidth, kHeight) + 40, 256, 128), 1, 2));
    }
    unloadTrack();
    screenId = GameScreen::MainMenu;
    playerStats = stats;

    // Each car from behind over its tail from the side.
    Picture sheet = blank(4 * 512, 3 * 512, 0);
    for (int k = 0; k < kSheetCars; ++k) {
        const int x = (k % 4) * 512, y = (2 - k / 4) * 512;
        paste(sheet, besidePics[k], x, y);
        paste(sheet, behindPics[k], x, y + 256);
    }
    ASSERT_TRUE(writePng("exhaust_sheet.png", sheet));
}

}  // namespace
