/*
 * Checks how a list of items with notes is flattened into one sorted timeline, and how the note
 * held at a given position is looked up in it. The building tests cover clipping, looping,
 * filtering by pitch and mute, ordering and unit conversion, and then the limits that keep huge or
 * extremely long loops from running on. The lookup tests run with and without an index and compare
 * the result with a plain pass over the notes. The builder returns an indexed timeline; one that
 * is filled or reordered by hand needs indexTimeline before it counts as indexed. Both halves
 * treat differences of up to a millionth as equal.
 */
#include "engine/NoteTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace cpn {
namespace {

// Note positions are on the same scale as the item's start, not relative to it. A loop length
// above zero also sets the looped flag.
SourceItem item(double start, double end, std::vector<SourceNote> notes, double loop = 0.0)
{
    SourceItem i;
    i.start = start;
    i.end = end;
    i.looped = loop > 0.0;
    i.loopLength = loop;
    i.notes = std::move(notes);
    return i;
}

struct Span {
    int pitch;
    double start;
    double end;
};

struct BuildCase {
    const char* what;
    std::vector<SourceItem> items;
    std::vector<Span> expected;
};

TEST(BuildTimeline, Table)
{
    SourceItem muted = item(0, 4, {{60, 0, 1, false}});
    muted.muted = true;
    // The pitch range 60 to 83 includes both ends, so 59 and 84 are the nearest pitches left out.
    const BuildCase cases[] = {
        {"empty item", {item(2, 2, {{60, 2, 3, false}})}, {}},
        {"muted item", {muted}, {}},
        {"muted note and pitches outside the range",
         {item(0, 4, {{60, 0, 1, true}, {59, 0, 1, false}, {84, 0, 1, false}, {-1, 0, 1, false}, {200, 0, 1, false}})},
         {}},
        {"clipped to the item", {item(1.0, 4.0, {{60, 0.5, 1.5, false}})}, {{60, 1.0, 1.5}}},
        {"overlap of a millionth or less is dropped", {item(1.4999995, 4.0, {{60, 0.5, 1.5, false}})}, {}},
        {"looped item repeats the note", {item(0, 8, {{60, 0, 0.5, false}}, 2.0)},
         {{60, 0, 0.5}, {60, 2, 2.5}, {60, 4, 4.5}, {60, 6, 6.5}}},
        {"looped item clips the repetition before its start", {item(0, 5, {{61, 1.5, 2.5, false}}, 2.0)},
         {{61, 0, 0.5}, {61, 1.5, 2.5}, {61, 3.5, 4.5}}},
        {"equal starts ordered by pitch", {item(0, 4, {{64, 1, 2, false}, {62, 1, 3, false}, {63, 0.5, 1, false}})},
         {{63, 0.5, 1}, {62, 1, 3}, {64, 1, 2}}},
        {"tiny loop length does not loop", {item(0, 4, {{60, 0, 1, false}}, 1e-7)}, {{60, 0, 1}}},
    };
    for (const BuildCase& c : cases) {
        // Without a function for bar starts, barStart stays 0.
        const NoteTimeline t = buildTimeline(c.items, 60, 83, {}, {});
        ASSERT_EQ(c.expected.size(), t.notes.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.expected[i].pitch, t.notes[i].pitch) << c.what << " " << i;
            EXPECT_DOUBLE_EQ(c.expected[i].start, t.notes[i].start) << c.what << " " << i;
            EXPECT_DOUBLE_EQ(c.expected[i].end, t.notes[i].end) << c.what << " " << i;
            EXPECT_EQ(0.0, t.notes[i].barStart) << c.what;
        }
    }
}

TEST(BuildTimeline, EqualKeysKeepTheirOrderAndBarsComeFromTheTimeMap)
{
    // Same start and pitch: the note produced first stays first (told apart by the end).
    const std::vector<SourceItem> items = {item(0, 8, {{60, 4, 5, false}}), item(0, 8, {{60, 4, 6, false}}),
                                           item(0, 8, {{60, 3, 4, false}})};
    // Bars of three quarter notes: a note at 4 belongs to the bar starting at 3.
    const auto bars = [](double qn) { return std::floor(qn / 3.0) * 3.0; };
    const NoteTimeline t = buildTimeline(items, 60, 60, bars, {});
    ASSERT_EQ(3u, t.notes.size());
    EXPECT_EQ(3.0, t.notes[0].start);
    EXPECT_EQ(5.0, t.notes[1].end);
    EXPECT_EQ(6.0, t.notes[2].end);
    // A note on a bar line belongs to the bar it starts.
    EXPECT_EQ(3.0, t.notes[0].barStart);
    EXPECT_EQ(3.0, t.notes[1].barStart);
}

