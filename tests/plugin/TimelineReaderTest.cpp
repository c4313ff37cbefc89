/*
 * Builds small REAPER scenes in a fake and checks two functions over the same data: one turns the
 * track's MIDI items into notes in quarter notes, the other condenses what that reading depends on
 * into a number. The reader tests compare exact notes for each scene. The signature tests change
 * one input at a time and expect a new number, or change something unrelated and expect the old
 * one. Anything the reader starts to depend on needs a row in the signature table too, or a change
 * to it could go unnoticed by a caller that compares signatures.
 */
#include "plugin/TimelineReader.h"
#include "tests/plugin/ReaperScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cpn::test {
namespace {

// One note as the reader should return it, with its times in quarter notes from the start of the
// project.
struct Expected {
    int pitch;
    double start;
    double end;
    // Start of the bar the note begins in: in 4/4 a note at 5 has bar start 4, and one at 2.5 has
    // 0.
    double barStart;
};

// A scene applied to a fresh fake, and the notes expected from it in the order the reader returns
// them.
struct ReadCase {
    std::string name;
    std::function<void(FakeReaper&)> scene;
    std::vector<Expected> notes;
};

// At the default 120 bpm a second is two quarter notes: the item starts at 2.
FakeItem plainItem()
{
    // Offsets 0.5 and 1.0 from the item's start at 2 give a note from 2.5 to 3.
    return midiItem(1.0, 4.0, {{60, 0.5, 1.0}});
}

// An item of 4 s, or 8 quarter notes at 120 bpm, with a short note at its start. A source of 2
// quarter notes therefore repeats at 0, 2, 4 and 6. lengthIsQN tells whether sourceLength is in
// quarter notes or seconds.
FakeItem loopedItem(double sourceLength, bool lengthIsQN)
{
    FakeItem item = midiItem(0.0, 4.0, {{60, 0.0, 0.25}});
    item.loopSource = true;
    item.take->sourceLength = sourceLength;
    item.take->lengthIsQN = lengthIsQN;
    return item;
}

// Lists the notes that were read, so a wrong count shows what came back instead.
std::string describe(const NoteTimeline& t)
{
    std::string text;
    for (const TimelineNote& n : t.notes)
        text += std::to_string(n.pitch) + " " + std::to_string(n.start) + "-" + std::to_string(n.end) + " bar " +
                std::to_string(n.barStart) + "; ";
    return text;
}

TEST(ReadTimeline, WhichItemsAndNotesTheTrackContributes)
{
    const ReadCase cases[] = {
        {"a MIDI item", [](FakeReaper& r) { r.items = {plainItem()}; }, {{60, 2.5, 3.0, 0.0}}},
        {"a muted item",
         [](FakeReaper& r) {
             r.items = {plainItem()};
             r.items[0].mute = true;
         },
         {}},
        {"a take that is not MIDI",
         [](FakeReaper& r) {
             r.items = {plainItem()};
             r.items[0].take->midi = false;
         },
         {}},
        {"an item without a take",
         [](FakeReaper& r) {
             r.items = {plainItem()};
             r.items[0].take.reset();
         },
         {}},
        {"an item whose lane plays -1",
         [](FakeReaper& r) {
             r.items = {plainItem()};
             // The track's mode is left alone here: -1 silences an item even without fixed lanes.
             r.items[0].lanePlays = -1.0;
         },
         {}},
        {"fixed item lanes, a lane that plays 0",
         [](FakeReaper& r) {
             // With freeMode 2 a lane value of 0 means silent. The free positioning case below has
             // the same 0 with freeMode 1 and is heard, so the value can only be judged together
             // with the mode.
             r.freeMode = 2.0;
             r.items = {plainItem()};
             r.items[0].lanePlays = 0.0;
         },
         {}},
        {"fixed item lanes, a lane that plays",
         [](FakeReaper& r) {
             r.freeMode = 2.0;
             r.items = {plainItem()};
         },
         {{60, 2.5, 3.0, 0.0}}},
        {"free item positioning, a lane value of 0 plays",
         [](FakeReaper& r) {
             r.freeMode = 1.0;
             r.items = {plainItem()};
             r.items[0].lanePlays = 0.0;
         },
         {{60, 2.5, 3.0, 0.0}}},
        {"pitches outside the capture range and muted notes",
         [](FakeReaper& r) {
             // 59 and 84 fall just outside the range and 70 is muted, while 60 and 83 show that
             // both limits are included. 83 is listed before 60 but comes back after it: notes
             // with the same start are ordered by pitch.
             r.items = {midiItem(1.0, 4.0, {{59, 0, 1}, {84, 0, 1}, {70, 0, 1, true}, {83, 0, 1}, {60, 0, 1}})};
         },
         {{60, 2.0, 3.0, 0.0}, {83, 2.0, 3.0, 0.0}}},
        {"bar starts from the time map", [](FakeReaper& r) { r.items = {midiItem(2.0, 4.0, {{60, 1.0, 2.0}})}; },
         {{60, 5.0, 6.0, 4.0}}},
        {"a looped item in quarter notes", [](FakeReaper& r) { r.items = {loopedItem(2.0, true)}; },
         {{60, 0, 0.25, 0}, {60, 2, 2.25, 0}, {60, 4, 4.25, 4}, {60, 6, 6.25, 4}}},
        {"the play rate shortens the loop",
         [](FakeReaper& r) {
             // A source of 4 quarter notes at rate 2 lasts 2, so the repeats match those of the 2
             // quarter note source above. The note keeps its length of 0.25.
             r.items = {loopedItem(4.0, true)};
             r.items[0].take->playRate = 2.0;
         },
         {{60, 0, 0.25, 0}, {60, 2, 2.25, 0}, {60, 4, 4.25, 4}, {60, 6, 6.25, 4}}},
        {"a play rate of 0 counts as 1",
         [](FakeReaper& r) {
             // With rate 1 the source keeps its 4 quarter notes and fits twice into the item's 8,
             // at 0 and 4.
             r.items = {loopedItem(4.0, true)};
             r.items[0].take->playRate = 0.0;
         },
         {{60, 0, 0.25, 0}, {60, 4, 4.25, 4}}},
        // Seconds 0, 1, 2 and 3 fall on quarter notes 0, 2, 4 and 5 once the tempo halves at 2 s.
        {"a looped item in seconds is looped before it is converted",
         [](FakeReaper& r) {
             // The note lasts 0.125 s, which is 0.25 quarter notes at 120 bpm but 0.125 at 60 bpm,
             // hence the ends 4.125 and 5.125. Looping in quarter notes with a fixed period of 2
             // would put the last repeat at 6 instead of 5.
             r.tempoMap = {{0.0, 120.0, 4, 4}, {2.0, 60.0, 4, 4}};
             r.items = {loopedItem(1.0, false)};
         },
         {{60, 0, 0.25, 0}, {60, 2, 2.25, 0}, {60, 4, 4.125, 4}, {60, 5, 5.125, 4}}},
        {"a source without length does not loop",
         [](FakeReaper& r) { r.items = {loopedItem(0.0, true)}; },
         {{60, 0, 0.25, 0}}},
        {"items without notes and the notes of later items",
         [](FakeReaper& r) { r.items = {midiItem(0.0, 1.0, {}), plainItem()}; },
         {{60, 2.5, 3.0, 0.0}}},
        {"no track", [](FakeReaper& r) {
             // The items stay in place, so the empty result comes from the missing track alone.
             r.hasTrack = false;
             r.items = {plainItem()};
         },
         {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case, so no scene inherits another's tempo map, mode or items.
        FakeReaper reaper;
        c.scene(reaper);
        const NoteTimeline t = readTimeline(boundTo(reaper), 60, 83);
        // Stops here on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(c.notes.size(), t.notes.size()) << describe(t);
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(c.notes[i].pitch, t.notes[i].pitch) << i;
            // A tolerance is needed because positions pass through seconds and back.
            EXPECT_NEAR(c.notes[i].start, t.notes[i].start, 1e-9) << i;
            EXPECT_NEAR(c.notes[i].end, t.notes[i].end, 1e-9) << i;
            EXPECT_NEAR(c.notes[i].barStart, t.notes[i].barStart, 1e-9) << i;
        }
    }
}

TEST(ReadTimeline, AnUnboundTableReadsNothing)
{
    FakeReaper reaper;
    reaper.items = {plainItem()};
    EXPECT_TRUE(readTimeline(ReaperApi(), 60, 83).notes.empty());
    // Not 0: the poller holds 0 while it has no signature, so a real result must differ from that.
    EXPECT_EQ(1u, timelineSignature(ReaperApi(), 60, 83));
    EXPECT_EQ(0, reaper.calls("CountTrackMediaItems"));
}

// One edit to the scene or, through the references, to the captured pitch range.
struct Change {
    std::string name;
    std::function<void(FakeReaper&, int& lo, int& hi)> change;
};

// One plain and one looped item, so that inputs which matter only to loops, such as the source
// length, take part as well.
void scene(FakeReaper& r)
{
    r.items = {plainItem(), loopedItem(2.0, true)};
}

TEST(TimelineSignature, ChangesWithEverythingTheReaderReads)
{
    // Each row changes a single input, so a failure names what the signature misses. The added
    // tempo marker sits at 8 s, after both items have ended at 5 s and 4 s, and still has to
    // count.
    const Change changes[] = {
        {"a note moves", [](FakeReaper& r, int&, int&) { r.items[0].take->notes[0].startQN = 0.75; }},
        {"a note is muted", [](FakeReaper& r, int&, int&) { r.items[0].take->notes[0].muted = true; }},
        {"a note is added", [](FakeReaper& r, int&, int&) { r.items[1].take->notes.push_back({61, 1, 2}); }},
        {"an item moves", [](FakeReaper& r, int&, int&) { r.items[0].position = 1.5; }},
        {"an item is shortened", [](FakeReaper& r, int&, int&) { r.items[0].length = 3.0; }},
        {"an item is muted", [](FakeReaper& r, int&, int&) { r.items[0].mute = true; }},
        {"an item stops looping", [](FakeReaper& r, int&, int&) { r.items[1].loopSource = false; }},
        {"an item's lane", [](FakeReaper& r, int&, int&) { r.items[0].lanePlays = 0.0; }},
        {"the play rate", [](FakeReaper& r, int&, int&) { r.items[1].take->playRate = 1.5; }},
        {"the take's start offset", [](FakeReaper& r, int&, int&) { r.items[1].take->startOffset = 0.5; }},
        {"the source length", [](FakeReaper& r, int&, int&) { r.items[1].take->sourceLength = 3.0; }},
        {"the source length's unit", [](FakeReaper& r, int&, int&) { r.items[1].take->lengthIsQN = false; }},
        {"the take is no longer MIDI", [](FakeReaper& r, int&, int&) { r.items[0].take->midi = false; }},
        {"the take is gone", [](FakeReaper& r, int&, int&) { r.items[0].take.reset(); }},
        {"an item is removed", [](FakeReaper& r, int&, int&) { r.items.pop_back(); }},
        {"the track's lane mode", [](FakeReaper& r, int&, int&) { r.freeMode = 2.0; }},
        {"the tempo", [](FakeReaper& r, int&, int&) { r.tempoMap[0].bpm = 90.0; }},
        {"the time signature", [](FakeReaper& r, int&, int&) { r.tempoMap[0].numerator = 3; }},
        {"a tempo marker is added", [](FakeReaper& r, int&, int&) { r.tempoMap.push_back({8.0, 100.0, 4, 4}); }},
        {"the lowest captured note", [](FakeReaper&, int& lo, int&) { lo = 59; }},
        {"the highest captured note", [](FakeReaper&, int&, int& hi) { hi = 84; }},
        {"the track is gone", [](FakeReaper& r, int&, int&) { r.hasTrack = false; }},
    };
    for (const Change& c : changes) {
        FakeReaper reaper;
        scene(reaper);
        int lo = 60;
        int hi = 83;
        const uint64_t before = timelineSignature(boundTo(reaper), lo, hi);
        // 0 is the poller's mark for no signature yet, so a real track must not produce it.
        EXPECT_NE(0u, before);
        c.change(reaper, lo, hi);
        EXPECT_NE(before, timelineSignature(boundTo(reaper), lo, hi)) << c.name;
    }
}

TEST(TimelineSignature, IsTheSameForTheSameTrackWhateverElseChanged)
{
    FakeReaper reaper;
    scene(reaper);
    const ReaperApi api = boundTo(reaper);
    const uint64_t before = timelineSignature(api, 60, 83);
    // The project's change count moves with edits anywhere, so including it would force a full
    // read after changes to other tracks.
    reaper.changeCount += 5;
    EXPECT_EQ(before, timelineSignature(api, 60, 83));
}

// REAPER may fill the whole buffer; only its 128 bytes count (the sanitizer build sees any read past them).
TEST(TimelineSignature, ReadsTheNotesHashWithinItsBuffer)
{
    FakeReaper reaper;
    reaper.items = {plainItem()};
    const ReaperApi api = boundTo(reaper);
    // Gives the take another hash text and signs again; the table reads the fake live, so it need
    // not be bound anew.
    const auto signatureWithHash = [&](const std::string& text) {
        reaper.items[0].take->hashText = text;
        return timelineSignature(api, 60, 83);
    };
    // Exactly the buffer's size, which leaves no room for a terminating zero.
    const std::string full(128, 'a');
    // The two texts differ only after byte 128, so they must look alike.
    EXPECT_EQ(signatureWithHash(full), signatureWithHash(full + "bcd"));
    // These differ in the last byte of the buffer, index 127, which shows that the limit does not
    // cut one byte too many.
    EXPECT_NE(signatureWithHash(full), signatureWithHash(std::string(127, 'a') + "b"));
    // One byte shorter: the length counts too, not just the bytes in common.
    EXPECT_NE(signatureWithHash(full), signatureWithHash(std::string(127, 'a')));
    EXPECT_NE(signatureWithHash(""), signatureWithHash("x"));
}

} // namespace
} // namespace cpn::test
