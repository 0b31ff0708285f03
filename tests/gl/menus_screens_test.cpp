// Every menu screen drawn over a plain backdrop (no garage loaded) with the game's own pictures:
// its panel, its captions and labels in their places, the buttons' slide-in and
// pulse, the stat bars, the lock mark and the cursor. Each screen is also kept
// as a picture under build/menu-shots/ for a look.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/bmp_textures.h"
#include "assets/car_models.h"
#include "assets/tga_texture.h"
#include "graphics/bitmap_font.h"
#include "graphics/render_targets.h"
#include "hud_fixtures.h"
#include "menus/game_screen.h"
#include "menus/menu_buttons.h"
#include "menus/menu_drawing.h"
#include "menus/window_proc.h"
#include "platform/bmp_reader.h"
#include "platform/window.h"
#include "race/career.h"
#include "platform/frame_time.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "support/paths.h"
#include "vehicles/car.h"

namespace {

using hudtest::Pixel;
using hudtest::readPixel;

// One expected print: its origin in pixels from the bottom left, its font size and its exact text.
// The glyph set is left out because expectLabels wants set 1 for every label.
struct Label {
    int x, y;
    bool large;
    const char* text;
};

// Each test sets the globals its screen reads, creates a TextLog, calls draw() and then checks
// both the log and the back buffer. The log has to exist before draw() to catch the prints, and no
// buffers are swapped, so the picture stays readable afterwards.
class MenuScreens : public hudtest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // A fatal failure here keeps the test body from running, but TearDown still runs, so it
        // has to cope with a half-finished SetUp.
        ASSERT_TRUE(loadBmpTextures()) << "the generated pictures are in the build's base/";
        font = createTgaTexture("base/textures/tex01.tga");
        ASSERT_NE(font, 0u);
        tgaTextures[1].glName = font;
        postTargetSize[0] = postTargetSize[1] = 512;  // as the start-up sets them
        createRenderTargets(800, 600);
        settings = kDefaultSettings;
        settings.resolutionIndex = 1;
        initCarSpecs();
        resetCareer();
        selectedCompetition = 0;
        selectedRace = 1;
        applyPressed = 0;
        frameTime = 0;
        // The blinking and pulsing alphas are sines of this clock, so a fixed start makes them
        // computable in the tests.
        menuClock = 40;
        std::memset(hoverFlags, 0, sizeof hoverFlags);
        atRest();
        // Near the right edge at mid-height, away from the button rows and the probed pixels, so
        // that neither a hover nor the cursor picture disturbs a test that does not ask for it.
        moveCursor(790, 300);
    }
    void TearDown() override {
        // OpenGL ignores texture name 0, so this is harmless when SetUp stopped before the font
        // was made. The tables are zeroed after the deletes, as they would otherwise keep dead
        // names for the next test.
        glDeleteTextures(1, &font);
        glDeleteTextures(kBmpTextureCount, bmpTextures);
        std::memset(bmpTextures, 0, sizeof bmpTextures);
        GLuint targets[4] = {renderTargets.scene, renderTargets.glow, renderTargets.luminance,
                             renderTargets.reflection};
        glDeleteTextures(4, targets);
        glDeleteTextures(1, &renderTargets.cubeMap);
        renderTargets = RenderTargets{};
        screenId = GameScreen::Race;
        // The reader is a global too. It goes back to the platform's own function so that later
        // tests do not read this fixture's cursorAt.
        cursorReader = getCursorPos;
        OverlayTest::TearDown();
    }
    static void atRest() {
        for (float& v : bottomButtonOffsets) v = 0;
        for (float& v : topButtonOffsets) v = 0;
    }
    // The cursor the frame reads, in screen pixels (1:1 at 800 x 600).
    static void moveCursor(int x, int y) {
        // y counts down from the top here, while readPixel counts up from the bottom: a cursor at
        // y 570 is over pixels around y 30. The lambda captures nothing, which is why cursorAt is
        // static.
        cursorAt[0] = x;
        cursorAt[1] = y;
        cursorReader = [](int* cx, int* cy) {
            *cx = cursorAt[0];
            *cy = cursorAt[1];
            return true;
        };
    }
    static int cursorAt[2];
    void draw(GameScreen screen, const char* shot) {
        screenId = screen;
        // With no garage loaded the backdrop copies this clear colour into the scene image.
        const float v = backdropWhite ? 1.0f : 0.0f;
        // The colour is chosen anew for each draw, so a test may switch backdropWhite between two
        // draws. White suits the panel checks; black suits the tests that compare brightness.
        glClearColor(v, v, v, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawMenu();
        glFinish();
        if (shot) save(shot);
    }
    static void save(const char* name) {
        std::vector<uint8_t> rgb(800 * 600 * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        const std::string dir = testsupport::buildDir() + "/menu-shots";
        std::filesystem::create_directories(dir);
        FILE* f = std::fopen((dir + "/" + name + ".ppm").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "P6\n800 600\n255\n");
        // OpenGL returns the bottom row first and a PPM starts with the top one, so the rows are
        // written from 599 down to 0.
        for (int y = 599; y >= 0; y--) std::fwrite(&rgb[y * 800 * 3], 1, 800 * 3, f);
        std::fclose(f);
    }
    // Texts are matched whole, leading spaces included. The first label not found ends this
    // function but not the calling test, so the checks after the call still run.
    void expectLabels(const hudtest::TextLog& log, const std::vector<Label>& labels) {
        for (const Label& l : labels) {
            SCOPED_TRACE(l.text);
            const hudtest::Printed* p = log.find(l.text);
            ASSERT_NE(p, nullptr) << "not printed";
            EXPECT_EQ(p->x, l.x);
            EXPECT_EQ(p->y, l.y);
            EXPECT_EQ(p->large, l.large);
            EXPECT_EQ(p->set, 1);
        }
    }
    // Over a white backdrop the panel alone makes the picture: probe places free
    // of text and buttons show the panel's own pixels.
    void expectPanel(int textureIndex, const std::vector<std::pair<int, int>>& probes) {
        char path[64];
        std::snprintf(path, sizeof path, "base/textures/tex%02d.bmp", textureIndex);
        // The expected colours come from the file itself, not from the uploaded texture, so a
        // wrong upload or a wrong panel index shows up as well.
        BmpImage* image = readBmpImage(path);
        ASSERT_NE(image, nullptr) << path;
        for (const auto& [x, y] : probes) {
            SCOPED_TRACE(testing::Message() << "panel " << textureIndex << " at " << x << "," << y);
            // Scales the screen place to the image: for a picture 256 wide, x 400 would be column
            // 128. Both y and the image rows count from the bottom, so no flip is needed.
            const int ix = x * image->width / 800, iy = y * image->height / 600;
            const uint8_t* want = &image->pixels[(iy * image->width + ix) * 3];
            const Pixel got = readPixel(x, y);
            // The wide tolerance allows for one picked texel being compared with a picture
            // stretched over the whole screen.
            EXPECT_NEAR(got.r, want[0], 24);
            EXPECT_NEAR(got.g, want[1], 24);
            EXPECT_NEAR(got.b, want[2], 24);
        }
        freeBmpImage(image);
    }
    GLuint font = 0;
    // expectPanel relies on this being true during the draw, because over black the panel's own
    // pixels would not come through.
    bool backdropWhite = true;
};

int MenuScreens::cursorAt[2] = {0, 0};

// Shared by the quit, career and pause screens, whose captions sit at y 350 and whose buttons lie
// along the bottom; all four places keep clear of both.
const std::vector<std::pair<int, int>> kOpenProbes = {{120, 300}, {700, 300}, {400, 150}, {60, 450}};

TEST_F(MenuScreens, MainMenu) {
    hudtest::TextLog log;
    draw(GameScreen::MainMenu, "main-menu");
    expectLabels(log, {{15, 15, false, "   Career"},
                       {173, 15, false, " Fast Racing"},
                       {331, 15, false, "   Options"},
                       {487, 15, false, "    Quit"}});
    // The count catches prints the list does not name, which expectLabels alone would let pass.
    EXPECT_EQ(log.all().size(), 4u);
    expectPanel(15, {{120, 300}, {700, 300}, {60, 450}});
}

TEST_F(MenuScreens, QuitConfirm) {
    hudtest::TextLog log;
    draw(GameScreen::QuitConfirm, "quit");
    expectLabels(log, {{224, 350, true, "Do you realy want to quit?"}, {64, 15, false, "Yes"}, {695, 15, false, "No"}});
    EXPECT_EQ(log.all().size(), 3u);
    expectPanel(15, kOpenProbes);
}

TEST_F(MenuScreens, CareerMenu) {
    hudtest::TextLog log;
    draw(GameScreen::CareerMenu, "career");
    expectLabels(log, {{265, 350, true, "Dovrak Driver Career"},
                       {188, 15, false, " New game"},
                       {328, 15, false, "  Load game"},
                       {508, 15, false, "  Back"}});
    EXPECT_EQ(log.all().size(), 4u);
    expectPanel(15, kOpenProbes);
}

TEST_F(MenuScreens, Pause) {
    hudtest::TextLog log;
    draw(GameScreen::Pause, "pause");
    expectLabels(log, {{357, 350, true, "Pause"},
                       {187, 15, false, " Continue"},
                       {347, 15, false, " Restart"},
                       {509, 15, false, " Finish"}});
    EXPECT_EQ(log.all().size(), 4u);
    expectPanel(15, kOpenProbes);
}

TEST_F(MenuScreens, GarageWithAnOpenCar) {
    hudtest::TextLog log;
    selectedCar = 0;
    draw(GameScreen::Garage, "garage");
    expectLabels(log, {{355, 558, true, "Garage"},
                       {359, 512, false, "Power"},
                       {359, 472, false, "Speed"},
                       {359, 432, false, "Suspension"},
                       {35, 15, false, "  Back"},
                       {187, 15, false, " Prev car"},
                       {351, 15, false, "Next car"},
                       {501, 15, false, "  Tuning"},
                       {655, 15, false, "   Race"}});
    EXPECT_EQ(log.all().size(), 9u);
    // With no tuning bought, the stats of the selected car are its plain specification. Drawing
    // the garage is what fills playerStats.
    EXPECT_FLOAT_EQ(playerStats.power, carSpecs[0].power);
    expectPanel(19, {{120, 300}, {60, 450}});
}

// A bar is (value - 0.4) x 600 wide from x 364: the last pixel of the bar and
// the first past it differ.
TEST_F(MenuScreens, GarageStatBarsFollowTheCarAndItsTuning) {
    struct Case {
        int32_t car;
        int packages;
        float specPower;
    };
    // Each package adds 0.05. The last case reaches 0.95 + 0.15 = 1.10 and must be held at 1.0,
    // which puts the bar's end near x 364 + 360 = 724.
    const Case cases[] = {{0, 0, 0.5f}, {0, 2, 0.5f}, {3, 0, 0.7f}, {3, 3, 0.95f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << ", packages " << c.packages);
        // Undoes the power written by the case before. The unlock and tuning flags are set after
        // resetCareer, so that starting a new career cannot overwrite them.
        initCarSpecs();
        carSpecs[c.car].power = c.specPower;
        resetCareer();
        carUnlocked[c.car] = 1;
        for (int p = 0; p < c.packages; p++) tuningBought[c.car][p] = 1;
        selectedCar = c.car;
        backdropWhite = false;  // the bars show on black where the panel lets them
        draw(GameScreen::Garage, nullptr);
        const float power = std::min(1.0f, c.specPower + 0.05f * c.packages);
        EXPECT_FLOAT_EQ(playerStats.power, power);
        const int end = 364 + static_cast<int>((power - 0.4f) * 600.0f);
        // Three pixels to either side of the computed end leave room for the truncation to int:
        // 0.5 gives about 60 pixels, which float rounding can turn into 59. Row 497 runs through
        // the power bar, just under its label.
        const Pixel inside = readPixel(end - 3, 497), outside = readPixel(end + 3, 497);
        EXPECT_GT(inside.r + inside.g + inside.b, outside.r + outside.g + outside.b + 30)
            << "the power bar ends at x " << end;
    }
    // Nothing has been drawn since the last case, so the back buffer still holds the capped bar.
    save("garage-bars");
}

TEST_F(MenuScreens, LockedCarShowsTheMarkAddedTwice) {
    backdropWhite = false;
    selectedCar = 0;
    draw(GameScreen::Garage, nullptr);
    // The same place is read on both screens over the same black backdrop, so the open car serves
    // as the measure for the locked one.
    const Pixel open = readPixel(400, 250);
    selectedCar = 5;  // locked in a new career
    draw(GameScreen::Garage, "garage-locked");
    const Pixel locked = readPixel(400, 250);
    EXPECT_GT(locked.r + locked.g + locked.b, open.r + open.g + open.b + 60) << "the mark brightens the centre";
}

TEST_F(MenuScreens, RaceChoiceColoursAndBlink) {
    hudtest::TextLog log;
    highestCompetition = 2;
    // Placings are stored three to a competition: index = competition x 3 + race - 1, with
    // competitions counted from 0 and races from 1. Index 4 is therefore competition 1, race 2.
    for (int i = 0; i < 3; i++) racePlacings[i].place = i + 1;  // competition 0 complete
    racePlacings[3].place = 2;                                  // competition 1, race 1
    racePlacings[4].place = 4;                                  // a stored fourth is no podium
    selectedCompetition = 1;
    selectedRace = 2;
    menuClock = 40;
    draw(GameScreen::RaceChoice, "race-choice");
    // sin(28) is about 0.27, so the alpha is about 1.37. A value above 1 is expected here; the log
    // holds what was set, not what is seen.
    const float blink = std::sin(0.7f * 40.0f) + 1.1f;
    expectLabels(log, {{300, 470, true, "Choice of race"},
                       {35, 15, false, "  Back"},
                       {660, 15, false, "  Race"},
                       {12, 569, false, "< Competition"},
                       {170, 569, false, "Competition >"},
                       {517, 569, false, "< Race"},
                       {675, 569, false, "Race >"}});
    struct Line {
        const char* text;
        int x, y, color;
        bool blinks;
    };
    // Colour 2 marks what has been won, 0 what is open and 1 what lies beyond highestCompetition.
    // The chosen competition and race blink. The second race keeps colour 0 because its fourth
    // place does not count as won.
    const Line lines[] = {
        {"1-st Competition", 62, 400, 2, false}, {"2-nd Competition", 62, 350, 0, true},
        {"3-rd Competition", 62, 300, 0, false}, {"4-th Competition", 62, 250, 1, false},
        {"5-th Competition", 62, 200, 1, false}, {"First race", 544, 350, 2, false},
        {"Second race", 544, 300, 0, true},      {"Third race", 544, 250, 0, false},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        const hudtest::Printed* p = log.find(l.text);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, l.x);
        EXPECT_EQ(p->y, l.y);
        EXPECT_TRUE(p->large);
        EXPECT_EQ(p->color, l.color);
        EXPECT_FLOAT_EQ(p->alpha, l.blinks ? blink : 1.0f);
    }
    // Colour and alpha are globals shared by all printing, so a screen that changes them must put
    // them back or the next text would inherit them.
    EXPECT_EQ(textColor, 0);
    EXPECT_FLOAT_EQ(textAlpha, 1.0f);
    expectPanel(20, {{400, 150}, {400, 520}});
}

