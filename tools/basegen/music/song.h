#pragma once
// A piece of music as the composer writes it and the renderer plays it.
#include <vector>

namespace basegen {

enum class Instrument { Kick, Snare, HatClosed, HatOpen, Crash, Bass, Pad, Lead, Arp, Bell };

// The parts a piece is built of. The verse and the chorus are its A and B:
// other chords, another bass line, and the chorus adds the lead and the bells.
enum class Section { Intro, Verse, Chorus, Break, Outro };

struct SectionSpan {
    Section section;
    int firstBar, bars;
};

struct Note {
    double start;       // beats from the start of the piece
    double length;      // beats
    int pitch;          // MIDI note number; ignored by the drums
    float velocity;     // 0..1
    Instrument instrument;
};

struct Song {
    double bpm = 120;
    int bars = 48;      // of four beats; the piece loops after the last bar
    std::vector<Note> notes;
    std::vector<SectionSpan> sections;  // in order, covering every bar
    double beats() const { return bars * 4.0; }
};

// The five pieces: 0 the menu, 1..4 the race pieces.
Song composeSong(int piece);

// Peak of every rendered piece, dB of full scale. The race music plays
// unattenuated in both channels under a dozen race sounds, and the menu
// music keeps the same level so that leaving a race does not jump.
constexpr float kMusicPeakDb = -14;

// Renders a song as interleaved stereo at the given rate, exactly one loop
// long; echoes and reverb of the last bars are folded onto the first, so the
// piece plays round without a gap or a jump.
std::vector<float> renderSong(const Song& song, int sampleRate);

}  // namespace basegen
