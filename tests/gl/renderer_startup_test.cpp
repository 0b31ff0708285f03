// The renderer start-up against real GL: programs, uniform locations and the
// failure paths, through the message-box seam.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl_entry_points.h"
#include "graphics/render_targets.h"
#include "graphics/renderer.h"
#include "graphics/shader_programs.h"
#include "menus/game_screen.h"
#include "platform/message_box.h"
#include "shell/settings.h"
#include "support/gl_context.h"
#include "support/paths.h"

namespace {

// One message box as it was raised. A failing start-up reaches the tests only this way: the
// handler set in SetUp appends to the list below, and the tests check its length and text after
// initRenderer returns.
struct Shown {
    std::string text, caption;
};
std::vector<Shown> shown;

// Stands in for the player: it answers OK at once, so no test waits on a dialog. A null text or
// caption is stored as "", since a std::string must not be built from a null pointer.
int recordBox(const char* text, const char* caption, unsigned) {
    shown.push_back({text ? text : "", caption ? caption : ""});
    return IDOK;
}

const char* const kShaderFiles[6] = {"LightVS.glsl", "LightPS.glsl", "BlurVS.glsl",
                                     "BlurPS.glsl",  "HDRVS.glsl",   "HDRPS.glsl"};

// The game's six shaders copied into the fixture's base/shaders.
void copyShaders() {
    // Works on copies, so a test can break or delete a shader without touching the source tree. A
    // failed ASSERT leaves only this function; as SetUp calls it last, gtest then skips the test
    // body.
    for (const char* name : kShaderFiles) {
        const std::string text = testsupport::readFile(testsupport::sourceDir() + "/base/shaders/" + name);
        ASSERT_FALSE(text.empty()) << name;
        ASSERT_TRUE(testsupport::writeFile(std::string("base/shaders/") + name, text.data(), text.size()));
    }
}

// Must run before initRenderer, which reads the files. It overwrites the whole copy that SetUp
// made.
void replaceShader(const char* name, const std::string& text) {
    ASSERT_TRUE(testsupport::writeFile(std::string("base/shaders/") + name, text.data(), text.size()));
}

class RendererStartup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context.ok()) GTEST_SKIP() << "no GL context";
        // The list is global and outlives a test; without this, the counts would include boxes of
        // earlier tests.
        shown.clear();
        setMessageBoxHandler(recordBox);
        settings.screenWidth = 64;
        settings.screenHeight = 64;
        postTargetSize[0] = 64;
        postTargetSize[1] = 64;
        // Emptied so that what a test finds here afterwards was filled in by its own initRenderer
        // call, not left by an earlier context.
        shaderEntryPoints = ShaderEntryPoints();
        multitexture = MultitextureState();
        copyShaders();
    }
    void TearDown() override {
        setMessageBoxHandler(nullptr);
        testsupport::fetchMultitextureEntryPoints();  // as other tests expect
        // GL names of a context that is about to go; later tests must not bind them.
        renderTargets = RenderTargets();
        shaderPrograms = ShaderPrograms();
    }
    // Members are built in this order before SetUp and destroyed in reverse after TearDown, so the
    // context still exists while TearDown runs.
    testsupport::ScopedWorkDir dir{"startup"};
    testsupport::GlContext context{64, 64};
};

TEST_F(RendererStartup, BuildsTheThreeProgramsWithTheirUniforms) {
    ASSERT_TRUE(initRenderer());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(screenId, GameScreen::MainMenu);
    EXPECT_NE(shaderPrograms.light, 0u);
    EXPECT_NE(shaderPrograms.blur, 0u);
    EXPECT_NE(shaderPrograms.hdr, 0u);
    EXPECT_EQ(multitexture.available, 1);
    EXPECT_NE(multitexture.glActiveTextureARB, nullptr);
    // Walks the struct as an array of GLint: lightPos must stay its first member, and the members
    // must keep the order of kLightUniformNames. Location 0 is valid, -1 means not active in the
    // program.
    const GLint* light = &lightUniforms.lightPos;
    for (int i = 0; i < kLightUniformCount; ++i) {
        if (std::string(kLightUniformNames[i]) == "cameraPos") {
            EXPECT_EQ(light[i], -1) << "looked up, never declared in use";
        } else {
            EXPECT_GE(light[i], 0) << kLightUniformNames[i];
        }
    }
    EXPECT_GE(blurUniforms.texOffset, 0);
    EXPECT_GE(blurUniforms.decal, 0);
    EXPECT_GE(hdrUniforms.exposure, 0);
    EXPECT_GE(hdrUniforms.gamma, 0);
    EXPECT_GE(hdrUniforms.decal, 0);
    EXPECT_GE(hdrUniforms.decal2, 0);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0) << "the fixed-function pipeline is active outside a pass";
}

TEST_F(RendererStartup, FragmentShaderSyntaxErrorShowsTheLinkLogAndFails) {
    // The "+" has no right operand, so this shader cannot compile.
    replaceShader("LightPS.glsl", "#version 110\nvoid main()\n{\n    gl_FragColor = vec4(1.0) +;\n}\n");
    EXPECT_FALSE(initRenderer());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error linking shaders...");
    EXPECT_FALSE(shown[0].text.empty()) << "the program's info log";
}

TEST_F(RendererStartup, MissingShaderFileFailsWithoutAMessage) {
    // The zero result proves the file was there, so the failure below comes from its absence.
    ASSERT_EQ(std::remove("base/shaders/HDRPS.glsl"), 0);
    EXPECT_FALSE(initRenderer());
    EXPECT_TRUE(shown.empty());
}

TEST_F(RendererStartup, ALightingProgramLackingANameStillLinks) {
    // Only decal is read here and the vertex shader uses built-ins alone, so every other lighting
    // uniform is looked up as -1.
    replaceShader("LightPS.glsl",
                  "#version 110\nuniform sampler2D decal;\nvoid main()\n{\n"
                  "    gl_FragColor = texture2D(decal, gl_TexCoord[0].st);\n}\n");
    replaceShader("LightVS.glsl", "#version 110\nvoid main()\n{\n    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                  "    gl_Position = ftransform();\n}\n");
    ASSERT_TRUE(initRenderer());
    EXPECT_TRUE(shown.empty());
    EXPECT_GE(lightUniforms.decal, 0);
    EXPECT_EQ(lightUniforms.RefInt, -1);
    EXPECT_EQ(lightUniforms.lightPos, -1);
}

}  // namespace