TEST_F(MenuScreens, TuningLabelsFollowWhatWasBought) {
    hudtest::TextLog log;
    selectedCar = 0;
    // Just the middle package is bought, so its column must read "Established" while the outer two
    // still offer " Buy".
    tuningBought[0][1] = 1;
    money = 1234;
    draw(GameScreen::Tuning, "tuning");
    expectLabels(log, {{36, 15, false, "  Back"},
                       {346, 264, false, "Power"},
                       {346, 224, false, "Speed"},
                       {346, 184, false, "Suspension"},
                       {335, 20, true, "Your money: 1234"},
                       {4, 498, false, "Tuning Package 1.            Tuning Package 2.        Tuning Package 3."},
                       {4, 478, false, "Sport air filter,            Sport cylinder heads,    Professional shocks and"},
                       {4, 458, false, "exhaust pipes,               exhaust header,          springs,"},
                       {4, 438, false, "sport shocks and             professional tires,      sport intake manifold,"},
                       {4, 418, false, "springs,                     sport fuel rail.         forced induction."},
                       {4, 398, false, "oil cooler."},
                       {4, 378, false, "Cost - 200.                  Cost - 400.              Cost - 800."}});
    int buys = 0, established = 0;
    // " Buy" is printed twice, and a lookup by text yields one print, so the whole log is walked
    // to count the prints and check the place of each.
    for (const hudtest::Printed& p : log.all()) {
        if (p.text == " Buy") {
            buys++;
            EXPECT_TRUE(p.x == 53 || p.x == 685) << p.x;
            EXPECT_EQ(p.y, 573);
        }
        if (p.text == "Established") {
            established++;
            EXPECT_EQ(p.x, 340);
            EXPECT_EQ(p.y, 573);
        }
    }
    EXPECT_EQ(buys, 2);
    EXPECT_EQ(established, 1);
    // One package raises the speed by 0.05, and the tuning screen has to refresh playerStats just
    // as the garage does.
    EXPECT_FLOAT_EQ(playerStats.speed, carSpecs[0].speed + 0.05f);
    expectPanel(18, {{400, 320}, {700, 100}});
}

