/*
 * Drives a ParticleEmitter through its public fields and per-particle arrays: loading and saving
 * effect files, setting up particles, and stepping them. File tests encode 24 little-endian words,
 * write them to a temporary directory and compare the loaded record through fieldOfWord. Tests
 * that fill the fields by hand call initParticles before they touch the arrays or update, because
 * that call sets the arrays up from the start values. A particle begins with life 0, so the first
 * update restarts it unless respawn is 0. Restarts draw from std::rand, whose state the process
 * shares.
 */
#include "graphics/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/paths.h"

using testsupport::ScopedWorkDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Writes the bytes low first whatever the host's order, and goes through uint32_t so that shifting
// a negative value is well defined. The index counts four-byte words, not bytes.
void putI32(std::vector<uint8_t>& b, size_t word, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int k = 0; k < 4; ++k) b[4 * word + k] = uint8_t(u >> (8 * k));
}

void putF32(std::vector<uint8_t>& b, size_t word, float f) {
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    putI32(b, word, bits);
}

// Words 1..24 of the file, in file order; i marks the int words.
struct FileWord {
    bool isInt;
    double value;
};

// Distinct values per word, so a field read from the wrong word shows.
std::vector<FileWord> distinctWords(double bias) {
    std::vector<FileWord> w(24);
    // Zero-based positions, so these are words 1, 2, 11, 12, 13, 17 and 24.
    const int ints[] = {0, 1, 10, 11, 12, 16, 23};
    // Word 3 becomes 3.25, and with a bias of 100 it becomes 103.25. The quarter is exact in a
    // float, so no rounding enters the comparisons.
    for (int i = 0; i < 24; ++i) w[i] = {false, i + 1 + 0.25 + bias};
    for (int i : ints) w[i] = {true, double(i + 1 + int(bias))};
    return w;
}

std::vector<uint8_t> encode(const std::vector<FileWord>& words) {
    std::vector<uint8_t> b(4 * words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].isInt) {
            putI32(b, i, int32_t(words[i].value));
        } else {
            putF32(b, i, float(words[i].value));
        }
    }
    return b;
}

// Record field of each file word (1-based word number as in the layout table).
double fieldOfWord(const ParticleEmitter& e, int word) {
    switch (word) {
        case 1: return e.count;
        // Both words land in one field, so the record can show only the later of the two to be
        // read.
        case 2: case 24: return e.blendMode;
        case 3: return e.maxSize;
        case 4: return e.gravity[0];
        case 5: return e.gravity[1];
        case 6: return e.gravity[2];
        case 7: return e.speedScale[0];
        case 8: return e.speedScale[1];
        case 9: return e.speedScale[2];
        case 10: return e.fadeScale;
        case 11: return e.velocityRange[0];
        case 12: return e.velocityRange[1];
        case 13: return e.velocityRange[2];
        case 14: return e.velocityOffset[0];
        case 15: return e.velocityOffset[1];
        case 16: return e.velocityOffset[2];
        case 17: return e.fadeRange;
        case 18: return e.fadeDivisor;
        case 19: return e.fadeBase;
        case 20: return e.sizeGrowth;
        case 21: return e.startSize;
        case 22: return e.energyDecay;
        case 23: return e.startLife;
    }
    // NaN compares unequal to everything, so asking for a word outside 1 to 24 fails the check.
    return NAN;
}

// A well-behaved effect with one particle, no randomness in its fade.
void oneParticle(ParticleEmitter& e) {
    e.count = 1;
    // With a range of 1 the remainder of any draw is 0, so the fade is 0 / 1 + 0.1 whatever
    // std::rand returns. The velocity ranges below rely on the same rule.
    e.fadeRange = 1;
    e.fadeDivisor = 1;
    e.fadeBase = 0.1f;
    e.fadeScale = 1;
    e.velocityRange[0] = e.velocityRange[1] = e.velocityRange[2] = 1;
    e.speedScale[0] = e.speedScale[1] = e.speedScale[2] = 1;
    e.startSize = 0.5f;
    e.maxSize = 10;
    e.startLife = 1;
    // Comes last because it copies start values such as startSize into the particle; a startSize
    // set afterwards reaches it only through a restart.
    e.initParticles();
}

}  // namespace

