#include "sound/sounds.h"

#include <cmath>
#include <thread>

#include "sound/engine.h"
#include "writers/wav.h"

namespace basegen {

// Each name here must be one that synthesiseSound knows, as it answers any other with an empty
// signal.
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

// Loops made from longer noise with a crossfade seam.

// A tyre sliding: a squeal whose pitch wanders and chatters as the rubber
// grips and lets go, over the broad scrub of the tread on the road.
Signal tyreSqueal() {
    const int n = 2 * kSampleRate, fade = kSampleRate / 4;
    Random random(21);
    Signal scrub = noise(n + fade, random);
    filter(scrub, bandpass(1500, 0.6));
    Signal grain = noise(n + fade, random);
    filter(grain, highpass(4000));
    Signal s(n + fade);
    double phase = 0, wander = 0, target = 0, chatter = 1, chatterTarget = 1;
    for (int i = 0; i < n + fade; ++i) {
        if (i % 2205 == 0) target = random.range(-1, 1);
        if (i % 1470 == 0) chatterTarget = random.range(0.35, 1.0);  // about 30 grips a second
        wander += (target - wander) * 0.0009;
        chatter += (chatterTarget - chatter) * 0.01;
        const double hz = 1250 * (1 + 0.07 * wander + 0.01 * std::sin(i * 2 * kPi * 5.3 / kSampleRate));
        phase += 2 * kPi * hz / kSampleRate;
        // The rubber's squeal is not a pure tone: a few harmonics, the upper ones weaker.
        const double squeal = std::sin(phase) + 0.35 * std::sin(2 * phase + 0.4) + 0.15 * std::sin(3 * phase + 1.1);
        s[i] = static_cast<float>(squeal * chatter * 0.55 + scrub[i] * 0.9 + grain[i] * 0.25);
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

// Nitro burning: the hiss of the gas through the jets and the whoosh of it
// going into the intake, with only a little low roar under them.
Signal nitro() {
    const int n = 2 * kSampleRate, fade = kSampleRate / 4;
    Random random(23);
    Signal hiss = noise(n + fade, random);
    filter(hiss, highpass(2500, 0.7));
    filter(hiss, lowpass(11000));
    Signal jet = hiss;
    filter(jet, bandpass(5200, 1.5));
    Signal whoosh = noise(n + fade, random);
    filter(whoosh, bandpass(900, 0.8));
    Signal roar = noise(n + fade, random);
    filter(roar, lowpass(220));
    Signal out(n + fade);
    for (int i = 0; i < n + fade; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The flow surges a little, slowly, and flutters in the intake.
        const double surge = 1 + 0.18 * std::sin(t * 2 * kPi * 0.9) + 0.08 * std::sin(t * 2 * kPi * 2.3 + 1);
        const double flutter = 1 + 0.2 * std::sin(t * 2 * kPi * 11.5);
        out[i] = static_cast<float>((hiss[i] * 0.9 + jet[i] * 0.8) * surge + whoosh[i] * 0.9 * surge * flutter +
                                    roar[i] * 1.2);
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

// The checkpoint plays at every route point, four or five times a second:
// a soft tick well under a tenth of a second, eased in so that it never
// clicks, that sits under the engine rather than over it.
Signal checkpointTick() {
    const int n = static_cast<int>(0.055 * kSampleRate);
    Random random(32);
    Signal grain = noise(n, random);
    filter(grain, bandpass(2300, 2.5));
    Signal s(n);
    const double attack = 0.003;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        const double after = std::fmax(0.0, t - attack);
        // A small wooden body (two modes a ninth apart) and a breath of grain on top.
        const double body = std::sin(2 * kPi * 1318.5 * t) * std::exp(-after / 0.009) +
                            0.45 * std::sin(2 * kPi * 2960 * t) * std::exp(-after / 0.005);
        s[i] = static_cast<float>(rise * (body + grain[i] * 1.2 * std::exp(-after / 0.004)));
    }
    fadeEnds(s, 0, n / 3);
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

// Crashes from the lightest (0) to the heaviest (3) band of impacts: a
// knock of the body panels at the light end, a deep thump with the metal
// crumpling, ringing and glass breaking at the heavy end.
Signal crash(int weight) {
    struct Weight {
        double seconds;
        double thumpHz, thumpDecay, thump;  // the blow to the body
        double knockHz, knock;              // the panel's own knock
        int crunches;                       // bursts of crumpling metal
        double crunchSpread, crunch;        // over how long they come, and how loud
        int modes;                          // ringing sheet metal
        int debris;                         // bits falling after
        bool glass;
    };
    static const Weight kWeights[4] = {
        {0.32, 120, 0.035, 0.5, 420, 1.0, 0, 0.0, 0.0, 2, 2, false},
        {0.6, 85, 0.07, 0.9, 330, 0.7, 2, 0.06, 0.6, 3, 6, false},
        {0.95, 65, 0.11, 1.2, 260, 0.5, 5, 0.14, 0.9, 4, 14, false},
        {1.45, 48, 0.17, 1.6, 210, 0.4, 10, 0.26, 1.1, 6, 26, true},
    };
    const Weight& k = kWeights[weight];
    const int n = static_cast<int>(k.seconds * kSampleRate);
    Random random(40 + weight);
    Signal s(n, 0.0f);
    // The thump of the body, its pitch dropping as the blow spends itself.
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += 2 * kPi * k.thumpHz * (1 + 1.2 * std::exp(-t / 0.03)) / kSampleRate;
        s[i] += static_cast<float>(k.thump * std::sin(phase) * std::exp(-t / k.thumpDecay));
    }
    // The knock: a short, hollow resonance struck by a click.
    Signal knock = noise(n, random);
    for (int i = 0; i < n; ++i) knock[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / 0.004));
    filter(knock, bandpass(k.knockHz, 4));
    Signal knockHigh = noise(n, random);
    for (int i = 0; i < n; ++i) knockHigh[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / 0.003));
    filter(knockHigh, bandpass(k.knockHz * 3.1, 3));
    for (int i = 0; i < n; ++i) s[i] += (knock[i] * 6.0f + knockHigh[i] * 2.0f) * static_cast<float>(k.knock);
    // Crunch: metal crumpling is a rattle of tiny buckles, bunched into bursts.
    Signal crunch = noise(n, random);
    filter(crunch, lowpass(2200 + 900 * weight));
    filter(crunch, highpass(250));
    for (int h = 0; h < k.crunches; ++h) {
        const double at = h == 0 ? 0.002 : random.range(0.01, 0.01 + k.crunchSpread);
        const double decay = random.range(0.02, 0.04 + 0.02 * weight);
        const double a = (h == 0 ? 1.0 : random.range(0.45, 0.9)) * k.crunch;
        const double buckles = 250 + 150 * weight;  // per second
        for (int i = static_cast<int>(at * kSampleRate); i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate - at;
            if (t > decay * 8) break;
            const double grain = 0.55 + 0.45 * std::sin(2 * kPi * buckles * t + 3 * std::sin(2 * kPi * 37 * t));
            s[i] += static_cast<float>(crunch[i] * a * grain * std::exp(-t / decay));
        }
    }
    // Ringing sheet metal: a few resonances struck by the first blow.
    Signal strike = noise(n, random);
    for (int i = 0; i < n; ++i) strike[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / 0.01));
    for (int m = 0; m < k.modes; ++m) {
        Signal ring = strike;
        filter(ring, bandpass(random.range(600, 2600), 25 + 12 * weight));
        for (int i = 0; i < n; ++i) s[i] += ring[i] * static_cast<float>(1.5 + 0.6 * weight);
    }
    // Debris and, for the heaviest, glass.
    for (int b = 0; b < k.debris; ++b) {
        const double at = random.range(0.05, k.seconds * 0.75);
        const bool glass = k.glass && b % 2;
        const double f = glass ? random.range(3500, 7500) : random.range(900, 3000);
        const double a = random.range(0.05, 0.22) * (1 - at / k.seconds);
        for (int i = static_cast<int>(at * kSampleRate); i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate - at;
            if (t > 0.06) break;
            s[i] += static_cast<float>(a * std::sin(2 * kPi * f * t) * std::exp(-t / (glass ? 0.02 : 0.01)));
        }
    }
    filter(s, highpass(35));
    // Saturate the heavier hits, so that they are dense and loud next to an engine at full gain.
    normalise(s, 1.0f);
    const float drive = 1.2f + 0.6f * weight;
    for (float& x : s) x = std::tanh(x * drive);
    fadeEnds(s, 4, n / 5);
    normalise(s, fromDbfs(kLightestCrashDb + (kHeaviestCrashDb - kLightestCrashDb) * weight / 3.0f));
    return s;
}

}  // namespace

