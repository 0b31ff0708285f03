/*
 * Runs updateSprayParticles on the global particle array and compares the outcome with formulas
 * written out in the tests. A step reads the frame time, the slowdown and the base velocity from
 * globals, so a test sets those and the particles first and then calls the update. An active
 * particle rises, gains velocity and loses life; once its life is below zero it restarts with
 * values drawn from std::rand. The fixture resets the shared state before and after each test.
 */
#include "graphics/spray_particles.h"
#include "platform/frame_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class SprayUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(sprayParticles, 0, sizeof sprayParticles);
        spraySlowdown = 1.0f;
        sprayBaseVelocity[0] = sprayBaseVelocity[1] = 0;
        frameTime = 1;
    }
    // Runs the same reset again, so no particle or frame time leaks into tests outside this
    // fixture.
    void TearDown() override { SetUp(); }
};

TEST_F(SprayUpdate, InactiveParticlesKeepEveryValue) {
    SprayParticle p{};
    p.active = 0;
    p.life = -5;  // would restart if it took part
    p.fade = 0.5f;
    for (int k = 0; k < 3; ++k) {
        p.color[k] = 0.1f * k;
        p.position[k] = 1.0f + k;
        p.velocity[k] = 2.0f + k;
        p.gravity[k] = -3.0f;
    }
    for (int i = 0; i < kSprayParticleCount; ++i) sprayParticles[i] = p;
    SprayParticle before[kSprayParticleCount];
    // The bytes are compared as a whole, so a change to any field of an inactive particle shows,
    // including ones the test does not name.
    std::memcpy(before, sprayParticles, sizeof before);
    frameTime = 3;
    updateSprayParticles();
    EXPECT_EQ(std::memcmp(before, sprayParticles, sizeof before), 0);
}

TEST_F(SprayUpdate, ActiveParticleRisesFallsAndFades) {
    struct Case {
        float dt, slowdown, vy, gy, fade;
    } cases[] = {
        {1, 1, 50, -2, 0.05f},
        {2.5f, 1, -10, 4, 0.1f},
        {0, 1, 30, 1, 1},
        {2, 4, 100, 0, 0.2f},
    };
    for (const Case& c : cases) {
        // The rows share particle 17 and the globals, so the reset runs again for each row.
        SetUp();
        frameTime = c.dt;
        spraySlowdown = c.slowdown;
        SprayParticle& p = sprayParticles[17];
        p.active = 1;
        p.life = 0.9f;
        p.fade = c.fade;
        const float pos[3] = {3, 7, -2}, vel[3] = {8, c.vy, -6}, grav[3] = {1, c.gy, -1}, col[3] = {0.2f, 0.4f, 0.6f};
        std::memcpy(p.position, pos, sizeof pos);
        std::memcpy(p.velocity, vel, sizeof vel);
        std::memcpy(p.gravity, grav, sizeof grav);
        std::memcpy(p.color, col, sizeof col);
        updateSprayParticles();

        EXPECT_FLOAT_EQ(p.position[0], 3) << "x does not move";
        // The rise uses the velocity from before this step's gravity. In the first row it is 50 /
        // 500 = 0.1; in the last it is 2 * 100 / (4 * 500), also 0.1.
        EXPECT_FLOAT_EQ(p.position[1], 7 + c.dt * c.vy / (c.slowdown * 500));
        EXPECT_FLOAT_EQ(p.position[2], -2) << "z does not move";
        for (int k = 0; k < 3; ++k) {
            // Half of gravity times the frame time is added on all three axes, even though x and z
            // do not move: in the second row vy goes from -10 to -10 + 2.5 * 4 * 0.5 = -5.
            EXPECT_FLOAT_EQ(p.velocity[k], vel[k] + c.dt * grav[k] * 0.5f) << k;
            EXPECT_FLOAT_EQ(p.gravity[k], grav[k]);
            EXPECT_FLOAT_EQ(p.color[k], col[k]);
        }
        // First row: 0.9 - 0.05 * 0.2 = 0.89. Life stays above zero in every row, so none of them
        // restarts.
        EXPECT_FLOAT_EQ(p.life, 0.9f - c.dt * c.fade * 0.2f);
        EXPECT_EQ(sprayParticles[16].life, 0) << "neighbours stay untouched";
    }
}

