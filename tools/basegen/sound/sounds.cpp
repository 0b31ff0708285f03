#include "sound/sounds.h"

#include <cmath>
#include <thread>

#include "writers/wav.h"

namespace basegen {

const char* const kSoundFiles[16] = {"en1.wav",   "en2.wav",   "en3.wav",  "en4.wav",   "cr0.wav",   "cr1.wav",
                                     "cr2.wav",   "cr3.wav",   "st.wav",   "point.wav", "en_pass.wav", "gear.wav",
                                     "nitro.wav", "wind.wav",  "menu1.wav", "menu2.wav"};

namespace {

constexpr double kPi = 3.14159265358979323846;

// Peak levels, dB of full scale. A race plays a dozen of these at once over
// the music, and OpenAL adds them up: the player's car, just ahead of the
// listener, is heard some 4.5 dB down (centre panning), while a computer car
// beside the listener, or a crash or checkpoint left behind where it started,
// reaches one channel at full level. The dense loops sit lowest, the
// one-shots a little above them so that they cut through; with the music's
// level (music/song.h) the loudest moment of a race keeps 3 dB or more of
// headroom. The menu sounds play over the menu music alone.
constexpr float kEngineDb = -12;
constexpr float kCoastDb = -12.5f;
constexpr float kSkidDb = -12;
constexpr float kNitroDb = -12;
constexpr float kWindDb = -12;
constexpr float kGearDb = -12;
constexpr float kCheckpointDb = -11;
constexpr float kLightestCrashDb = -12.5f, kHeaviestCrashDb = -10;
constexpr float kClickDb = -6, kHoverDb = -10;

// The engine loops are recorded at the engine speed that plays at pitch 1.0:
// the game sets pitch (rpm - 1000) x 0.0002 + 0.35, so about 4250 rpm.
constexpr double kRecordedRpm = 4250;

struct EngineVoice {
    int cylinders;
    double offsets[8];     // firing offsets from even spacing, fraction of a cycle
    double levels[8];      // pulse strength per cylinder
    double pulseMs;        // rise time of one exhaust pulse
    double formants[3];    // exhaust resonances, Hz
    double formantGain[3];
    double rasp;           // intake and valve noise
    double drive;          // saturation
    double overrun;        // 0 on load; 1 for the coasting layer
    uint64_t seed;
};

Signal engineLoop(const EngineVoice& v) {
    const int n = 2 * kSampleRate;  // two seconds
    // A whole number of engine cycles (two turns each) fits the loop exactly.
    const double cycleSeconds = 120.0 / kRecordedRpm;
    const int cycles = static_cast<int>(std::lround(2.0 / cycleSeconds));
    const double cycle = static_cast<double>(n) / cycles;  // samples
    Random random(v.seed);
    Signal pulses(n, 0.0f);
    const double rise = v.pulseMs * 0.001 * kSampleRate;
    const int length = static_cast<int>(rise * 14);
    for (int c = 0; c < cycles; ++c) {
        for (int k = 0; k < v.cylinders; ++k) {
            // Combustion never repeats exactly: a little wander in timing and strength.
            const double wander = random.range(-0.025, 0.025);
            const double t = (c + (k + v.offsets[k] + wander) / v.cylinders) * cycle;
            double a = v.levels[k] * (1 + random.range(-0.14, 0.14));
            if (v.overrun > 0) a *= random.chance(0.12) ? 1.6 : 0.35 + random.range(0, 0.25);
            const int start = static_cast<int>(std::ceil(t));
            for (int i = 0; i < length; ++i) {
                const double tau = (start + i - t) / rise;
                const double p = tau * std::exp(1 - tau);
                // Pulses wrap round the loop, before its start as well as past its end.
                pulses[((start + i) % n + n) % n] += static_cast<float>(a * p);
            }
        }
    }
    // Remove the offset, then shape through the exhaust.
    filterLoop(pulses, highpass(25));
    Signal body(n, 0.0f);
    for (int f = 0; f < 3; ++f) {
        Signal part = pulses;
        filterLoop(part, bandpass(v.formants[f], 2.5));
        for (int i = 0; i < n; ++i) body[i] += part[i] * static_cast<float>(v.formantGain[f]);
    }
    Signal direct = pulses;
    filterLoop(direct, lowpass(900));
    // Valve and intake noise, pulsing with the firing.
    Signal hiss = noise(n, random);
    filterLoop(hiss, bandpass(2600 + 800 * v.overrun, 0.8));
    const double firing = v.cylinders / cycle;  // firings per sample
    Signal out(n);
    for (int i = 0; i < n; ++i) {
        const double phase = std::fmod(i * firing, 1.0);
        const double gate = 0.35 + 0.65 * std::exp(-phase * 5);
        double x = direct[i] * 0.8 + body[i] * 1.2 + hiss[i] * v.rasp * gate;
        if (v.overrun > 0) {
            // Gearbox whine on the overrun: an exact number of cycles per loop.
            x += 0.05 * std::sin(2 * kPi * i * 430.0 / n * 2);
        }
        out[i] = static_cast<float>(std::tanh(x * v.drive));
    }
    filterLoop(out, lowpass(5500));
    filterLoop(out, highpass(30));
    normalise(out, fromDbfs(v.overrun > 0 ? kCoastDb : kEngineDb));
    return out;
}

EngineVoice engineVoice(int which) {
    switch (which) {
    case 0:  // the player's car: an even-firing four, crisp
        return {4, {0, 0.01, -0.01, 0}, {1, 0.92, 1.05, 0.95}, 0.45, {160, 480, 1350}, {1.0, 0.7, 0.35},
                0.35, 1.4, 0, 11};
    case 1:  // a smooth six
        return {6, {0, 0, 0, 0, 0, 0}, {1, 0.95, 1.02, 0.97, 1.0, 0.93}, 0.4, {130, 390, 1100},
                {1.0, 0.6, 0.3}, 0.25, 1.3, 0, 12};
    case 2:  // a cross-plane eight: uneven pulses, deep burble
        return {8, {0, 0.18, -0.1, 0.12, 0.05, -0.15, 0.1, -0.05}, {1.1, 0.85, 1.0, 0.8, 1.05, 0.9, 0.95, 0.8},
                0.55, {110, 330, 900}, {1.2, 0.6, 0.25}, 0.2, 1.6, 0, 13};
    case 3:  // a rough four with a rasping intake
        return {4, {0, 0.03, -0.02, 0.02}, {1, 0.8, 1.1, 0.9}, 0.35, {190, 620, 1800}, {0.9, 0.8, 0.5},
                0.6, 1.8, 0, 14};
    default: {  // the player's coasting layer: same engine, off the throttle
        EngineVoice v = engineVoice(0);
        v.overrun = 1;
        v.drive = 1.1;
        v.rasp = 0.5;
        v.seed = 15;
        return v;
    }
    }
}

// Loops made from longer noise with a crossfade seam.
Signal tyreSqueal() {
    const int n = 2 * kSampleRate, fade = kSampleRate / 4;
    Random random(21);
    Signal s(n + fade);
    double phase[3] = {0, 0, 0};
    const double base[3] = {1050, 1590, 2380};
    double wobble = 0, target = 0;
    Signal hiss = noise(n + fade, random);
    filter(hiss, bandpass(2200, 1.2));
    for (int i = 0; i < n + fade; ++i) {
        if (i % 1323 == 0) target = random.range(-1, 1);
        wobble += (target - wobble) * 0.0015;
        double x = 0;
        for (int k = 0; k < 3; ++k) {
            phase[k] += 2 * kPi * base[k] * (1 + 0.06 * wobble + 0.006 * std::sin(i * 0.0021 * (k + 1))) / kSampleRate;
            x += std::sin(phase[k]) / (k + 1.5);
        }
        const double am = 0.75 + 0.25 * std::sin(i * 2 * kPi * 13.0 / kSampleRate + wobble);
        s[i] = static_cast<float>(x * am * 0.7 + hiss[i] * 0.5);
    }
    Signal out = crossfadeLoop(s, n, fade);
    normalise(out, fromDbfs(kSkidDb));
    return out;
}

Signal wind() {
    const int n = 4 * kSampleRate, fade = kSampleRate / 2;
    Random random(22);
    Signal s = noise(n + fade, random);
    Signal low = s, high = s;
    filter(low, lowpass(380, 0.9));
    filter(high, bandpass(1400, 3.0));
    Signal out(n + fade);
    for (int i = 0; i < n + fade; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double gust = 0.65 + 0.2 * std::sin(t * 1.7) + 0.15 * std::sin(t * 4.3 + 1);
        const double whistle = 0.3 + 0.3 * std::sin(t * 2.3 + 0.5);
        out[i] = static_cast<float>(low[i] * gust * 2.5 + high[i] * whistle);
    }
    Signal loop = crossfadeLoop(out, n, fade);
    normalise(loop, fromDbfs(kWindDb));
    return loop;
}

Signal nitro() {
    const int n = 2 * kSampleRate, fade = kSampleRate / 4;
    Random random(23);
    Signal s = noise(n + fade, random);
    Signal hiss = s, roar = s;
    filter(hiss, highpass(3000, 0.7));
    filter(roar, bandpass(320, 1.1));
    Signal rumble = noise(n + fade, random);
    filter(rumble, lowpass(90));
    Signal out(n + fade);
    for (int i = 0; i < n + fade; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double flutter = 1 + 0.15 * std::sin(t * 2 * kPi * 7.5);
        out[i] = static_cast<float>(hiss[i] * 0.5 + roar[i] * 2.2 * flutter + rumble[i] * 6.0);
    }
    Signal loop = crossfadeLoop(out, n, fade);
    normalise(loop, fromDbfs(kNitroDb));
    return loop;
}

// One-shot sounds.
Signal gearChange() {
    const int n = static_cast<int>(0.38 * kSampleRate);
    Random random(31);
    Signal s(n, 0.0f);
    Signal click = noise(n, random);
    filter(click, bandpass(3200, 2.0));
    Signal blow = noise(n, random);
    filter(blow, bandpass(1800, 1.5));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double thump = std::sin(2 * kPi * (95 * t - 60 * t * t)) * std::exp(-t / 0.035);
        const double clack = click[i] * (std::exp(-t / 0.006) + 0.6 * std::exp(-std::fabs(t - 0.045) / 0.004));
        const double hiss = blow[i] * 0.35 * std::exp(-std::fabs(t - 0.12) / 0.07);
        s[i] = static_cast<float>(thump * 0.9 + clack * 1.2 + hiss);
    }
    fadeEnds(s, 16, 400);
    normalise(s, fromDbfs(kGearDb));
    return s;
}

Signal checkpointChime() {
    const int n = static_cast<int>(0.9 * kSampleRate);
    Signal s(n, 0.0f);
    const double notes[2] = {1318.5, 1975.5};  // E6, B6
    const double starts[2] = {0.0, 0.085};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate - starts[k];
            if (t < 0) continue;
            const double f = notes[k];
            const double bell = std::sin(2 * kPi * f * t) + 0.35 * std::sin(2 * kPi * f * 2.0 * t) * std::exp(-t / 0.08) +
                                0.15 * std::sin(2 * kPi * f * 2.76 * t) * std::exp(-t / 0.05);
            const double env = (1 - std::exp(-t / 0.002)) * std::exp(-t / 0.28);
            s[i] += static_cast<float>(bell * env);
        }
    fadeEnds(s, 8, 2000);
    normalise(s, fromDbfs(kCheckpointDb));
    return s;
}

