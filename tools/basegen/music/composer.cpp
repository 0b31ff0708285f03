// The composer: chords, bass line, drums, arpeggios and a lead melody, built
// from fixed seeds in sections of eight bars.
#include <cmath>

#include "music/song.h"
#include "random.h"

namespace basegen {

namespace {

// One piece's fixed recipe. styleFor fills it and composeSong walks its section list, while the
// part writers read only the fields they need, so a piece can change character here without
// touching them.
struct Style {
    double bpm;
    int root;                 // MIDI note of the key's tonic (octave 3)
    int scale[7];             // semitones of the mode
    // The row is chosen by section: 2 for the chorus, 3 for the break, and 0 or 1 for the rest by
    // whether the section's place in the list is even or odd.
    int progressions[4][4];   // scale degrees, one chord per two bars
    int sections[8];          // Section values, -1 ends the list
    int bassPattern;          // 0 driving eighths, 1 syncopated, 2 half notes
    bool fourOnFloor;
    bool sixteenthHats;
    bool quietVerse;          // the verse without snare and with soft hats: the chorus brings the beat
    // Seeds the one generator that the drums and the melody of a piece draw from.
    uint64_t seed;
};

constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
// The raised seventh (11 instead of 10) makes the chord on degree 4 major: its tones 4, 6 and 8
// lie 7, 11 and 14 semitones above the root.
constexpr int kHarmonic[7] = {0, 2, 3, 5, 7, 8, 11};

// Maps a piece number to its recipe; 0 to 3 have their own case and every other number gets the
// last one. The empty initialiser matters: cases that don't mention quietVerse rely on it being
// false.
Style styleFor(int piece) {
    Style s{};
    auto setScale = [&](const int* m) {
        for (int i = 0; i < 7; ++i) s.scale[i] = m[i];
    };
    const int I = static_cast<int>(Section::Intro), V = static_cast<int>(Section::Verse),
              C = static_cast<int>(Section::Chorus), B = static_cast<int>(Section::Break),
              O = static_cast<int>(Section::Outro);
    switch (piece) {
    case 0: {  // menu: calm, half-time, dorian
        s.bpm = 100;
        s.root = 50;  // D
        setScale(kDorian);
        // Rows are read through the mode: with root 50, the degrees 0, 6, 5, 6 of the first row
        // have their chord roots at pitches 50, 60, 59, 60.
        const int p[4][4] = {{0, 6, 5, 6}, {0, 3, 6, 4}, {5, 6, 0, 0}, {3, 4, 0, 6}};
        // Five sections of eight bars make 40 bars or 160 beats, which is 96 seconds at 100 bpm.
        const int sec[8] = {I, V, C, B, C, -1, -1, -1};
        // Built-in arrays can't be assigned after the initialiser, so the local tables are copied
        // element by element.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) s.progressions[i][j] = p[i][j];
        for (int i = 0; i < 8; ++i) s.sections[i] = sec[i];
        s.bassPattern = 2;
        s.fourOnFloor = false;
        s.sixteenthHats = false;
        s.quietVerse = true;
        s.seed = 100;
        break;
    }
    case 1: {
        s.bpm = 128;
        s.root = 45;  // A
        setScale(kMinor);
        const int p[4][4] = {{0, 5, 2, 6}, {0, 3, 5, 4}, {5, 6, 0, 0}, {0, 6, 5, 6}};
        const int sec[8] = {I, V, C, V, B, C, -1, -1};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) s.progressions[i][j] = p[i][j];
        for (int i = 0; i < 8; ++i) s.sections[i] = sec[i];
        s.bassPattern = 0;
        s.fourOnFloor = true;
        s.sixteenthHats = false;
        s.seed = 101;
        break;
    }
    case 2: {
        s.bpm = 136;
        s.root = 40;  // E
        setScale(kHarmonic);
        const int p[4][4] = {{0, 3, 4, 0}, {5, 3, 4, 4}, {0, 5, 3, 4}, {0, 6, 5, 4}};
        const int sec[8] = {I, V, C, B, V, C, -1, -1};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) s.progressions[i][j] = p[i][j];
        for (int i = 0; i < 8; ++i) s.sections[i] = sec[i];
        s.bassPattern = 1;
        s.fourOnFloor = true;
        s.sixteenthHats = true;
        s.seed = 102;
        break;
    }
    case 3: {
        s.bpm = 124;
        s.root = 43;  // G
        setScale(kDorian);
        const int p[4][4] = {{0, 6, 3, 3}, {0, 2, 3, 6}, {5, 6, 0, 3}, {3, 4, 5, 6}};
        const int sec[8] = {I, V, C, B, C, O, -1, -1};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) s.progressions[i][j] = p[i][j];
        for (int i = 0; i < 8; ++i) s.sections[i] = sec[i];
        s.bassPattern = 1;
        s.fourOnFloor = false;
        s.sixteenthHats = true;
        s.seed = 103;
        break;
    }
    default: {
        s.bpm = 140;
        s.root = 41;  // F
        setScale(kMinor);
        const int p[4][4] = {{0, 5, 6, 4}, {0, 2, 6, 5}, {3, 5, 6, 6}, {0, 6, 5, 6}};
        // Seven sections leave one slot for the -1. The two choruses in a row share a progression
        // but not a tune, as the melody draws new random numbers for each.
        const int sec[8] = {I, V, C, V, B, C, C, -1};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) s.progressions[i][j] = p[i][j];
        for (int i = 0; i < 8; ++i) s.sections[i] = sec[i];
        s.bassPattern = 0;
        s.fourOnFloor = true;
        s.sixteenthHats = true;
        s.seed = 104;
        break;
    }
    }
    return s;
}

