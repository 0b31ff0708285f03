/*
 * Simulates and draws particle effects kept as parallel arrays, one element per particle, with
 * count as their shared length. The settings come from a 96-byte file through a table of word
 * slots that reading and writing share; initParticles then allocates and seeds the arrays, update
 * moves the particles in sub-steps and restarts faded ones, and draw turns the visible ones into
 * one batch of triangles. A new emitter has null arrays and count 0, so update and draw loop over
 * nothing until settings are loaded. The member cursor is only the loop index of those calls and
 * carries nothing from one to the next.
 */
#include "graphics/particle_emitter.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "math/vec_functions.h"
#include "platform/data_file.h"
#include "platform/gl_entry_points.h"
#include "platform/little_endian.h"

ParticleEmitter firePipeEmitters[4];
ParticleEmitter smokePipeEmitters[4];
ParticleEmitter dustEmitters[4];

ParticleEmitter::ParticleEmitter()
    : alive(nullptr), life(nullptr), fade(nullptr), offsetX(nullptr), offsetY(nullptr),
      offsetZ(nullptr), velocityX(nullptr), velocityY(nullptr), velocityZ(nullptr), size(nullptr),
      energy(nullptr), count(0), blendMode(0), maxSize(0), speedScale{0, 0, 0}, fadeScale(0),
      gravity{0, 0, 0}, velocityRange{0, 0, 0}, velocityOffset{0, 0, 0}, fadeRange(0),
      fadeDivisor(0), fadeBase(0), sizeGrowth(0), startSize(0), energyDecay(0), startLife(0),
      color{0, 0, 0}, cursor(0), respawn(1) {}

ParticleEmitter::~ParticleEmitter() { releaseArrays(); }

// Leaves all eleven pointers null, so calling it again does nothing: delete[] accepts null.
// initParticles relies on this both for a new emitter and for one that is loaded a second time.
void ParticleEmitter::releaseArrays() {
    delete[] alive;
    float** arrays[] = {&life,      &fade,      &offsetX,   &offsetY, &offsetZ,
                        &velocityX, &velocityY, &velocityZ, &size,    &energy};
    for (float** a : arrays) {
        delete[] *a;
        *a = nullptr;
    }
    alive = nullptr;
}

namespace {

// rand() is drawn even for a zero modulus, so the draws of the other fields stay in step.
int32_t randomPart(int32_t modulus) {
    const int32_t r = std::rand();
    // rand() is not negative, so a positive modulus gives 0 to modulus - 1: with 10, a draw of 37
    // gives 7. The zero test also keeps the remainder from dividing by zero.
    return modulus == 0 ? 0 : r % modulus;
}

// One word of the file: an int field or a float field.
struct WordSlot {
    // Exactly one pointer is set in each row of the table; the readers test i and otherwise use f.
    int32_t* i;
    float* f;
};

// The 24 words in file order: gravity comes before speedScale here, unlike the record.
void effectSlots(ParticleEmitter& e, WordSlot slots[24]) {
    // Row w is the word at byte 4 * w, so the order of the rows is the file format itself.
    // blendMode stands in rows 1 and 23: on reading a complete file the last word wins, on writing
    // both words get the same value.
    const WordSlot table[24] = {
        {&e.count, nullptr},
        {&e.blendMode, nullptr},
        {nullptr, &e.maxSize},
        {nullptr, &e.gravity[0]},
        {nullptr, &e.gravity[1]},
        {nullptr, &e.gravity[2]},
        {nullptr, &e.speedScale[0]},
        {nullptr, &e.speedScale[1]},
        {nullptr, &e.speedScale[2]},
        {nullptr, &e.fadeScale},
        {&e.velocityRange[0], nullptr},
        {&e.velocityRange[1], nullptr},
        {&e.velocityRange[2], nullptr},
        {nullptr, &e.velocityOffset[0]},
        {nullptr, &e.velocityOffset[1]},
        {nullptr, &e.velocityOffset[2]},
        {&e.fadeRange, nullptr},
        {nullptr, &e.fadeDivisor},
        {nullptr, &e.fadeBase},
        {nullptr, &e.sizeGrowth},
        {nullptr, &e.startSize},
        {nullptr, &e.energyDecay},
        {nullptr, &e.startLife},
        {&e.blendMode, nullptr},
    };
    std::memcpy(slots, table, sizeof(table));
}

}  // namespace

void readEffectWords(ParticleEmitter& emitter, const uint8_t* data, size_t size) {
    WordSlot slots[24];
    effectSlots(emitter, slots);
    // The division drops an incomplete last word: 50 bytes give 12 words. Bytes beyond the 96th
    // are ignored.
    const size_t words = (size < kEffectFileSize ? size : kEffectFileSize) / 4;
    for (size_t w = 0; w < words; ++w) {
        const uint8_t* p = data + 4 * w;
        if (slots[w].i) {
            *slots[w].i = readLeInt32(p);
        } else {
            *slots[w].f = readLeFloat(p);
        }
    }
}

