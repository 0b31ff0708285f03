// What the generated sounds and music sound like, measured from the files:
// an engine of pulses and harmonics rather than a tone, a checkpoint tick
// that stays under the engine, crashes by weight, a squealing tyre, a nitro
// hiss, and pieces of music whose chorus is not the verse again.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>
#include <string>
#include <vector>

#include "content_files.h"
#include "music/song.h"
#include "sound/engine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> loadSound(const std::string& name, int* rate = nullptr) {
    contenttest::Wave w;
    std::string error;
    if (!contenttest::readWav(contenttest::baseDir() + "/sound/" + name, &w, &error)) {
        ADD_FAILURE() << name << ": " << error;
        return {};
    }
    if (rate) *rate = w.rate;
    std::vector<double> s(w.samples.size());
    for (size_t i = 0; i < s.size(); ++i) s[i] = w.samples[i] / 32768.0;
    return s;
}

double meanSquare(const std::vector<double>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return to > from ? sum / (to - from) : 0;
}

double db(double power) { return power > 0 ? 10 * std::log10(power) : -300; }

// Power of the sinusoid at hz in the whole signal (Goertzel). For a loop that
// holds a whole number of its periods this is one exact bin of the DFT, and
// the powers of all bins add up to the mean square.
double tonePower(const std::vector<double>& s, double hz, int rate) {
    const double w = 2 * kPi * hz / rate, c = 2 * std::cos(w);
    double a = 0, b = 0;
    for (double x : s) {
        const double y = x + c * a - b;
        b = a;
        a = y;
    }
    const double re = a - b * std::cos(w), im = b * std::sin(w);
    const double n = static_cast<double>(s.size());
    return 2 * (re * re + im * im) / (n * n);
}

// Power spectrum of a stretch, windowed, as power per bin of rate / size.
std::vector<double> spectrum(const std::vector<double>& s, size_t from, size_t size) {
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < size; ++i) {
        const double x = from + i < s.size() ? s[from + i] : 0.0;
        a[i] = x * (0.5 - 0.5 * std::cos(2 * kPi * i / size));
    }
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kPi / len);
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> p(size / 2);
    for (size_t i = 0; i < p.size(); ++i) p[i] = std::norm(a[i]);
    return p;
}

// Power spectrum of the whole sound, averaged over stretches of 4096 samples.
std::vector<double> averageSpectrum(const std::vector<double>& s) {
    const size_t size = 4096;
    std::vector<double> sum(size / 2, 0.0);
    for (size_t from = 0; from + size / 2 < s.size(); from += size / 2) {
        const std::vector<double> p = spectrum(s, from, size);
        for (size_t i = 0; i < p.size(); ++i) sum[i] += p[i];
    }
    return sum;
}

// Share of the energy between lo and hi Hz in such a spectrum (DC left out).
double bandShare(const std::vector<double>& p, int rate, double lo, double hi) {
    double in = 0, all = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        const double hz = static_cast<double>(i) * rate / (2 * p.size());
        all += p[i];
        if (hz >= lo && hz < hi) in += p[i];
    }
    return all > 0 ? in / all : 0;
}


const char* const kEngineFiles[basegen::kEngineVoices] = {"en1.wav", "en2.wav", "en3.wav", "en4.wav", "en_pass.wav"};

}  // namespace

TEST(SoundCharacter, EngineLoopsCarrySeveralHarmonicsOfTheirFiring) {
    for (int v = 0; v < basegen::kEngineVoices; ++v) {
        SCOPED_TRACE(kEngineFiles[v]);
        int rate = 0;
        const std::vector<double> s = loadSound(kEngineFiles[v], &rate);
        ASSERT_FALSE(s.empty());
        const double cycle = basegen::engineCycleHz(), firing = basegen::engineFiringHz(v);
        const int cylinders = static_cast<int>(std::lround(firing / cycle));
        ASSERT_GE(cylinders, 4);
        // Every line of the engine's cycle up to the eighth harmonic of its
        // firing: a tone has one strong line, exhaust pulses a ladder of them.
        std::vector<double> lines;
        double strongest = 0, sum = 0;
        for (int order = 1; order <= 8 * cylinders; ++order) {
            lines.push_back(tonePower(s, order * cycle, rate));
            strongest = std::max(strongest, lines.back());
            sum += lines.back();
        }
        int strong = 0, strongFiring = 0;
        for (int order = 1; order <= 8 * cylinders; ++order)
            if (db(lines[order - 1] / strongest) > -18) {
                ++strong;
                if (order % cylinders == 0) ++strongFiring;
            }
        EXPECT_GE(strongFiring, 3) << "harmonics of the firing within 18 dB of the strongest line";
        EXPECT_GE(strong, 5) << "lines of the engine's cycle within 18 dB of the strongest";
        EXPECT_LT(strongest / sum, 0.7) << "one line carries the sound: a tone, not an engine";
    }
}

