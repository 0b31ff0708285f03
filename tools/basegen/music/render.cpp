// Plays a Song through a handful of synthesised instruments, an echo and a
// small reverb, into one stereo loop.
#include <cmath>
#include <thread>

#include "music/song.h"
#include "random.h"
#include "sound/synth.h"

namespace basegen {

namespace {

// Each note is synthesised on its own and mixed by adding into a dry stereo pair and two mono
// effect sends. renderSong spreads the notes over worker threads, sums their buses, then runs the
// echo and the reverb from the sends into the dry pair. All buses run four seconds past the loop's
// end, and that tail is added back onto the beginning. Only then is the peak measured and the mix
// limited, because the folded tail can raise it.
constexpr double kPi = 3.14159265358979323846;

// Equal temperament around A4: pitch 69 gives 440 Hz, 81 gives 880 and 57 gives 220. Fractional
// pitches work too.
double midiHz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// Correction that rounds off a sawtooth's jump over one sample either side of the wrap; t is the
// phase in 0..1 and dt the phase step per sample. It is -1 at t = 0 and nears 1 as t nears 1, so
// the saw's -1 and +1 ends both meet at 0 instead of jumping, which keeps aliasing down.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Band-limited sawtooth.
struct Saw {
    double phase = 0;
    double step(double hz, int rate) {
        const double dt = hz / rate;
        const double v = 2 * phase - 1 - blep(phase, dt);
        phase += dt;
        // One subtraction is enough only while hz stays below the sample rate.
        if (phase >= 1) phase -= 1;
        return v;
    }
};

// Envelope at t seconds into a note held for length seconds; a and d are durations, s a level.
// With a = 0.012, d = 0.2 and s = 0.7, t = 0.112 is halfway down the decay and gives 0.85. The
// release r is a time constant, not a duration: the level falls to 37% after r seconds and never
// quite reaches zero, so the caller must render several r beyond length.
double adsr(double t, double length, double a, double d, double s, double r) {
    double level;
    if (t < a) level = t / a;
    else if (t < a + d) level = 1 - (1 - s) * (t - a) / d;
    else level = s;
    if (t > length) level *= std::exp(-(t - length) / r);
    return level;
}

// One channel of a voice with a lowpass that follows an envelope.
struct SweptLowpass {
    Biquad f;
    int counter = 0;
    float step(float x, double hz, double q, int rate) {
        if (counter++ % 48 == 0) {  // about 1 ms: finer than any envelope here
            // The cap keeps the cutoff below half the sample rate: 19845 Hz at 44100. The first
            // call always lands here, so the filter never runs without coefficients.
            const Biquad g = lowpass(std::fmin(hz, rate * 0.45), q, rate);
            // Only the coefficients are copied. Assigning g whole would also replace whatever else
            // the filter carries from sample to sample.
            f.b0 = g.b0;
            f.b1 = g.b1;
            f.b2 = g.b2;
            f.a1 = g.a1;
            f.a2 = g.a2;
        }
        return f.step(x);
    }
};

// All four must have the same length: renderNote checks its index against left alone.
struct Buses {
    Signal left, right, reverb, echo;
};

// Renders one note into the buses; pan -1 left .. 1 right.
void renderNote(const Note& n, double secondsPerBeat, int rate, Random& random, Buses& out) {
    const double start = n.start * secondsPerBeat, length = n.length * secondsPerBeat;
    const double hz = midiHz(n.pitch);
    // How long the note is rendered, not how long it is held. Drums use fixed times and ignore the
    // note's length; held instruments add room for their release.
    double seconds = length;
    double pan = 0, reverbSend = 0, echoSend = 0;
    switch (n.instrument) {
    case Instrument::Kick: seconds = 0.45; reverbSend = 0.03; break;
    case Instrument::Snare: seconds = 0.35; reverbSend = 0.25; break;
    case Instrument::HatClosed: seconds = 0.08; pan = 0.25; reverbSend = 0.05; break;
    case Instrument::HatOpen: seconds = 0.4; pan = 0.25; reverbSend = 0.1; break;
    case Instrument::Crash: seconds = 2.2; pan = -0.3; reverbSend = 0.3; break;
    case Instrument::Bass: seconds = length + 0.25; reverbSend = 0.02; break;
    case Instrument::Pad: seconds = length + 2.5; reverbSend = 0.35; break;
    case Instrument::Lead: seconds = length + 0.6; pan = -0.1; reverbSend = 0.22; echoSend = 0.32; break;
    case Instrument::Bell:
        seconds = length + 1.2;
        // Bells swap sides with each whole beat: those starting within beat 0 sit left, within
        // beat 1 right.
        pan = (static_cast<int>(std::floor(n.start)) % 2) ? 0.35 : -0.35;
        reverbSend = 0.3;
        echoSend = 0.25;
        break;
    case Instrument::Arp:
        seconds = 0.35;
        // Arpeggio notes swap sides by sixteenth: start 0.25 rounds to step 1 and goes right, 0.5
        // to step 2 and goes left.
        pan = (static_cast<int>(std::lround(n.start * 4)) % 2) ? 0.45 : -0.45;
        reverbSend = 0.18;
        echoSend = 0.22;
        break;
    }
    const int first = static_cast<int>(std::lround(start * rate));
    const int count = static_cast<int>(seconds * rate);
    const bool stereo = n.instrument == Instrument::Pad;
    Saw saws[6];
    // Random phases keep detuned saws from starting in step. Six numbers are drawn whatever the
    // instrument, so changing that count also changes the noise of every drum.
    for (Saw& s : saws) s.phase = random.uniform();
    SweptLowpass lp[2];
    Biquad hp = highpass(n.instrument == Instrument::Snare ? 1200 : (n.instrument == Instrument::Crash ? 4500 : 7000), 0.7, rate);
    double phase = 0;
    const double v = n.velocity;
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(first + i);
        // Sound reaching past the tail is dropped here.
        if (at >= out.left.size()) break;
        const double t = static_cast<double>(i) / rate;
        double l = 0, r = 0;
        switch (n.instrument) {
        case Instrument::Kick: {
            // The pitch drops from 165 Hz towards 45. Since it moves, the phase is accumulated
            // sample by sample; the sine of f times t would give a different sweep.
            const double f = 45 + 120 * std::exp(-t / 0.03);
            phase += f / rate;
            l = std::sin(2 * kPi * phase) * std::exp(-t / 0.16) + (random.uniform() * 2 - 1) * 0.25 * std::exp(-t / 0.003);
            l *= 0.95 * v;
            break;
        }
        case Instrument::Snare: {
            phase += 185.0 / rate;
            const double body = std::sin(2 * kPi * phase) * std::exp(-t / 0.045) * 0.5;
            const double rattle = hp.step(static_cast<float>(random.uniform() * 2 - 1)) * std::exp(-t / 0.11);
            l = (body + rattle * 0.8) * 0.6 * v;
            break;
        }
        case Instrument::HatClosed:
        case Instrument::HatOpen: {
            const double decay = n.instrument == Instrument::HatOpen ? 0.16 : 0.022;
            l = hp.step(static_cast<float>(random.uniform() * 2 - 1)) * std::exp(-t / decay) * 0.22 * v;
            break;
        }
        case Instrument::Crash:
            l = hp.step(static_cast<float>(random.uniform() * 2 - 1)) * std::exp(-t / 0.7) * 0.12 * v;
            break;
        case Instrument::Bass: {
            // The slight detuning makes the two saws beat slowly, about once in three seconds at
            // 55 Hz.
            const double osc = saws[0].step(hz * 1.003, rate) + saws[1].step(hz * 0.997, rate);
            phase += hz / rate;
            const double sub = std::sin(2 * kPi * phase);
            // Velocity also opens the filter: a full-strength note starts at 1920 Hz, one at 0.5
            // at 1070.
            const double cutoff = 220 + 1700 * std::exp(-t / 0.12) * v;
            l = (lp[0].step(static_cast<float>(osc * 0.5), cutoff, 1.3, rate) * 0.8 + sub * 0.5) *
                adsr(t, length, 0.004, 0.12, 0.8, 0.04) * 0.55 * v;
            break;
        }
        case Instrument::Pad: {
            const double env = adsr(t, length, 0.35, 0.6, 0.75, 0.7);
            const double wobble = 1 + 0.0015 * std::sin(2 * kPi * 0.3 * t);
            // Left and right get separate sets of saws with different detuning, which gives the
            // pad its width.
            const double a = saws[0].step(hz * 0.9948 * wobble, rate) + saws[1].step(hz * 1.0023, rate) +
                             saws[2].step(hz * 0.5, rate) * 0.5;
            const double b = saws[3].step(hz * 0.9977, rate) + saws[4].step(hz * 1.0052 / wobble, rate) +
                             saws[5].step(hz * 0.5005, rate) * 0.5;
            // The sweep between 400 and 1400 Hz runs on song time, not note time, so the notes of
            // a chord, and overlapping chords, move together.
            const double cutoff = 900 + 500 * std::sin(2 * kPi * 0.11 * (start + t));
            l = lp[0].step(static_cast<float>(a), cutoff, 0.8, rate) * env * 0.09 * v;
            r = lp[1].step(static_cast<float>(b), cutoff, 0.8, rate) * env * 0.09 * v;
            break;
        }
        case Instrument::Lead: {
            // Vibrato waits a quarter of a second, then grows over a third of a second to a
            // quarter semitone either way, so short notes stay straight.
            const double vibrato = t > 0.25 ? 0.25 * std::sin(2 * kPi * 5.5 * t) * std::fmin(1.0, (t - 0.25) * 3) : 0;
            const double f = hz * std::pow(2.0, vibrato / 12);
            // A square from two saws half a cycle apart, plus a saw an octave up for edge.
            saws[1].phase = saws[0].phase + 0.5 - std::floor(saws[0].phase + 0.5);
            // At phase 0.2 the saws give -0.6 and 0.4, difference -1; at 0.7 they give 0.4 and
            // -0.6, difference 1.
            const double square = saws[0].step(f, rate) - saws[1].step(f, rate);
            const double edge = saws[2].step(f * 2.001, rate);
            const double cutoff = 1400 + 3200 * std::exp(-t / 0.25);
            l = lp[0].step(static_cast<float>(square * 0.5 + edge * 0.2), cutoff, 1.0, rate) *
                adsr(t, length, 0.012, 0.2, 0.7, 0.12) * 0.26 * v;
            break;
        }
        case Instrument::Bell: {
            // Two-operator FM: the modulator an octave up gives the strike its
            // brightness, which fades as the note rings; a faint inharmonic
            // partial makes it a bell rather than an organ.
            const double index = 2.2 * std::exp(-t / 0.25) + 0.4;
            // The pitch is constant over the note, so the phase can come straight from t.
            const double strike = std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * 2 * t));
            const double shimmer = 0.15 * std::sin(2 * kPi * hz * 3.76 * t) * std::exp(-t / 0.12);
            l = (strike + shimmer) * adsr(t, length, 0.002, 0.5, 0.45, 0.35) * std::exp(-t / 1.5) * 0.13 * v;
            break;
        }
        case Instrument::Arp: {
            const double osc = saws[0].step(hz, rate);
            const double cutoff = 500 + 4200 * std::exp(-t / 0.05);
            // The 3 ms ramp prevents a click, as the saw starts at a random point of its cycle.
            l = lp[0].step(static_cast<float>(osc), cutoff, 2.0, rate) * std::exp(-t / 0.12) *
                std::fmin(1.0, t / 0.003) * 0.16 * v;
            break;
        }
        }
        if (!stereo) r = l;
        // Equal-power panning: the squares of the gains sum to 1, and the factor 1.414 brings a
        // centred sound back to unity. Pan -0.35 gives about 1.16 left and 0.81 right.
        const double gl = std::sqrt(0.5 * (1 - pan)), gr = std::sqrt(0.5 * (1 + pan));
        out.left[at] += static_cast<float>(l * gl * 1.414);
        out.right[at] += static_cast<float>(r * gr * 1.414);
        // The sends are taken before panning, so a note's position does not alter its echo or
        // reverb.
        const float mono = static_cast<float>((l + r) * 0.5);
        out.reverb[at] += mono * static_cast<float>(reverbSend);
        out.echo[at] += mono * static_cast<float>(echoSend);
    }
}

