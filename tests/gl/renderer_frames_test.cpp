// The race and garage frames drawn on generated content and read back: the
// game's own race frame whole, and its scene passes one at a time from a
// camera of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "assets/bmp_textures.h"
#include "assets/mesh_model.h"
#include "gl/hud_fixtures.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/particle_emitter.h"
#include "graphics/race_scene.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "graphics/track_scene.h"
#include "menus/game_screen.h"
#include "menus/menu_drawing.h"
#include "platform/frame_time.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "race/route_points.h"
#include "vehicles/effect_steering.h"
#include "shell/frame.h"
#include "shell/frame_clock.h"
#include "shell/main_window.h"
#include "shell/race_session.h"
#include "support/gl_context.h"
#include "tests/gl/renderer_scene.h"
#include "tests/gl/renderer_suite.h"

using namespace rendererscene;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Rgb {
    double r, g, b;
    double brightness() const { return (r + g + b) / 3.0; }
};

// Mean colour of the (2 half + 1)^2 block around (x, y), y from the bottom.
Rgb blockMean(const std::vector<unsigned char>& img, int x, int y, int half) {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i) {
            if (i < 0 || j < 0 || i >= kWidth || j >= kHeight) continue;
            const unsigned char* p = &img[(static_cast<size_t>(j) * kWidth + i) * 3];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0,
                      int x1, int y1, int width = kWidth) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (static_cast<size_t>(y) * width + x) * 3 + c;
                sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
                ++n;
            }
    return n ? sum / n : 0;
}

// Window position of a world point under the placed camera.
bool project(float x, float y, float z, double& wx, double& wy) {
    resizeViewport(kWidth, kHeight);
    lookFromCamera();
    GLdouble model[16], proj[16], wz;
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    glLoadIdentity();
    return gluProject(x, y, z, model, proj, view, &wx, &wy, &wz) == GL_TRUE && wz > 0 && wz < 1;
}

void saveScreenshot(const char* name) {
    const char* dir = std::getenv("KORVESSA_SCREENSHOTS");
    if (!dir) return;
    writePpm((std::string(dir) + "/" + name).c_str(), readBackBuffer(kWidth, kHeight), kWidth, kHeight);
}

std::vector<unsigned char> sceneImage() { return readTexture(renderTargets.scene, kWidth, kHeight); }

// Fills a 2D texture with one colour at the given size, so that a pass that
// fills it leaves a trace.
void poison(GLuint texture, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 255;
        rgb[i + 1] = 0;
        rgb[i + 2] = 255;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// Share of the texture's pixels still magenta.
double poisonedShare(GLuint texture, int width, int height) {
    const std::vector<unsigned char> rgb = readTexture(texture, width, height);
    size_t left = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        if (rgb[i] == 255 && rgb[i + 1] == 0 && rgb[i + 2] == 255) ++left;
    return static_cast<double>(left) / (rgb.size() / 3);
}

class RendererFrames : public RendererSuite {
protected:
    static void SetUpTestSuite() {
        startSuite({"base/maps/1/mapvisual.ms3d", "base/maps/1/light.ms3d", "base/garage/garage.ms3d"});
    }
};

class RaceFrame : public RendererFrames {
protected:
    void SetUp() override {
        RendererFrames::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loadQuickRace(1);
        ASSERT_NE(cars[0].body, nullptr);
        ASSERT_GT(lampCount, 0);
        ASSERT_GT(routePointCount, 4);
        // Let the cars settle on their suspension, held by the countdown.
        frameTime = 1.0f;
        for (int i = 0; i < 40; ++i) stepRace();
    }
    void TearDown() override {
        if (cars[0].body) unloadTrack();
        screenId = GameScreen::MainMenu;
    }
    // Frames of the game's race frame, each shown as the message loop shows it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runRaceFrame();
            if (i + 1 < n) context->swap();
        }
    }
};

// A place on the road: a point of the route polyline and its direction.
struct RoadSpot {
    float x, y, z;
    float dx, dz;
};