Signal menuBlip(double hz, double seconds, float peakDb, uint64_t seed) {
    const int n = static_cast<int>(seconds * kSampleRate);
    Random random(seed);
    Signal tick = noise(n, random);
    filter(tick, bandpass(hz * 2.5, 1.5));
    Signal s(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double tone = std::sin(2 * kPi * hz * t * (1 + 0.3 * std::exp(-t / 0.01))) * std::exp(-t / (seconds * 0.25));
        s[i] = static_cast<float>(tone + tick[i] * std::exp(-t / 0.003) * 0.8);
    }
    fadeEnds(s, 8, n / 4);
    normalise(s, fromDbfs(peakDb));
    return s;
}

// Crashes from the lightest (0) to the heaviest (3) band of impacts.
Signal crash(int weight) {
    const double seconds[4] = {0.45, 0.7, 1.0, 1.5};
    const int n = static_cast<int>(seconds[weight] * kSampleRate);
    Random random(40 + weight);
    Signal s(n, 0.0f);
    const double w = weight / 3.0;
    // The thump of the body.
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = 55 + 70 * std::exp(-t / 0.05);
        s[i] += static_cast<float>((0.6 + 0.6 * w) * std::sin(2 * kPi * f * t) * std::exp(-t / (0.06 + 0.1 * w)));
    }
    // Crunch: noise bursts, more of them for heavier hits.
    Signal crunch = noise(n, random);
    filter(crunch, lowpass(2500 + 2500 * w));
    const int hits = 1 + weight * 2;
    for (int h = 0; h < hits; ++h) {
        const double at = h == 0 ? 0 : random.range(0.01, 0.12 + 0.1 * w);
        const double decay = random.range(0.02, 0.05 + 0.06 * w);
        const double a = h == 0 ? 1.0 : random.range(0.4, 0.9);
        for (int i = static_cast<int>(at * kSampleRate); i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate - at;
            s[i] += static_cast<float>(crunch[i] * a * std::exp(-t / decay));
        }
    }
    // Ringing sheet metal: a few resonances struck by the first burst.
    Signal strike = noise(n, random);
    for (int i = 0; i < n; ++i) strike[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / 0.01));
    const int modes = 3 + weight;
    for (int m = 0; m < modes; ++m) {
        Signal ring = strike;
        filter(ring, bandpass(random.range(500, 2600), 30 + 20 * w));
        for (int i = 0; i < n; ++i) s[i] += ring[i] * static_cast<float>(2.5 + w * 2);
    }
    // Debris and, for the heaviest, glass.
    const int bits = 4 + weight * 10;
    for (int b = 0; b < bits; ++b) {
        const double at = random.range(0.05, seconds[weight] * 0.8);
        const double f = weight == 3 && b % 2 ? random.range(3500, 7000) : random.range(900, 3000);
        const double a = random.range(0.05, 0.25) * (1 - at / seconds[weight]);
        for (int i = static_cast<int>(at * kSampleRate); i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate - at;
            if (t > 0.06) break;
            s[i] += static_cast<float>(a * std::sin(2 * kPi * f * t) * std::exp(-t / 0.012));
        }
    }
    filter(s, highpass(35));
    // Saturate, so the hit is dense and loud next to an engine at full gain.
    normalise(s, 1.0f);
    for (float& x : s) x = std::tanh(x * 2.5f);
    fadeEnds(s, 4, n / 5);
    normalise(s, fromDbfs(kLightestCrashDb + (kHeaviestCrashDb - kLightestCrashDb) * static_cast<float>(w)));
    return s;
}

}  // namespace