// A small Schroeder reverb: parallel damped combs, then allpasses.
void addReverb(const Signal& in, Signal& left, Signal& right, int rate, double wet) {
    const int combs[4] = {1116, 1188, 1277, 1356}, allpasses[2] = {556, 441};
    const double scale = rate / 44100.0;
    for (int side = 0; side < 2; ++side) {
        Signal& out = side ? right : left;
        Signal sum(in.size(), 0.0f);
        for (int c = 0; c < 4; ++c) {
            // The right side's lines are 23 samples longer at 44100 Hz, so the two sides differ
            // and the mono send comes back wide.
            const size_t len = static_cast<size_t>((combs[c] + side * 23) * scale);
            std::vector<float> line(len, 0.0f);
            size_t p = 0;
            float damp = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                const float y = line[p];
                damp = y * 0.7f + damp * 0.3f;
                // The feedback must stay below 1 for the ring to die away. At 0.82 the low notes
                // fade by 60 dB in about a second, the highs sooner through the damping.
                line[p] = in[i] + damp * 0.82f;
                sum[i] += y;
                if (++p == len) p = 0;
            }
        }
        for (int a = 0; a < 2; ++a) {
            const size_t len = static_cast<size_t>((allpasses[a] + side * 23) * scale);
            std::vector<float> line(len, 0.0f);
            size_t p = 0;
            for (size_t i = 0; i < sum.size(); ++i) {
                const float b = line[p];
                // The line must be written first, as the next statement overwrites the input in
                // place.
                line[p] = sum[i] + b * 0.5f;
                sum[i] = b - sum[i] * 0.5f;
                if (++p == len) p = 0;
            }
        }
        for (size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(sum[i] * wet);
    }
}

