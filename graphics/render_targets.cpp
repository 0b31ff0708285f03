/*
 * Creates, pairs up and deletes the textures that the frame's passes copy into, draw into and read
 * from. All names live in the shared renderTargets, where 0 means none. The glow image gets a
 * spare and two framebuffers if the driver supports them; if any part of that fails, all of it is
 * dropped and glow alone remains. The framebuffer entry points and postTargetSize must be set
 * before createRenderTargets runs.
 */
#include "graphics/render_targets.h"

#include <utility>

#include "platform/gl_entry_points.h"


int32_t postTargetSize[2];
RenderTargets renderTargets;
bool windowHoldsSceneImage = false;

// Leaves the new texture bound to GL_TEXTURE_2D.
static GLuint create2dTarget(int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    // The texture has one level only. GL's default minifying filter expects mipmaps and would make
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps samples taken past a border from bringing in colour from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return name;
}

// A framebuffer drawing into texture; 0 when the driver has none or
// refuses this texture.
static GLuint textureFramebuffer(GLuint texture) {
    const FramebufferEntryPoints& e = framebufferEntryPoints;
    if (!e.glGenFramebuffers) return 0;
    GLuint framebuffer = 0;
    e.glGenFramebuffers(1, &framebuffer);
    e.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    e.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The check applies to the bound framebuffer, so it comes before the unbind. Binding 0 then
    // sends drawing to the window again instead of into this texture.
    const bool complete = e.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    e.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) e.glDeleteFramebuffers(1, &framebuffer);
    return complete ? framebuffer : 0;
}

// Both framebuffers or neither: the passes then copy out of the window.
static void createGlowFramebuffers() {
    const FramebufferEntryPoints& e = framebufferEntryPoints;
    renderTargets.spareGlow = renderTargets.glowFramebuffer = renderTargets.spareFramebuffer = 0;
    if (!e.glGenFramebuffers) return;
    renderTargets.spareGlow = create2dTarget(postTargetSize[0], postTargetSize[1]);
    renderTargets.glowFramebuffer = textureFramebuffer(renderTargets.glow);
    renderTargets.spareFramebuffer = textureFramebuffer(renderTargets.spareGlow);
    if (renderTargets.glowFramebuffer && renderTargets.spareFramebuffer) return;
    const GLuint framebuffers[2] = {renderTargets.glowFramebuffer, renderTargets.spareFramebuffer};
    // One of the two names may be 0; GL ignores zeros when deleting, so half a pair needs no
    // separate case.
    e.glDeleteFramebuffers(2, framebuffers);
    // Only the spare goes: glow itself is still needed when the passes copy from the window.
    glDeleteTextures(1, &renderTargets.spareGlow);
    renderTargets.spareGlow = renderTargets.glowFramebuffer = renderTargets.spareFramebuffer = 0;
}

void createRenderTargets(int screenWidth, int screenHeight) {
    static const GLenum faces[6] = {
        GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
        GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
    };
    for (int i = 0; i < 6; ++i) renderTargets.cubeFaces[i] = faces[i];
    glEnable(GL_TEXTURE_CUBE_MAP);
    glGenTextures(1, &renderTargets.cubeMap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, renderTargets.cubeMap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
    for (int i = 0; i < 6; ++i)
        glTexImage2D(faces[i], 0, GL_RGB, kReflectionSize, kReflectionSize, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // In the fixed pipeline an enabled cube map takes precedence over a 2D texture on the same
    // unit, so left on it would replace the textures of later draws.
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);

    renderTargets.scene = create2dTarget(screenWidth, screenHeight);
    renderTargets.glow = create2dTarget(postTargetSize[0], postTargetSize[1]);
    renderTargets.luminance = create2dTarget(postTargetSize[0], postTargetSize[1]);
    renderTargets.reflection = create2dTarget(kReflectionSize, kReflectionSize);
    // Comes last because it attaches renderTargets.glow, which must exist by then.
    createGlowFramebuffers();
}

// Needs the GL context still current. Targets that were never made are 0, which GL skips.
void deleteRenderTargets() {
    const GLuint textures[6] = {renderTargets.scene,      renderTargets.glow,      renderTargets.luminance,
                                renderTargets.reflection, renderTargets.spareGlow, renderTargets.cubeMap};
    glDeleteTextures(6, textures);
    const GLuint framebuffers[2] = {renderTargets.glowFramebuffer, renderTargets.spareFramebuffer};
    // Without framebuffer support this pointer is null, and there are no framebuffers to delete.
    if (framebufferEntryPoints.glDeleteFramebuffers) framebufferEntryPoints.glDeleteFramebuffers(2, framebuffers);
    // The face targets are GL constants, not names of objects, so they are carried over the reset
    // that zeroes everything else.
    const GLenum faces[6] = {renderTargets.cubeFaces[0], renderTargets.cubeFaces[1], renderTargets.cubeFaces[2],
                             renderTargets.cubeFaces[3], renderTargets.cubeFaces[4], renderTargets.cubeFaces[5]};
    renderTargets = RenderTargets();
    for (int i = 0; i < 6; ++i) renderTargets.cubeFaces[i] = faces[i];
}

// Image and framebuffer move together, so glowFramebuffer keeps drawing into glow. Call it only
// when the framebuffers exist: without them spareGlow is 0, and the swap would leave glow with no
// texture.
void swapGlowImages() {
    std::swap(renderTargets.glow, renderTargets.spareGlow);
    std::swap(renderTargets.glowFramebuffer, renderTargets.spareFramebuffer);
}