TEST_F(MenuScreens, Information) {
    hudtest::TextLog log;
    draw(GameScreen::Information, "information");
    expectLabels(log, {{315, 530, true, "Information"}, {373, 15, false, "Back"}});
    // Lines of a paragraph are 20 apart and paragraphs 40, as from 390 to 350. The prints are
    // compared in log order, so the order of the lines is checked too.
    const int ys[16] = {490, 470, 450, 430, 410, 390, 350, 330, 310, 270, 250, 210, 190, 170, 130, 110};
    int lines = 0;
    for (const hudtest::Printed& p : log.all()) {
        if (p.large || p.text == "Back") continue;
        EXPECT_EQ(p.x, -1);
        EXPECT_EQ(p.y, ys[lines]);
        EXPECT_LE(p.text.size(), 80u) << "a line fits the overlay";
        lines++;
    }
    EXPECT_EQ(lines, 16);
    expectPanel(16, {{400, 560}});
}

TEST_F(MenuScreens, OptionsValuesAndTheApplyNote) {
    struct Case {
        GameSettings s;
        bool apply;
        const char *resolution, *colour, *depth, *sound, *music;
    };
    // The numbers after the resolution index are width, height, colour bits, depth bits, sound and
    // music. The last case holds a resolution and bit depths the screen has no text for, and those
    // fields must stay blank.
    const Case cases[] = {
        {{1, 800, 600, 32, 24, 1, 1, 1}, false, "800x600", "32 bit", "24 bit", "Yes", "Yes"},
        {{0, 640, 480, 16, 16, 0, 1, 1}, true, "640x480", "16 bit", "16 bit", "No", "Yes"},
        {{1, 1024, 768, 32, 16, 1, 0, 1}, false, "1024x768", "32 bit", "16 bit", "Yes", "No"},
        {{1, 720, 400, 24, 32, 0, 0, 1}, false, nullptr, nullptr, nullptr, "No", "No"},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, as the apply note of the second case would otherwise still be
        // found in the third.
        hudtest::TextLog log;
        settings = c.s;
        // The resolution text must follow width and height and not this index: 640x480 and
        // 1024x768 are both expected with index 1.
        settings.resolutionIndex = 1;  // the frame's cursor scale
        applyPressed = c.apply;
        draw(GameScreen::Options, c.apply ? "options-applied" : nullptr);
        expectLabels(log, {{34, 15, false, "  Apply"},
                           {669, 15, false, "  Back"},
                           {320, 550, true, " Options"},
                           {250, 450, false, "Display resolution:"},
                           {250, 400, false, "Color depth:"},
                           {250, 350, false, "Depth buffer:"},
                           {250, 250, false, "Sound:"},
                           {250, 200, false, "Music:"}});
        struct Value {
            int x, y;
            const char* text;
        };
        const Value values[] = {{455, 450, c.resolution}, {460, 400, c.colour}, {460, 350, c.depth},
                                {460, 250, c.sound},      {460, 200, c.music}};
        for (const Value& v : values) {
            SCOPED_TRACE(v.y);
            const std::string shown = log.overlaid(v.x, v.y);
            // Where nothing was printed the log gives an empty string, which stands for the
            // nullptr cases.
            EXPECT_EQ(shown, v.text ? v.text : "");
        }
        const hudtest::Printed* note = log.find("   Changes will be applied after reload of game.");
        EXPECT_EQ(note != nullptr, c.apply);
        if (note) {
            EXPECT_EQ(note->x, 140);
            EXPECT_EQ(note->y, 100);
            // The clock is read after the draw and the alpha must match it; at 40 it is about
            // 1.27.
            EXPECT_FLOAT_EQ(note->alpha, std::sin(0.7f * menuClock) + 1.0f);
        }
    }
    settings = kDefaultSettings;
    settings.resolutionIndex = 1;
    draw(GameScreen::Options, "options");
    expectPanel(16, {{400, 560}, {100, 300}});
}

