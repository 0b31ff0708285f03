#pragma once
// The GL textures the renderer start-up makes; 0 until then. They live until
// the process ends.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

struct RenderTargets {
    GLuint scene;          // copy of the finished frame, screen size, RGBA
    GLuint glow;           // post-processing result, postTargetSize (512 x 512), RGBA
    GLuint luminance;      // last blur pass of the race chain, postTargetSize, GL_LUMINANCE
    GLuint reflection;     // reflection image of the car bodies, 256 x 256, RGBA
    GLuint cubeMap;        // six 256 x 256 RGB faces, only for the unused capture
    GLenum cubeFaces[6];   // +X, -X, +Y, -Y, +Z, -Z face targets
    // With framebuffer objects, each post pass draws into the glow image the
    // last one did not, then that image becomes renderTargets.glow: the passes
    // read and write textures directly instead of copying out of the window.
    GLuint spareGlow;          // postTargetSize, RGBA; 0 without framebuffers
    GLuint glowFramebuffer;    // draws into glow; 0 without framebuffers
    GLuint spareFramebuffer;   // draws into spareGlow
};
extern RenderTargets renderTargets;

// True while the window holds, pixel for pixel, what the scene image holds:
// set by the race's scene copy, cleared by whatever draws in the window next.
// Drawing the scene image over the whole window can then be left out.
extern bool windowHoldsSceneImage;

// Width and height of the glow and luminance images, pixels; the start-up sets 512 x 512.
extern int32_t postTargetSize[2];

constexpr int kReflectionSize = 256;  // pixels, the reflection image and cube faces

// Makes the cube map and the four 2D targets; the 2D targets have no content
// until the first copy into them. screenWidth x screenHeight sizes the scene.
void createRenderTargets(int screenWidth, int screenHeight);

// Deletes what createRenderTargets made (names set to 0), for a new size.
void deleteRenderTargets();

// The glow image and its spare trade places (and framebuffers).
void swapGlowImages();