TEST(ParticleEffectFile, ReaderFollowsTheWordLayout) {
    ScopedWorkDir dir("effect-reader");
    std::vector<FileWord> words = distinctWords(0);
    words[1].value = 5;   // word 2 is overwritten by word 24
    words[23].value = 1;
    std::vector<uint8_t> bytes = encode(words);
    bytes.resize(100, 0xEE);  // bytes after word 24 are ignored
    ASSERT_TRUE(writeFile(dir.path() + "/base/effects/test.eff", bytes.data(), bytes.size()));

    ParticleEmitter e;
    e.load("base/effects/test.eff");
    for (int w = 1; w <= 24; ++w) {
        if (w == 2) continue;
        EXPECT_FLOAT_EQ(float(fieldOfWord(e, w)), float(words[w - 1].value)) << "word " << w;
    }
    EXPECT_EQ(e.blendMode, 1);
    // Initialisation ran on what was read.
    ASSERT_EQ(e.count, 1);
    ASSERT_NE(e.alive, nullptr);
    EXPECT_EQ(e.alive[0], 1);
    EXPECT_EQ(e.life[0], 0);
    EXPECT_FLOAT_EQ(e.size[0], e.startSize);
    EXPECT_FLOAT_EQ(e.energy[0], e.startLife);
    EXPECT_EQ(e.offsetX[0], 0);
    EXPECT_EQ(e.color[0], 1);
    EXPECT_EQ(e.color[2], 1);
    // fadeRange 17, fadeDivisor 18.25: fadeBase plus k / 18.25 for a whole k below 17.
    const double k = (e.fade[0] - e.fadeBase) * e.fadeDivisor;
    EXPECT_NEAR(k, std::round(k), 1e-3);
    EXPECT_GE(std::round(k), 0);
    EXPECT_LT(std::round(k), 17);
}

TEST(ParticleEffectFile, BackslashPathsNameTheSameFile) {
    ScopedWorkDir dir("effect-backslash");
    std::vector<FileWord> words = distinctWords(0);
    const std::vector<uint8_t> bytes = encode(words);
    ASSERT_TRUE(writeFile(dir.path() + "/base/effects/dust.eff", bytes.data(), bytes.size()));
    ParticleEmitter e;
    e.load(".\\base\\effects\\dust.eff");
    EXPECT_FLOAT_EQ(e.maxSize, 3.25f);
}

TEST(ParticleEffectFile, ShortFileKeepsTheFieldsItDoesNotReach) {
    ScopedWorkDir dir("effect-short");
    const std::vector<FileWord> first = distinctWords(0);
    const std::vector<FileWord> second = distinctWords(100);
    const std::vector<uint8_t> full = encode(first);
    const std::vector<uint8_t> other = encode(second);
    ASSERT_TRUE(writeFile(dir.path() + "/a.eff", full.data(), full.size()));
    // The lengths cover an empty file, whole words (4, 40, 92) and ends inside a word (3, 7, 63,
    // 95).
    for (size_t length : {size_t(0), size_t(3), size_t(4), size_t(7), size_t(40), size_t(63),
                          size_t(92), size_t(95)}) {
        ParticleEmitter e;
        e.load("a.eff");
        ASSERT_TRUE(writeFile(dir.path() + "/b.eff", other.data(), length));
        e.load("b.eff");
        // A word cut short counts as not read: 7 bytes give one word and 63 give 15.
        const size_t whole = length / 4;
        for (int w = 1; w <= 24; ++w) {
            if (w == 2) continue;
            // Word 24 stays the first file's unless the second reached it.
            const std::vector<FileWord>& from = size_t(w) <= whole ? second : first;
            double expected = from[w - 1].value;
            // blendMode is written by word 2 and again by word 24. A second file that ends between
            // them leaves its own word 2 there, 102, instead of the first file's 24.
            if (w == 24 && whole >= 2 && whole < 24) expected = second[1].value;
            EXPECT_FLOAT_EQ(float(fieldOfWord(e, w)), float(expected))
                << "length " << length << " word " << w;
        }
    }
}