// MIDI pitch of a scale degree (any integer, octaves wrap) above the root.
int degreePitch(const Style& s, int degree) {
    // Rounding down, not toward zero, keeps d within 0 to 6 for negative degrees too: -1 becomes
    // octave -1 and d 6, where plain integer division would index before the scale. With root 45
    // in minor, degree 9 is octave 1 and d 2, so 45 + 12 + 3 = 60.
    const int octave = static_cast<int>(std::floor(degree / 7.0));
    const int d = degree - octave * 7;
    return s.root + 12 * octave + s.scale[d];
}

// Chord tones of a degree as scale degrees: root, third, fifth (and seventh).
void chordDegrees(int degree, int out[4]) {
    // Stacks every other scale degree, so the chord quality follows from the mode. The results may
    // pass 6 (degree 5 gives 5, 7, 9, 11); degreePitch wraps them into the next octave.
    for (int i = 0; i < 4; ++i) out[i] = degree + 2 * i;
}

// Start and length are in beats counted from the beginning of the song. Drum notes pass pitch 0.
void add(Song& song, double start, double length, int pitch, float velocity, Instrument instrument) {
    song.notes.push_back({start, length, pitch, velocity, instrument});
}

void drums(Song& song, const Style& s, Section section, double bar0, int bars, Random& random) {
    // A quiet section loses the four-on-the-floor kick, sixteenth and open hats, and the regular
    // snare, and its closed hats drop to 0.6 of their level.
    const bool quiet = section == Section::Intro || section == Section::Break || (section == Section::Verse && s.quietVerse);
    for (int b = 0; b < bars; ++b) {
        const double at = bar0 + b * 4.0;
        const bool lastBar = b == bars - 1;
        if (b == 0 && section != Section::Intro) add(song, at, 4, 0, 0.7f, Instrument::Crash);
        // Kick.
        if (section != Section::Break || b >= bars - 2) {
            // The kick rests in a break until its last two bars, where it leads back in. A break
            // counts as quiet, so those bars take the syncopated figure below even in a
            // four-on-the-floor style.
            if (s.fourOnFloor && !quiet) {
                for (int k = 0; k < 4; ++k) add(song, at + k, 0.5, 0, 1.0f, Instrument::Kick);
            } else {
                add(song, at, 0.5, 0, 1.0f, Instrument::Kick);
                add(song, at + 1.5, 0.5, 0, 0.7f, Instrument::Kick);
                add(song, at + 2.0, 0.5, 0, 0.9f, Instrument::Kick);
                if (b % 2 == 1) add(song, at + 3.5, 0.5, 0, 0.6f, Instrument::Kick);
            }
        }
        // Snare on two and four; a roll into the next section.
        if (!quiet || (section == Section::Intro && b >= bars - 4 && !s.quietVerse)) {
            // The intro's last bar keeps the plain backbeat; other sections that carry a snare end
            // in the roll.
            if (lastBar && section != Section::Intro) {
                add(song, at + 1, 0.5, 0, 0.9f, Instrument::Snare);
                // Eight sixteenths fill beats three and four, swelling from 0.45 to 0.94.
                for (int k = 0; k < 8; ++k) add(song, at + 2 + k * 0.25, 0.25, 0, 0.45f + 0.07f * k, Instrument::Snare);
            } else {
                add(song, at + 1, 0.5, 0, 0.9f, Instrument::Snare);
                add(song, at + 3, 0.5, 0, 0.95f, Instrument::Snare);
                if (random.chance(0.25)) add(song, at + 3.75, 0.25, 0, 0.35f, Instrument::Snare);
            }
        }
        // Hats.
        // The chorus lifts the hats to sixteenths where the verse has eighths.
        const int steps = (s.sixteenthHats || section == Section::Chorus) && !quiet ? 16 : 8;
        for (int k = 0; k < steps; ++k) {
            const double t = at + k * 4.0 / steps;
            // Together with the modulo test on the next line this picks the eighth halfway through
            // each beat: k = 2, 6, 10, 14 of 16 steps, or each odd k of 8. The random draw stands
            // last in that test, so only these steps use one up.
            const bool offbeat = (k * 4 / steps) * steps != k * 4 && (k * 8 / steps) % 2 == 1;
            if (!quiet && offbeat && k % (steps / 4) == steps / 8 && random.chance(0.5)) {
                add(song, t, 0.5, 0, 0.5f, Instrument::HatOpen);
                continue;
            }
            // The offbeat eighths are loudest at 0.8, the beats themselves get 0.55 and the
            // sixteenths between them 0.45. With 8 steps, steps / 8 is 1, so every step off the
            // beat takes 0.8.
            const float accent = (k % (steps / 4) == 0) ? 0.55f : ((k % (steps / 8) == 0) ? 0.8f : 0.45f);
            add(song, t, 0.25, 0, accent * (quiet ? 0.6f : 1.0f), Instrument::HatClosed);
        }
    }
}

