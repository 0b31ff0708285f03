#pragma once
// A particle effect: particles stored as offsets from an anchor named at each
// draw, moved in sub-steps and drawn as camera-facing quads; and its .eff file.
#include <cstddef>
#include <cstdint>

// Particles per emitter that a file may ask for; the game's effects use 20 to 30.
constexpr int32_t kMaxParticles = 10000;
// An .eff file: 24 little-endian words.
constexpr size_t kEffectFileSize = 96;

class ParticleEmitter {
public:
    ParticleEmitter();
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Reads the .eff file at path, then initParticles; a missing file changes nothing.
    void load(const char* path);
    // Writes the settings in the .eff layout, replacing the file whole.
    void save(const char* path) const;
    // Allocates the arrays for count particles and seeds them.
    void initParticles();
    // dt in units of 10 ms (frameTime); the base velocity joins every restart velocity.
    void update(float dt, float baseX, float baseY, float baseZ);
    // Anchor and eye in world coordinates; texture is a GL texture name.
    void draw(float x, float y, float z, float eyeX, float eyeY, float eyeZ, uint32_t texture);

    uint8_t* alive;     // count flags, 1 = takes part in update and draw
    float* life;        // count opacities, drawn as alpha; below 0 the particle may restart
    float* fade;        // count fade rates, life lost per sub-step before fadeScale
    float* offsetX;     // count positions relative to the anchor, world axes, units
    float* offsetY;
    float* offsetZ;
    float* velocityX;   // count velocities, units per sub-step
    float* velocityY;
    float* velocityZ;
    float* size;        // count half diagonals of the quads, units
    float* energy;      // count factors on the velocity's share of the offset
    int32_t count;      // number of particles, 0..kMaxParticles
    int32_t blendMode;  // 1 additive, any other value alpha blending
    float maxSize;      // growth stops once size has reached it, units
    float speedScale[3];      // per-axis factor on the velocity in the offset step
    float fadeScale;          // factor on fade
    float gravity[3];         // added to the velocity every sub-step
    int32_t velocityRange[3]; // modulus of the random part of a restart velocity; 0 gives 0
    float velocityOffset[3];  // subtracted from that random part
    int32_t fadeRange;        // modulus of the random part of a fade rate; 0 gives 0
    float fadeDivisor;        // divides that random part; 0 gives a quotient of 0
    float fadeBase;           // added to the quotient
    float sizeGrowth;         // added to size every sub-step while below maxSize
    float startSize;          // size of a new or restarted particle, units
    float energyDecay;        // taken from a positive energy every sub-step
    float startLife;          // life of a restarted particle: the effect's intensity, 0..1
    float color[3];           // r, g, b of every particle, 0..1
    int32_t cursor;           // running particle index within one call
    uint8_t respawn;          // restart particles whose life fell below 0

private:
    void releaseArrays();
    float drawFade() const;
};

// Reads the whole words among the first 96 bytes into the settings; fields of
// words the data does not reach keep their values.
void readEffectWords(ParticleEmitter& emitter, const uint8_t* data, size_t size);
// The settings in the .eff layout, blendMode in words 2 and 24.
void writeEffectWords(const ParticleEmitter& emitter, uint8_t out[kEffectFileSize]);

// Element i belongs to cars[i]; loaded once at renderer start-up.
extern ParticleEmitter firePipeEmitters[4];   // exhaust fire, base/effects/firepipe.eff
extern ParticleEmitter smokePipeEmitters[4];  // exhaust smoke, base/effects/smokepipe.eff
extern ParticleEmitter dustEmitters[4];       // wheel dust, base/effects/dust.eff