TEST(ParticleEffectFile, MissingFileChangesNothing) {
    ScopedWorkDir dir("effect-missing");
    ParticleEmitter fresh;
    fresh.load("base/effects/none.eff");
    EXPECT_EQ(fresh.count, 0);
    EXPECT_EQ(fresh.alive, nullptr);
    EXPECT_EQ(fresh.respawn, 1);
    fresh.update(4, 1, 2, 3);  // no particles: nothing to do

    ParticleEmitter e;
    oneParticle(e);
    // Restarts the particle, so its life is 1. A second initialisation would set it back to 0,
    // which lets the check on life below notice one.
    e.update(0, 0, 0, 0);
    const float life = e.life[0];
    uint8_t* const alive = e.alive;
    e.load("base/effects/none.eff");
    EXPECT_EQ(e.alive, alive);  // not re-initialised
    EXPECT_EQ(e.life[0], life);
}

TEST(ParticleEffectFile, SaveThenLoadGivesTheSameBytes) {
    ScopedWorkDir dir("effect-roundtrip");
    std::vector<FileWord> words = distinctWords(0);
    // save writes the single blendMode to both places, so the input has to hold equal values there
    // for the bytes to match.
    words[1].value = words[23].value = 0;
    words[5].value = -2.5e-7;  // an awkward float survives too
    const std::vector<uint8_t> bytes = encode(words);
    ASSERT_TRUE(writeFile(dir.path() + "/in.eff", bytes.data(), bytes.size()));
    ParticleEmitter e;
    e.load("in.eff");
    e.save("out.eff");
    const std::string out = readFile(dir.path() + "/out.eff");
    ASSERT_EQ(out.size(), kEffectFileSize);
    EXPECT_EQ(std::memcmp(out.data(), bytes.data(), kEffectFileSize), 0);
}

TEST(ParticleEffectFile, SaveWritesTheBlendModeThatTookEffectTwice) {
    ScopedWorkDir dir("effect-blend");
    std::vector<FileWord> words = distinctWords(0);
    words[1].value = 1;
    // Word 24 is read last and wins, so the 1 in word 2 is lost on loading and comes out as 0 in
    // both places.
    words[23].value = 0;
    const std::vector<uint8_t> bytes = encode(words);
    ASSERT_TRUE(writeFile(dir.path() + "/in.eff", bytes.data(), bytes.size()));
    ParticleEmitter e;
    e.load("in.eff");
    EXPECT_EQ(e.blendMode, 0);
    e.save("out.eff");
    const std::string out = readFile(dir.path() + "/out.eff");
    ASSERT_EQ(out.size(), kEffectFileSize);
    EXPECT_EQ(std::memcmp(out.data() + 4, "\0\0\0\0", 4), 0);
    EXPECT_EQ(std::memcmp(out.data() + 92, "\0\0\0\0", 4), 0);
    // Only word 2 differs from the input.
    EXPECT_EQ(std::memcmp(out.data() + 8, bytes.data() + 8, 84), 0);
}

TEST(ParticleEffectFile, SaveToAnUnwritablePathWritesNothing) {
    ScopedWorkDir dir("effect-unwritable");
    ParticleEmitter e;
    e.save("no-such-folder/out.eff");
    EXPECT_TRUE(readFile(dir.path() + "/no-such-folder/out.eff").empty());
}

TEST(ParticleEffectFile, SaveReplacesAnOlderFileWhole) {
    ScopedWorkDir dir("effect-replace");
    // Longer than the 96 bytes of an effect, so leftovers of the old file would show in the size
    // check below.
    const std::vector<uint8_t> junk(300, 0x5A);
    ASSERT_TRUE(writeFile(dir.path() + "/out.eff", junk.data(), junk.size()));
    ParticleEmitter e;
    e.count = 3;
    e.save("out.eff");
    const std::string out = readFile(dir.path() + "/out.eff");
    ASSERT_EQ(out.size(), kEffectFileSize);
    EXPECT_EQ(out[0], 3);
}

