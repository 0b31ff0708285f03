// The race HUD read back from the screen: images, gauges, arrow and texts where they belong.
#include "gl/hud_fixtures.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "assets/bmp_textures.h"
#include "graphics/render_targets.h"
#include "graphics/sky_box.h"
#include "graphics/race_hud.h"
#include "race/race_state.h"
#include "race/route_points.h"
#include "sim/car_world.h"

namespace {

using hudtest::Pixel;
using hudtest::readPixel;

// A texture of two halves: colour a in its lower half, b in its upper half.
GLuint twoHalves(std::vector<uint8_t> a, std::vector<uint8_t> b) {
    // Each texel is a whole copy of a or b, so both need four bytes (RGBA) to make the 4 x 4 x 4 =
    // 64 bytes of the upload. Rows 0 and 1 take a, and as the first row uploaded is the bottom
    // one, a fills the lower half.
    std::vector<uint8_t> p;
    for (int row = 0; row < 4; row++)
        for (int x = 0; x < 4; x++) p.insert(p.end(), row < 2 ? a.begin() : b.begin(), row < 2 ? a.end() : b.end());
    return hudtest::uploadTexture(4, 4, p);
}

// Puts flat colours into the texture slots the HUD draws from, so that a pixel read back tells
// which images reached it and whether they were multiplied or added. SetUp also gives every value
// the HUD prints a known start; a test changes a few of them and calls draw() again.
class HudOverlay : public hudtest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The slots not filled below hold texture name 0 from here on.
        std::memset(bmpTextures, 0, sizeof bmpTextures);
        tgaTextures[1].glName = hudtest::inkGlyphSheet();
        renderTargets.scene = hudtest::solidTexture(40, 40, 40);
        renderTargets.glow = hudtest::solidTexture(10, 0, 0);
        bmpTextures[6] = hudtest::solidTexture(255, 255, 255);  // dial: multiply keeps the scene
        bmpTextures[7] = hudtest::solidTexture(0, 0, 90);       // dial: adds blue
        bmpTextures[8] = hudtest::solidTexture(0, 0, 0);        // needle: multiply clears
        bmpTextures[9] = hudtest::solidTexture(255, 0, 0);      // needle: adds red
        bmpTextures[27] = hudtest::solidTexture(255, 255, 255);
        // Slot 30 halves what lies under it and slot 29 then adds green: the scene's (50, 40, 40)
        // becomes (25, 20, 20) and then (25, 80, 20), the colour expected of the top bar.
        bmpTextures[30] = hudtest::solidTexture(128, 128, 128);
        bmpTextures[29] = hudtest::solidTexture(0, 60, 0);
        tgaTextures[10].glName = twoHalves({200, 0, 200, 255}, {0, 200, 200, 255});
        tgaTextures[9].glName = hudtest::solidTexture(0, 0, 0, 0);  // an empty frame

        // The route runs along x in steps of 100. Car 0 stands at x 90 and heads for point 1 at x
        // 100, so the arrow has to point straight on.
        for (int i = 0; i < 5; i++) routePoints[i] = RoutePoint{100.0f * i, 0, 0, 0, 0};
        routePointCount = 5;
        Car& car = world.place(0, 90, 0, 0);
        car.body->setVelocity(carworld::vec(20, 0, 0));
        for (int i = 1; i < 4; i++) world.place(i, 0, 0, 10.0f * i);
        car.nextRoutePoint = 1;
        car.rpm = 1000;
        car.nitro = 50;
        car.lapsStarted = 0;
        // Cars 0 and 1 are level on purpose, so the standings also show how a tie is ordered.
        const int passed[4] = {5, 5, 7, 0};
        for (int i = 0; i < 4; i++) cars[i].routePointsPassed = passed[i];
        speedometerSpeed = 10;
        driftPoints = 30;
        lapCount = 3;
        playerPlace = 2;
        raceTime = {1, 5, 37.9f};
        lapTime = {0, 12, 50.2f};
        bestLapTime = {2, 0, 0};
        countdownRunning = 0;
        raceFinished = 0;
    }
    void TearDown() override {
        // The texture tables are globals that outlive the fixture, so no name made for this test
        // may stay in them for the next one.
        tgaTextures[9].glName = tgaTextures[10].glName = kUnloadedTexture;
        std::memset(bmpTextures, 0, sizeof bmpTextures);
        renderTargets.scene = renderTargets.glow = 0;
        OverlayTest::TearDown();
    }
    void draw() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawHud();
    }
    carworld::World world{false};
    hudtest::TextLog texts;
};

