// zel_make_melody_midi IN.txt OUT.mid: a melody written as text into a one-track Standard MIDI
// File, which fluidsynth renders into the sample music at build time.
//
// The text: "tempo <beats a minute>", "program <General MIDI instrument 0-127>", "repeat <n>"
// (the notes that follow play n times) and notes "<name><octave>:<beats>" (C4:1, F#3:0.5,
// Bb4:2) or rests "R:<beats>"; a line whose first word starts with "#" is a comment.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns melody text into a single list of notes and rests, then encodes that list as MIDI events
// and writes them behind the file and track headers. Tempo and program are written once at the
// start of the track, so the last value in the text governs the whole piece. Bad input stops the
// run with its line number before the output is opened.
struct Note {
    int pitch = -1;  // -1: a rest
    double beats = 1;
};

// Returns the MIDI number, or -2 for a malformed name, kept apart from -1 for a rest. Octaves
// start at C, hence A and B at 9 and 11: C4 is 12 * 5 + 0 = 60 and Bb4 is 60 + 11 - 1 = 70.
int Pitch(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -2;
    int p = base[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') ++p, ++i;
    else if (i < name.size() && name[i] == 'b') --p, ++i;
    if (i >= name.size()) return -2;
    const int octave = std::atoi(name.c_str() + i);
    return 12 * (octave + 1) + p;
}

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last byte. Groups are collected lowest first and emitted backwards; 480
// becomes 0x83 0x60.
void VarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[4];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while ((v >>= 7) > 0) bytes[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
    while (n > 0) out.push_back(bytes[--n]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zel_make_melody_midi IN.txt OUT.mid\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "zel_make_melody_midi: cannot read '%s'\n", argv[1]);
        return 1;
    }
    int tempo = 100, program = 0, repeat = 1;
    std::vector<Note> notes;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto first = line.find_first_not_of(" \t"); first != std::string::npos && line[first] == '#') continue;
        std::istringstream words(line);
        std::string word;
        std::vector<Note> lineNotes;
        while (words >> word) {
            if (word == "tempo" || word == "program" || word == "repeat") {
                int value = 0;
                if (!(words >> value) || value < 0) {
                    std::fprintf(stderr, "zel_make_melody_midi: %s:%d: '%s' needs a number\n", argv[1], number, word.c_str());
                    return 1;
                }
                (word == "tempo" ? tempo : word == "program" ? program : repeat) = value;
                continue;
            }
            const auto colon = word.find(':');
            Note n;
            // A word without a colon lasts one beat. Unparsable beats come out of atof as 0, which
            // the check below rejects.
            n.beats = colon == std::string::npos ? 1.0 : std::atof(word.c_str() + colon + 1);
            const std::string name = word.substr(0, colon);
            n.pitch = name == "R" ? -1 : Pitch(name);
            if (n.pitch == -2 || !(n.beats > 0)) {
                std::fprintf(stderr, "zel_make_melody_midi: %s:%d: '%s' is no note\n", argv[1], number, word.c_str());
                return 1;
            }
            lineNotes.push_back(n);
        }
        // Repeats work line by line: under "repeat 2" lines A and B play A A B B. The count holds
        // until changed, and 0 still plays once.
        for (int r = 0; r < std::max(repeat, 1); ++r) notes.insert(notes.end(), lineNotes.begin(), lineNotes.end());
    }
    constexpr int kTicks = 480;
    std::vector<std::uint8_t> track;
    // MIDI stores tempo as microseconds per beat in three bytes: 100 beats a minute gives 600000,
    // or 09 27 C0. The lower bound of 1 prevents a division by zero.
    const std::uint32_t micro = static_cast<std::uint32_t>(60000000 / std::max(tempo, 1));
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, static_cast<std::uint8_t>(micro >> 16), static_cast<std::uint8_t>(micro >> 8),
                               static_cast<std::uint8_t>(micro)});
    track.insert(track.end(), {0x00, 0xC0, static_cast<std::uint8_t>(program & 0x7F)});
    std::uint32_t wait = 0;
    for (const Note& n : notes) {
        const auto ticks = static_cast<std::uint32_t>(std::lround(n.beats * kTicks));
        // A rest has no event of its own; its ticks add up in wait and become the delay before the
        // next note starts.
        if (n.pitch < 0) {
            wait += ticks;
            continue;
        }
        VarLen(track, wait);
        track.insert(track.end(), {0x90, static_cast<std::uint8_t>(n.pitch), 90});
        VarLen(track, ticks);
        track.insert(track.end(), {0x80, static_cast<std::uint8_t>(n.pitch), 0});
        wait = 0;
    }
    // Leaves one more beat after the last note, plus any closing rests, before the end-of-track
    // event.
    VarLen(track, wait + kTicks);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kTicks >> 8, kTicks & 0xFF, 'M', 'T', 'r', 'k'};
    // The track header needs the byte count, high byte first, so the events are built in their own
    // buffer before being appended.
    const auto size = static_cast<std::uint32_t>(track.size());
    file.insert(file.end(), {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 8),
                             static_cast<std::uint8_t>(size)});
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