TEST(SoundCharacter, EngineLoopsAreRoughNotPeriodic) {
    // Cylinders that differ and combustion that never repeats put energy
    // between the firing harmonics: at the half orders of the engine's cycle,
    // and as noise.
    for (int v = 0; v < basegen::kEngineVoices; ++v) {
        SCOPED_TRACE(kEngineFiles[v]);
        int rate = 0;
        const std::vector<double> s = loadSound(kEngineFiles[v], &rate);
        ASSERT_FALSE(s.empty());
        const double firing = basegen::engineFiringHz(v), cycle = basegen::engineCycleHz();
        double harmonics = 0, halfOrders = 0;
        for (double hz = firing; hz < rate / 2.0; hz += firing) harmonics += tonePower(s, hz, rate);
        for (double hz = cycle; hz < 2000; hz += cycle)
            if (std::fmod(hz + cycle / 2, firing) > cycle) halfOrders = std::max(halfOrders, tonePower(s, hz, rate));
        const double rough = 1 - harmonics / meanSquare(s, 0, s.size());
        EXPECT_GT(rough, 0.1) << "all of the loop repeats at the firing rate";
        EXPECT_GT(db(halfOrders / tonePower(s, firing, rate)), -26.0) << "every cylinder fires alike";
    }
}

TEST(SoundCharacter, OnLoadEngineIsGrittierThanTheCoastingLayer) {
    int rate = 0;
    const std::vector<double> load = loadSound("en1.wav", &rate), coast = loadSound("en_pass.wav");
    ASSERT_FALSE(load.empty());
    ASSERT_FALSE(coast.empty());
    // Both are the player's engine at the same revs: the same firing.
    ASSERT_DOUBLE_EQ(basegen::engineFiringHz(0), basegen::engineFiringHz(4));
    const double loadGrit = bandShare(averageSpectrum(load), rate, 2000, 6000),
                 coastGrit = bandShare(averageSpectrum(coast), rate, 2000, 6000);
    EXPECT_GT(loadGrit, 3 * coastGrit) << "the loop on load has the combustion noise the overrun lacks";
    EXPECT_GT(loadGrit, 0.02) << "the loop on load has no grit of its own";
}

TEST(SoundCharacter, CheckpointIsAShortSoftTickUnderTheEngine) {
    int rate = 0;
    const std::vector<double> tick = loadSound("point.wav", &rate), engine = loadSound("en1.wav");
    ASSERT_GT(tick.size(), 100u);
    ASSERT_FALSE(engine.empty());
    // It plays four or five times a second: each is over well before the next.
    EXPECT_LT(static_cast<double>(tick.size()) / rate, 0.08);
    double peak = 0;
    size_t peakAt = 0;
    for (size_t i = 0; i < tick.size(); ++i)
        if (std::fabs(tick[i]) > peak) peak = std::fabs(tick[i]), peakAt = i;
    // Eased in: the first millisecond stays well below the peak, which comes later.
    double firstMs = 0;
    for (size_t i = 0; i < static_cast<size_t>(rate / 1000); ++i) firstMs = std::max(firstMs, std::fabs(tick[i]));
    EXPECT_LT(firstMs, 0.3 * peak) << "the tick clicks in";
    EXPECT_GE(peakAt, static_cast<size_t>(rate / 500)) << "peaks within 2 ms: a hard attack";
    // Under the engine: less energy in its first 50 ms than the player's engine
    // loop has in any 50 ms on average (both at full gain).
    std::vector<double> padded = tick;
    padded.resize(std::max(padded.size(), static_cast<size_t>(rate / 20)), 0.0);
    EXPECT_LT(db(meanSquare(padded, 0, rate / 20)), db(meanSquare(engine, 0, engine.size())) - 2.0);
}