float nearestLampDistance(float x, float z) {
    float best = 1e9f;
    for (int k = 0; k < lampCount; ++k) {
        const float dx = x - lamps[k].position[0];
        const float dz = z - lamps[k].position[2];
        best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
}

// Every unit along the route's segments.
std::vector<RoadSpot> roadSpots() {
    std::vector<RoadSpot> spots;
    for (int i = 0; i < routePointCount; ++i) {
        const RoutePoint& p = routePoints[i];
        const RoutePoint& q = routePoints[(i + 1) % routePointCount];
        const float dx = q.x - p.x, dz = q.z - p.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        if (len < 1) continue;
        for (float t = 0; t < len; t += 1)
            spots.push_back({p.x + dx * t / len, p.y + (q.y - p.y) * t / len, p.z + dz * t / len, dx / len, dz / len});
    }
    return spots;
}

// The track lit by the frame's lamps from the placed camera, as the race
// frame draws it, copied into the scene image.
void drawLitTrack() {
    resizeViewport(kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginRaceScene();
    lookFromCamera();
    lightRaceScene();
    drawTrack();
    copySceneImage(kWidth, kHeight);
}

// Brightness of the lit road 5 units ahead of an eye 4 above the spot,
// looking down the road; a lamp right above the spot stays out of view.
double roadBrightnessAhead(const RoadSpot& s, const char* shot) {
    const float roadY = s.y - 0.5f;
    PhysVec eye, target;
    eye.set(s.x, roadY + 4, s.z);
    target.set(s.x + 12 * s.dx, roadY, s.z + 12 * s.dz);
    placeCamera(eye, target);
    drawLitTrack();
    double wx, wy;
    if (!project(s.x + 5 * s.dx, roadY, s.z + 5 * s.dz, wx, wy)) return -1;
    saveScreenshot(shot);
    return blockMean(sceneImage(), static_cast<int>(wx), static_cast<int>(wy), 10).brightness();
}

TEST_F(RaceFrame, RoadIsLitNearALampAndDarkerAwayFromIt) {
    const std::vector<RoadSpot> spots = roadSpots();
    ASSERT_FALSE(spots.empty());
    // Lit: beside the lamp nearest to the route's halfway point (away from the
    // start line's chequers), 3 units from its foot toward the route.
    const RoadSpot& halfway = spots[spots.size() / 2];
    int chosen = 0;
    for (int k = 0; k < lampCount; ++k)
        if (std::hypot(lamps[k].position[0] - halfway.x, lamps[k].position[2] - halfway.z) <
            std::hypot(lamps[chosen].position[0] - halfway.x, lamps[chosen].position[2] - halfway.z))
            chosen = k;
    const Lamp lamp = lamps[chosen];
    size_t nearest = 0;
    auto distanceTo = [&](size_t i) {
        return std::hypot(spots[i].x - lamp.position[0], spots[i].z - lamp.position[2]);
    };
    for (size_t i = 0; i < spots.size(); ++i)
        if (distanceTo(i) < distanceTo(nearest)) nearest = i;
    const float toRoute = distanceTo(nearest);
    ASSERT_GT(toRoute, 3.0f);
    ASSERT_LT(toRoute, 30.0f) << "the track's lamps stand beside its road";
    RoadSpot lit = spots[nearest];
    lit.x = lamp.position[0] + (spots[nearest].x - lamp.position[0]) * 3 / toRoute;
    lit.z = lamp.position[2] + (spots[nearest].z - lamp.position[2]) * 3 / toRoute;
    // Dark: the route spot farthest from every lamp.
    size_t dark = 0;
    for (size_t i = 0; i < spots.size(); ++i)
        if (nearestLampDistance(spots[i].x, spots[i].z) > nearestLampDistance(spots[dark].x, spots[dark].z)) dark = i;
    ASSERT_GT(nearestLampDistance(spots[dark].x + 5 * spots[dark].dx, spots[dark].z + 5 * spots[dark].dz), 12.0f);
    const double litBrightness = roadBrightnessAhead(lit, "lit.ppm");
    const double darkBrightness = roadBrightnessAhead(spots[dark], "dark.ppm");
    ASSERT_GE(darkBrightness, 0);
    EXPECT_GT(litBrightness, darkBrightness * 1.3 + 3)
        << "beside a lamp: " << litBrightness << "; away from every lamp: " << darkBrightness;
}

TEST_F(RaceFrame, LampTableHoldsTheTracksLampsAndTheFrameLightsTheNearestFour) {
    // One lamp per flat triangle of the track's lamp model, at its centre: none of the garage's.
    ASSERT_NE(trackLightModel, nullptr);
    const int32_t triangles = std::min(trackLightModel->triangleCount, kMaxLamps);  // every one in a group
    ASSERT_GT(triangles, 0);
    ASSERT_EQ(lampCount, triangles);
    for (int k = 0; k < lampCount; ++k) {
        const FlatTriangle& t = trackLightModel->flatTriangles[k];
        for (int axis = 0; axis < 3; ++axis) {
            const float centre = axis == 0   ? (t.corners[0].x + t.corners[1].x + t.corners[2].x) / 3
                                 : axis == 1 ? (t.corners[0].y + t.corners[1].y + t.corners[2].y) / 3
                                             : (t.corners[0].z + t.corners[1].z + t.corners[2].z) / 3;
            EXPECT_NEAR(lamps[k].position[axis], centre, 0.01f) << "lamp " << k << " axis " << axis;
        }
    }
    // The frame sorts the table nearest the viewer first and lights with the first four.
    for (int k = 0; k < lampCount; ++k) lamps[k].distanceSq = -1;
    frames(2);
    for (int k = 0; k < lampCount; ++k) {
        EXPECT_GE(lamps[k].distanceSq, 0) << k;
        if (k > 0) {
            EXPECT_LE(lamps[k - 1].distanceSq, lamps[k].distanceSq) << k;
        }
    }
}

TEST_F(RaceFrame, TheFrameFillsTheReflectionSceneAndGlowImages) {
    countdownRunning = 0;
    frames(3);
    poison(renderTargets.reflection, kReflectionSize, kReflectionSize);
    poison(renderTargets.scene, kWidth, kHeight);
    poison(renderTargets.glow, postTargetSize[0], postTargetSize[1]);
    frames(1);
    EXPECT_LT(poisonedShare(renderTargets.reflection, kReflectionSize, kReflectionSize), 0.01);
    EXPECT_LT(poisonedShare(renderTargets.scene, kWidth, kHeight), 0.01);
    EXPECT_LT(poisonedShare(renderTargets.glow, postTargetSize[0], postTargetSize[1]), 0.01);
    saveScreenshot("race.ppm");
    // Top of the picture, where no geometry stands: the night sky box, dark blue.
    const std::vector<unsigned char> scene = sceneImage();
    const Rgb sky = blockMean(scene, kWidth / 2, kHeight - 20, 10);
    EXPECT_GT(sky.r + sky.g + sky.b, 20.0);
    EXPECT_GT(sky.b, sky.r + 5);
}

TEST_F(RaceFrame, TheFrameDrawsThePlayersCarAndTheTrack) {
    countdownRunning = 1;  // the cars stand still between the pictures
    frames(4);
    const std::vector<unsigned char> full = sceneImage();
    // Where the chase camera of the last frame shows the player's car.
    const PhysVec p = cars[0].body->getPosition();
    const CameraPlacement view = chasePlacement(cameraMode, p);
    placeCamera(view.eye, view.lookAt);
    double wx, wy;
    ASSERT_TRUE(project(p.x, p.y + 0.5f, p.z, wx, wy));
    const int x = static_cast<int>(wx), y = static_cast<int>(wy);
    const int model = cars[0].modelIndex;
    cars[0].modelIndex = -1;
    frames(2);
    cars[0].modelIndex = model;
    EXPECT_GT(meanDifference(full, sceneImage(), std::max(x - 25, 0), std::max(y - 15, 0), std::min(x + 25, kWidth),
                             std::min(y + 15, kHeight)),
              15.0)
        << "the car drawn at " << x << ", " << y;
    Ms3dModel* track = trackVisualModel;
    trackVisualModel = nullptr;
    frames(2);
    trackVisualModel = track;
    EXPECT_GT(meanDifference(full, sceneImage(), 0, 0, kWidth, 100), 15.0) << "the road under the camera drawn";
}

TEST_F(RaceFrame, TheFrameMovesTheEffectsMarkerClocksAndCars) {
    countdownRunning = 0;
    raceFinished = 0;
    for (int i = 0; i < 4; ++i) carEffectSteering[i].smoke.startLife = 1;
    frames(2);
    const float smokeBefore = smokePipeEmitters[0].count > 0 ? smokePipeEmitters[0].offsetY[0] : 0;
    const float marker = markerClock;
    const int32_t hundredths = raceTime.hundredths + 100 * (raceTime.seconds + 60 * raceTime.minutes);
    hudtest::TextLog texts;
    frames(3);
    ASSERT_GT(smokePipeEmitters[0].count, 0);
    EXPECT_NE(smokePipeEmitters[0].offsetY[0], smokeBefore) << "the exhaust smoke moved";
    EXPECT_FLOAT_EQ(markerClock, marker + 3 * 1.5f * frameTime) << "the checkpoint marker drawn each frame";
    EXPECT_EQ(raceTime.hundredths + 100 * (raceTime.seconds + 60 * raceTime.minutes), hundredths + 3)
        << "the race stepped each frame";
    EXPECT_NE(texts.find("Km/h"), nullptr) << "the HUD drawn";
}

TEST_F(RaceFrame, TheCountdownRunsInTheFrameAndALongFrameSkipsTheStep) {
    countdownRunning = 1;
    raceTimer = 1.0f;
    frames(1);
    EXPECT_GT(raceTimer, 1.0f);
    const PhysVec before = cars[1].body->getPosition();
    const float timer = raceTimer;
    frameTime = kLongestSteppedFrame;
    runRaceFrame();
    frameTime = 1.0f;
    const PhysVec after = cars[1].body->getPosition();
    EXPECT_EQ(before.y, after.y) << "no physics step on a frame of 65 ms or more";
    EXPECT_GT(raceTimer, timer) << "the countdown clock goes on";
}

// A race that stands still on slow frames says why, once a race: after 2 s of
// such frames, with the frames' own length and what would help.
TEST_F(RaceFrame, ARaceWaitingOnSlowFramesSaysWhyOnceARace) {
    struct Case {
        int32_t resolution;
        float frameMs;      // each frame's measured length
        int quietFrames;    // frames that add up to less than 2 s
        const char* line;
    } cases[] = {
        {2, 80.0f, 24, "korvessa: frames take 80 ms; the race moves only below 65 ms: choose 640 x 480 in Options\n"},
        {0, 70.0f, 28,
         "korvessa: frames take 70 ms; the race moves only below 65 ms: close the programs that keep the machine "
         "busy\n"},
    };
    const int32_t resolution = settings.resolutionIndex;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A race of its own, loaded by the game's routine.
        unloadTrack();
        ASSERT_TRUE(loadQuickRace(1));
        countdownRunning = 0;
        settings.resolutionIndex = c.resolution;
        auto slowFrames = [&](int n) {
            testing::internal::CaptureStderr();
            frameTime = c.frameMs / 10.0f;
            rawFrameDelta = c.frameMs / 100.0f;
            frames(n);
            return testing::internal::GetCapturedStderr();
        };
        EXPECT_EQ(slowFrames(c.quietFrames), "") << "named before 2 s";
        EXPECT_EQ(slowFrames(1), c.line);
        EXPECT_EQ(slowFrames(30), "") << "named twice";
        // A stepped frame ends the wait; the next wait of the same race is not named again.
        frameTime = 1.0f;
        rawFrameDelta = 0.1f;
        frames(1);
        EXPECT_EQ(slowFrames(c.quietFrames + 5), "") << "named twice in one race";
    }
    settings.resolutionIndex = resolution;
    frameTime = 1.0f;
}

TEST_F(RaceFrame, GlowSpritesStandAtTheLamps) {
    // A lamp 20 units ahead of a camera of our own, over a black picture.
    PhysVec eye, target;
    eye.set(0, 500, 0);
    target.set(20, 500, 0);
    placeCamera(eye, target);
    lampCount = 1;
    lamps[0].position[0] = 20;
    lamps[0].position[1] = 500;
    lamps[0].position[2] = 0;
    for (float& c : lamps[0].color) c = 1;
    countdownRunning = 1;  // no checkpoint marker
    auto draw = [] {
        resizeViewport(kWidth, kHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        beginRaceScene();
        lookFromCamera();
        drawRaceMarkers();
        return readBackBuffer(kWidth, kHeight);
    };
    const std::vector<unsigned char> glow = draw();
    lampCount = 0;
    const std::vector<unsigned char> none = draw();
    EXPECT_GT(blockMean(glow, kWidth / 2, kHeight / 2, 4).brightness(), 15.0);
    EXPECT_LT(blockMean(none, kWidth / 2, kHeight / 2, 4).brightness(), 2.0);
}

TEST_F(RendererFrames, GarageFrameShowsTheSelectedCar) {
    screenId = GameScreen::Garage;
    menuClock = 40;
    resizeViewport(kWidth, kHeight);
    selectedCar = 0;
    drawGarageBackdrop();
    drawGarageBackdrop();
    saveScreenshot("garage.ppm");
    const std::vector<unsigned char> withCar = sceneImage();
    selectedCar = -1;  // draws no car, the garage all the same
    drawGarageBackdrop();
    const std::vector<unsigned char> empty = sceneImage();
    selectedCar = 0;
    EXPECT_GT(meanDifference(withCar, empty, 312, 234, 712, 534), 30.0);
    // The garage itself is drawn in both: the floor at the bottom stays lit.
    EXPECT_GT(blockMean(empty, kWidth / 2, 60, 20).brightness(), 20.0);
    // The glow image holds the blurred scene: not black where the car stands.
    const std::vector<unsigned char> glow = readTexture(renderTargets.glow, 512, 512);
    double sum = 0;
    for (unsigned char v : glow) sum += v;
    EXPECT_GT(sum / glow.size(), 5.0);
}

TEST_F(RendererFrames, GarageMenuFrameRefillsTheReflectionImageOfTheCar) {
    screenId = GameScreen::Garage;
    menuClock = 40;
    selectedCar = 0;
    // The reflection is lit by the lamps the frame before chose.
    runMenuFrame();
    // Whatever the image held before (a race's reflection, or nothing) must
    // not stay on the menu car's body.
    poison(renderTargets.reflection, kReflectionSize, kReflectionSize);
    runMenuFrame();
    EXPECT_LT(poisonedShare(renderTargets.reflection, kReflectionSize, kReflectionSize), 0.01)
        << "the menu frame left the reflection image as it was";
    // It holds the garage, not a plain clear: its brightness varies across it.
    const std::vector<unsigned char> image = readTexture(renderTargets.reflection, kReflectionSize, kReflectionSize);
    double sum = 0, squares = 0;
    for (size_t i = 0; i < image.size(); i += 3) {
        const double v = (image[i] + image[i + 1] + image[i + 2]) / 3.0;
        sum += v;
        squares += v * v;
    }
    const double n = image.size() / 3.0;
    const double mean = sum / n;
    EXPECT_GT(std::sqrt(squares / n - mean * mean), 5.0) << "a reflection image of one flat shade, " << mean;
}

}  // namespace