// The chorus drives the bass another way than the verse does.
int bassPatternFor(const Style& s, Section section) {
    // In the chorus pattern 1 turns into 0, while 0 and 2 both turn into 1.
    if (section != Section::Chorus) return s.bassPattern;
    return s.bassPattern == 1 ? 0 : 1;
}

void bassLine(Song& song, const Style& s, const int* progression, Section section, double bar0, int bars) {
    const int pattern = bassPatternFor(s, section);
    // Pattern 2 is sparse enough to play its normal figure in the intro. The others hold one root
    // for 7.5 of each chord's 8 beats, leaving a short gap before the next.
    if (section == Section::Intro && pattern != 2) {
        // Only long roots in the intro.
        for (int b = 0; b < bars; b += 2) add(song, bar0 + b * 4, 7.5, degreePitch(s, progression[(b / 2) % 4]) - 12, 0.7f, Instrument::Bass);
        return;
    }
    for (int b = 0; b < bars; ++b) {
        const int degree = progression[(b / 2) % 4];
        // With root 50, degree 6 gives 50 + 10 - 12 = 48. Its octave, 60, fails the test below, so
        // the jump repeats 48; degree 5 gives 47 and does jump, to 59.
        const int root = degreePitch(s, degree) - 12;
        const int fifth = degreePitch(s, degree + 4) - 12;
        // The octave jump stays in the bass's register, below middle C.
        const int octave = root + 12 < 60 ? root + 12 : root;
        const double at = bar0 + b * 4.0;
        switch (pattern) {
        case 0:
            for (int k = 0; k < 8; ++k) {
                // The octave falls on the fourth and eighth eighths; in odd bars the seventh
                // becomes the fifth, which leads toward the next bar.
                const int p = (k % 4 == 3) ? octave : (k == 6 && b % 2 ? fifth : root);
                add(song, at + k * 0.5, 0.42, p, k % 2 ? 0.7f : 0.95f, Instrument::Bass);
            }
            break;
        case 1: {
            const double times[6] = {0, 0.75, 1.5, 2.5, 3.0, 3.5};
            // Index into the choice below: 0 root, 1 octave, 2 fifth.
            const int which[6] = {0, 0, 1, 0, 2, 1};
            for (int k = 0; k < 6; ++k) {
                const int p = which[k] == 0 ? root : (which[k] == 1 ? octave : fifth);
                add(song, at + times[k], 0.4, p, k == 0 ? 1.0f : 0.75f, Instrument::Bass);
            }
            break;
        }
        default:
            add(song, at, 1.8, root, 0.9f, Instrument::Bass);
            add(song, at + 2, 1.3, root, 0.7f, Instrument::Bass);
            add(song, at + 3.5, 0.45, fifth, 0.6f, Instrument::Bass);
            break;
        }
    }
}