// Takes y from the bottom of the window, as OpenGL does. Alpha is not compared, and the small
// tolerance absorbs rounding in the blending.
void expectPixel(int x, int y, Pixel want, const char* what, int tolerance = 3) {
    const Pixel p = readPixel(x, y);
    EXPECT_NEAR(p.r, want.r, tolerance) << what << " at " << x << ", " << y;
    EXPECT_NEAR(p.g, want.g, tolerance) << what << " at " << x << ", " << y;
    EXPECT_NEAR(p.b, want.b, tolerance) << what << " at " << x << ", " << y;
}

TEST_F(HudOverlay, ImagesAndGauges) {
    draw();
    const Pixel scene = {50, 40, 40, 0};  // scene plus glow
    expectPixel(400, 300, scene, "scene and glow");
    expectPixel(795, 300, scene, "scene and glow");
    expectPixel(780, 180, {50, 40, 130, 0}, "tachometer dial, shifted by (6, -6)");
    // 1000 rpm: the needle points 152.5 degrees counter-clockwise from up.
    const float a = 152.5f * 3.14159265f / 180;
    // The needle turns about (706, 94), and the probe lies 60 pixels out: sin 152.5 is about 0.46
    // and cos about -0.89, which gives pixel (678, 40). Pure red proves both passes, as the
    // multiply must clear the dial before the red is added.
    expectPixel(int(706 - 60 * std::sin(a)), int(94 + 60 * std::cos(a)), {255, 0, 0, 0}, "needle at 1000 rpm");
    expectPixel(766, 94, {50, 40, 130, 0}, "no needle at the right");
    expectPixel(400, 590, {25, 80, 20, 0}, "top bar");
    // Nitro 50: the fill's lower half up to 95 (200 x 0.5 - 5), cut, not squeezed.
    expectPixel(100, 90, {200, 0, 200, 0}, "nitro fill");
    expectPixel(100, 100, scene, "above the nitro fill");
    // Straight on toward the next point, 10 units before it: a bright green arrow.
    const Pixel arrow = readPixel(400, 495);
    // Red stays at the scene's 50 while green is near its maximum, so the arrow's own colour is
    // told apart from a general brightening.
    EXPECT_NEAR(arrow.r, 50, 3);
    EXPECT_GE(arrow.g, 250);
    expectPixel(400, 440, scene, "below the arrow");

    cars[0].rpm = 7943;
    cars[0].nitro = 100;
    draw();
    // The needle now points right, so the probe is at 706 + 60 = 766, the place that showed the
    // bare dial at 1000 rpm.
    expectPixel(766, 94, {255, 0, 0, 0}, "needle at 7943 rpm");
    expectPixel(int(706 - 60 * std::sin(a)), int(94 + 60 * std::cos(a)), {50, 40, 130, 0}, "needle gone");
    expectPixel(100, 150, {0, 200, 200, 0}, "full nitro shows the fill's upper half");
}

TEST_F(HudOverlay, NoArrowDuringTheCountdownOrAfterTheFinish) {
    countdownRunning = 1;
    draw();
    expectPixel(400, 495, {50, 40, 40, 0}, "no arrow in the countdown");
    // Cleared before the second draw so that raceFinished alone has to hide the arrow.
    countdownRunning = 0;
    raceFinished = 1;
    draw();
    expectPixel(400, 495, {50, 40, 40, 0}, "no arrow after the finish");
    expectPixel(780, 180, {50, 40, 130, 0}, "the rest is drawn");
}

