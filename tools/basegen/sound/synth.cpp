/*
 * Makes and shapes sampled sound in memory: noise is coloured by second-order filters, closed into
 * loops, scaled to a level and converted to 16-bit samples. The filter designers return
 * coefficients with cleared state, and the filtering functions take them by value, so one design
 * can be reused without carrying state over. Level a signal after filtering or crossfading, since
 * both change its peak.
 */
#include "sound/synth.h"

#include <cmath>

namespace basegen {

namespace {

// Divides through by a0, because Biquad::step has no a0 term and takes it as 1.
Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

}  // namespace

Biquad lowpass(double hz, double q, int rate) {
    const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad highpass(double hz, double q, int rate) {
    const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad bandpass(double hz, double q, int rate) {
    const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void filter(Signal& s, Biquad f) {
    for (float& x : s) x = f.step(x);
}

void filterLoop(Signal& s, Biquad f) {
    for (float x : s) f.step(x);
    for (float& x : s) x = f.step(x);
}

void pipeLoop(Signal& s, int delay, float feedback, float damping) {
    if (delay <= 0 || s.empty()) return;
    std::vector<float> line(delay, 0.0f);
    size_t p = 0;
    float low = 0;
    // The first pass only charges the delay line and the damping state; x is written in the
    // second, so both passes read the same input.
    for (int pass = 0; pass < 2; ++pass)
        for (float& x : s) {
            low = line[p] * (1 - damping) + low * damping;
            const float y = x + low * feedback;
            line[p] = y;
            if (++p == line.size()) p = 0;
            if (pass == 1) x = y;
        }
}

Signal noise(int samples, Random& random) {
    Signal s(samples);
    for (float& x : s) x = static_cast<float>(random.uniform() * 2 - 1);
    return s;
}

Signal crossfadeLoop(const Signal& s, int n, int fade) {
    Signal out(s.begin(), s.begin() + n);
    for (int i = 0; i < fade; ++i) {
        // Equal power, since the two ends are not alike.
        const double t = (i + 0.5) / fade;
        // At i = 0 nearly all the weight is on s[n], the sample that followed s[n - 1], so the
        // wrap carries on smoothly. Needs fade <= n.
        out[i] = static_cast<float>(s[i] * std::sin(t * M_PI / 2) + s[n + i] * std::cos(t * M_PI / 2));
    }
    return out;
}

void normalise(Signal& s, float peak) {
    float m = 0;
    for (float x : s) m = std::fmax(m, std::fabs(x));
    // Silence stays as it is, which also avoids dividing by zero.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& x : s) x *= k;
}

float fromDbfs(float db) { return std::pow(10.0f, db / 20.0f); }

void fadeEnds(Signal& s, int in, int out) {
    const int n = static_cast<int>(s.size());
    // With in = 4 the gains are 0, 0.25, 0.5, 0.75; a length of 0 skips the loop and its division.
    for (int i = 0; i < in && i < n; ++i) s[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out && i < n; ++i) s[n - 1 - i] *= static_cast<float>(i) / out;
}

std::vector<int16_t> toPcm16(const Signal& s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = std::lround(s[i] * 32767.0);
        out[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    return out;
}

}  // namespace basegen