void writeEffectWords(const ParticleEmitter& emitter, uint8_t out[kEffectFileSize]) {
    WordSlot slots[24];
    // The slots only read through the const emitter here.
    effectSlots(const_cast<ParticleEmitter&>(emitter), slots);
    for (size_t w = 0; w < 24; ++w) {
        uint8_t* p = out + 4 * w;
        if (slots[w].i) {
            writeLeInt32(p, *slots[w].i);
        } else {
            writeLeFloat(p, *slots[w].f);
        }
    }
}

void ParticleEmitter::load(const char* path) {
    FILE* file = openDataFile(path, "rb");
    if (!file) return;
    uint8_t bytes[kEffectFileSize];
    const size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    // A short file still takes effect: the words it holds are stored, the other settings stay as
    // they were, and the particles are rebuilt either way.
    readEffectWords(*this, bytes, got);
    initParticles();
}

// Only settings are written, not the particles in flight. A count that initParticles has clamped
// is saved as the clamped number.
void ParticleEmitter::save(const char* path) const {
    uint8_t bytes[kEffectFileSize];
    writeEffectWords(*this, bytes);
    replaceDataFile(path, bytes, sizeof(bytes));
}

// Picks the rate at which one particle loses life. A range of 20, a divisor of 100 and a base of
// 0.5 give rates from 0.5 to 0.69. The random number is drawn before the divisor is looked at, so
// each call uses up one rand().
float ParticleEmitter::drawFade() const {
    const int32_t r = randomPart(fadeRange);
    // A zero divisor would give an infinite or undefined rate; the random part then counts for nothing.
    const float quotient = fadeDivisor == 0 ? 0.0f : float(r) / fadeDivisor;
    return quotient + fadeBase;
}

// Has to run after any change of count, because the loops of update and draw take count as the
// length of the arrays.
void ParticleEmitter::initParticles() {
    releaseArrays();
    // The arrays and count must agree whatever the file said.
    if (count < 0) count = 0;
    if (count > kMaxParticles) count = kMaxParticles;
    const size_t n = size_t(count);
    alive = new uint8_t[n];
    float** arrays[] = {&life,      &fade,      &offsetX,   &offsetY, &offsetZ,
                        &velocityX, &velocityY, &velocityZ, &size,    &energy};
    for (float** a : arrays) *a = new float[n];
    for (cursor = 0; cursor < count; ++cursor) {
        const int32_t i = cursor;
        alive[i] = 1;
        // Life starts at 0, not at startLife, so draw skips the particle at first. With a positive
        // fade the first sub-step takes life below 0, and the restart in update gives the particle
        // its real velocity and life.
        life[i] = 0;
        fade[i] = drawFade();
        offsetX[i] = offsetY[i] = offsetZ[i] = 0;
        // Not seeded by the effect: a particle moved before its first restart stands still.
        velocityX[i] = velocityY[i] = velocityZ[i] = 0;
        size[i] = startSize;
        energy[i] = startLife;
    }
    // The colour is not in the file: each load resets it to white, so a caller's own colour must
    // be set afterwards.
    color[0] = color[1] = color[2] = 1;
}

void ParticleEmitter::update(float dt, float baseX, float baseY, float baseZ) {
    // Time only decides how many equal sub-steps run; the settings are amounts per sub-step. A dt
    // of 1 gives one sub-step, a dt of 6 gives three (2.4 cut to 2, plus 1), and the cap holds a
    // long frame to six, which slows the effect instead of making it jump.
    int32_t n = truncateToInt(dt * 0.4f);
    if (n > 5) n = 5;
    const int32_t steps = n + 1;
    const float base[3] = {baseX, baseY, baseZ};
    for (cursor = 0; cursor < count; ++cursor) {
        const int32_t i = cursor;
        if (!alive[i]) continue;
        for (int32_t s = 0; s < steps; ++s) {
            // The order counts: the offset below uses the velocity and energy already changed in
            // this sub-step. Energy scales the movement, not the velocity, so gravity goes on
            // building up velocity while falling energy damps its effect.
            velocityX[i] += gravity[0];
            velocityY[i] += gravity[1];
            velocityZ[i] += gravity[2];
            if (energy[i] > 0) energy[i] -= energyDecay;
            offsetX[i] += velocityX[i] * speedScale[0] * energy[i];
            offsetY[i] += velocityY[i] * speedScale[1] * energy[i];
            offsetZ[i] += velocityZ[i] * speedScale[2] * energy[i];
            life[i] -= fade[i] * fadeScale;
            // The test precedes the growth, so size can end up to one step above maxSize: 0.9
            // growing by 0.2 under a limit of 1 stops at 1.1.
            if (size[i] < maxSize) size[i] += sizeGrowth;
            // A restart takes place inside the sub-step loop, so the remaining sub-steps already
            // move the new particle. With respawn 0, life goes on falling and draw leaves the
            // particle out.
            if (life[i] < 0 && respawn) {
                life[i] = startLife;
                fade[i] = drawFade();
                offsetX[i] = offsetY[i] = offsetZ[i] = 0;
                float* velocity[3] = {&velocityX[i], &velocityY[i], &velocityZ[i]};
                // A range of 20 with an offset of 10 gives whole numbers from -10 to 9 before the
                // base is added. The base counts only at this moment; a later change of it does
                // not bend particles already in flight.
                for (int a = 0; a < 3; ++a) {
                    *velocity[a] = float(randomPart(velocityRange[a])) - velocityOffset[a] + base[a];
                }
                size[i] = startSize;
                // A restart sets energy to 1, whereas initParticles seeds it with startLife.
                energy[i] = 1;
            }
        }
    }
}

