// The engine loops, built the way an engine makes its sound: one sharp
// exhaust pulse per firing, in the engine's firing order, each cylinder a
// little unlike the others and no two cycles alike; the pulses ring the
// exhaust's resonances, combustion noise rides on each pulse, and the whole is
// driven into saturation. On load the pulses are strong and gritty; on the
// overrun they are weak and uneven, with pops, a gearbox whine, little grit
// and no intake roar.
#include "sound/engine.h"

#include <cmath>

namespace basegen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLoopSamples = 2 * kSampleRate;

struct EngineVoice {
    int cylinders;
    double offsets[8];       // firing offsets from even spacing, fraction of a firing interval
    double levels[8];        // pulse strength per cylinder
    double riseMs, decayMs;  // one exhaust pulse
    double wander;           // cycle-to-cycle spread of timing and strength
    double pipeHz[2];        // the two pipes' lowest resonances: headers, tail pipe
    double pipeFeedback[2];
    double bodyHz, body;     // the silencer's boom
    double grit, gritHz;     // combustion noise on each pulse, its centre
    double intake;           // intake roar
    double drive, bias;      // saturation and its asymmetry (even harmonics)
    double overrun;          // 0 on load; 1 for the coasting layer
    uint64_t seed;
};

EngineVoice voice(int which) {
    switch (which) {
    case 0:  // the player's car: a four, crisp and eager
        return {4, {0, 0.03, -0.02, 0.015}, {1, 0.84, 1.1, 0.9}, 0.12, 0.8, 0.04, {640, 260}, {0.3, 0.25},
                150, 0.25, 0.7, 1900, 0.2, 3.2, 0.3, 0, 11};
    case 1:  // a smooth six
        return {6, {0, 0.01, -0.01, 0.01, 0, -0.01}, {1, 0.86, 1.08, 0.92, 1.04, 0.88}, 0.12, 0.65, 0.045,
                {520, 215}, {0.3, 0.25}, 130, 0.3, 0.4, 1600, 0.15, 1.8, 0.2, 0, 12};
    case 2:  // a cross-plane eight: pulses bunched by bank, a deep burble
        return {8, {0, 0.12, -0.08, 0.1, 0.04, -0.12, 0.08, -0.04}, {1.15, 0.8, 1.0, 0.75, 1.1, 0.85, 0.95, 0.8},
                0.1, 0.5, 0.05, {900, 284}, {0.3, 0.35}, 95, 0.25, 0.4, 1300, 0.25, 2.3, 0.3, 0, 13};
    case 3:  // a rough four with a rasping intake
        return {4, {0, 0.06, -0.04, 0.05}, {1, 0.75, 1.15, 0.85}, 0.08, 0.6, 0.045, {760, 190}, {0.35, 0.3},
                180, 0.25, 0.7, 2300, 0.4, 2.6, 0.35, 0, 14};
    default: {  // the player's coasting layer: the same four, off the throttle
        EngineVoice v = voice(0);
        v.riseMs = 0.2;  // softer pulses
        v.decayMs = 0.9;
        v.wander = 0.08;
        v.pipeFeedback[0] = 0.4;
        v.grit = 0.06;
        v.intake = 0.05;
        v.drive = 1.2;
        v.bias = 0.1;
        v.overrun = 1;
        v.seed = 15;
        return v;
    }
    }
}

int loopCycles() {
    // A whole number of engine cycles (two turns each) fits the loop exactly.
    return static_cast<int>(std::lround(kLoopSamples / static_cast<double>(kSampleRate) * kRecordedRpm / 120.0));
}

// Adds src x gain into dst, wrapping round the loop.
void addWrapped(Signal& dst, int at, const Signal& src, double gain) {
    const int n = static_cast<int>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) dst[((at + static_cast<int>(i)) % n + n) % n] += static_cast<float>(src[i] * gain);
}

}  // namespace

double engineCycleHz() { return loopCycles() * static_cast<double>(kSampleRate) / kLoopSamples; }

double engineFiringHz(int which) { return engineCycleHz() * voice(which).cylinders; }

