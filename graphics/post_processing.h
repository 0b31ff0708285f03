#pragma once
// Screen passes from the scene or glow image into the glow image, the
// reflection image of the car bodies and the unused cube-map capture. All of
// them draw into the bottom-left of the back buffer and copy it into a texture.
#include <GL/gl.h>

struct ToneMapSettings {
    float exposure;  // 0.13, constant
    float gamma;     // 1.4, constant
};
extern ToneMapSettings toneMapSettings;

// Pass types.
enum : int { kPassBlur = 2, kPassToneMap = 3 };
// Pass kinds: the image a pass reads and, for a blur, its direction.
enum : int {
    kFromScene = 0,              // the scene image; a blur runs across
    kFromGlow = 1,               // the glow image; a blur runs down
    kFromGlowWithLuminance = 2,  // the glow image; a blur runs across and refreshes the luminance image
};

// Kind 0 reads the scene image, others the glow image; an even blur kind blurs
// across, an odd one down; blur kind 2 refreshes the luminance image too.
// Without clearFirst the pass draws over the window as the pass before it
// left it: right after another pass that is the same picture as a clear
// gives, since each pass's quad covers the same pixels.
void postProcessPass(int type, int kind, bool clearFirst = true);
// Copies the window's lower-left width x height pixels into the bound 2D
// texture as format: a sub-image copy when the texture's level 0 already has
// that size and format, so that a refill reallocates nothing.
void copyWindowToTexture(GLenum format, int width, int height);
// The 256 x 256 reflection image: race (from the player's car toward the
// viewer, mirrored) or menu (from the garage's middle).
void renderReflectionTexture(bool race);
// Six cube faces around the player's car's orientation at (x, y, z); unused.
void captureCubeMap(float x, float y, float z);
