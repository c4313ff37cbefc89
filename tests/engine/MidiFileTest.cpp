/*
 * Checks the MIDI file writer byte by byte, so that a change in event order, delta times or
 * rounding shows up as a difference. Expected files are spelled out event by event and joined into
 * one byte string; where only a part matters, one track is cut out by its chunk length and its
 * start or tail compared. The first track carries name, time signature and tempo, the second the
 * notes and controllers. Some tests hand a rendered clip straight to the writer, others start from
 * a project and so cover the rendering as well.
 */
#include "engine/MidiFile.h"
#include "engine/PatternExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cpn {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The MThd chunk: format 1, two tracks, and 0x03C0 = 960 ticks per quarter note, the unit of the
// delta times in these tests.
const Bytes kHeader = {0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 2, 0x03, 0xC0};

// The events of the n-th track chunk (0 or 1), read through the chunk lengths.
Bytes trackEvents(const Bytes& file, int n)
{
    size_t at = kHeader.size();
    for (int i = 0;; ++i) {
        // The length is big-endian and follows the four-byte chunk tag, so the events start 8
        // bytes into the chunk. Asking for a track that the file lacks makes at() throw instead of
        // letting the loop run on.
        const size_t length = size_t(file.at(at + 4)) << 24 | size_t(file.at(at + 5)) << 16 |
                              size_t(file.at(at + 6)) << 8 | size_t(file.at(at + 7));
        if (i == n)
            return Bytes(file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        at += 8 + length;
    }
}

bool endsWith(const Bytes& bytes, const Bytes& tail)
{
    // The size is compared first, because the iterator would otherwise start before the beginning
    // of a shorter byte string.
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - long(tail.size()));
}

TEST(MidiFile, DefaultPatternBytes)
{
    const Bytes name = {'P', 'a', 't', 't', 'e', 'r', 'n', ' ', '6', '0'};
    // Four quarter notes are 3840 ticks, written 0x9E 0x00 (30 * 128). The second anchor sits one
    // tick earlier, at 3839 = 0x9D 0x7F, which leaves a delta of 1 for the end of track. Each
    // chunk length counts only the events: 14 + 8 + 7 + 5 = 0x22.
    const Bytes expected = concat({
        kHeader,
        {0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, 0x22},
        {0x00, 0xFF, 0x03, 0x0A}, name,
        {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08},
        {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
        {0x9E, 0x00, 0xFF, 0x2F, 0x00},
        {0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, 0x1B},
        {0x00, 0xFF, 0x03, 0x0A}, name,
        {0x00, 0xB9, 0x6E, 0x00},
        {0x9D, 0x7F, 0xB9, 0x6E, 0x00},
        {0x01, 0xFF, 0x2F, 0x00},
    });
    EXPECT_EQ(expected, exportPatternMidi(Project(), 60, 120.0, 4, 4, false));
}

// Offs before anchors before ons at one tick, velocity 0 written as 1, the closing controller last on channel 1.
TEST(MidiFile, EventOrderBytes)
{
    ClipRender clip;
    clip.lengthTicks = 480;
    clip.channel = 2;
    clip.notes = {{0, 240, 36, 100}, {240, 479, 38, 0}};
    // The note-off at 240 is 0x81 0x70, and the next note-on follows with delta 0. From there to
    // 479 is 239 = 0x81 0x6F. The tempo is 60000000 / 90, rounded up to 666667 = 0x0A2C2B.
    const Bytes expected = concat({
        kHeader,
        {0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, 0x1A},
        {0x00, 0xFF, 0x03, 0x02, 'a', 'b'},
        {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08},
        {0x00, 0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x2B},
        {0x83, 0x60, 0xFF, 0x2F, 0x00},
        {0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, 0x28},
        {0x00, 0xFF, 0x03, 0x02, 'a', 'b'},
        {0x00, 0xB2, 0x6E, 0x00},
        {0x00, 0x92, 0x24, 0x64},
        {0x81, 0x70, 0x82, 0x24, 0x00},
        {0x00, 0x92, 0x26, 0x01},
        {0x81, 0x6F, 0x82, 0x26, 0x00},
        {0x00, 0xB2, 0x6E, 0x00},
        {0x01, 0xB0, 0x7B, 0x00},
        {0x00, 0xFF, 0x2F, 0x00},
    });
    EXPECT_EQ(expected, writeMidiFile(clip, {"ab", 90.0, 6, 8, true}));
}

// The tempo track's end of track carries the whole clip length as its delta time.
TEST(MidiFile, DeltaTimeBoundaries)
{
    // Each pair of values straddles a change in the number of bytes: seven bits go into a byte,
    // and all but the last byte have the top bit set. 0xFFFFFFF is the largest value that four
    // bytes hold.
    const struct {
        int64_t ticks;
        Bytes encoded;
    } cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0xFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        ClipRender clip;
        clip.lengthTicks = c.ticks;
        const Bytes tempoTrack = trackEvents(writeMidiFile(clip, {}), 0);
        EXPECT_TRUE(endsWith(tempoTrack, concat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, c.encoded,
                                                 {0xFF, 0x2F, 0x00}})))
            << c.ticks;
    }
}

