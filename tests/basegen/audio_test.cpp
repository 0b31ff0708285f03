// The generated sounds, music and effect files, read back independently.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "cars/car_design.h"
#include "content_files.h"
#include "graphics/particle_emitter.h"
#include "music/song.h"
#include "support/paths.h"

namespace {

// Reads the generated WAV, Ogg and .eff files back from the base folder, and calls the composer
// directly where a file alone could not show the fault. Each sound passes the same format and peak
// checks, then either the loop checks or the one-shot checks, as looping() decides. rms and
// seamRank reduce samples to a level and to a seam score for those checks. The music tests compare
// decoded streams with composeSong for the same piece number, and render a one-bar song to test
// the wrap at the end. The tests share no state and may run in any order.
const char* const kSounds[16] = {"en1.wav", "en2.wav", "en3.wav", "en4.wav", "cr0.wav", "cr1.wav", "cr2.wav", "cr3.wav",
                                 "st.wav", "point.wav", "en_pass.wav", "gear.wav", "nitro.wav", "wind.wav", "menu1.wav",
                                 "menu2.wav"};

// Splits the sixteen sounds into eight loops and eight one-shots. A name missing here is held to
// the one-shot rules: under two seconds long and ending near zero.
bool looping(const std::string& name) {
    return name == "en1.wav" || name == "en2.wav" || name == "en3.wav" || name == "en4.wav" || name == "en_pass.wav" ||
           name == "st.wav" || name == "nitro.wav" || name == "wind.wav";
}

double dbfs(double level) { return level > 0 ? 20 * std::log10(level) : -200; }

// Root mean square of samples from up to but not including to, scaled so that full scale is 1. An
// empty range gives 0 instead of dividing by zero.
double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / (to - from)) / 32768 : 0;
}

// The step from the last sample to the first, against the steps inside the
// sound: a click would stand far out of them.
double seamRank(const std::vector<int16_t>& s) {
    // With sorted steps 1, 2, 2, 5 and a seam of 2, lower_bound stops at index 1 and the rank is
    // 0.25. A seam larger than every inner step ranks 1. The sound needs at least two samples, or
    // there is nothing to rank against.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int seam = std::abs(s.front() - s.back());
    return static_cast<double>(std::lower_bound(steps.begin(), steps.end(), seam) - steps.begin()) / steps.size();
}

}  // namespace