TEST(ParticleEmitterInit, CountsOutsideTheLimitsAreClamped) {
    struct Case {
        int32_t count;
        int32_t expected;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {3, 3}, {kMaxParticles, kMaxParticles},
                          {INT32_MAX, kMaxParticles}};
    for (const Case& c : cases) {
        ParticleEmitter e;
        e.count = c.count;
        e.initParticles();
        EXPECT_EQ(e.count, c.expected) << c.count;
        if (c.expected > 0) {
            EXPECT_EQ(e.alive[c.expected - 1], 1);
            EXPECT_EQ(e.life[c.expected - 1], 0);
        }
        e.update(20, 1, 1, 1);
    }
}

TEST(ParticleEmitterInit, ZeroModuliAndDivisorGiveTheBaseValues) {
    ParticleEmitter e;
    e.count = 4;
    // A zero modulus would be undefined behaviour in a remainder; the random part is taken as 0
    // instead, leaving fadeBase.
    e.fadeRange = 0;
    e.fadeDivisor = 7;
    e.fadeBase = 0.25f;
    e.initParticles();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(e.fade[i], 0.25f);

    ParticleEmitter d;
    d.count = 4;
    d.fadeRange = 50;
    d.fadeDivisor = 0;
    d.fadeBase = 0.5f;
    d.initParticles();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d.fade[i], 0.5f);
}

TEST(ParticleEmitterUpdate, SubStepCountFollowsFrameTime) {
    struct Case {
        float dt;
        int steps;
    };
    // The count is one sub-step plus one for each full 2.5 of frame time, with a ceiling of 6:
    // 7.49 gives 1 + 2 = 3 and 7.5 gives 4. From 12.5 on it stays at 6.
    const Case cases[] = {{0, 1},    {1, 1},     {2.49f, 1}, {2.5f, 2},   {4.99f, 2},
                          {5, 3},    {7.49f, 3}, {7.5f, 4},  {9.99f, 4},  {10, 5},
                          {12.49f, 5}, {12.5f, 6}, {15, 6},  {1000, 6}};
    for (const Case& c : cases) {
        ParticleEmitter e;
        // Gravity of 1 adds 1 to the velocity in each sub-step, so the velocity itself counts
        // them.
        e.gravity[1] = 1;
        oneParticle(e);
        e.respawn = 0;  // no restart resets the velocity
        e.update(c.dt, 0, 0, 0);
        EXPECT_FLOAT_EQ(e.velocityY[0], float(c.steps)) << "dt " << c.dt;
        EXPECT_FLOAT_EQ(e.life[0], -0.1f * c.steps) << "dt " << c.dt;
    }
}