TEST_F(HudOverlay, TextsAndTheirPlaces) {
    draw();
    // The fraction is cut to whole hundredths, 37.9 to 37, and fields below ten are padded with a
    // space, not a zero.
    EXPECT_EQ(texts.overlaid(582, 580), "Race Time    1: 5.37");
    EXPECT_EQ(texts.overlaid(582, 562), "Current Lap  0:12.50");
    EXPECT_EQ(texts.overlaid(582, 544), "Best Lap     2: 0. 0");
    EXPECT_EQ(texts.overlaid(16, 570), " Lap:1/3");  // lap 1 before the start line is reached
    // The number comes from playerPlace. By points passed car 0 would be third here, behind cars 2
    // and 1.
    EXPECT_EQ(texts.overlaid(7, 543), "Place:2/4");
    // The text follows speedometerSpeed, 10 x 8.5 = 85, and not the body's velocity of 20, which
    // would give 170.
    EXPECT_EQ(texts.overlaid(727, 37), "85");
    EXPECT_EQ(texts.overlaid(732, 17), "Km/h");
    const hudtest::Printed* drift = texts.find("Drift: +30");
    ASSERT_NE(drift, nullptr);
    EXPECT_TRUE(drift->large);
    EXPECT_EQ(drift->color, 2);
    EXPECT_FLOAT_EQ(drift->alpha, 1);
    EXPECT_EQ(textColor, 0);
    EXPECT_FLOAT_EQ(textAlpha, 1);
    for (const hudtest::Printed& p : texts.all()) {
        // Of the texts at the lap and place origins, those ending in a digit use glyph set 0 and
        // all others set 1. The search for a non-space comes first because back() must not be
        // called on an empty string.
        const bool numbers = (p.x == 16 || p.x == 7) && p.text.find_first_not_of(' ') != std::string::npos &&
                             std::isdigit(static_cast<unsigned char>(p.text.back()));
        EXPECT_EQ(p.set, numbers ? 0 : 1) << p.text;
    }

    // The ink lies where the texts were printed.
    expectPixel(730, 50, {255, 255, 255, 0}, "speed");
    expectPixel(735, 20, {255, 255, 255, 0}, "Km/h");
    expectPixel(333, 390, {0, 255, 0, 0}, "green drift text");
    expectPixel(31, 575, {255, 255, 255, 0}, "Lap");
    expectPixel(10, 550, {255, 255, 255, 0}, "Place");
    expectPixel(585, 585, {255, 255, 255, 0}, "Race Time");

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HudOverlay, DriftTextFadesAndTurnsRed) {
    struct Case {
        float points;
        const char* text;
        int color;
        float alpha;
        Pixel ink;  // over the grey scene
    };
    // Ink is text colour x alpha + scene x (1 - alpha). For 3 points, white at 0.6 gives 153 + 20
    // = 173 in red and 153 + 16 = 169 in green and blue.
    const Case cases[] = {
        {0.05f, nullptr, 0, 0, {50, 40, 40, 0}},
        {3, "Drift: + 3", 0, 0.6f, {173, 169, 169, 0}},
        {60, "Drift: +60", 1, 1, {255, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        hudtest::TextLog log;
        driftPoints = c.points;
        draw();
        // Looked up by position, since the wording changes with the points and the first case must
        // find nothing there at all.
        const hudtest::Printed* drift = nullptr;
        for (const hudtest::Printed& p : log.all())
            if (p.x == 330 && p.y == 380) drift = &p;
        if (!c.text) {
            EXPECT_EQ(drift, nullptr);
        } else {
            ASSERT_NE(drift, nullptr);
            EXPECT_EQ(drift->text, c.text);
            EXPECT_EQ(drift->color, c.color);
            EXPECT_NEAR(drift->alpha, c.alpha, 1e-6);
        }
        expectPixel(333, 390, c.ink, "drift ink");
    }
}

TEST_F(HudOverlay, StandingsRebuiltEveryFrame) {
    draw();
    // Points passed are 7, 5, 5 and 0 for cars 2, 1, 0 and 3; of the level pair, car 1 comes
    // first.
    const int order[4] = {2, 1, 0, 3};
    for (int i = 0; i < 4; i++) EXPECT_EQ(standings[i].carIndex, order[i]);
    cars[3].routePointsPassed = 9;
    draw();
    EXPECT_EQ(standings[0].carIndex, 3);
    EXPECT_EQ(standings[0].pointsPassed, 9);
}

}  // namespace