TEST(SoundCharacter, CrashesRunFromAKnockToAHeavyCrunch) {
    double previousLow = 0, previousLoud = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "cr" + std::to_string(i) + ".wav";
        SCOPED_TRACE(name);
        int rate = 0;
        const std::vector<double> s = loadSound(name, &rate);
        ASSERT_FALSE(s.empty());
        // The weight is in the low thump: its energy (share times mean square times length) grows.
        const double seconds = static_cast<double>(s.size()) / rate;
        const double low = bandShare(averageSpectrum(s), rate, 20, 150) * meanSquare(s, 0, s.size()) * seconds;
        // And the crunch lasts: the time its 10 ms loudness stays within 20 dB of its loudest.
        const size_t window = rate / 100;
        std::vector<double> loudness;
        for (size_t from = 0; from + window <= s.size(); from += window) loudness.push_back(meanSquare(s, from, from + window));
        const double top = *std::max_element(loudness.begin(), loudness.end());
        double loud = 0;
        for (double l : loudness) loud += db(l / top) > -20 ? 0.01 : 0;
        EXPECT_GT(low, previousLow * 1.5) << "no heavier than the band below";
        EXPECT_GT(loud, previousLoud) << "no longer than the band below";
        if (i == 0) {
            EXPECT_LT(loud, 0.1) << "the lightest is a knock";
        }
        if (i == 3) {
            EXPECT_GT(loud, 0.3) << "the heaviest is a crunch that goes on";
        }
        previousLow = low;
        previousLoud = loud;
    }
}

TEST(SoundCharacter, SkidSquealsOverTheScrubOfTheTread) {
    int rate = 0;
    const std::vector<double> s = loadSound("st.wav", &rate);
    ASSERT_FALSE(s.empty());
    // The squeal: one narrow band of 1..2 kHz stands far over the bands round it.
    const std::vector<double> p = spectrum(s, 0, 65536);
    const double binHz = static_cast<double>(rate) / 65536;
    auto band = [&](double lo, double hi) {
        double sum = 0;
        for (size_t i = static_cast<size_t>(lo / binHz); i < static_cast<size_t>(hi / binHz) && i < p.size(); ++i) sum += p[i];
        return sum;
    };
    double squeal = 0, squealHz = 0;
    for (double hz = 800; hz < 2500; hz += 50)
        if (band(hz, hz + 200) > squeal) squeal = band(hz, hz + 200), squealHz = hz;
    const double beside = (band(squealHz - 600, squealHz - 400) + band(squealHz + 600, squealHz + 800)) / 2;
    // The scrub: noise across the band above it.
    const double scrub = bandShare(averageSpectrum(s), rate, 3000, 12000);
    EXPECT_GT(db(squeal / beside), 12.0) << "no squeal";
    EXPECT_GT(scrub, 0.04) << "a squeal without the noise of the tread";
}

TEST(SoundCharacter, NitroIsAHiss) {
    int rate = 0;
    const std::vector<double> s = loadSound("nitro.wav", &rate);
    ASSERT_FALSE(s.empty());
    const std::vector<double> p = averageSpectrum(s);
    const double hiss = bandShare(p, rate, 2000, 16000), rumble = bandShare(p, rate, 20, 300);
    EXPECT_GT(hiss, 0.5) << "the gas's hiss carries the sound";
    EXPECT_LT(rumble, 0.2);
}

namespace {

// The pad's chord at each two bars of a section, as sets of pitches.
std::vector<std::set<int>> chords(const basegen::Song& song, const basegen::SectionSpan& span) {
    std::vector<std::set<int>> out(span.bars / 2);
    for (const basegen::Note& n : song.notes) {
        if (n.instrument != basegen::Instrument::Pad) continue;
        const int slot = static_cast<int>(std::floor((n.start / 4 - span.firstBar) / 2));
        if (slot >= 0 && slot < static_cast<int>(out.size())) out[slot].insert(n.pitch);
    }
    return out;
}

std::set<basegen::Instrument> instruments(const basegen::Song& song, const basegen::SectionSpan& span) {
    std::set<basegen::Instrument> out;
    for (const basegen::Note& n : song.notes)
        if (n.start >= span.firstBar * 4.0 && n.start < (span.firstBar + span.bars) * 4.0) out.insert(n.instrument);
    return out;
}

// Where in the bar the bass notes start, in sixteenths.
std::set<int> bassRhythm(const basegen::Song& song, const basegen::SectionSpan& span) {
    std::set<int> out;
    for (const basegen::Note& n : song.notes)
        if (n.instrument == basegen::Instrument::Bass && n.start >= span.firstBar * 4.0 &&
            n.start < (span.firstBar + span.bars) * 4.0)
            out.insert(static_cast<int>(std::lround(std::fmod(n.start, 4.0) * 4)));
    return out;
}

const basegen::SectionSpan* firstOf(const basegen::Song& song, basegen::Section section) {
    for (const basegen::SectionSpan& span : song.sections)
        if (span.section == section) return &span;
    return nullptr;
}

// A piece decoded and mixed to one channel.
std::vector<double> decodeMono(const std::string& path, int* rate) {
    std::vector<double> out;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    const vorbis_info* info = ov_info(&vf, -1);
    *rate = static_cast<int>(info->rate);
    const int channels = info->channels;
    char buffer[65536];
    int section = 0;
    while (true) {
        const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got <= 0) break;
        const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
        for (long i = 0; i + channels <= got / 2; i += channels) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) sum += s[i + c];
            out.push_back(sum / channels / 32768.0);
        }
    }
    ov_clear(&vf);
    return out;
}

}  // namespace