TEST(ParticleEmitterUpdate, RestartVelocityFromOffsetsRangesAndBase) {
    struct Case {
        int32_t range[3];
        float offset[3];
        float base[3];
        int32_t fadeRange;
        float fadeDivisor;
    };
    const Case cases[] = {
        {{20, 20, 20}, {10, 10, 10}, {0, 0, 0}, 10, 100},
        {{40, 20, 40}, {20, 0, 20}, {-120, 3.5f, 60}, 10, 1000},
        {{1, 7, 1000}, {0.5f, -2, 0}, {100, 0, -100}, 3, 2},
        {{0, 5, 0}, {1, 1, 1}, {2, 2, 2}, 0, 0},      // zero moduli: the random part is 0
        {{-6, 9, 3}, {0, 0, 0}, {0, 0, 0}, -4, 2},   // negative moduli as C's % has them
    };
    for (size_t n = 0; n < sizeof(cases) / sizeof(cases[0]); ++n) {
        const Case& c = cases[n];
        ParticleEmitter e;
        e.count = 1;
        e.fadeScale = 1;
        e.fadeBase = 0.01f;
        e.fadeRange = c.fadeRange;
        e.fadeDivisor = c.fadeDivisor;
        e.startSize = 0.3f;
        e.startLife = 0.75f;
        for (int a = 0; a < 3; ++a) {
            e.velocityRange[a] = c.range[a];
            e.velocityOffset[a] = c.offset[a];
        }
        // Has to run before the seeding: it draws its own random fades, which would shift the
        // sequence.
        e.initParticles();
        e.offsetX[0] = 9;  // a restart puts the particle back at the anchor

        // Seeds twice with one value: the first pass records the next five draws, the second
        // rewinds so that update receives the same ones. The first draw goes to the fade, the next
        // three to x, y and z, and the fifth is kept to test the count.
        std::srand(1234 + unsigned(n));
        const int r[5] = {std::rand(), std::rand(), std::rand(), std::rand(), std::rand()};
        std::srand(1234 + unsigned(n));
        // life starts at 0, so the one sub-step of dt 0 restarts the particle.
        e.update(0, c.base[0], c.base[1], c.base[2]);

        const float v[3] = {e.velocityX[0], e.velocityY[0], e.velocityZ[0]};
        for (int a = 0; a < 3; ++a) {
            // Range 40 gives 0 to 39; with offset 20 and base -120 the velocity lies between -140
            // and -101. For a range of -6 the remainder takes the sign of the draw, so it is 0 to
            // 5.
            const int part = c.range[a] == 0 ? 0 : r[1 + a] % c.range[a];
            EXPECT_FLOAT_EQ(v[a], float(part) - c.offset[a] + c.base[a]) << "case " << n << " axis " << a;
        }
        const int fadePart = c.fadeRange == 0 ? 0 : r[0] % c.fadeRange;
        const float quotient = c.fadeDivisor == 0 ? 0 : float(fadePart) / c.fadeDivisor;
        EXPECT_FLOAT_EQ(e.fade[0], quotient + 0.01f) << "case " << n;
        EXPECT_FLOAT_EQ(e.life[0], 0.75f);
        EXPECT_EQ(e.energy[0], 1);
        EXPECT_FLOAT_EQ(e.size[0], 0.3f);
        EXPECT_EQ(e.offsetX[0], 0);
        // Exactly four draws per restart, zero moduli included.
        EXPECT_EQ(std::rand(), r[4]) << "case " << n;
    }
}