TEST(Sounds, EverySoundIsMonoSixteenBitPcmWithinRange) {
    for (const char* name : kSounds) {
        contenttest::Wave w;
        std::string error;
        ASSERT_TRUE(contenttest::readWav(contenttest::baseDir() + "/sound/" + name, &w, &error)) << name << ": " << error;
        EXPECT_EQ(w.format, 1) << name;
        EXPECT_EQ(w.channels, 1) << name << ": OpenAL places only mono sources";
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_EQ(w.rate, 44100) << name;
        ASSERT_GT(w.samples.size(), 1000u) << name;
        int peak = 0;
        for (int16_t v : w.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // A race plays a dozen effects at once over the music: each one keeps
        // its peak at -3 dB of full scale or below, so that the sum has room,
        // and at -13 dB or above, so that it is still heard in the mix.
        const double peakDb = dbfs(peak / 32768.0);
        EXPECT_LE(peakDb, -3.0) << name << " leaves the race mix no headroom";
        EXPECT_GE(peakDb, -13.0) << name << " is too quiet to be heard in a race";
        const double duration = static_cast<double>(w.samples.size()) / w.rate;
        if (looping(name)) {
            EXPECT_GE(duration, 1.0) << name;
            EXPECT_LT(seamRank(w.samples), 0.995) << name << " clicks where it loops";
            // A loop keeps its level from start to end (no fade at either end).
            const size_t q = w.samples.size() / 4;
            EXPECT_GT(rms(w.samples, 0, q / 4), rms(w.samples, q, 3 * q) * 0.4) << name;
            EXPECT_GT(rms(w.samples, w.samples.size() - q / 4, w.samples.size()), rms(w.samples, q, 3 * q) * 0.4) << name;
        } else {
            EXPECT_LT(duration, 2.0) << name;
            // One-shots end in silence, so stopping them never clicks.
            EXPECT_LT(std::abs(w.samples.back()), 200) << name;
        }
    }
}

TEST(Sounds, CrashesGrowHeavierFromCr0ToCr3) {
    // Both start at zero and carry the last file's values, so the loop must run from cr0 upwards
    // for each file to be compared with the next lighter one.
    double previousLength = 0, previousLow = 0;
    for (int i = 0; i < 4; ++i) {
        contenttest::Wave w;
        std::string error;
        const std::string name = "cr" + std::to_string(i) + ".wav";
        ASSERT_TRUE(contenttest::readWav(contenttest::baseDir() + "/sound/" + name, &w, &error)) << error;
        // Energy of the first 0.3 s times its length: a heavier hit is longer and louder overall.
        const double length = static_cast<double>(w.samples.size()) / w.rate;
        // The rms covers the whole sound, and the root of the length turns it into a measure of
        // total energy: at equal level, a sound four times as long scores twice as high.
        const double energy = rms(w.samples, 0, w.samples.size()) * std::sqrt(length);
        EXPECT_GT(length, previousLength) << name;
        EXPECT_GT(energy, previousLow) << name;
        previousLength = length;
        previousLow = energy;
    }
}

TEST(Music, EveryPieceDecodesAsALoopingStereoStreamOfTheRightLength) {
    const char* const pieces[5] = {"menu.ogg", "1.ogg", "2.ogg", "3.ogg", "4.ogg"};
    for (int piece = 0; piece < 5; ++piece) {
        const char* name = pieces[piece];
        const std::string path = contenttest::baseDir() + "/music/" + name;
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0) << name;
        const vorbis_info* info = ov_info(&vf, -1);
        EXPECT_EQ(info->channels, 2) << name;
        const ogg_int64_t frames = ov_pcm_total(&vf, -1);
        const double seconds = static_cast<double>(frames) / info->rate;
        // Exactly the composed bars (a frame more only where that length would
        // be a whole number of stream buffers).
        const basegen::Song song = basegen::composeSong(piece);
        const double expected = song.beats() * 60 / song.bpm * info->rate;
        EXPECT_NEAR(static_cast<double>(frames), expected, 1.5) << name;
        EXPECT_GE(seconds, 60) << name;
        EXPECT_LE(seconds, 120) << name;
        // The player streams 262144-byte buffers; an exact multiple is avoided.
        EXPECT_NE((frames * 4) % 262144, 0) << name;
        char buffer[65536];
        int section = 0;
        long total = 0;
        int peak = 0;
        double sum = 0;
        std::vector<int16_t> head, tail;
        while (true) {
            const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
            if (got <= 0) break;
            const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
            for (long i = 0; i < got / 2; ++i) {
                peak = std::max(peak, std::abs(static_cast<int>(s[i])));
                sum += static_cast<double>(s[i]) * s[i];
            }
            total += got / 4;
        }
        ov_clear(&vf);
        EXPECT_EQ(total, frames) << name << " decodes to its stated length";
        // The race music plays at full gain in both channels under a dozen
        // race sounds: its peak stays at -10 dB of full scale or below (the
        // encoder adds about 1 dB to the rendered peak). The menu music keeps
        // the same level. Its body stays within 15 dB of that peak.
        const double peakDb = dbfs(peak / 32768.0), rmsDb = dbfs(std::sqrt(sum / (2.0 * total)) / 32768);
        EXPECT_LE(peakDb, -10.0) << name << " leaves the race mix no headroom";
        EXPECT_GE(peakDb, -16.0) << name << " is too quiet";
        EXPECT_GE(rmsDb, peakDb - 15.0) << name << " is all peaks and no body";
    }
}

