/*
 * Runs the blur and tone-map passes over the scene and glow images and renders the reflection and
 * cube-map images. A pass draws one textured quad through a shader, either into the spare
 * framebuffer, after which the glow images are swapped, or into the window's corner, from which it
 * is copied. The result is the glow image that the next pass reads, so the order of passes
 * matters; the tone map also reads the luminance image that blur kind 2 refreshes. The image
 * renderers set their own viewport and projection and hand back to resizeViewport at the end.
 */
#include "graphics/post_processing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "assets/mesh_model.h"
#include "graphics/garage_backdrop.h"
#include "graphics/lamps.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "math/modelview_inverse.h"
#include "platform/gl_entry_points.h"
#include "menus/menu_drawing.h"
#include "physics/physics.h"
#include "race/chase_camera.h"
#include "race/track_world.h"
#include "graphics/track_scene.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "vehicles/car.h"

ToneMapSettings toneMapSettings = {0.13f, 1.4f};

namespace {

constexpr float kTapSpacing = 0.0039f;

void screenSize(int& width, int& height) {
    int32_t w = 800, h = 600;
    resolutionSize(settings.resolutionIndex, &w, &h);
    width = w;
    height = h;
}

// The light step for geometry already in world coordinates: with an identity model matrix the
// object-space lights equal the world ones. The push and pop preserve the camera matrix that the
// caller has set.
void lightStepIdentity() {
    glPushMatrix();
    glLoadIdentity();
    glGetFloatv(GL_MODELVIEW_MATRIX, inverseModelview);
    transformLightsToObjectSpace();
    glPopMatrix();
}

}  // namespace

void copyWindowToTexture(GLenum format, int width, int height) {
    GLint w = 0, h = 0, f = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &f);
    // A sub-image copy can change neither size nor format, so all three values must match. If the
    // driver reports another internal format than the one asked for, the full copy runs instead,
    // with the same picture but a new allocation.
    if (w == width && h == height && f == static_cast<GLint>(format))
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    else
        glCopyTexImage2D(GL_TEXTURE_2D, 0, format, 0, 0, width, height, 0);
}

