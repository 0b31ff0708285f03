#pragma once
// Screen passes from the scene or glow image into the glow image, the
// reflection image of the car bodies and the unused cube-map capture. All of
// them draw into the bottom-left of the back buffer and copy it into a texture.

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
void postProcessPass(int type, int kind);
// The 256 x 256 reflection image: race (from the player's car toward the
// viewer, mirrored) or menu (from the garage's middle).
void renderReflectionTexture(bool race);
// Six cube faces around the player's car's orientation at (x, y, z); unused.
void captureCubeMap(float x, float y, float z);
