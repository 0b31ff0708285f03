// Lamp table, lamp selection and the object-space light step, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/mesh_model.h"
#include "graphics/lamps.h"
#include "graphics/shader_programs.h"
#include "math/modelview_inverse.h"
#include "menus/game_screen.h"
#include "platform/gl_entry_points.h"
#include "race/chase_camera.h"

namespace {

// Fills a lamp as buildLampTable does, with the axis straight down and focus 5. distanceSq and
// viewAngle are left alone because selectLamps computes them.
void setLamp(int i, float x, float y, float z, float r, float g, float b) {
    Lamp& l = lamps[i];
    l.position[0] = x;
    l.position[1] = y;
    l.position[2] = z;
    l.color[0] = r;
    l.color[1] = g;
    l.color[2] = b;
    l.direction[0] = 0;
    l.direction[1] = -1;
    l.direction[2] = 0;
    l.focus = 5;
}

// Viewer at the origin looking along +x.
void viewFromOrigin() {
    // The tests share these globals, so each selection test starts here; the screen matters
    // because the pause screen changes the fifth light.
    viewerPosition.set(0, 0, 0);
    viewerDirection.set(1, 0, 0);
    screenId = GameScreen::Race;
}

// Exact float comparison works because a selected position is copied without arithmetic. Height is
// left out: the lamps in these tests all hang at 7.
bool slotAt(int slot, float x, float z) {
    return activeLights.position[slot][0] == x && activeLights.position[slot][2] == z;
}

// An unused slot is parked 10000 units below the world, where its light reaches nothing, so the
// number of lights can stay fixed.
bool slotMovedAway(int slot) {
    return activeLights.position[slot][0] == 0 && activeLights.position[slot][1] == -10000 &&
           activeLights.position[slot][2] == 0;
}

TEST(SelectLamps, DistanceTestCoversLampsBehindTheViewer) {
    viewFromOrigin();
    lampCount = 3;
    setLamp(0, -41, 7, 0, 1, 0, 0);  // behind, too far
    setLamp(1, -40, 7, 0, 0, 1, 0);  // behind, exactly 40 units: qualifies
    setLamp(2, -39, 7, 0, 0, 0, 1);  // behind, within 40
    selectLamps();
    EXPECT_EQ(lamps[0].distanceSq, 39.0f * 39.0f) << "sorted nearest first";
    // The lamp hangs 7 units above the viewer, yet the squared distance is 40 * 40 = 1600 and not
    // 1649, so height does not count. selectLamps also reorders the table itself: the lamp set at
    // index 2 is now at index 0.
    EXPECT_EQ(lamps[1].distanceSq, 1600.0f);
    EXPECT_TRUE(slotAt(0, -39, 0));
    EXPECT_TRUE(slotAt(1, -40, 0));
    EXPECT_TRUE(slotMovedAway(2)) << "the lamp 41 units behind does not qualify";
    EXPECT_TRUE(slotMovedAway(3));
}

TEST(SelectLamps, ViewAngleLimitIsInclusive) {
    viewFromOrigin();
    lampCount = 3;
    // Well beyond 40 units, so nearness cannot qualify a lamp and the view angle alone decides.
    const float r = 100;
    setLamp(0, r * std::cos(1.69f), 7, r * std::sin(1.69f), 1, 1, 1);
    // The factors 1.01 and 1.02 give the three lamps distinct distances, so the sort leaves them
    // at indices 0, 1 and 2 and the checks below can name them.
    setLamp(1, r * std::cos(1.75f) * 1.01f, 7, r * std::sin(1.75f) * 1.01f, 1, 1, 1);
    setLamp(2, r * 1.02f, 7, 0, 1, 1, 1);
    selectLamps();
    EXPECT_NEAR(lamps[0].viewAngle, 1.69f, 1e-4f);
    EXPECT_NEAR(lamps[1].viewAngle, 1.75f, 1e-4f);
    EXPECT_NEAR(lamps[2].viewAngle, 0.0f, 1e-6f);
    EXPECT_TRUE(slotAt(0, lamps[0].position[0], lamps[0].position[2]));
    // Slots are filled without gaps: the rejected lamp 1 takes none, and lamp 2 moves up into slot
    // 1.
    EXPECT_TRUE(slotAt(1, lamps[2].position[0], lamps[2].position[2])) << "1.75 rad off the heading is skipped";
    EXPECT_TRUE(slotMovedAway(2));

}

TEST(SelectLamps, QualifyingLimitsAreInclusive) {
    struct Case {
        float distanceSq, viewAngle;
        bool qualifies;
    };
    // Either limit is enough. At 3.0 rad, almost straight behind, a lamp passes up to a squared
    // distance of 1600; at 1000 units it passes up to 1.7 rad off the heading.
    static const Case cases[] = {
        {1600.0f, 3.0f, true},  {1600.1f, 3.0f, false}, {1e6f, 1.7f, true},
        {1e6f, 1.7001f, false}, {0.0f, 3.14f, true},    {1e6f, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lampQualifies(c.distanceSq, c.viewAngle), c.qualifies) << c.distanceSq << " " << c.viewAngle;
}

TEST(SelectLamps, TwoQualifyingLampsLeaveTwoSlotsAwayWithTheirOldColours) {
    viewFromOrigin();
    lampCount = 4;
    setLamp(0, 10, 7, 0, 0.1f, 0.2f, 0.3f);
    setLamp(1, 20, 7, 0, 0.4f, 0.5f, 0.6f);
    setLamp(2, 30, 7, 0, 0.7f, 0.8f, 0.9f);
    setLamp(3, 40, 7, 0, 1.0f, 0.0f, 0.5f);
    // The first selection fills all four slots, so the second has old colours to leave behind.
    selectLamps();
    ASSERT_TRUE(slotAt(3, 40, 0));
    EXPECT_EQ(activeLights.color[2][0], 0.7f);

    lampCount = 2;
    // The farther lamp is entered first, so the slots come out right only if the table is sorted.
    setLamp(0, 60, 7, 0, 1, 1, 1);
    setLamp(1, 50, 7, 0, 1, 1, 1);
    selectLamps();
    EXPECT_TRUE(slotAt(0, 50, 0));
    EXPECT_TRUE(slotAt(1, 60, 0));
    EXPECT_TRUE(slotMovedAway(2));
    EXPECT_TRUE(slotMovedAway(3));
    // Parking changes the position and leaves the colour, so slots 2 and 3 still hold the colours
    // of the first selection.
    EXPECT_EQ(activeLights.color[2][0], 0.7f);
    EXPECT_EQ(activeLights.color[2][2], 0.9f);
    EXPECT_EQ(activeLights.color[3][0], 1.0f);
    EXPECT_EQ(activeLights.color[3][2], 0.5f);
}

TEST(SelectLamps, FifthLightIsBlueOnThePauseScreen) {
    viewFromOrigin();
    // With no lamps the four lamp slots are parked, while the fifth light is still set; it does
    // not come from the table.
    lampCount = 0;
    selectLamps();
    EXPECT_EQ(activeLights.position[4][0], 600);
    EXPECT_EQ(activeLights.position[4][1], 600);
    EXPECT_EQ(activeLights.color[4][0], 0.25f);
    EXPECT_EQ(activeLights.color[4][2], 0.25f);
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(slotMovedAway(s)) << "no lamps: slot " << s;

    screenId = GameScreen::Pause;
    selectLamps();
    EXPECT_EQ(activeLights.position[4][0], 0);
    EXPECT_EQ(activeLights.position[4][1], 10);
    EXPECT_EQ(activeLights.position[4][2], 0);
    EXPECT_EQ(activeLights.color[4][0], 0);
    EXPECT_EQ(activeLights.color[4][1], 0);
    EXPECT_EQ(activeLights.color[4][2], 1);
    EXPECT_EQ(activeLights.color[4][3], 1);
    // screenId is global, and the pause screen would change the fifth light for later tests.
    screenId = GameScreen::Race;
}

// A light model with n triangles in one group (the first `grouped` of them),
// triangle i at x = 3 i, material i % 2; its flat list as buildFlatTriangles leaves it.
struct LightModel : Ms3dModel {
    // A negative grouped puts all n triangles in the group. The flat list is a global that does
    // not belong to the model, so building a second model overwrites the entries of the first.
    explicit LightModel(int n, int grouped = -1) {
        if (grouped < 0) grouped = n;
        triangleCount = n;
        triangles = new ModelTriangle[n]();
        vertexCount = 3;
        vertices = new ModelVertex[3]();
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) triangles[i].vertexIndices[k] = k;
        meshCount = 1;
        meshes = new ModelMesh[1]();
        meshes[0].triangleCount = grouped;
        // Allocates at least one element, so an empty group still has an array.
        meshes[0].triangleIndices = new int32_t[grouped > 0 ? grouped : 1];
        for (int i = 0; i < grouped; ++i) meshes[0].triangleIndices[i] = i;
        materialCount = 2;
        materials = new ModelMaterial[2]();
        materials[0].textureFile = new char[1]();
        materials[1].textureFile = new char[1]();
        materials[0].emissive[0] = 1;
        materials[0].emissive[1] = 0.5f;
        materials[0].emissive[2] = 0.25f;
        for (int i = 0; i < grouped && i < kFlatTriangleCapacity; ++i) {
            FlatTriangle& t = flatTriangles[i];
            // Even triangles take material 0, which glows, and odd ones material 1, whose emissive
            // stays black from the value initialisation.
            t.materialIndex = i % 2;
            const float c[3][3] = {{3.0f * i, 6, 0}, {3.0f * i + 3, 6, 0}, {3.0f * i, 9, 3}};
            for (int k = 0; k < 3; ++k) {
                t.corners[k].x = c[k][0];
                t.corners[k].y = c[k][1];
                t.corners[k].z = c[k][2];
            }
        }
    }
};

TEST(BuildLampTable, OneLampPerTriangleAtItsCentroidInTheEmissiveColour) {
    auto model = std::make_unique<LightModel>(3);
    buildLampTable(model.get());
    ASSERT_EQ(lampCount, 3);
    // Triangle 1 has corner x values 3, 6 and 3. The sum 12 times 0.33333 is 3.99996, and the
    // comparison is tight enough that an exact division by 3, giving 4, would fail.
    EXPECT_FLOAT_EQ(lamps[1].position[0], (3 + 6 + 3) * 0.33333f);
    EXPECT_FLOAT_EQ(lamps[1].position[1], (6 + 6 + 9) * 0.33333f);
    EXPECT_FLOAT_EQ(lamps[1].position[2], 3 * 0.33333f);
    EXPECT_EQ(lamps[0].color[1], 0.5f);
    EXPECT_EQ(lamps[1].color[0], 0.0f) << "black emissive: a lamp that gives no light";
    EXPECT_EQ(lamps[2].direction[1], -1);
    EXPECT_EQ(lamps[2].focus, 5);
}

TEST(BuildLampTable, KeepsTheFirst200Lamps) {
    auto model = std::make_unique<LightModel>(260);
    buildLampTable(model.get());
    EXPECT_EQ(lampCount, kMaxLamps);
    // Triangle 199 has corner x values 597, 600 and 597, which add up to 1794. Finding it in the
    // last entry shows that the table keeps the start of the list and drops triangles 200 to 259.
    EXPECT_FLOAT_EQ(lamps[199].position[0], (3 * 199 * 3 + 3) * 0.33333f);
    // A null model has to empty the table and not leave the 200 lamps from before.
    buildLampTable(nullptr);
    EXPECT_EQ(lampCount, 0);
}

TEST(BuildLampTable, TrianglesInNoGroupHaveNoFlatEntryAndNoLamp) {
    auto model = std::make_unique<LightModel>(5, 3);
    buildLampTable(model.get());
    // Flat entries 3 and 4 may still hold triangles from an earlier model, so the count has to
    // come from the grouped triangles and not from triangleCount, which is 5.
    EXPECT_EQ(lampCount, 3);
}

TEST(TransformLights, ModelTranslationMovesLightsTheOtherWay) {
    viewFromOrigin();
    // Set after viewFromOrigin, which would put the viewer back at the origin.
    viewerPosition.set(1, 2, 3);
    lampCount = 1;
    setLamp(0, 10, 7, 0, 1, 1, 1);
    // The transform works on the selected lights, so the selection has to run first.
    selectLamps();
    // Model matrix: translation by (100, 0, 50), then 90 degrees about y.
    float m[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 100, 0, 50, 1};
    // The matrix is column-major: elements 12 to 14 are the translation, and an object-space
    // coordinate is the dot product of the shifted point with one of the first three columns.
    for (int i = 0; i < 16; ++i) inverseModelview[i] = m[i];
    transformLightsToObjectSpace();
    // World (10, 7, 0) minus the translation is (-90, 7, -50); undoing the turn gives (50, 7, -90).
    EXPECT_NEAR(objectSpaceLights.position[0].x, 50, 1e-3);
    EXPECT_NEAR(objectSpaceLights.position[0].y, 7, 1e-3);
    EXPECT_NEAR(objectSpaceLights.position[0].z, -90, 1e-3);
    EXPECT_NEAR(objectSpaceLights.direction[0].y, -1, 1e-6) << "straight down stays straight down";
    // The eye goes the same way: (1, 2, 3) minus the translation is (-99, 2, -47), and undoing the
    // turn gives (47, 2, -99).
    EXPECT_NEAR(objectSpaceLights.eye.x, 47, 1e-3);
    EXPECT_NEAR(objectSpaceLights.eye.z, -99, 1e-3);
    EXPECT_NEAR(objectSpaceLights.position[4].x, 50, 1e-2) << "the fifth light moves as a point too";
    // From (600, 600, 0) the translation leaves (500, 600, -50), which turns into (50, 600, 500).
    EXPECT_NEAR(objectSpaceLights.position[4].z, 500, 1e-2);
}

// The shader takes each lamp's axis as a unit vector: a model matrix that
// scales, or any other long or short axis, must reach it normalised.
struct Uniform3 {
    GLint location;
    float x, y, z;
};
std::vector<Uniform3> uploaded3;
// GLAPIENTRY gives the recorder the calling convention of the GL entry point it replaces.
void GLAPIENTRY recordUniform3(GLint location, GLfloat x, GLfloat y, GLfloat z) { uploaded3.push_back({location, x, y, z}); }

TEST(UploadLightVectors, LampAxesArriveAsUnitVectors) {
    const ShaderEntryPoints saved = shaderEntryPoints;
    const LightUniforms savedLocations = lightUniforms;
    shaderEntryPoints.glUniform3fARB = recordUniform3;
    // Consecutive made-up locations, so lamp k can be found again as 11 + k.
    lightUniforms.lightOri = 11;
    lightUniforms.light2Ori = 12;
    lightUniforms.light3Ori = 13;
    lightUniforms.light4Ori = 14;
    // The third axis has length 5, so it becomes (0.6, -0.8, 0). The last has length 0, where a
    // plain division would give NaN.
    const Vector3 axes[4] = {Vector3(0, -3, 0), Vector3(0, -0.25f, 0), Vector3(3, -4, 0), Vector3(0, 0, 0)};
    const Vector3 expected[4] = {Vector3(0, -1, 0), Vector3(0, -1, 0), Vector3(0.6f, -0.8f, 0), Vector3(0, 0, 0)};
    for (int k = 0; k < 4; ++k) objectSpaceLights.direction[k] = axes[k];
    uploaded3.clear();
    uploadLightVectors();
    // Restored before the checks, because a failing ASSERT_NE returns at once and would leave the
    // recorder and the false locations in place.
    shaderEntryPoints = saved;
    lightUniforms = savedLocations;
    for (int k = 0; k < 4; ++k) {
        const Uniform3* got = nullptr;
        for (const Uniform3& u : uploaded3)
            if (u.location == 11 + k) got = &u;
        ASSERT_NE(got, nullptr) << "lamp " << k;
        EXPECT_NEAR(got->x, expected[k].x, 1e-6) << "lamp " << k;
        EXPECT_NEAR(got->y, expected[k].y, 1e-6) << "lamp " << k;
        EXPECT_NEAR(got->z, expected[k].z, 1e-6) << "lamp " << k << " (a zero axis stays zero, not NaN)";
    }
}

}  // namespace