TEST(MidiFile, TimeSignatureAndTempoFields)
{
    // Denominators are stored as powers of two, so 6 becomes 8 and 3 becomes 4, and they stay
    // within 1 to 64. The numerator is held to 1 to 255. A tempo of zero or less falls back to
    // 120, while extreme ones are held to what three bytes can carry, from 1 to 0xFFFFFF
    // microseconds.
    const struct {
        int32_t numerator, denominator;
        double tempo;
        Bytes meter, microseconds;
    } cases[] = {
        {4, 4, 120.0, {4, 2}, {0x07, 0xA1, 0x20}},
        {6, 8, 0.0, {6, 3}, {0x07, 0xA1, 0x20}},
        {7, 6, -3.0, {7, 3}, {0x07, 0xA1, 0x20}},
        {3, 3, 90.0, {3, 2}, {0x0A, 0x2C, 0x2B}},
        {0, 0, 0.001, {1, 0}, {0xFF, 0xFF, 0xFF}},
        {300, 128, 1e9, {255, 6}, {0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        // With an empty name the fields sit at fixed places.
        const Bytes events = trackEvents(writeMidiFile({}, {"", c.tempo, c.numerator, c.denominator, false}), 0);
        EXPECT_EQ(concat({{0x00, 0xFF, 0x03, 0x00, 0x00, 0xFF, 0x58, 0x04}, c.meter, {0x18, 0x08},
                          {0x00, 0xFF, 0x51, 0x03}, c.microseconds}),
                  Bytes(events.begin(), events.begin() + 19))
            << c.numerator << "/" << c.denominator << " at " << c.tempo;
    }
}

TEST(MidiFile, ClosingControllerOnlyInReaperOffTheBeat)
{
    // A master of 10 sixteenths is 2400 ticks, or 2.5 quarter notes, so the clip ends off the
    // beat; 12 sixteenths are exactly 3 and need no closing controller. The note is held to the
    // end, so its note-off lands one tick after the anchor.
    const struct {
        int32_t master;
        bool reaper;
        Bytes tail;
    } cases[] = {
        {10, true, {0x92, 0x5F, 0xB9, 0x6E, 0x00, 0x01, 0x89, 0x24, 0x00, 0x00, 0xB0, 0x7B, 0x00, 0x00, 0xFF, 0x2F, 0x00}},
        {10, false, {0x92, 0x5F, 0xB9, 0x6E, 0x00, 0x01, 0x89, 0x24, 0x00, 0x00, 0xFF, 0x2F, 0x00}},
        {12, true, {0x96, 0x3F, 0xB9, 0x6E, 0x00, 0x01, 0x89, 0x24, 0x00, 0x00, 0xFF, 0x2F, 0x00}},
    };
    for (const auto& c : cases) {
        Project project;
        project.patterns[60].master = c.master;
        project.patterns[60].lanes[0].steps[0].on = 1;
        const Bytes notes = trackEvents(exportPatternMidi(project, 60, 120.0, 4, 4, c.reaper), 1);
        EXPECT_TRUE(endsWith(notes, c.tail)) << "master " << c.master << (c.reaper ? " in REAPER" : "");
    }
}

// The replaced tempo also converts the lanes' shifts, so the notes sit where they sit at 120.
TEST(MidiFile, ExportWithoutATempoRendersAt120)
{
    Project project;
    // 30 ms are 57.6 ticks at 120, so rendering at another tempo would move the notes even if the
    // tempo event were the same.
    project.lanes[0].shiftMs = 30.0;
    project.patterns[60].lanes[0].steps[0].on = 1;
    const Bytes at120 = exportPatternMidi(project, 60, 120.0, 4, 4, false);
    for (double tempo : {0.0, -90.0})
        EXPECT_EQ(at120, exportPatternMidi(project, 60, tempo, 4, 4, false)) << tempo;
}

TEST(MidiFile, EmptyClipEndsAtTickZero)
{
    // Pattern -1 gives a clip of length 0. Tick 0 counts as on the beat, so the closing controller
    // is left out although the REAPER flag is set.
    const Bytes notes = trackEvents(exportPatternMidi(Project(), -1, 120.0, 4, 4, true), 1);
    EXPECT_EQ(concat({{0x00, 0xFF, 0x03, 0x0A, 'P', 'a', 't', 't', 'e', 'r', 'n', ' ', '-', '1'},
                      {0x00, 0xB9, 0x6E, 0x00, 0x00, 0xB9, 0x6E, 0x00, 0x00, 0xFF, 0x2F, 0x00}}),
              notes);
}

TEST(MidiFile, LengthAnchors)
{
    // The channel is clamped, not masked: 20 becomes 15, where masking would give 4, and -1
    // becomes 0. The second anchor lies one tick before the end, but not below 0.
    const auto anchors = lengthAnchors(20, 0);
    EXPECT_EQ(0, anchors[0].tick);
    EXPECT_EQ(0, anchors[1].tick);
    EXPECT_EQ(0xBF, anchors[1].status);
    EXPECT_EQ(110, anchors[1].data1);
    EXPECT_EQ(3839, lengthAnchors(-1, 3840)[1].tick);
    EXPECT_EQ(0xB0, lengthAnchors(-1, 3840)[1].status);
}

TEST(ClipName, NameOrIndex)
{
    Project project;
    project.patterns[3].name = "Intro";
    EXPECT_EQ("Intro", clipName(project, 3));
    EXPECT_EQ("Pattern 60", clipName(project, 60));
    EXPECT_EQ("Pattern 128", clipName(project, 128));
}

} // namespace
} // namespace cpn