TEST(MusicSections, EveryPieceHasAVerseAndAChorusOfOtherChordsBassAndParts) {
    for (int piece = 0; piece < 5; ++piece) {
        SCOPED_TRACE(piece);
        const basegen::Song song = basegen::composeSong(piece);
        // The sections follow one another over every bar of the loop.
        int bar = 0;
        for (const basegen::SectionSpan& span : song.sections) {
            EXPECT_EQ(span.firstBar, bar);
            EXPECT_GT(span.bars, 1);
            bar = span.firstBar + span.bars;
        }
        EXPECT_EQ(bar, song.bars);
        const basegen::SectionSpan* verse = firstOf(song, basegen::Section::Verse);
        const basegen::SectionSpan* chorus = firstOf(song, basegen::Section::Chorus);
        ASSERT_TRUE(verse && chorus) << "a verse and a chorus";
        // Other chords: most of the chorus's chords are not the verse's at the same place.
        const std::vector<std::set<int>> a = chords(song, *verse), b = chords(song, *chorus);
        ASSERT_EQ(a.size(), b.size());
        int changed = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_FALSE(a[i].empty()) << "verse chord " << i;
            changed += a[i] != b[i] ? 1 : 0;
        }
        EXPECT_GE(changed, static_cast<int>(a.size()) / 2) << "the chorus plays the verse's chords";
        // Another bass line.
        EXPECT_NE(bassRhythm(song, *verse), bassRhythm(song, *chorus)) << "the chorus's bass moves like the verse's";
        // And a voice of its own besides the drums and the melody.
        const std::set<basegen::Instrument> inVerse = instruments(song, *verse), inChorus = instruments(song, *chorus);
        const std::set<basegen::Instrument> drumsAndMelody = {
            basegen::Instrument::Kick, basegen::Instrument::Snare, basegen::Instrument::HatClosed,
            basegen::Instrument::HatOpen, basegen::Instrument::Crash, basegen::Instrument::Lead};
        int added = 0;
        for (basegen::Instrument i : inChorus) added += inVerse.count(i) || drumsAndMelody.count(i) ? 0 : 1;
        EXPECT_GE(added, 1) << "the chorus brings in no voice that the verse does not have";
    }
}

TEST(MusicSections, VerseAndChorusSoundApart) {
    const char* const pieces[5] = {"menu.ogg", "1.ogg", "2.ogg", "3.ogg", "4.ogg"};
    for (int piece = 0; piece < 5; ++piece) {
        SCOPED_TRACE(pieces[piece]);
        const basegen::Song song = basegen::composeSong(piece);
        const basegen::SectionSpan* verse = firstOf(song, basegen::Section::Verse);
        const basegen::SectionSpan* chorus = firstOf(song, basegen::Section::Chorus);
        ASSERT_TRUE(verse && chorus);
        int rate = 0;
        const std::vector<double> pcm = decodeMono(contenttest::baseDir() + "/music/" + pieces[piece], &rate);
        ASSERT_GT(rate, 0);
        const double framesPerBar = 4 * 60.0 / song.bpm * rate;
        auto stretch = [&](const basegen::SectionSpan& span) {
            const size_t from = static_cast<size_t>(span.firstBar * framesPerBar);
            const size_t to = std::min(pcm.size(), static_cast<size_t>((span.firstBar + span.bars) * framesPerBar));
            return std::vector<double>(pcm.begin() + std::min(from, to), pcm.begin() + to);
        };
        const std::vector<double> a = stretch(*verse), b = stretch(*chorus);
        ASSERT_GT(a.size(), static_cast<size_t>(rate));
        ASSERT_GT(b.size(), static_cast<size_t>(rate));
        const std::vector<double> pa = averageSpectrum(a), pb = averageSpectrum(b);
        // The balance of octave bands from 125 Hz up: one of them moves by 3 dB or more.
        double largest = 0;
        for (double lo = 125; lo < 16000; lo *= 2) {
            const double change = std::fabs(db(bandShare(pa, rate, lo, 2 * lo) / bandShare(pb, rate, lo, 2 * lo)));
            largest = std::max(largest, change);
        }
        EXPECT_GE(largest, 3.0) << "the chorus has the verse's sound";
    }
}