void postProcessPass(int type, int kind, bool clearFirst) {
    int width, height;
    screenSize(width, height);
    // With framebuffers the quad lands straight in the spare glow image, which
    // then becomes the glow image; otherwise it lands in the window's corner
    // and is copied out. Drawn straight, the passes leave the window's colour
    // as it was.
    const FramebufferEntryPoints& fb = framebufferEntryPoints;
    const bool direct = renderTargets.spareFramebuffer != 0;
    // The window is still the bound framebuffer here, so the direct path clears only the window's
    // depth and keeps its colour.
    if (clearFirst) glClear(direct ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The quad is about to overwrite the window's corner, so the window can no longer stand in for
    // the scene image.
    if (!direct) windowHoldsSceneImage = false;
    // Expects the modelview matrix to be current on entry. The projection is pushed and restored,
    // but the modelview is left at identity.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With a viewport of the full resolution one unit is one pixel, so the quad below covers
    // exactly postTargetSize pixels from the lower left corner. Binding a framebuffer does not
    // change the viewport, so this holds on both paths.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, 1);

    if (type == kPassBlur) {
        useProgram(shaderPrograms.blur);
        uniform1i(blurUniforms.decal, 0);
        if (kind == 0 || kind == 2 || kind == 4 || kind == 6)
            uniform4f(blurUniforms.texOffset, kTapSpacing, kTapSpacing, 1, 0);
        else if (kind == 1 || kind == 3 || kind == 5)
            uniform4f(blurUniforms.texOffset, kTapSpacing, kTapSpacing, 0, 1);
    } else if (type == kPassToneMap) {
        useProgram(shaderPrograms.hdr);
        uniform1i(hdrUniforms.decal, 0);
        uniform1i(hdrUniforms.decal2, 1);
        uniform1f(hdrUniforms.exposure, toneMapSettings.exposure);
        uniform1f(hdrUniforms.gamma, toneMapSettings.gamma);
        // Unit 1 gets the luminance image, matching the 1 set for decal2. Unit 0 must be active
        // again before the source image is bound below.
        if (selectTextureUnit(1)) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, renderTargets.luminance);
            selectTextureUnit(0);
        }
    }

    if (direct) fb.glBindFramebuffer(GL_FRAMEBUFFER, renderTargets.spareFramebuffer);
    // On the direct path the source has to be a different image from the target, since GL leaves
    // reading a texture while drawing into it undefined. That is why there is a spare image and a
    // swap.
    glBindTexture(GL_TEXTURE_2D, kind == 0 ? renderTargets.scene : renderTargets.glow);
    const float wp = static_cast<float>(postTargetSize[0]);
    const float hp = static_cast<float>(postTargetSize[1]);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(wp, 0);
    glTexCoord2f(1, 1);
    glVertex2f(wp, hp);
    glTexCoord2f(0, 1);
    glVertex2f(0, hp);
    glEnd();
    useProgram(0);

    if (direct) {
        swapGlowImages();
        glBindTexture(GL_TEXTURE_2D, renderTargets.glow);
    } else {
        // The glow and reflection images keep their start-up size and format,
        // so a sub-image copy refills them without reallocating.
        glBindTexture(GL_TEXTURE_2D, renderTargets.glow);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, postTargetSize[0], postTargetSize[1]);
    }
    if (type == kPassBlur && kind == 2) {
        // Read from the pass's result, in the framebuffer or the window.
        glBindTexture(GL_TEXTURE_2D, renderTargets.luminance);
        copyWindowToTexture(GL_LUMINANCE, postTargetSize[0], postTargetSize[1]);
    }
    // Must follow the luminance copy, which reads whatever framebuffer is bound.
    if (direct) fb.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unit 1 is switched off again, otherwise later drawing without a shader would still apply the
    // luminance texture.
    if (type == kPassToneMap && selectTextureUnit(1)) {
        glDisable(GL_TEXTURE_2D);
        selectTextureUnit(0);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void renderReflectionTexture(bool race) {
    glViewport(0, 0, kReflectionSize, kReflectionSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 0.01, 8000.0);
    // The race image is mirrored left to right: drawn through a mirrored
    // projection it needs one copy instead of a copy, a redraw and a second
    // copy. The mirror turns the winding over, so front faces stay front faces.
    if (race) glScalef(-1, 1, 1);
    if (race) glFrontFace(GL_CW);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    // The clear covers the whole window, not just the small viewport, so this image has to be made
    // before anything meant to stay in the frame is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    if (race) {
        PhysVec eye;
        if (cars[0].body) eye = cars[0].body->getPosition();
        // The camera sits at the car and looks toward the viewer, so the image shows what lies on
        // the viewer's side of the car.
        gluLookAt(eye.x, eye.y, eye.z, viewerPosition.x, viewerPosition.y, viewerPosition.z, 0, 1, 0);
        useProgram(shaderPrograms.light);
        uniform4f(lightUniforms.ambientColor, 0.2f, 0.2f, 0.2f, 1);
        lightStepIdentity();
        uploadLightVectors();
        if (trackVisualModel) trackVisualModel->drawMeshes(false);
        useProgram(0);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        drawSkyBox(0, -1000, 0, 8000, 3000, 8000);
        drawLampGlows();
    } else {
        gluLookAt(0, 0, 0, viewerPosition.x, viewerPosition.y, viewerPosition.z, 0, 1, 0);
        useProgram(shaderPrograms.light);
        uniform4f(lightUniforms.ambientColor, 0.2f, 0.2f, 0.2f, 1);
        // Runs before the sway rotation and ignores it, so the light vectors keep their place
        // relative to the garage model while it sways.
        lightStepIdentity();
        glPushMatrix();
        applyGarageSwayRotation();
        uploadLightVectors();
        if (garageModel) garageModel->drawMeshes(false);
        glPopMatrix();
        useProgram(0);
    }

    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, renderTargets.reflection);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kReflectionSize, kReflectionSize);
    // Undoes the winding change made for the mirrored projection; left in place, it would make
    // later culling drop the front faces.
    if (race) glFrontFace(GL_CCW);
    if (race) glLoadIdentity();

    int width, height;
    // Until this call the square viewport and the 90 degree projection are still in force.
    if (resolutionSize(settings.resolutionIndex, &width, &height)) resizeViewport(width, height);
}

void captureCubeMap(float x, float y, float z) {
    struct FaceTurn {
        float angle, ax, ay, az;
    };
    static const FaceTurn kFaceTurns[6][2] = {
        {{90, 0, 1, 0}, {180, 1, 0, 0}}, {{-90, 0, 1, 0}, {180, 1, 0, 0}}, {{-90, 1, 0, 0}, {0, 1, 0, 0}},
        {{90, 1, 0, 0}, {0, 1, 0, 0}},   {{180, 1, 0, 0}, {0, 1, 0, 0}},   {{180, 0, 0, 1}, {0, 1, 0, 0}},
    };
    PhysVec axis;
    axis.set(0, 1, 0);
    float angle = 0;
    if (cars[0].body) cars[0].body->getRotationQuat().toAxisAngle(axis, angle);

    // The offset of 64 pixels must agree with the source corner in the glCopyTexSubImage2D call
    // below.
    glViewport(64, 64, kReflectionSize, kReflectionSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 1.05, 300.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < 6; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        for (const FaceTurn& t : kFaceTurns[i])
            if (t.angle != 0) glRotatef(t.angle, t.ax, t.ay, t.az);
        // GL applies the last call to the vertices first: the point (x, y, z) moves to the origin,
        // the car's rotation is undone, with radians turned into degrees, and then the face's own
        // turns follow.
        glRotatef(-angle * 57.2958f, axis.x, axis.y, axis.z);
        glTranslatef(-x, -y, -z);
        glEnable(GL_LIGHTING);
        if (trackCollisionModel) trackCollisionModel->drawMeshes(true, viewerPosition);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        drawSkyBox(0, -1000, 0, 8000, 3000, 8000);
        glEnable(GL_FOG);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_CUBE_MAP, renderTargets.cubeMap);
        glCopyTexSubImage2D(renderTargets.cubeFaces[i], 0, 0, 0, 64, 64, kReflectionSize, kReflectionSize);
        glDisable(GL_TEXTURE_CUBE_MAP);
    }
    glDisable(GL_TEXTURE_2D);
    resizeViewport(800, 600);
}