namespace {

// Interleaved corners of one draw: texture coordinate, colour, position.
struct ParticleCorner {
    // Nine floats in a row, whose size is the stride of the three array pointers in draw. Each of
    // the three groups must stay contiguous and in this order.
    float s, t;
    float r, g, b, a;
    float x, y, z;
};
// Shared by all emitters. draw clears it first, and clearing a vector keeps its capacity, so a
// draw with no more corners than an earlier one allocates nothing.
std::vector<ParticleCorner> drawnCorners;  // kept between draws

}  // namespace

void ParticleEmitter::draw(float x, float y, float z, float eyeX, float eyeY, float eyeZ,
                           uint32_t texture) {
    // The depth test stays on so that the scene hides particles behind it, while depth writes are
    // off so that overlapping quads do not cut into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, blendMode == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    const DVec3 eye = {eyeX, eyeY, eyeZ};
    const DVec3 up = {0, 1, 0};
    // Each particle's strip as its two triangles, all in one draw. Life is the
    // alpha, and with both blend modes a particle at alpha 0 or below leaves
    // the picture as it was: it is not sent.
    drawnCorners.clear();
    int32_t lastAlive = -1;
    for (cursor = 0; cursor < count; ++cursor) {
        const int32_t i = cursor;
        if (!alive[i]) continue;
        lastAlive = i;
        // lastAlive is set before this test because the colour left behind follows the last live
        // particle, even an invisible one. The negated comparison also skips a life that is not a
        // number.
        if (!(life[i] > 0)) continue;
        const DVec3 p = {double(x) + offsetX[i], double(y) + offsetY[i], double(z) + offsetZ[i]};
        const DVec3 toEye = dvecNormalized(dvecDifference(eye, p));
        // r and u span the plane facing the eye. With the eye along +z, toEye is (0, 0, 1), r is
        // (-1, 0, 0) and u is (0, -1, 0), so the corners lie above, left, right and below the
        // centre: a diamond with size as its half diagonal.
        const DVec3 r = dvecCross(toEye, up);
        const DVec3 u = dvecCross(toEye, r);
        const double s = size[i];
        const float a = life[i];
        auto corner = [&](float cs, float ct, double px, double py, double pz) {
            return ParticleCorner{cs, ct, color[0], color[1], color[2], a, float(px), float(py), float(pz)};
        };
        const ParticleCorner strip[4] = {
            corner(1, 0, p.x - s * u.x, p.y - s * u.y, p.z - s * u.z),
            corner(0, 0, p.x + s * r.x, p.y + s * r.y, p.z + s * r.z),
            corner(1, 1, p.x - s * r.x, p.y - s * r.y, p.z - s * r.z),
            corner(0, 1, p.x + s * u.x, p.y + s * u.y, p.z + s * u.z),
        };
        // A strip's second triangle runs 2, 1, 3.
        for (int k : {0, 1, 2, 2, 1, 3}) drawnCorners.push_back(strip[k]);
    }
    if (!drawnCorners.empty()) {
        GLint clientUnit = GL_TEXTURE0_ARB;
        if (multitexture.glClientActiveTextureARB) {
            // The unit is read before the push and put back after the pop, since the pop brings
            // back unit 0, which was selected at the push.
            glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
            multitexture.glClientActiveTextureARB(GL_TEXTURE0_ARB);
        }
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        const ParticleCorner* c = drawnCorners.data();
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        // A normal array left enabled by earlier drawing would be read for these vertices too, and
        // they have no normals.
        glDisableClientState(GL_NORMAL_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(ParticleCorner), &c->s);
        // After a draw with a colour array GL leaves the current colour undefined, hence the
        // glColor4f further down.
        glColorPointer(4, GL_FLOAT, sizeof(ParticleCorner), &c->r);
        glVertexPointer(3, GL_FLOAT, sizeof(ParticleCorner), &c->x);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawnCorners.size()));
        glPopClientAttrib();
        if (multitexture.glClientActiveTextureARB)
            multitexture.glClientActiveTextureARB(static_cast<GLenum>(clientUnit));
    }
    // The current colour is the last particle's, as a colour per particle leaves it.
    if (lastAlive >= 0) glColor4f(color[0], color[1], color[2], life[lastAlive]);
    // Sets fixed values rather than the caller's earlier state. Lighting stays off and the
    // particle texture stays bound.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}
