/*
 * Exports patterns as MIDI files and reads them back with the separate program midicsv, which must
 * be installed. One test compares the rows it prints with the notes that Engine::renderPattern
 * gives for the same project, tempo and time signature. The other pins the exact bytes of a table
 * of clips by fingerprint and has midicsv read the smaller ones. The project builders start from
 * groove() or busiest() and change what their case is about.
 */
#include "engine/Engine.h"
#include "engine/PatternExport.h"
#include "tests/model/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace cpn {
namespace {

using Row = std::vector<std::string>;

// Debian's midicsv prints one event a line: track, tick, type, fields.
std::vector<Row> readWithMidicsv(const std::vector<uint8_t>& bytes)
{
    const testing_support::ScratchFolder scratch;
    const std::string path = scratch.file("clip.mid");
    testing_support::writeBytes(path, std::string(bytes.begin(), bytes.end()));
    std::FILE* pipe = popen(("midicsv '" + path + "'").c_str(), "r");
    std::vector<Row> rows;
    // A missing midicsv does not end here: popen starts a shell, and the failure shows in the exit
    // status from pclose.
    if (!pipe)
        return rows;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(0, pclose(pipe)) << "midicsv failed";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Row row;
        std::istringstream fields(line);
        // Splits at every comma, quoted or not, so a pattern name used here must not contain one.
        // Blanks before a field are dropped; a field of blanks alone would make substr throw.
        for (std::string field; std::getline(fields, field, ',');)
            row.push_back(field.substr(field.find_first_not_of(' ')));
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> rowsOfType(const std::vector<Row>& rows, const std::string& type)
{
    std::vector<Row> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [&](const Row& r) { return r.size() > 2 && r[2] == type; });
    return out;
}

Project groove()
{
    Project project;
    project.visibleLanes = 3;
    project.midiChannel = 16;
    project.swing = 30;
    project.lanes[1].shiftMs = 7.0;
    project.lanes[2].shiftMs = -12.0;
    Pattern& p = project.patterns[20];
    p.name = "Groove";
    for (int s : {0, 4, 8, 12})
        p.lanes[0].steps[size_t(s)].on = 1;
    p.lanes[0].steps[12] = {1, 100, 100, 3, 40, 120, 1};
    // Replaces the whole lane, steps included, so the single steps have to be set after it.
    p.lanes[1] = {6, Speed::Mul3_2, Direction::PingPong, {}};
    p.lanes[1].steps[1] = {1, 90, 50, 1, 128, 128, 1};
    p.lanes[1].steps[3] = {1, 70, 100, 2, 128, 128, 1};
    p.lanes[2] = {3, Speed::Div2, Direction::Reverse, {}};
    p.lanes[2].steps[0] = {1, 110, 100, 1, 128, 128, 2};
    return project;
}

TEST(MidiFileReadBack, MidicsvReadsEveryNote)
{
    const Project project = groove();
    // Must get the same pattern, tempo and time signature as the export below, or the comparison
    // means nothing.
    const ClipRender clip = Engine::renderPattern(project, 20, {133.0, 6, 8});
    ASSERT_GT(clip.notes.size(), 100u);
    const std::vector<Row> rows = readWithMidicsv(exportPatternMidi(project, 20, 133.0, 6, 8, false));
    ASSERT_FALSE(rows.empty());

    EXPECT_EQ((Row{"0", "0", "Header", "1", "2", "960"}), rows.front());
    // MIDI stores the denominator as a power of two, so 3 stands for 8.
    EXPECT_EQ((std::vector<Row>{{"1", "0", "Time_signature", "6", "3", "24", "8"}}), rowsOfType(rows, "Time_signature"));
    // Microseconds in a quarter: 60000000 / 133 = 451127.8, rounded to 451128.
    EXPECT_EQ((std::vector<Row>{{"1", "0", "Tempo", "451128"}}), rowsOfType(rows, "Tempo"));
    EXPECT_EQ((std::vector<Row>{{"1", "0", "Title_t", "\"Groove\""}, {"2", "0", "Title_t", "\"Groove\""}}),
              rowsOfType(rows, "Title_t"));
    // Both tracks end at the clip's length and not at the last note, so silence at the end is
    // kept.
    const std::string end = std::to_string(clip.lengthTicks);
    EXPECT_EQ((std::vector<Row>{{"1", end, "End_track"}, {"2", end, "End_track"}}), rowsOfType(rows, "End_track"));

    std::vector<Row> ons;
    std::vector<std::tuple<int64_t, std::string>> offs;
    for (const ClipNote& n : clip.notes) {
        // The channel counts from 0 in the file, so the project's channel 16 reads as 15.
        ons.push_back({"2", std::to_string(n.start), "Note_on_c", "15", std::to_string(n.note),
                       std::to_string(n.velocity)});
        offs.emplace_back(n.end, std::to_string(n.note));
    }
    EXPECT_EQ(ons, rowsOfType(rows, "Note_on_c"));

    std::vector<std::tuple<int64_t, std::string>> readOffs;
    for (const Row& r : rowsOfType(rows, "Note_off_c")) {
        EXPECT_EQ("15", r[3]);
        readOffs.emplace_back(std::stoll(r[1]), r[4]);
    }
    // Notes end in a different order than they start, so both lists are sorted before they are
    // compared. The note-ons above are compared in file order.
    std::sort(offs.begin(), offs.end());
    std::sort(readOffs.begin(), readOffs.end());
    EXPECT_EQ(offs, readOffs);
}


// FNV-1a, to pin whole files in a table.
uint64_t fingerprint(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xCBF29CE484222325ull;
    // XOR comes before the multiplication, which is what sets FNV-1a apart from FNV-1. The product
    // wraps at 64 bits, as unsigned arithmetic defines.
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001B3ull;
    return h;
}

// Every lane on every step at x4 with ramped ratchets: the largest clip a drag makes in 4/4.
Project busiest()
{
    Project project;
    project.visibleLanes = kNumLanes;
    project.swing = 50;
    for (int i = 0; i < kNumLanes; ++i) {
        PatternLane& lane = project.patterns[60].lanes[size_t(i)];
        // Lengths run from 64 down to 49, so the lanes repeat at different points.
        lane.length = 64 - i;
        lane.speed = Speed::Mul4;
        for (Step& step : lane.steps)
            step = {1, 100, 100, 8, 20, 127, 1};
    }
    return project;
}

struct ClipCase {
    const char* what;
    Project project;
    int pattern;
    double tempo;
    int numerator;
    int denominator;
    bool reaper;
    uint64_t bytes; // fingerprint of the file as the writer made it when these cases were pinned
};

Project withTwoLanesOnOneNote()
{
    Project project = groove();
    // With one note shared, hits of the two lanes can overlap on the same key, which tests how
    // their note-offs are placed.
    project.lanes[1].note = project.lanes[0].note;
    project.noteLength = NoteLength::Short;
    project.patterns[20].lanes[1].steps[0] = {1, 64, 100, 4, 128, 128, 1};
    return project;
}

Project withLargeShifts()
{
    Project project = groove();
    // The table plays this in 3/4 at 180 bpm, where a bar lasts 1000 ms, so the shifts are about a
    // bar long in either direction.
    project.lanes[0].shiftMs = 900.0;
    project.lanes[1].shiftMs = -1000.0;
    project.patterns[20].next = 3;
    return project;
}

Project withMasterAndSolo()
{
    Project project = busiest();
    project.patterns[60].master = 10;
    project.soloed = 0b1011;
    // Bit 1 is set in both masks, so the case also covers a lane that is muted and soloed at once.
    project.muted = 0b10;
    project.lanes[3].shiftMs = -30.0;
    return project;
}

// The files stay byte for byte what they were before the renderer and the writer merged in place of sorting, and
// midicsv reads each of them.
TEST(MidiFileReadBack, EveryClipOfATableKeepsItsBytes)
{
    const ClipCase cases[] = {
        {"default pattern", Project(), 60, 120.0, 4, 4, false, 0xd8ab71ecf705c0d6ull},
        {"groove in 6/8", groove(), 20, 133.0, 6, 8, false, 0x6099eddc22e92f9full},
        {"groove in REAPER", groove(), 20, 97.0, 7, 8, true, 0xe271821025e3ef7cull},
        {"two lanes on one note, short notes", withTwoLanesOnOneNote(), 20, 120.0, 4, 4, true, 0x55c02ce826a53f5aull},
        {"shifts beyond the clip's length", withLargeShifts(), 20, 180.0, 3, 4, false, 0x7cc65f917551e20ull},
        {"master length, mute and solo", withMasterAndSolo(), 60, 120.0, 4, 4, true, 0xcd71d3f1354e381bull},
        {"the busiest pattern", busiest(), 60, 120.0, 4, 4, true, 0x2e5fd2cfed28b4ceull},
        {"no pattern", Project(), 128, 120.0, 4, 4, true, 0x363e1e4135989c63ull},
    };
    // A mismatch prints the new fingerprint in hex, ready for the table if the bytes were meant to
    // change.
    for (const ClipCase& c : cases) {
        const std::vector<uint8_t> bytes = exportPatternMidi(c.project, c.pattern, c.tempo, c.numerator,
                                                             c.denominator, c.reaper);
        EXPECT_EQ(c.bytes, fingerprint(bytes)) << c.what << std::hex << " 0x" << fingerprint(bytes);
        // Larger files are checked by fingerprint alone, which spares the parsing of a very long
        // text.
        if (bytes.size() < 100000) {
            const std::vector<Row> rows = readWithMidicsv(bytes);
            // This row is the last that midicsv prints, so finding it shows that the file was read
            // to its end.
            EXPECT_EQ(Row({"0", "0", "End_of_file"}), rows.back()) << c.what;
        }
    }
}

} // namespace
} // namespace cpn