// Must agree with the way synthesiseSound builds each name: those listed are made to join end to
// start, while the rest fade out and would be heard as separate hits if repeated.
bool soundLoops(const std::string& name) {
    return name == "en1.wav" || name == "en2.wav" || name == "en3.wav" || name == "en4.wav" ||
           name == "en_pass.wav" || name == "st.wav" || name == "nitro.wav" || name == "wind.wav";
}

Signal synthesiseSound(const std::string& name) {
    if (name.size() == 7 && name.compare(0, 2, "en") == 0 && name[2] >= '1' && name[2] <= '4')
        return engineLoop(name[2] - '1', fromDbfs(kEngineDb));
    if (name == "en_pass.wav") return engineLoop(4, fromDbfs(kCoastDb));
    if (name.size() == 7 && name.compare(0, 2, "cr") == 0) return crash(name[2] - '0');
    if (name == "st.wav") return tyreSqueal();
    if (name == "wind.wav") return wind();
    if (name == "nitro.wav") return nitro();
    if (name == "gear.wav") return gearChange();
    if (name == "point.wav") return checkpointTick();
    if (name == "menu1.wav") return menuBlip(900, 0.09, kClickDb, 51);
    if (name == "menu2.wav") return menuBlip(1700, 0.06, kHoverDb, 52);
    return Signal();
}

// Returns false at the first file that cannot be written, leaving the earlier ones in place.
bool generateSounds(const std::string& baseDir) {
    Signal sounds[16];
    std::thread workers[16];
    // Each thread writes only its own slot, so no lock is needed. The index is captured by value
    // because the loop variable moves on while the threads run, and all are joined before the
    // results are read.
    for (int i = 0; i < 16; ++i) workers[i] = std::thread([&sounds, i]() { sounds[i] = synthesiseSound(kSoundFiles[i]); });
    for (std::thread& w : workers) w.join();
    for (int i = 0; i < 16; ++i)
        if (!writeWav(baseDir + "/sound/" + kSoundFiles[i], toPcm16(sounds[i]), kSampleRate)) return false;
    return true;
}

}  // namespace basegen