Signal engineLoop(int which, float peak) {
    const EngineVoice v = voice(which);
    const int n = kLoopSamples;
    const int cycles = loopCycles();
    const double cycle = static_cast<double>(n) / cycles;  // samples
    Random random(v.seed);

    // One exhaust pulse: a fast rise, then an exponential fall.
    const double rise = v.riseMs * 0.001 * kSampleRate, decay = v.decayMs * 0.001 * kSampleRate;
    Signal pulse(static_cast<size_t>(rise + decay * 10));
    for (size_t i = 0; i < pulse.size(); ++i) {
        const double t = static_cast<double>(i);
        const double up = t < rise ? 0.5 - 0.5 * std::cos(kPi * t / rise) : 1.0;
        pulse[i] = static_cast<float>(up * std::exp(-std::fmax(0.0, t - rise) / decay));
    }
    // The burst of combustion noise that rides on each pulse.
    const double gritDecay = 1.6e-3 * kSampleRate;
    Signal gritEnvelope(static_cast<size_t>(gritDecay * 6));
    for (size_t i = 0; i < gritEnvelope.size(); ++i) gritEnvelope[i] = static_cast<float>(std::exp(-static_cast<double>(i) / gritDecay));

    Signal pulses(n, 0.0f), gritGate(n, 0.0f), pops(n, 0.0f);
    for (int c = 0; c < cycles; ++c) {
        for (int k = 0; k < v.cylinders; ++k) {
            // Combustion never repeats exactly: a spread in timing and strength.
            // Half an interval on, so that the loop's seam falls between two pulses.
            const double t = (c + (k + 0.5 + v.offsets[k] + random.range(-v.wander, v.wander)) / v.cylinders) * cycle;
            double a = v.levels[k] * (1 + random.range(-4 * v.wander, 4 * v.wander));
            if (v.overrun > 0) {
                // Off the throttle the charge is thin: weak, uneven pulses and now and then a pop.
                a *= 0.3 + random.range(0, 0.35);
                if (random.chance(0.04)) {
                    Signal pop(static_cast<size_t>(0.006 * kSampleRate));
                    for (size_t i = 0; i < pop.size(); ++i)
                        pop[i] = static_cast<float>(random.range(-1, 1) * std::exp(-static_cast<double>(i) / (0.0012 * kSampleRate)));
                    addWrapped(pops, static_cast<int>(t), pop, random.range(0.5, 1.0));
                }
            }
            const int start = static_cast<int>(std::floor(t));
            // Sub-sample placement keeps the pulse train's harmonics clean.
            const double frac = t - start;
            for (size_t i = 0; i < pulse.size(); ++i) {
                const double s = i >= 1 ? pulse[i] * (1 - frac) + pulse[i - 1] * frac : pulse[0] * (1 - frac);
                pulses[((start + static_cast<int>(i)) % n + n) % n] += static_cast<float>(a * s);
            }
            addWrapped(gritGate, start, gritEnvelope, a);
        }
    }
    filterLoop(pulses, highpass(25));
    normalise(pulses, 1.0f);

    // Combustion grit, only where a cylinder fires.
    Signal grit = noise(n, random);
    for (int i = 0; i < n; ++i) grit[i] *= gritGate[i];
    filterLoop(grit, bandpass(v.gritHz, 0.9));
    // The lowest harmonics carry most of the pulses' weight: take some of it
    // away, so that the ones above are heard as well.
    Signal lows = pulses;
    filterLoop(lows, lowpass(1.5 * v.cylinders * kSampleRate / cycle, 0.6));
    Signal x(n);
    for (int i = 0; i < n; ++i) x[i] = pulses[i] - lows[i] * 0.6f + grit[i] * static_cast<float>(v.grit);
    // The exhaust: the headers and the tail pipe colour it, the silencer booms.
    for (int p = 0; p < 2; ++p)
        pipeLoop(x, static_cast<int>(std::lround(kSampleRate / v.pipeHz[p])), static_cast<float>(v.pipeFeedback[p]), 0.3f);
    Signal boom = pulses;
    filterLoop(boom, bandpass(v.bodyHz, 1.5));
    for (int i = 0; i < n; ++i) x[i] += boom[i] * static_cast<float>(v.body);
    normalise(x, 1.0f);
    // Intake roar, breathing with the firing.
    Signal intake = noise(n, random);
    filterLoop(intake, lowpass(700));
    filterLoop(pops, bandpass(900, 0.7));
    const double firing = v.cylinders / cycle;  // firings per sample
    const double whineCycles = std::round(2.0 * 430);  // an exact number of cycles per loop
    for (int i = 0; i < n; ++i) {
        const double phase = std::fmod(i * firing, 1.0);
        const double breath = 0.5 + 0.5 * std::cos(2 * kPi * phase);
        double s = x[i] + intake[i] * v.intake * breath + pops[i] * 1.5;
        if (v.overrun > 0) s += 0.04 * std::sin(2 * kPi * whineCycles * i / n);
        x[i] = static_cast<float>(std::tanh(v.drive * s + v.bias) - std::tanh(v.bias));
    }
    // Off the throttle there is no intake roar over the exhaust: a darker sound.
    filterLoop(x, lowpass(v.overrun > 0 ? 2800 : 5000));
    filterLoop(x, highpass(30));
    normalise(x, peak);
    return x;
}

}  // namespace basegen