// Scattered buttons start out of sight and slide home.
TEST_F(MenuScreens, ButtonsSlideInFromTheirOffsets) {
    hudtest::TextLog log;
    backdropWhite = false;
    draw(GameScreen::MainMenu, nullptr);
    const Pixel rest = readPixel(84, 30);
    // The first draw may have moved the offsets, so all are set to rest again and button 0 alone
    // starts away from home.
    atRest();
    bottomButtonOffsets[0] = -700;
    draw(GameScreen::MainMenu, "main-menu-sliding");
    const Pixel away = readPixel(84, 30);
    EXPECT_LT(bottomButtonOffsets[0], 0.0f);
    EXPECT_GT(bottomButtonOffsets[0], -700.0f) << "the frame moved the offset";
    EXPECT_NE(rest.r + rest.g + rest.b, away.r + away.g + away.b) << "the button is not in its place yet";
    const hudtest::Printed* label = nullptr;
    // Both frames printed this label into the same log. Without a break the loop ends on the last
    // match, which belongs to the sliding frame.
    for (const hudtest::Printed& p : log.all())
        if (p.text == "   Career") label = &p;
    ASSERT_NE(label, nullptr);
    // The sum is cut toward zero: an offset of -650.5 would put the label at -635.
    EXPECT_EQ(label->y, static_cast<int>(bottomButtonOffsets[0] + 15.0f)) << "the label rides with its button";
}