TEST(BuildTimeline, TimeBasedItemsAreClippedInSecondsThenConverted)
{
    // Clipped in seconds, the note lasts from 1 to 2, which becomes 2 to 4 quarter notes.
    // Converting the note first and then clipping it to 1 to 3 would give a different span.
    SourceItem seconds = item(1.0, 3.0, {{60, 0.5, 2.0, false}});
    seconds.timeBased = true;
    const auto toQN = [](double s) { return s * 2.0; };
    const NoteTimeline converted = buildTimeline({seconds}, 60, 60, {}, toQN);
    ASSERT_EQ(1u, converted.notes.size());
    EXPECT_DOUBLE_EQ(2.0, converted.notes[0].start);
    EXPECT_DOUBLE_EQ(4.0, converted.notes[0].end);
    // Without a conversion function the seconds are kept as they are.
    const NoteTimeline raw = buildTimeline({seconds}, 60, 60, {}, {});
    EXPECT_DOUBLE_EQ(1.0, raw.notes[0].start);
}

TEST(BuildTimeline, StopsAtTheNoteCap)
{
    // The two long items offer 80000 notes between them, and the looped one below about 1e9
    // repetitions, so the cap is reached once through separate notes and once through a single
    // repeated one.
    SourceItem many = item(0, 1e9, {});
    for (int i = 0; i < 40000; ++i)
        many.notes.push_back({60, double(i), i + 0.5, false});
    const NoteTimeline t = buildTimeline({many, many, item(0, 4, {{60, 0, 1, false}})}, 60, 60, {}, {});
    EXPECT_EQ(NoteTimeline::kMaxNotes, t.notes.size());

    SourceItem looped = item(0, 1e9, {{60, 0, 0.5, false}}, 1.0);
    EXPECT_EQ(NoteTimeline::kMaxNotes, buildTimeline({looped}, 60, 60, {}, {}).notes.size());
}

// Each case would count through about 1e12 repetitions on the main thread if every one were examined.
TEST(BuildTimeline, LongLoopsWithNotesThatAreNeverKeptStayBounded)
{
    // The first two notes are no longer than a millionth and can never be kept. The third is kept
    // at 0, 1, 2 and so on, which is why the last start is the cap minus one: the short notes take
    // up no room.
    const SourceItem tooShort = item(0, 1e12, {{60, 0, 1e-7, false}, {61, 0, 1e-6, false}, {62, 0, 0.5, false}}, 1.0);
    const NoteTimeline t = buildTimeline({tooShort}, 60, 83, {}, {});
    ASSERT_EQ(NoteTimeline::kMaxNotes, t.notes.size());
    EXPECT_EQ(62, t.notes.front().pitch);
    EXPECT_EQ(62, t.notes.back().pitch);
    EXPECT_EQ(double(NoteTimeline::kMaxNotes - 1), t.notes.back().start);

    // So far from the origin that rounding swallows nearly every repetition of a note of 2e-6.
    const SourceItem rounded = item(1e15, 1e15 + 1e9, {{60, 0, 2e-6, false}}, 1e-3);
    EXPECT_LT(buildTimeline({rounded}, 60, 60, {}, {}).notes.size(), NoteTimeline::kMaxNotes);
}

// Repetitions that round away are paid from one allowance for the whole build, so that many such items cannot
// each count through their own; an ordinary item later on still keeps all its notes.
TEST(BuildTimeline, RepetitionsThatRoundAwayShareOneBudgetAcrossItems)
{
    const SourceItem spends = item(1e15, 1e15 + 1e9, {{60, 0, 2e-6, false}}, 1e-3);
    const SourceItem roundsAwayThenKeeps = item(1e15, 1e15 + 20, {{61, 0, 2e-6, false}, {62, 0, 0.5, false}}, 1.0);
    // On its own this item keeps the 20 repetitions of its second note, which shows that the loss
    // below comes from the item before it.
    ASSERT_EQ(20u, buildTimeline({roundsAwayThenKeeps}, 60, 83, {}, {}).notes.size());

    const SourceItem ordinary = item(0, 4, {{63, 0, 0.5, false}}, 2.0);
    const NoteTimeline t = buildTimeline({spends, roundsAwayThenKeeps, ordinary}, 60, 83, {}, {});
    // Both remaining notes are the ordinary item's, at 0 and 2. With the allowance spent, the
    // middle item adds nothing, not even its notes at 62, while repetitions that are kept need no
    // allowance.
    ASSERT_EQ(2u, t.notes.size());
    EXPECT_EQ(63, t.notes[0].pitch);
    EXPECT_EQ(2.0, t.notes[1].start);
}

TEST(BuildTimeline, UnrepresentableRepetitionsAddNothing)
{
    // The item spans about 2e305 repetitions, far more than a 64-bit integer can count, and at
    // 1e300 adding a loop length or a note length no longer changes a double.
    const SourceItem huge = item(-1e300, 1e300, {{60, 0, 1, false}}, 1e-5);
    EXPECT_TRUE(buildTimeline({huge}, 60, 60, {}, {}).notes.empty());
}

// The notes are listed as pitch, start, end and bar start. The expected start is compared only
// when a note is to be found.
struct HeldCase {
    const char* what;
    std::vector<TimelineNote> notes;
    int pitch;
    double position;
    bool found;
    double start;
};

