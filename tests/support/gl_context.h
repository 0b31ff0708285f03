#pragma once
// A hidden SDL2 window with a GL 2.1 compatibility context for GL tests, which
// run under scripts/with-xvfb.
#include <SDL2/SDL.h>

namespace testsupport {

class GlContext {
public:
    // width x height drawable; the context is current once ok() holds.
    GlContext(int width = 64, int height = 64);
    ~GlContext();
    bool ok() const { return context_ != nullptr; }
    // Shows the back buffer, as the message loop does after each frame.
    void swap() { SDL_GL_SwapWindow(window_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_;
    int height_;
};

// Fills the multitexture record the renderer start-up would fill.
void fetchMultitextureEntryPoints();

}  // namespace testsupport