void pads(Song& song, const Style& s, const int* progression, Section section, double bar0, int bars) {
    const float v = section == Section::Break || section == Section::Intro ? 0.8f : 0.6f;
    // Each chord lasts two bars, so the notes are 8 beats long and meet the next chord without a
    // gap.
    for (int b = 0; b < bars; b += 2) {
        int tones[4];
        chordDegrees(progression[(b / 2) % 4], tones);
        // The fourth tone, the seventh, is added only in the chorus to make it fuller.
        const int count = section == Section::Chorus ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            // Folding tones down by octaves can invert the chord: with root 50 in dorian, degree 6
            // starts as 72, 76, 79, and the limit of 74 turns that into 72, 64, 67.
            int p = degreePitch(s, tones[i]) + 12;
            while (p > s.root + 24) p -= 12;  // a close voicing below the lead
            add(song, bar0 + b * 4, 8, p, v, Instrument::Pad);
        }
    }
}

void arpeggio(Song& song, const Style& s, const int* progression, double bar0, int bars, float velocity, int from = 0) {
    const int order[8] = {0, 1, 2, 3, 2, 1, 0, 2};
    // A later entry still takes its chord from the bar number, so starting at bar 4 begins on the
    // third chord, in step with bass and pads.
    for (int b = from; b < bars; ++b) {
        int tones[4];
        chordDegrees(progression[(b / 2) % 4], tones);
        for (int k = 0; k < 16; ++k) {
            const int p = degreePitch(s, tones[order[k % 8]]) + 24;
            add(song, bar0 + b * 4 + k * 0.25, 0.22, p, velocity * (k % 4 == 0 ? 1.0f : 0.7f), Instrument::Arp);
        }
    }
}

// Bells over the chorus: chord tones in a three-three-two figure, rising
// through the chord and turning back on the second bar of each chord.
void bells(Song& song, const Style& s, const int* progression, double bar0, int bars, float velocity) {
    // Each note rings until the next one: lengths of 1.5, 1.5 and 1 beats fill the bar.
    const double beats[3] = {0, 1.5, 3};
    const int climb[6] = {0, 1, 2, 3, 2, 1};
    for (int b = 0; b < bars; ++b) {
        int tones[4];
        chordDegrees(progression[(b / 2) % 4], tones);
        for (int k = 0; k < 3; ++k) {
            // Even bars play tones 0, 1, 2 and odd bars 3, 2, 1.
            const int step = climb[(b % 2) * 3 + k];
            const int p = degreePitch(s, tones[step]) + 24;
            add(song, bar0 + b * 4 + beats[k], k == 2 ? 1.0 : 1.5, p, velocity * (k == 0 ? 1.0f : 0.8f), Instrument::Bell);
        }
    }
}