TEST(Music, ComposerWritesBassDrumsChordsAndALead) {
    for (int piece = 0; piece < 5; ++piece) {
        const basegen::Song song = basegen::composeSong(piece);
        const double seconds = song.beats() * 60 / song.bpm;
        EXPECT_GE(seconds, 60) << piece;
        EXPECT_LE(seconds, 120) << piece;
        std::set<basegen::Instrument> used;
        // A set keeps distinct pitches, so a lead that repeats one note counts once however often
        // it plays.
        std::set<int> leadPitches;
        for (const basegen::Note& n : song.notes) {
            used.insert(n.instrument);
            EXPECT_GE(n.start, 0);
            EXPECT_LE(n.start, song.beats());
            EXPECT_GT(n.length, 0);
            if (n.instrument == basegen::Instrument::Lead) leadPitches.insert(n.pitch);
            if (n.instrument == basegen::Instrument::Bass) {
                EXPECT_LT(n.pitch, 60);
            }
        }
        for (basegen::Instrument i : {basegen::Instrument::Kick, basegen::Instrument::Snare, basegen::Instrument::HatClosed,
                                      basegen::Instrument::Bass, basegen::Instrument::Pad, basegen::Instrument::Lead})
            EXPECT_TRUE(used.count(i)) << "piece " << piece << " instrument " << static_cast<int>(i);
        EXPECT_GE(leadPitches.size(), 5u) << "a melody, not a tone: piece " << piece;
    }
}

TEST(Music, RingingPastTheEndComesBackAtTheStart) {
    // One bar with a chord held over the bar line: the loop must carry it round.
    basegen::Song song;
    song.bpm = 120;
    song.bars = 1;
    // Starts on beat 2 and lasts four beats, in a bar of four. At 120 bpm it sounds from 1.0 s to
    // 3.0 s in a loop of 2 s, so its last second has to be mixed into the start.
    song.notes.push_back({2.0, 4.0, 57, 1.0f, basegen::Instrument::Pad});
    const int rate = 8000;
    const std::vector<float> pcm = basegen::renderSong(song, rate);
    const size_t frames = pcm.size() / 2;
    ASSERT_EQ(frames, static_cast<size_t>(2 * rate));
    double startEnergy = 0, quiet = 0;
    // Left channel only, over the first quarter second. No note starts before beat 2, so energy
    // here can only come from the wrapped tail.
    for (size_t i = 0; i < static_cast<size_t>(rate / 4); ++i) startEnergy += pcm[2 * i] * pcm[2 * i];
    EXPECT_GT(startEnergy, 1.0) << "the held chord sounds at the start of the loop";
    // And the join itself has no step: last frame to first as small as neighbours.
    const double seam = std::fabs(pcm[0] - pcm[2 * (frames - 1)]);
    // quiet ends as the largest step between neighbouring frames, which is the limit for the seam.
    for (size_t i = 1; i < frames; ++i) quiet = std::max(quiet, static_cast<double>(std::fabs(pcm[2 * i] - pcm[2 * (i - 1)])));
    EXPECT_LE(seam, quiet);
}