// Hovered, a bottom frame pulses about its bottom centre, mostly in height.
TEST_F(MenuScreens, HoveredButtonPulses) {
    backdropWhite = false;
    menuClock = 3.14159265f / 2.0f;  // sin = 1: the frame at its tallest
    draw(GameScreen::MainMenu, nullptr);
    std::vector<int> rest;
    // A column through the first button's upper edge. The rows from 40 to 74 are stored from index
    // 0, hence the y - 40 further down.
    for (int y = 40; y < 75; y++) {
        const Pixel p = readPixel(84, y);
        rest.push_back(p.r + p.g + p.b);
    }
    // Set again so that both frames start from the same clock value and differ in the hover alone.
    menuClock = 3.14159265f / 2.0f;
    hoverFlags[0] = 1;
    // 570 from the top is 30 from the bottom, inside the first button, so the cursor agrees with
    // the flag set above.
    moveCursor(84, 570);
    draw(GameScreen::MainMenu, "main-menu-hover");
    int changed = 0;
    for (int y = 40; y < 75; y++) {
        const Pixel p = readPixel(84, y);
        // Counts the rows whose summed channels differ by more than 20, so slight blending noise
        // does not pass for movement.
        changed += std::abs(p.r + p.g + p.b - rest[y - 40]) > 20 ? 1 : 0;
    }
    EXPECT_GT(changed, 0) << "the upper part of the frame moved up";
    // The other buttons stay as they were.
    hoverFlags[0] = 0;
}

TEST_F(MenuScreens, CursorIsDrawnWhereThePlatformPutsIt) {
    backdropWhite = false;
    moveCursor(600, 300);
    draw(GameScreen::Options, "cursor");
    // At 800 x 600 the scale is 1:1, so the screen position and the scaled mouse position must
    // both equal the cursor's place.
    EXPECT_EQ(cursorScreenPos[0], 600);
    EXPECT_EQ(cursorScreenPos[1], 300);
    EXPECT_EQ(mouseX, 600);
    EXPECT_EQ(mouseY, 300);
    // Tip at (600, 300 from the top), body below it to the right.
    const Pixel inside = readPixel(603, 600 - 300 - 12), outside = readPixel(590, 600 - 300 - 12);
    EXPECT_GT(inside.r + inside.g + inside.b, outside.r + outside.g + outside.b);
    // After the frame: depth test on, blending off.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    // A projection stack holds one matrix when nothing is pushed, so a depth above 1 would mean
    // that drawing had left a matrix behind, and repeated frames would fill the stack.
    EXPECT_EQ(depth, 1) << "the projection is popped";
}

}  // namespace
