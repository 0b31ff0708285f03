/*
 * Brings up SDL video, then the window, then the context, each step needing the one before, and
 * the destructor deletes the context ahead of its window. A step that fails ends the constructor
 * with context_ still null, which is what ok() reports. The multitexture record is shared by the
 * whole process and is filled separately, once a context exists, because SDL can look GL functions
 * up only after a GL library is loaded.
 */
#include "support/gl_context.h"

#include "platform/gl_entry_points.h"

namespace testsupport {

GlContext::GlContext(int width, int height) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // The attributes must be set before SDL_CreateWindow, since the window's pixel format is
    // chosen there.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Buffer sizes are minimums: 1 asks for a stencil buffer of whatever depth the driver has.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) SDL_GL_MakeCurrent(window_, context_);
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void fetchMultitextureEntryPoints() {
    multitexture.glActiveTextureARB =
        reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(SDL_GL_GetProcAddress("glActiveTextureARB"));
    multitexture.glClientActiveTextureARB =
        reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(SDL_GL_GetProcAddress("glClientActiveTextureARB"));
    multitexture.glMultiTexCoord1fARB =
        reinterpret_cast<PFNGLMULTITEXCOORD1FARBPROC>(SDL_GL_GetProcAddress("glMultiTexCoord1fARB"));
    multitexture.glMultiTexCoord2fARB =
        reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(SDL_GL_GetProcAddress("glMultiTexCoord2fARB"));
    multitexture.glMultiTexCoord3fARB =
        reinterpret_cast<PFNGLMULTITEXCOORD3FARBPROC>(SDL_GL_GetProcAddress("glMultiTexCoord3fARB"));
    multitexture.glMultiTexCoord4fARB =
        reinterpret_cast<PFNGLMULTITEXCOORD4FARBPROC>(SDL_GL_GetProcAddress("glMultiTexCoord4fARB"));
}

}  // namespace testsupport
