#pragma once
// Small signal-processing kit shared by the sound effects and the music.
#include <cstdint>
#include <vector>

#include "random.h"

namespace basegen {

constexpr int kSampleRate = 44100;
using Signal = std::vector<float>;

// Second-order filter (the usual cookbook forms), one channel.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    float step(float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
    void reset() { z1 = z2 = 0; }
};
Biquad lowpass(double hz, double q = 0.707, int rate = kSampleRate);
Biquad highpass(double hz, double q = 0.707, int rate = kSampleRate);
Biquad bandpass(double hz, double q, int rate = kSampleRate);  // peak gain 1

// Runs a filter over the signal in place.
void filter(Signal& s, Biquad f);
// Filters a loop as if it played forever: the second pass starts from the
// state the first left, so the end runs on into the start without a step.
void filterLoop(Signal& s, Biquad f);

// A pipe: a delay line fed back through a damping lowpass, so it rings at
// every multiple of rate / delay, the higher ones less. Runs as a loop, as
// filterLoop does.
void pipeLoop(Signal& s, int delay, float feedback, float damping);

// White noise in -1..1.
Signal noise(int samples, Random& random);

// Makes a loop of length n from a signal of n + fade samples: the tail fades
// into the head, so playing it round and round has no seam.
Signal crossfadeLoop(const Signal& s, int n, int fade);

// Scales so the highest peak sits at the given level (0..1).
void normalise(Signal& s, float peak);
// A level given in dB of full scale as a factor: -6 is about 0.5.
float fromDbfs(float db);
// Fades in and out at the ends over the given samples.
void fadeEnds(Signal& s, int in, int out);

// Converts to 16-bit PCM, clamping.
std::vector<int16_t> toPcm16(const Signal& s);

}  // namespace basegen