TEST(ParticleEmitterUpdate, RestartVelocitiesStayInTheirWholeNumberRange) {
    ParticleEmitter e;
    e.count = 50;
    e.fadeScale = 1;
    e.fadeRange = 10;
    e.fadeDivisor = 10;
    e.fadeBase = 0.2f;
    // Draws modulo 40 minus 20 give -20 to 19 in x; y is 0 to 19 plus the base of 100, and z is 0
    // to 2 minus 1.
    e.velocityRange[0] = 40;
    e.velocityRange[1] = 20;
    e.velocityRange[2] = 3;
    e.velocityOffset[0] = 20;
    e.velocityOffset[1] = 0;
    e.velocityOffset[2] = 1;
    e.startLife = 1;
    e.initParticles();
    bool sawLow = false, sawHigh = false;
    for (int frame = 0; frame < 200; ++frame) {
        e.update(0, 0, 100, 0);
        for (int i = 0; i < e.count; ++i) {
            // A restart sets life to exactly startLife and each later sub-step lowers it, so
            // equality picks out particles whose velocity has just been drawn.
            if (e.life[i] != e.startLife) continue;  // only just restarted
            EXPECT_EQ(e.velocityX[i], std::floor(e.velocityX[i]));
            EXPECT_GE(e.velocityX[i], -20);
            EXPECT_LE(e.velocityX[i], 19);
            EXPECT_GE(e.velocityY[i], 100);
            EXPECT_LE(e.velocityY[i], 119);
            EXPECT_GE(e.velocityZ[i], -1);
            EXPECT_LE(e.velocityZ[i], 1);
            sawLow |= e.velocityX[i] == -20;
            sawHigh |= e.velocityX[i] == 19;
        }
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(ParticleEmitterUpdate, OneSubStepInItsOrder) {
    ParticleEmitter e;
    e.gravity[0] = 2;
    e.energyDecay = 0.3f;
    e.sizeGrowth = 0.4f;
    oneParticle(e);
    // Set after oneParticle, which puts 10 here. The arrays are also written after it, since
    // initParticles fills them.
    e.maxSize = 1;
    e.respawn = 0;
    e.velocityX[0] = 10;
    e.energy[0] = 1;
    e.life[0] = 1;
    e.update(0, 0, 0, 0);
    // velocity 12, energy 0.7, offset 12 * 0.7
    EXPECT_FLOAT_EQ(e.velocityX[0], 12);
    EXPECT_FLOAT_EQ(e.energy[0], 0.7f);
    EXPECT_FLOAT_EQ(e.offsetX[0], 12 * 0.7f);
    EXPECT_FLOAT_EQ(e.life[0], 0.9f);
    EXPECT_FLOAT_EQ(e.size[0], 0.9f);
    // Four more: energy ends below 0 by less than the decay and stays there; size
    // overshoots maxSize by less than the growth.
    e.update(7.5f, 0, 0, 0);
    EXPECT_NEAR(e.energy[0], -0.2f, 1e-6);
    EXPECT_NEAR(e.size[0], 1.3f, 1e-6);
    EXPECT_FLOAT_EQ(e.velocityX[0], 20);
    // Keeps the velocity at 20, so the last step can be worked out by hand: 20 * -0.2 moves the
    // particle back by 4.
    e.gravity[0] = 0;
    const float before = e.offsetX[0];
    e.update(0, 0, 0, 0);
    EXPECT_NEAR(e.energy[0], -0.2f, 1e-6);
    EXPECT_NEAR(e.offsetX[0], before - 20 * 0.2f, 1e-4);  // negative energy moves against the velocity
    EXPECT_NEAR(e.size[0], 1.3f, 1e-6);
}

TEST(ParticleEmitterUpdate, RespawnFlagHoldsAndReleasesRestarts) {
    ParticleEmitter e;
    oneParticle(e);
    e.respawn = 0;
    e.update(15, 0, 0, 0);  // six sub-steps of fade 0.1
    EXPECT_FLOAT_EQ(e.life[0], -0.6f);
    e.update(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(e.life[0], -0.7f);
    e.respawn = 1;
    e.startLife = 0.4f;
    e.update(2.5f, 0, 0, 0);  // restarts in the first sub-step, fades in the second
    EXPECT_FLOAT_EQ(e.life[0], 0.3f);
}

TEST(ParticleEmitterUpdate, RaisingStartLifeReachesOnlyLaterRestarts) {
    ParticleEmitter e;
    e.count = 2;
    e.fadeRange = 1;
    e.fadeDivisor = 1;
    e.fadeScale = 1;
    e.fadeBase = 0.1f;
    e.startLife = 0.2f;
    e.initParticles();
    e.update(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(e.life[0], 0.2f);
    EXPECT_FLOAT_EQ(e.life[1], 0.2f);
    // 0.2 - 0.5 falls below zero, and the same sub-step restarts the particle, while the first one
    // only goes from 0.2 to 0.1.
    e.fade[1] = 0.5f;  // the second particle dies sooner
    e.startLife = 1;
    e.update(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(e.life[0], 0.1f);  // still fading from the old start
    EXPECT_FLOAT_EQ(e.life[1], 1.0f);  // restarted with the new one
}

TEST(ParticleEmitterUpdate, GeneratedEffectsMeetTheFileLimits) {
    const char* names[] = {"firepipe.eff", "smokepipe.eff", "dust.eff"};
    for (const char* name : names) {
        const std::string path = testsupport::buildDir() + "/base/effects/" + name;
        const std::string bytes = readFile(path);
        // The effects are generated outside this test, so a missing one skips it rather than
        // failing it, and the loop ends at that name.
        if (bytes.empty()) GTEST_SKIP() << "no generated " << name;
        ASSERT_EQ(bytes.size(), kEffectFileSize) << name;
        auto e = std::make_unique<ParticleEmitter>();
        e->load(path.c_str());
        EXPECT_GT(e->count, 0) << name;
        EXPECT_NE(e->fadeRange, 0) << name;
        EXPECT_NE(e->fadeDivisor, 0) << name;
        for (int a = 0; a < 3; ++a) EXPECT_NE(e->velocityRange[a], 0) << name;
        e->update(2, -120, 0, 0);
        for (int i = 0; i < e->count; ++i) {
            EXPECT_TRUE(std::isfinite(e->offsetX[i]) && std::isfinite(e->life[i])) << name;
        }
    }
}