bool soundLoops(const std::string& name) {
    return name == "en1.wav" || name == "en2.wav" || name == "en3.wav" || name == "en4.wav" ||
           name == "en_pass.wav" || name == "st.wav" || name == "nitro.wav" || name == "wind.wav";
}

Signal synthesiseSound(const std::string& name) {
    if (name.size() == 7 && name.compare(0, 2, "en") == 0 && name[2] >= '1' && name[2] <= '4')
        return engineLoop(engineVoice(name[2] - '1'));
    if (name == "en_pass.wav") return engineLoop(engineVoice(4));
    if (name.size() == 7 && name.compare(0, 2, "cr") == 0) return crash(name[2] - '0');
    if (name == "st.wav") return tyreSqueal();
    if (name == "wind.wav") return wind();
    if (name == "nitro.wav") return nitro();
    if (name == "gear.wav") return gearChange();
    if (name == "point.wav") return checkpointChime();
    if (name == "menu1.wav") return menuBlip(900, 0.09, kClickDb, 51);
    if (name == "menu2.wav") return menuBlip(1700, 0.06, kHoverDb, 52);
    return Signal();
}

bool generateSounds(const std::string& baseDir) {
    Signal sounds[16];
    std::thread workers[16];
    for (int i = 0; i < 16; ++i) workers[i] = std::thread([&sounds, i]() { sounds[i] = synthesiseSound(kSoundFiles[i]); });
    for (std::thread& w : workers) w.join();
    for (int i = 0; i < 16; ++i)
        if (!writeWav(baseDir + "/sound/" + kSoundFiles[i], toPcm16(sounds[i]), kSampleRate)) return false;
    return true;
}

}  // namespace basegen
