/*
 * Checks the conversion between note numbers and names under two conventions, in which note 60 is
 * C4 or C3. The flag passed to parseNote() and noteName() picks the convention; the forms without
 * it read a process-wide setting. Parsing reports failure as -1, while naming clamps the number
 * instead, so only notes 0 to 127 survive the round trip.
 */
#include "editor/logic/NoteNames.h"

#include "model/NoteNameConvention.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

TEST(NoteNames, ParseBothConventions)
{
    // With c3 false a note is (octave + 1) * 12 plus the key, so B#4 is 60 + 11 + 1 = 72; with c3
    // true the octave counts one higher. Plain numbers ignore the flag. Outer spaces are skipped
    // but tabs and newlines are not, a flat needs a small b, and a result outside 0 to 127 fails:
    // Cb-1 would be -1. The long digit string exceeds a 32-bit int and must fail without wrapping
    // into range.
    struct Case {
        const char* text;
        bool c3;
        int note;
    } cases[] = {
        {"C4", false, 60},     {"c4", false, 60},    {"Cb4", false, 59},  {"B#4", false, 72},
        {"C-1", false, 0},     {"G9", false, 127},   {"G#9", false, -1},  {" D3 ", false, 50},
        {"60", false, 60},     {"128", false, -1},   {"C", false, -1},    {"C100", false, -1},
        {"H4", false, -1},     {"CB4", false, -1},   {"C3", true, 60},    {"C-2", true, 0},
        {"G8", true, 127},     {"G9", true, -1},     {"C-0", false, 12},  {"  60  ", false, 60},
        {"007", false, 7},     {"0000000060", false, 60}, {"0", false, 0}, {"127", true, 127},
        {"", false, -1},       {"   ", false, -1},   {"6 0", false, -1},  {"60a", false, -1},
        {"-5", false, -1},     {"C#", false, -1},    {"C#-", false, -1},  {"Cb-1", false, -1},
        {"Bb-1", false, 10},   {"\tC4", false, -1},  {"C4\n", false, -1}, {"C#-1", false, 1},
        {"E#4", false, 65},    {"Cbb4", false, -1},  {"C--1", false, -1}, {"99999999999", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNote(c.text, c.c3), c.note) << '"' << c.text << "\" c3=" << c.c3;
}

TEST(NoteNames, NameBothConventions)
{
    struct Case {
        int note;
        const char* c4;
        const char* c3;
    } cases[] = {
        {-5, "C-1", "C-2"}, {0, "C-1", "C-2"}, {1, "C#-1", "C#-2"}, {11, "B-1", "B-2"}, {12, "C0", "C-1"},
        {60, "C4", "C3"},   {61, "C#4", "C#3"}, {127, "G9", "G8"},  {200, "G9", "G8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noteName(c.note, false), c.c4) << c.note;
        EXPECT_EQ(noteName(c.note, true), c.c3) << c.note;
    }
}

TEST(NoteNames, EveryNameReadsBack)
{
    for (const bool c3 : {false, true})
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ(parseNote(noteName(n, c3), c3), n) << n << " c3=" << c3;
}

TEST(NoteNames, FormsWithoutAFlagFollowTheProcessConvention)
{
    // The setting outlives this test, so it is put back at the end; the checks are EXPECT, not
    // ASSERT, so that a failure still reaches that line.
    const bool before = noteNamesC3();
    setNoteNamesC3(true);
    EXPECT_EQ(noteName(60), "C3");
    EXPECT_EQ(parseNote("C3"), 60);
    setNoteNamesC3(false);
    EXPECT_EQ(noteName(60), "C4");
    EXPECT_EQ(parseNote("C3"), 48);
    setNoteNamesC3(before);
}

TEST(NoteNames, BlackKeys)
{
    // Negative notes are never black: -11 would be C# if it were wrapped by an octave to 1.
    const std::pair<int, bool> cases[] = {{61, true}, {71, false}, {-1, false}, {-11, false}, {0, false},
                                          {1, true},  {3, true},   {6, true},   {8, true},    {10, true},
                                          {126, true}, {127, false}};
    for (const auto& [note, black] : cases)
        EXPECT_EQ(isBlackKey(note), black) << note;
}

} // namespace
} // namespace cpn
