/*
 * Holds the steps of the race frame's 3-D picture, from the first GL state to the glow image. The
 * lit steps depend on order: beginRaceScene binds the lighting program, lightRaceScene fills its
 * uniforms, and drawTrack then uploads the light vectors for its own space. The later steps switch
 * to the fixed pipeline, and copySceneImage has to run before runRacePostPasses, which starts from
 * that copy.
 */
#include "graphics/race_scene.h"

#include <GL/gl.h>

#include "assets/mesh_model.h"
#include "graphics/car_effects.h"
#include "graphics/lamps.h"
#include "graphics/post_processing.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "graphics/sky_box.h"
#include "graphics/track_scene.h"
#include "math/modelview_inverse.h"

void beginRaceScene() {
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    useProgram(shaderPrograms.light);
}

void lightRaceScene() {
    // GL multiplies the position by the modelview in force at this call, so the camera must
    // already be loaded, and the light has to be set again whenever the camera moves.
    glLightfv(GL_LIGHT1, GL_POSITION, fixedLight.racePosition);
    selectLamps();
    uniform4f(lightUniforms.ambientColor, 0.2f, 0.2f, 0.2f, 1);
    uniform4f(lightUniforms.matAmbient, 0.5f, 0.5f, 0.5f, 1);
    uniform4f(lightUniforms.matDiffuse, 1, 1, 1, 1);
    uniform4f(lightUniforms.matSpecular, 0, 0, 0, 1);
    uniform4f(lightUniforms.emissive, 0, 0, 0, 1);
    uniform1f(lightUniforms.shininess, 0.0f);
}

void drawTrack() {
    // The track is lit in world space: its model matrix is the identity.
    glPushMatrix();
    glLoadIdentity();
    // The identity is its own inverse, so the matrix can be read back without inverting anything.
    glGetFloatv(GL_MODELVIEW_MATRIX, inverseModelview);
    transformLightsToObjectSpace();
    // The camera matrix comes back before the meshes are drawn; only the light calculation needed
    // the identity.
    glPopMatrix();
    uploadLightVectors();
    if (trackVisualModel) trackVisualModel->drawMeshes(false);
}

void drawRaceSky() {
    useProgram(0);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawSkyBox(0, -1000, 0, 8000, 3000, 8000);
}

void drawRaceEffects() {
    useProgram(0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    drawCarEffects();
}

void drawRaceMarkers() {
    useProgram(0);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawCheckpointMarker();
    drawLampGlows();
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
}

void copySceneImage(int32_t width, int32_t height) {
    glBindTexture(GL_TEXTURE_2D, renderTargets.scene);
    copyWindowToTexture(GL_RGBA, width, height);
    windowHoldsSceneImage = true;
}

void runRacePostPasses() {
    // The first pass clears the window; each later one draws its quad over
    // the one before, which covers the same pixels.
    postProcessPass(kPassToneMap, kFromScene);
    postProcessPass(kPassToneMap, kFromGlow, false);
    postProcessPass(kPassBlur, kFromGlow, false);
    postProcessPass(kPassBlur, kFromGlowWithLuminance, false);
}