TEST(Effects, ThreeFilesOfTwentyFourWordsWithinTheLimits) {
    struct Case {
        const char* name;
        int32_t blend;
    };
    const Case cases[] = {{"firepipe.eff", 1}, {"smokepipe.eff", 0}, {"dust.eff", 0}};
    for (const Case& c : cases) {
        const std::string bytes = testsupport::readFile(contenttest::baseDir() + "/effects/" + c.name);
        ASSERT_EQ(bytes.size(), 96u) << c.name;
        // Word numbers in this test count from 1, while contenttest::word counts from 0. The size
        // check above keeps words 1 to 24 inside the file.
        auto i32 = [&](int w) { return static_cast<int32_t>(contenttest::word(bytes, w - 1)); };
        auto f32 = [&](int w) {
            const uint32_t bits = contenttest::word(bytes, w - 1);
            float f;
            // Copying the bits reads the word as a float without breaking the aliasing rules.
            std::memcpy(&f, &bits, 4);
            return f;
        };
        EXPECT_GE(i32(1), 0) << c.name;
        EXPECT_LE(i32(1), 200) << c.name;
        EXPECT_EQ(i32(2), i32(24)) << c.name;
        EXPECT_EQ(i32(24), c.blend) << c.name;
        for (int w = 11; w <= 13; ++w) EXPECT_GT(i32(w), 0) << c.name << " velocityRange word " << w;
        EXPECT_GT(i32(17), 0) << c.name << " fadeRange";
        EXPECT_NE(f32(18), 0.0f) << c.name << " fadeDivisor";
        EXPECT_GT(f32(19), 0.0f) << c.name << " fadeBase: particles must fade and restart";
        EXPECT_GT(f32(3), f32(21)) << c.name << " maxSize above startSize";
        // Gravity (words 4-6) comes before speedScale in the file: only its y may be set.
        EXPECT_EQ(f32(4), 0.0f) << c.name;
        EXPECT_EQ(f32(6), 0.0f) << c.name;
        EXPECT_GE(f32(5), 0.0f) << c.name << " smoke and dust rise, fire does not fall";
        for (int w = 7; w <= 9; ++w) {
            EXPECT_GT(f32(w), 0.0f) << c.name;
            EXPECT_LT(f32(w), 0.01f) << c.name << " speedScale: base velocities are about 100 a sub-step";
        }
        for (int w = 3; w <= 23; ++w) {
            // Words 11 to 13 and 17 are integers, whose bits could read as a non-finite float, so
            // they are left out.
            const bool isFloat = w < 11 || (w >= 14 && w <= 16) || w > 17;
            if (isFloat) {
                EXPECT_TRUE(std::isfinite(f32(w))) << c.name << " word " << w;
            }
        }
    }
}

// How far behind its pipe an exhaust effect shows, moved by the game's own
// emitter from the game's file: a car facing +x, whose exhaust base velocity
// is -120 times its forward axis, for five seconds of frames at 60 a second
// (one sub-step each), every restart at the given start life. A particle
// shows while its life is above 0, out to its quad's inscribed circle.
double exhaustReach(const char* file, float startLife) {
    ParticleEmitter e;
    e.load((contenttest::baseDir() + "/effects/" + file).c_str());
    e.startLife = startLife;
    double reach = 0;
    for (int frame = 0; frame < 300; ++frame) {
        e.update(1.6f, -120, 0, 0);
        for (int i = 0; i < e.count; ++i)
            if (e.life[i] > 0) reach = std::max(reach, -e.offsetX[i] + e.size[i] * std::sqrt(0.5));
    }
    return reach;
}

TEST(Effects, ExhaustStaysWithinHalfACarLengthOfThePipeAtFullThrottle) {
    // Half the length of the shortest car a career can open.
    double halfCar = 1e9;
    for (int k = 0; k < 12; ++k) {
        const basegen::cars::CarDesign& d = basegen::cars::carDesigns[k];
        halfCar = std::min(halfCar, 0.5 * (d.front - d.rear));
    }
    struct Case {
        const char* file;
        float startLife;
        const char* when;
    };
    // The player's fire is 1 at full throttle and under nitro; a computer
    // car's is not clamped and passes 1.6 at 9000 rpm. The smoke, always at
    // 1, stays as short, so that neither reads as a jet.
    const Case cases[] = {{"firepipe.eff", 1.0f, "full throttle"},
                          {"firepipe.eff", 1.6f, "a computer car at 9000 rpm"},
                          {"smokepipe.eff", 1.0f, "any throttle"}};
    for (const Case& c : cases) {
        const double reach = exhaustReach(c.file, c.startLife);
        EXPECT_GT(reach, 0.1) << c.file << ", " << c.when << ": nothing shows behind the pipe";
        EXPECT_LE(reach, halfCar) << c.file << ", " << c.when << ": reaches " << reach << " behind the pipe";
    }
}