// Ping-pong echo of a dotted eighth.
void addEcho(const Signal& in, Signal& left, Signal& right, int delay) {
    std::vector<float> l(delay, 0.0f), r(delay, 0.0f);
    size_t p = 0;
    float tone = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const float fromL = l[p], fromR = r[p];
        tone = tone * 0.4f + fromR * 0.6f;  // darker with each repeat
        l[p] = in[i] + tone * 0.42f;
        r[p] = fromL;
        left[i] += fromL * 0.6f;
        right[i] += fromR * 0.6f;
        if (++p == static_cast<size_t>(delay)) p = 0;
    }
}

}  // namespace

std::vector<float> renderSong(const Song& song, int rate) {
    const double secondsPerBeat = 60.0 / song.bpm;
    // At 120 bpm, 48 bars last 96 seconds, or 4233600 frames at 44100 Hz.
    size_t frames = static_cast<size_t>(std::lround(song.beats() * secondsPerBeat * rate));
    // The game streams in 262144-byte buffers; a piece of an exact number of
    // them is the one length whose loop it leaves unclear.
    if ((frames * 4) % 262144 == 0) ++frames;
    const size_t tail = static_cast<size_t>(4 * rate);
    // Notes render on a few threads into buses of their own, summed after;
    // each note draws from its own seed, so the split changes no sample.
    constexpr int kThreads = 4;
    Buses parts[kThreads];
    std::thread workers[kThreads];
    for (int w = 0; w < kThreads; ++w) {
        workers[w] = std::thread([&, w]() {
            Buses& b = parts[w];
            // Every worker sizes its buses, even if it gets no notes, because the summing below
            // reads them all in full.
            for (Signal* s : {&b.left, &b.right, &b.reverb, &b.echo}) s->assign(frames + tail, 0.0f);
            // Workers take every fourth note and write only to their own buses, so they need no
            // lock.
            for (size_t i = w; i < song.notes.size(); i += kThreads) {
                // The seed depends on the note's index, so inserting or reordering notes changes
                // the random phases and noise of those that move.
                Random random(i * 7919 + static_cast<uint64_t>(song.bpm));
                renderNote(song.notes[i], secondsPerBeat, rate, random, b);
            }
        });
    }
    for (std::thread& w : workers) w.join();
    Buses& buses = parts[0];
    for (int w = 1; w < kThreads; ++w)
        for (size_t i = 0; i < frames + tail; ++i) {
            buses.left[i] += parts[w].left[i];
            buses.right[i] += parts[w].right[i];
            buses.reverb[i] += parts[w].reverb[i];
            buses.echo[i] += parts[w].echo[i];
        }
    // Both effects run over the tail as well, so they must come before the fold. The echo goes to
    // the dry pair and is not itself reverberated.
    addEcho(buses.echo, buses.left, buses.right, static_cast<int>(0.75 * secondsPerBeat * rate));
    addReverb(buses.reverb, buses.left, buses.right, rate, 0.5);
    // Whatever rings past the end belongs to the start of the next time round.
    for (size_t i = 0; i < tail; ++i) {
        buses.left[i] += buses.left[frames + i];
        buses.right[i] += buses.right[frames + i];
    }
    float peak = 0;
    for (size_t i = 0; i < frames; ++i) peak = std::fmax(peak, std::fmax(std::fabs(buses.left[i]), std::fabs(buses.right[i])));
    // A gentle saturating limiter lifts the body of the mix under its peaks,
    // which then sit at kMusicPeakDb.
    const float drive = 1.8f, gain = peak > 0 ? drive / peak : 1.0f, level = fromDbfs(kMusicPeakDb) / std::tanh(drive);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // The loudest sample is scaled to 1.8 and comes out exactly at the target peak; one at
        // half the peak comes out at about 0.76 of it, 2.4 dB down instead of 6.
        out[2 * i] = std::tanh(buses.left[i] * gain) * level;
        out[2 * i + 1] = std::tanh(buses.right[i] * gain) * level;
    }
    return out;
}

}  // namespace basegen