TEST(FindHeldNote, Table)
{
    const HeldCase cases[] = {
        {"a note starting at the position is not held, whatever else holds",
         {{60, 1.0, 4.0, 0}, {60, 2.0, 3.0, 0}}, 60, 2.0, false, 0},
        {"the latest start wins", {{60, 1.0, 4.0, 0}, {60, 1.5, 3.0, 0}}, 60, 2.0, true, 1.5},
        {"of equal starts the later in the list", {{60, 1.0, 4.0, 0}, {60, 1.0, 3.0, 0}}, 60, 2.0, true, 1.0},
        {"ends within a millionth after the position", {{60, 1.0, 2.0000005, 0}}, 60, 2.0, false, 0},
        {"starts within a millionth before the position", {{60, 1.9999995, 3.0, 0}}, 60, 2.0, false, 0},
        {"other pitch", {{61, 1.0, 4.0, 0}}, 60, 2.0, false, 0},
        {"pitch above 255 never matches", {{4, 1.0, 4.0, 0}}, 260, 2.0, false, 0},
        {"empty timeline", {}, 60, 2.0, false, 0},
        {"a start or an end that is not a number", {{60, NAN, 4.0, 0}, {60, 1.0, NAN, 0}}, 60, 2.0, false, 0},
    };
    for (const bool indexed : {false, true})
        for (const HeldCase& c : cases) {
            TimelineNote out;
            NoteTimeline t;
            t.notes = c.notes;
            // The lookup has to give the same answers with and without an index.
            if (indexed)
                indexTimeline(t);
            ASSERT_EQ(c.found, findHeldNote(t, c.pitch, c.position, out)) << c.what << ", indexed " << indexed;
            if (c.found) {
                EXPECT_EQ(c.start, out.start) << c.what;
            }
        }
    // Equal starts: the later one in the list, told apart by its end.
    for (const bool indexed : {false, true}) {
        NoteTimeline t;
        t.notes = {{60, 1.0, 4.0, 0}, {60, 1.0, 3.0, 0}};
        if (indexed)
            indexTimeline(t);
        TimelineNote out;
        ASSERT_TRUE(findHeldNote(t, 60, 2.0, out));
        EXPECT_EQ(3.0, out.end);
    }
}

// The search as a plain pass over every note, to check the engine's shorter one against.
bool linearHeldNote(const NoteTimeline& t, int pitch, double position, TimelineNote& out)
{
    bool found = false;
    for (const TimelineNote& n : t.notes) {
        if (n.pitch != pitch)
            continue;
        // A note of this pitch starting at the position rules out a held one, even if an earlier
        // note in the list has already matched. In that case out has been written although the
        // result is false, so it may be read only after true.
        if (std::abs(n.start - position) <= 1e-6)
            return false;
        // With >=, the later of two equal starts in the list wins. Comparisons with NaN are false,
        // so a note with such a start or end is passed over.
        if (position > n.start + 1e-6 && n.end > position + 1e-6 && (!found || n.start >= out.start)) {
            out = n;
            found = true;
        }
    }
    return found;
}

// Random timelines on coarse grids, so that equal starts, notes starting at the probe and notes ending just
// after it are common; some notes are held far beyond the rest. The builder's timelines are checked, and hand-made
// ones out of order, whose index must still give the answer of the pass over every note.
TEST(FindHeldNote, AgreesWithAPassOverEveryNote)
{
    std::mt19937 random(11);
    // Probes are moved to both sides of a grid point: half a millionth is within the tolerance,
    // one millionth sits at its edge and two lie outside.
    const double nudges[] = {0.0, 5e-7, -5e-7, 1e-6, 2e-6};
    for (int round = 0; round < 300; ++round) {
        SourceItem source = item(0, 64, {});
        const int count = round % 10 == 0 ? 2000 : 40;
        for (int i = 0; i < count; ++i) {
            // Starts lie on a grid of eighths and probes on one of sixteenths, so many probes hit
            // a start exactly. About one note in twenty is 40 long, against at most 8 for the
            // others, so a search that stops looking back too early would miss it.
            const double start = double(random() % 256) / 8.0;
            const double length = random() % 20 == 0 ? 40.0 : double(1 + random() % 64) / 8.0;
            source.notes.push_back({int(60 + random() % 3), start, start + length, false});
        }
        NoteTimeline t = buildTimeline({source}, 60, 62, {}, {});
        if (round % 2) {
            std::shuffle(t.notes.begin(), t.notes.end(), random);
            // Shuffling changes the order the index was built for, so it has to be built again
            // before the lookup.
            indexTimeline(t);
        }
        // Makes sure that the indexed search is the one being compared, for the builder's
        // timelines as well as the shuffled ones.
        ASSERT_TRUE(isIndexed(t));
        for (int probe = 0; probe < 50; ++probe) {
            const double position = double(random() % 512) / 16.0 + nudges[probe % 5];
            const int pitch = int(60 + random() % 3);
            TimelineNote fast, slow;
            const bool found = findHeldNote(t, pitch, position, fast);
            ASSERT_EQ(linearHeldNote(t, pitch, position, slow), found) << round << " " << position;
            if (found) {
                EXPECT_EQ(slow.start, fast.start);
                EXPECT_EQ(slow.end, fast.end);
            }
        }
    }
}

} // namespace
} // namespace cpn
