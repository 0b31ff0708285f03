// The race and garage frames drawn on generated content and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "menus/menu_drawing.h"
#include "platform/message_box.h"
#include "race/career.h"
#include "race/race_state.h"
#include "race/race_step.h"
#include "platform/frame_time.h"
#include "race/route_points.h"
#include "support/paths.h"
#include "tests/gl/renderer_scene.h"

using namespace rendererscene;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Race loads without a sound device report OpenAL errors; nothing may block.
int answerOk(const char*, const char*, unsigned) { return IDOK; }

bool contentPresent() {
    FILE* f = fopen("base/maps/1/mapvisual.ms3d", "rb");
    if (!f) return false;
    fclose(f);
    f = fopen("base/garage/garage.ms3d", "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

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

// Window position of a world point under the current race camera.
bool project(float x, float y, float z, double& wx, double& wy) {
    resizeViewport(kWidth, kHeight);
    glLoadIdentity();
    const PhysVec e = viewerPosition, d = viewerDirection;
    gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, 0, 1, 0);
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
    composeOverlay();
    writePpm((std::string(dir) + "/" + name).c_str(), readBackBuffer(kWidth, kHeight), kWidth, kHeight);
}

class RendererFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setMessageBoxHandler(answerOk);
        window = new Window(kWidth, kHeight);
        if (!window->ok() || !contentPresent()) return;
        started = startRenderer();
        loadMenuAssets();
    }
    static void TearDownTestSuite() {
        // The texture names belong to this suite's context: later suites start clean.
        for (uint32_t& t : screenTextures) t = 0;
        for (uint32_t& t : bmpTextures) t = 0;
        for (uint32_t& t : skyTextures) t = 0;
        renderTargets = RenderTargets();
        shaderPrograms = ShaderPrograms();
        delete window;
        window = nullptr;
        setMessageBoxHandler(nullptr);
    }
    void SetUp() override {
        if (!window->ok()) GTEST_SKIP() << "no GL context";
        if (!contentPresent()) GTEST_SKIP() << "no generated content in base/";
        ASSERT_TRUE(started);
    }
    static Window* window;
    static bool started;
};

Window* RendererFrames::window = nullptr;
bool RendererFrames::started = false;

double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0,
                      int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3 + c;
                sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
                ++n;
            }
    return n ? sum / n : 0;
}

std::vector<unsigned char> sceneImage() { return readTexture(renderTargets.scene, kWidth, kHeight); }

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

// Brightness of the race frame's road 5 units ahead of an eye 4 above the spot,
// looking down the road; a lamp right above the spot stays out of view.
double roadBrightnessAhead(const RoadSpot& s, const char* shot) {
    const float roadY = s.y - 0.5f;
    PhysVec eye, target;
    eye.set(s.x, roadY + 4, s.z);
    target.set(s.x + 12 * s.dx, roadY, s.z + 12 * s.dz);
    placeCamera(eye, target);
    drawRaceFrame();
    drawRaceFrame();
    double wx, wy;
    if (!project(s.x + 5 * s.dx, roadY, s.z + 5 * s.dz, wx, wy)) return -1;
    saveScreenshot(shot);
    return blockMean(sceneImage(), static_cast<int>(wx), static_cast<int>(wy), 10).brightness();
}

class RaceFrame : public RendererFrames {
protected:
    void SetUp() override {
        RendererFrames::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screenId = GameScreen::Race;
        selectedCar = 0;
        loadTrack(1);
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
};

TEST_F(RaceFrame, RoadIsLitNearALampAndDarkerAwayFromIt) {
    countdownRunning = 1;  // no marker over the road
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

TEST_F(RaceFrame, ShowsTheSkyAboveAndThePlayersCar) {
    countdownRunning = 0;
    cameraBehindCar(0);
    drawRaceFrame();
    drawRaceFrame();
    saveScreenshot("race.ppm");
    const std::vector<unsigned char> withCar = sceneImage();

    // Top of the picture, where no geometry stands: the night sky box, dark blue.
    const Rgb sky = blockMean(withCar, kWidth / 2, kHeight - 20, 10);
    EXPECT_GT(sky.r + sky.g + sky.b, 20.0);
    EXPECT_GT(sky.b, sky.r + 5);
    drawRaceFrame(false);
    const Rgb empty = blockMean(sceneImage(), kWidth / 2, kHeight - 20, 10);
    EXPECT_GT(sky.brightness(), empty.brightness() + 5) << "the sky box draws the top of the frame";

    // The player's car: the frame differs where it stands once it is not drawn.
    const PhysVec p = cars[0].body->getPosition();
    double wx, wy;
    ASSERT_TRUE(project(p.x, p.y + 0.5f, p.z, wx, wy));
    const int model = cars[0].modelIndex;
    cars[0].modelIndex = -1;
    drawRaceFrame();
    drawRaceFrame();
    cars[0].modelIndex = model;
    const int x = static_cast<int>(wx), y = static_cast<int>(wy);
    EXPECT_GT(meanDifference(withCar, sceneImage(), x - 50, y - 70, x + 50, y + 10), 15.0);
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

}  // namespace