// A melody of two four-bar phrases: the second answers the first.
void melody(Song& song, const Style& s, const int* progression, double bar0, int bars, Random& random, bool busy) {
    // Rhythms of one bar, in eighths: 1 starts a note, 0 holds or rests.
    static const int kRhythms[6][8] = {{1, 0, 1, 0, 1, 1, 0, 0}, {1, 0, 0, 1, 0, 0, 1, 0}, {1, 1, 0, 1, 0, 1, 0, 0},
                                       {1, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0}};
    int motif[4];
    for (int i = 0; i < 4; ++i) motif[i] = busy ? random.below(5) : (random.chance(0.5) ? 3 : random.below(4) + 1);
    // The draw already made for this entry is discarded, but it still advances the generator, so
    // leaving it out would change the tune that follows.
    motif[3] = 5;  // each phrase ends on a long note
    int degree = 4 + 2 * random.below(2);  // start on the third or fifth
    std::vector<int> first[2];
    for (int b = 0; b < bars; ++b) {
        const int phraseBar = b % 4;
        const bool answer = (b / 4) % 2 == 1;
        // Each new question drops the notes remembered from the one before. Only its first two
        // bars are kept for the answer.
        if (!answer && phraseBar == 0) first[0].clear(), first[1].clear();
        const int* rhythm = kRhythms[motif[phraseBar]];
        int chord[4];
        chordDegrees(progression[(b / 2) % 4], chord);
        int noteIndex = 0;
        for (int k = 0; k < 8; ++k) {
            if (!rhythm[k]) continue;
            // A note lasts until the next 1 or the bar's end: the first note of {1, 0, 0, 0, 1, 0,
            // 1, 0} is four eighths long. Zeros before the first 1 stay silent.
            int length = 1;
            while (k + length < 8 && !rhythm[k + length]) ++length;
            const bool strong = k % 4 == 0;
            // Question and answer share the motif, so the note index in a bar points at the same
            // rhythmic place in both. Replayed notes draw no random numbers.
            if (answer && phraseBar < 2 && noteIndex < static_cast<int>(first[phraseBar].size())) {
                // The answer starts like the question.
                degree = first[phraseBar][noteIndex];
            } else if (strong || phraseBar == 3) {
                // Nearest chord tone to where the line is.
                int best = degree, bestDistance = 99;
                // Candidates come in rising order and only a strictly smaller distance replaces
                // the best, so a tie goes to the lower tone: from degree 10 over the chord on 0,
                // both 9 and 11 are one away and 9 is taken.
                for (int octave = -1; octave <= 2; ++octave)
                    for (int c = 0; c < 3; ++c) {
                        const int d = chord[c] + 7 * octave;
                        const int distance = std::abs(d - degree) + (d == degree ? 1 : 0);
                        if (distance < bestDistance) {
                            bestDistance = distance;
                            best = d;
                        }
                    }
                degree = best;
                if (phraseBar == 3 && answer) degree = chord[0] + (chord[0] < 3 ? 7 : 0);  // home at the end
            } else {
                // Weak notes move by one degree; the occasional extra leap of two makes that a net
                // move of one or three.
                degree += random.chance(0.5) ? 1 : -1;
                if (random.chance(0.2)) degree += random.chance(0.5) ? 2 : -2;
            }
            // Turns a line that leaves degrees 4 to 11 back by two degrees: 3 becomes 5 and 12
            // becomes 10.
            if (degree < 4) degree += 2;
            if (degree > 11) degree -= 2;
            // Stored after the range correction, so the answer starts from the degrees that were
            // actually played.
            if (!answer && phraseBar < 2) first[phraseBar].push_back(degree);
            // Ends the note slightly early so that repeated pitches are heard apart: three eighths
            // hold for 1.4 beats.
            const double hold = length * 0.5 - (length > 1 ? 0.1 : 0.05);
            // Two octaves over the key's root: above the chords, below a shriek.
            add(song, bar0 + b * 4 + k * 0.5, hold, degreePitch(s, degree) + 24, strong ? 0.9f : 0.75f,
                Instrument::Lead);
            ++noteIndex;
        }
        if (phraseBar == 3 && answer) {
            // A new motif for the next pair of phrases keeps it from droning.
            for (int i = 0; i < 3; ++i)
                if (random.chance(0.4)) motif[i] = random.below(5);
        }
    }
}

}  // namespace

// Builds a song section by section. Notes are appended part by part, so the list is not ordered by
// start time.
Song composeSong(int piece) {
    const Style s = styleFor(piece);
    // Drums and melody take turns drawing from this one generator. An added or removed draw, or a
    // swapped call order, changes the random choices of everything composed after it.
    Random random(s.seed);
    Song song;
    song.bpm = s.bpm;
    int bar = 0;
    for (int i = 0; i < 8 && s.sections[i] >= 0; ++i) {
        const Section section = static_cast<Section>(s.sections[i]);
        // Place, not kind, decides between rows 0 and 1: piece 2 has verses at places 1 and 4, so
        // the first uses row 1 and the second row 0.
        const int* progression = s.progressions[section == Section::Chorus ? 2 : (section == Section::Break ? 3 : i % 2)];
        // Eight bars fit one pass through four two-bar chords and one question with its answer.
        const int bars = 8;
        const double at = bar * 4.0;
        drums(song, s, section, at, bars, random);
        bassLine(song, s, progression, section, at, bars);
        pads(song, s, progression, section, at, bars);
        switch (section) {
        case Section::Intro:
            arpeggio(song, s, progression, at, bars, 0.45f, 4);
            // The arpeggio enters halfway through the intro, in the same bar as the intro's snare
            // where the style has one.
            break;
        case Section::Verse:
            arpeggio(song, s, progression, at, bars, 0.35f);
            if (piece == 0) melody(song, s, progression, at, bars, random, false);
            break;
        case Section::Chorus:
            // Every piece except 0 gets the busier choice of rhythms here; piece 0 also sings in
            // its verses.
            melody(song, s, progression, at, bars, random, piece != 0);
            bells(song, s, progression, at, bars, piece == 0 ? 0.5f : 0.42f);
            break;
        case Section::Break:
            arpeggio(song, s, progression, at, bars, 0.6f);
            break;
        case Section::Outro:
            arpeggio(song, s, progression, at, bars, 0.5f);
            melody(song, s, progression, at, bars, random, false);
            break;
        }
        // Records the starting bar, so it must come before bar is advanced.
        song.sections.push_back({section, bar, bars});
        bar += bars;
    }
    song.bars = bar;
    return song;
}

}  // namespace basegen