TEST_F(SprayUpdate, RestartDrawsSixNumbersInOrder) {
    sprayBaseVelocity[0] = 100;
    sprayBaseVelocity[1] = -50;
    SprayParticle& p = sprayParticles[0];
    p.active = 1;
    p.life = 0.01f;
    p.fade = 1;  // loses 0.2 per 10 ms: below 0 in this step
    p.velocity[1] = 25;
    std::srand(1234);
    int r[6];
    for (int& x : r) x = std::rand();
    // The same seed again makes the update draw the six numbers just recorded. Particle 0 is the
    // only active one, so no other restart takes numbers from the sequence.
    std::srand(1234);
    updateSprayParticles();

    EXPECT_EQ(p.life, 1);
    EXPECT_FLOAT_EQ(p.fade, float(r[0] % 100) / 1000 + 0.003f);
    EXPECT_FLOAT_EQ(p.position[0], float(r[1] % 100) / 10 - 5);
    EXPECT_EQ(p.position[1], 0) << "a restart starts on the ground, whatever the rise was";
    EXPECT_FLOAT_EQ(p.position[2], float(r[2] % 100) / 10 - 5);
    // The x velocity is shifted by 32 where y and z use 30; the base velocity is added to x and y
    // and not to z.
    EXPECT_FLOAT_EQ(p.velocity[0], float(r[3] % 60) - 32 + 100);
    EXPECT_FLOAT_EQ(p.velocity[1], float(r[4] % 60) - 30 - 50);
    EXPECT_FLOAT_EQ(p.velocity[2], float(r[5] % 60) - 30);
}

TEST_F(SprayUpdate, RestartedValuesStayInTheirRanges) {
    // Every particle restarts at every step: life starts below zero and fade is 0.
    float lo[7], hi[7];
    for (int k = 0; k < 7; ++k) {
        lo[k] = 1e9f;
        hi[k] = -1e9f;
    }
    std::srand(7);
    for (int round = 0; round < 20; ++round) {
        for (SprayParticle& p : sprayParticles) {
            p.active = 1;
            p.life = -1;
            // With no fade the step leaves life at -1, so the restart does not depend on the frame
            // time.
            p.fade = 0;
        }
        updateSprayParticles();
        for (const SprayParticle& p : sprayParticles) {
            const float v[7] = {p.fade, p.position[0], p.position[2], p.velocity[0], p.velocity[1], p.velocity[2],
                                p.position[1]};
            for (int k = 0; k < 7; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
            ASSERT_EQ(p.life, 1);
        }
    }
    // 24000 restarts reach both ends of every range.
    const float expectLo[7] = {0.003f, -5, -5, -32, -30, -30, 0};
    const float expectHi[7] = {0.102f, 4.9f, 4.9f, 27, 29, 29, 0};
    for (int k = 0; k < 7; ++k) {
        EXPECT_FLOAT_EQ(lo[k], expectLo[k]) << k;
        EXPECT_FLOAT_EQ(hi[k], expectHi[k]) << k;
    }
}

TEST_F(SprayUpdate, LifeExactlyZeroDoesNotRestart) {
    // The last of the 1200 particles, so the test also shows that the update reaches the end of
    // the array.
    SprayParticle& p = sprayParticles[1199];
    p.active = 1;
    p.life = 0.2f;
    p.fade = 1;
    frameTime = 1;  // 0.2 - 0.2: exactly 0 in single precision
    // Outside the restart range of -5 to 4.9, so a restart could not leave this value by chance.
    p.position[0] = 42;
    updateSprayParticles();
    EXPECT_EQ(p.life, 0);
    EXPECT_EQ(p.position[0], 42);
}

}  // namespace
