#pragma once
// A suite's fixture for GL tests on the generated content: one 1024 x 768
// context for the whole suite with the renderer started in it as the game
// starts it, the menu assets loaded, and every test skipped without a
// display or without the content files the suite names.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "assets/bmp_textures.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "platform/message_box.h"
#include "shell/frame.h"
#include "support/gl_context.h"
#include "support/paths.h"
#include "support/platform_seams.h"
#include "tests/gl/renderer_scene.h"

namespace rendererscene {

class RendererSuite : public ::testing::Test {
protected:
    // For the suite's SetUpTestSuite, with the files its tests need.
    static void startSuite(std::initializer_list<const char*> contentFiles) {
        content.assign(contentFiles);
        started = false;
        // Race loads without a sound device report OpenAL errors; nothing may block.
        setMessageBoxHandler(testsupport::answerOk);
        context = new testsupport::GlContext(1024, 768);
        if (!context->ok() || !contentPresent()) return;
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
        delete context;
        context = nullptr;
        setMessageBoxHandler(nullptr);
    }
    void SetUp() override {
        if (!context->ok()) GTEST_SKIP() << "no GL context";
        if (!contentPresent()) GTEST_SKIP() << "no generated content in base/";
        ASSERT_TRUE(started);
    }
    static bool contentPresent() { return testsupport::filesPresent(content); }
    inline static std::vector<const char*> content;
    inline static testsupport::GlContext* context = nullptr;
    inline static bool started = false;
};

}  // namespace rendererscene
