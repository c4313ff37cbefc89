/*
 * Checks the Document setters for kit lanes, patterns and project options, the two clearing edits,
 * cutUtf8, and what mirrorHost and setProject do to the history. An EditCase row runs one edit and
 * compares the whole project with an expected copy, so a setter that touches a second field fails
 * too. Setters return whether something changed; a refused value and a value already held both
 * give false. A row without an arrange function starts from the default project, so its "same"
 * value is the default.
 */
#include "tests/model/EditCase.h"

#include "base/Utf8Cut.h"

#include <cmath>
#include <limits>
#include <vector>

namespace cpn {
namespace {

using testing_support::EditCase;
using testing_support::onStep;
using testing_support::runEditCase;
using testing_support::shownLane;

// The index is used as it stands, so call this only while a pattern is shown; after
// hideShownPattern the -1 would turn into a huge size_t.
Pattern& shownPattern(Project& project)
{
    return project.patterns[size_t(project.shownPattern)];
}

void hideShownPattern(Project& project)
{
    project.shownPattern = -1;
}

TEST(Utf8Cut, CutsBytesAtACharacterBoundary)
{
    struct Case {
        std::string text;
        size_t limit;
        std::string expected;
    };
    // The limit counts bytes. In the third row the two-byte character starts at byte 11 and would
    // end at 13, so it is dropped whole and 11 bytes stay; one row later it starts right at the
    // limit. Two four-byte characters with a limit of 6 leave the first one. Continuation bytes
    // alone offer no boundary but the start, so nothing is left. The strings with a zero byte are
    // built with a length, as a plain literal would end there.
    const std::vector<Case> cases = {
        {"abcdefghijklmn", 12, "abcdefghijkl"},
        {"abcdefghijkl", 12, "abcdefghijkl"},
        {"abcdefghijk\xC3\xA9", 12, "abcdefghijk"},
        {"abcdefghijkl\xC3\xA9", 12, "abcdefghijkl"},
        {"abcdefghijklmn\xE2\x82\xAC", 16, "abcdefghijklmn"},
        {"\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5", 6, "\xF0\x9F\x8E\xB5"},
        {"\x80\x80\x80", 2, ""},
        {"", 12, ""},
        {std::string("a\0b", 3), 2, std::string("a\0", 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, cutUtf8(c.text, c.limit)) << c.text;
}

// Notes outside 0 to 127 are refused, while a shift is clamped: 75 gives 50 and minus infinity
// gives -50. NaN cannot be clamped and is refused. Names are cut to 12 bytes first and compared
// afterwards, which is why a longer text starting with the stored 12 letters is no change.
TEST(DocumentKitLanes, Setters)
{
    // Muting and soloing touch the lane's own bit of a mask: lane 15 is 1u << 15, and unmuting
    // lane 1 in 0b1010 leaves 0b1000. Asking for the state a bit already has gives false.
    const std::vector<EditCase> cases = {
        {"note", {}, [](Document& d) { return d.setLaneNote(3, 0); }, true, [](Project& p) { p.lanes[3].note = 0; }},
        {"same note", {}, [](Document& d) { return d.setLaneNote(3, 39); }, false},
        {"note 128", {}, [](Document& d) { return d.setLaneNote(3, 128); }, false},
        {"note -1", {}, [](Document& d) { return d.setLaneNote(3, -1); }, false},
        {"note on lane 16", {}, [](Document& d) { return d.setLaneNote(16, 40); }, false},
        {"name of 14 letters", {}, [](Document& d) { return d.setLaneName(0, "abcdefghijklmn"); }, true,
         [](Project& p) { p.lanes[0].name = "abcdefghijkl"; }},
        {"name cut before a split character", {}, [](Document& d) { return d.setLaneName(0, "abcdefghijk\xC3\xA9"); },
         true, [](Project& p) { p.lanes[0].name = "abcdefghijk"; }},
        {"name neither trimmed nor checked", {}, [](Document& d) { return d.setLaneName(7, " \x01 "); }, true,
         [](Project& p) { p.lanes[7].name = " \x01 "; }},
        {"same name after the cut", [](Project& p) { p.lanes[0].name = "abcdefghijkl"; },
         [](Document& d) { return d.setLaneName(0, "abcdefghijklXYZ"); }, false},
        {"empty name", {}, [](Document& d) { return d.setLaneName(0, ""); }, true,
         [](Project& p) { p.lanes[0].name = ""; }},
        {"name on lane -1", {}, [](Document& d) { return d.setLaneName(-1, "x"); }, false},
        {"shift 75 gives 50", {}, [](Document& d) { return d.setLaneShift(0, 75.0); }, true,
         [](Project& p) { p.lanes[0].shiftMs = 50.0; }},
        {"shift -12.25", {}, [](Document& d) { return d.setLaneShift(0, -12.25); }, true,
         [](Project& p) { p.lanes[0].shiftMs = -12.25; }},
        {"shift -infinity gives -50", {},
         [](Document& d) { return d.setLaneShift(0, -std::numeric_limits<double>::infinity()); }, true,
         [](Project& p) { p.lanes[0].shiftMs = -50.0; }},
        {"shift NaN", {}, [](Document& d) { return d.setLaneShift(0, std::nan("")); }, false},
        {"same shift", {}, [](Document& d) { return d.setLaneShift(0, 0.0); }, false},
        {"mute", {}, [](Document& d) { return d.setLaneMuted(15, true); }, true,
         [](Project& p) { p.muted = 1u << 15; }},
        {"mute again", [](Project& p) { p.muted = 1u << 15; }, [](Document& d) { return d.setLaneMuted(15, true); },
         false},
        {"unmute keeps the other bits", [](Project& p) { p.muted = 0b1010; },
         [](Document& d) { return d.setLaneMuted(1, false); }, true, [](Project& p) { p.muted = 0b1000; }},
        {"solo", {}, [](Document& d) { return d.setLaneSoloed(0, true); }, true, [](Project& p) { p.soloed = 1; }},
        {"unsolo a lane not soloed", {}, [](Document& d) { return d.setLaneSoloed(0, false); }, false},
        {"solo lane 16", {}, [](Document& d) { return d.setLaneSoloed(16, true); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

// The name limit is 16 bytes here: fourteen letters and a three-byte character make 17, so the
// character goes and 14 bytes stay. next takes -1 to 127 and may name the shown pattern itself, 60
// by default; master takes 0 to 64. Numbers beyond are refused, not clamped.
TEST(DocumentPatternSettings, Setters)
{
    // The rows without a shown pattern give no expect function: the shownPattern helper could not
    // index such a project, which must come out untouched.
    const std::vector<EditCase> cases = {
        {"name cut before a three-byte character", {},
         [](Document& d) { return d.setPatternName("abcdefghijklmn\xE2\x82\xAC"); }, true,
         [](Project& p) { shownPattern(p).name = "abcdefghijklmn"; }},
        {"name of 16 bytes", {}, [](Document& d) { return d.setPatternName("0123456789abcdef"); }, true,
         [](Project& p) { shownPattern(p).name = "0123456789abcdef"; }},
        {"same name", {}, [](Document& d) { return d.setPatternName(""); }, false},
        {"next -1 is the default", {}, [](Document& d) { return d.setPatternNext(-1); }, false},
        {"next itself", {}, [](Document& d) { return d.setPatternNext(60); }, true,
         [](Project& p) { shownPattern(p).next = 60; }},
        {"next 127", {}, [](Document& d) { return d.setPatternNext(127); }, true,
         [](Project& p) { shownPattern(p).next = 127; }},
        {"next -2", {}, [](Document& d) { return d.setPatternNext(-2); }, false},
        {"next 128", {}, [](Document& d) { return d.setPatternNext(128); }, false},
        {"master 64", {}, [](Document& d) { return d.setPatternLength(64); }, true,
         [](Project& p) { shownPattern(p).master = 64; }},
        {"master 65", {}, [](Document& d) { return d.setPatternLength(65); }, false},
        {"master -1", {}, [](Document& d) { return d.setPatternLength(-1); }, false},
        {"master 0 is the default", {}, [](Document& d) { return d.setPatternLength(0); }, false},
        {"master without a shown pattern", hideShownPattern, [](Document& d) { return d.setPatternLength(8); },
         false},
        {"name without a shown pattern", hideShownPattern, [](Document& d) { return d.setPatternName("x"); },
         false},
        {"next without a shown pattern", hideShownPattern, [](Document& d) { return d.setPatternNext(3); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentPatternSettings, ClearPatternKeepsOnlyTheName)
{
    // A pattern that differs from the default by its name alone has nothing to clear, so the
    // result is false.
    const std::vector<EditCase> cases = {
        {"only a name", [](Project& p) { shownPattern(p).name = "Groove"; },
         [](Document& d) { return d.clearPattern(); }, false},
        {"options and the shown pattern stay, the rest goes",
         [](Project& p) {
             Pattern& pattern = shownPattern(p);
             pattern.name = "Groove";
             pattern.next = 3;
             pattern.master = 12;
             // Step 63 lies past the default length of 16, so clearing has to reach steps outside
             // the lane's length as well.
             pattern.lanes[9].steps[63] = onStep(5);
             pattern.lanes[2].direction = Direction::Reverse;
         },
         [](Document& d) { return d.clearPattern(); }, true,
         [](Project& p) {
             // The order counts: assigning a new Pattern wipes the name, so the name is put back
             // after it.
             shownPattern(p) = Pattern{};
             shownPattern(p).name = "Groove";
         }},
        {"without a shown pattern", hideShownPattern, [](Document& d) { return d.clearPattern(); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentProjectSettings, Setters)
{
    // Numbers outside a range are refused. Starting from swing 40 shows that 101 is neither taken
    // nor clamped to 100. The capture start may reach the end but not pass it: with the default
    // end 83 is accepted and 84 refused. Unknown enum values, cast from plain numbers, are refused
    // as well.
    const std::vector<EditCase> cases = {
        {"swing 100", {}, [](Document& d) { return d.setSwing(100); }, true, [](Project& p) { p.swing = 100; }},
        {"swing 101", [](Project& p) { p.swing = 40; }, [](Document& d) { return d.setSwing(101); }, false},
        {"swing -1", {}, [](Document& d) { return d.setSwing(-1); }, false},
        {"channel 16", {}, [](Document& d) { return d.setMidiChannel(16); }, true,
         [](Project& p) { p.midiChannel = 16; }},
        {"channel 0", {}, [](Document& d) { return d.setMidiChannel(0); }, false},
        {"channel 17", {}, [](Document& d) { return d.setMidiChannel(17); }, false},
        {"same channel", {}, [](Document& d) { return d.setMidiChannel(10); }, false},
        {"capture from 83 leaves one note", {}, [](Document& d) { return d.setCaptureFrom(83); }, true,
         [](Project& p) { p.captureFrom = 83; }},
        {"capture from 84", {}, [](Document& d) { return d.setCaptureFrom(84); }, false},
        {"capture from -1", {}, [](Document& d) { return d.setCaptureFrom(-1); }, false},
        {"capture to 59", {}, [](Document& d) { return d.setCaptureTo(59); }, false},
        {"capture to 128", {}, [](Document& d) { return d.setCaptureTo(128); }, false},
        {"capture moved past its end in two calls", {},
         [](Document& d) { return d.setCaptureTo(100) && d.setCaptureFrom(90); }, true,
         [](Project& p) {
             // The end has to move first: against the default end a start of 90 would be refused,
             // as 84 already is. The && runs the calls in that order and stops if the first one
             // fails.
             p.captureFrom = 90;
             p.captureTo = 100;
         }},
        {"pass-through off", {}, [](Document& d) { return d.setPassThrough(false); }, true,
         [](Project& p) { p.passThrough = false; }},
        {"pass-through on again", {}, [](Document& d) { return d.setPassThrough(true); }, false},
        {"note-start lookup off", {}, [](Document& d) { return d.setNoteStartLookup(false); }, true,
         [](Project& p) { p.noteStartLookup = false; }},
        {"latch", {}, [](Document& d) { return d.setTriggerMode(TriggerMode::Latch); }, true,
         [](Project& p) { p.triggerMode = TriggerMode::Latch; }},
        {"trigger mode 2", {}, [](Document& d) { return d.setTriggerMode(TriggerMode(2)); }, false},
        {"restart at the trigger", {}, [](Document& d) { return d.setPatternStart(PatternStart::Trigger); }, true,
         [](Project& p) { p.patternStart = PatternStart::Trigger; }},
        {"pattern start 7", {}, [](Document& d) { return d.setPatternStart(PatternStart(7)); }, false},
        {"short notes", {}, [](Document& d) { return d.setNoteLength(NoteLength::Short); }, true,
         [](Project& p) { p.noteLength = NoteLength::Short; }},
        {"note length 255", {}, [](Document& d) { return d.setNoteLength(NoteLength(255)); }, false},
        {"same note length", {}, [](Document& d) { return d.setNoteLength(NoteLength::Hold); }, false},
        {"16 visible lanes", {}, [](Document& d) { return d.setVisibleLanes(16); }, true,
         [](Project& p) { p.visibleLanes = 16; }},
        {"0 visible lanes", {}, [](Document& d) { return d.setVisibleLanes(0); }, false},
        {"17 visible lanes", {}, [](Document& d) { return d.setVisibleLanes(17); }, false},
        {"show pattern 0", {}, [](Document& d) { return d.setShownPattern(0); }, true,
         [](Project& p) { p.shownPattern = 0; }},
        {"show pattern 127", {}, [](Document& d) { return d.setShownPattern(127); }, true,
         [](Project& p) { p.shownPattern = 127; }},
        {"show pattern 128", {}, [](Document& d) { return d.setShownPattern(128); }, false},
        {"show pattern -1", {}, [](Document& d) { return d.setShownPattern(-1); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentProjectSettings, MirrorHostWritesTheCurrentEntryWithoutAStep)
{
    Document document;
    document.setStepOn(0, 0, true, 100);
    document.commitEdit();
    // One committed edit gives entries 0 and 1, with 1 current. This copy of entry 0 is taken
    // before mirroring, to show later that mirroring leaves it alone.
    const Project firstEntry = Document::rebuild(document.history.at(0));

    // Swing is clamped here, 150 to 100, where setSwing refuses it.
    EXPECT_TRUE(document.mirrorHost(150, 0b101, 0x30002));
    EXPECT_EQ(100, document.project.swing);
    EXPECT_EQ(0b101u, document.project.muted);
    // The stored texts hold 16 lanes, so wider host bits are dropped.
    EXPECT_EQ(2u, document.project.soloed);
    // Mirroring rewrites the current entry in place: no entry is added and both ids stay, yet
    // entry 1 must rebuild to the changed project.
    EXPECT_EQ(2u, document.history.size());
    EXPECT_EQ(1u, document.currentId);
    EXPECT_EQ(2u, document.nextId);
    EXPECT_TRUE(Document::rebuild(document.history.at(1)) == document.project);
    EXPECT_TRUE(Document::rebuild(document.history.at(0)) == firstEntry);

    EXPECT_FALSE(document.mirrorHost(100, 0b101, 2));
    // Change is judged after clamping and dropping bits: 101 becomes 100 and 0x10005 becomes
    // 0b101, both already held.
    EXPECT_FALSE(document.mirrorHost(101, 0x10005, 2));
    EXPECT_TRUE(document.mirrorHost(-3, 0b101, 2));
    EXPECT_EQ(0, document.project.swing);

    // Going to entry 0 and back takes the values from entry 1, so they must have been stored there
    // and not just in the live project.
    ASSERT_TRUE(document.restoreEdit(0));
    ASSERT_TRUE(document.restoreEdit(1));
    EXPECT_EQ(0, document.project.swing);
    EXPECT_EQ(0b101u, document.project.muted);
    EXPECT_EQ(2u, document.project.soloed);
}

TEST(DocumentWholeProject, ClearKitKeepsTheTriggerOptionsAndTheShownPattern)
{
    // Swing counts as part of the kit and goes back to 0, while the channel stays at 5 like the
    // other options.
    const std::vector<EditCase> cases = {
        {"default project", {}, [](Document& d) { return d.clearKit(); }, false},
        {"channel 5 and swing 30",
         [](Project& p) {
             p.midiChannel = 5;
             p.swing = 30;
         },
         [](Document& d) { return d.clearKit(); }, true, [](Project& p) { p.swing = 0; }},
        {"options and the shown pattern stay, the rest goes",
         [](Project& p) {
             p.triggerMode = TriggerMode::Latch;
             p.patternStart = PatternStart::Trigger;
             p.noteLength = NoteLength::Short;
             p.captureFrom = 10;
             p.captureTo = 20;
             p.passThrough = false;
             p.noteStartLookup = false;
             p.shownPattern = 3;
             // The fields from here on are the ones clearing resets. Those set above must survive,
             // since the expected project is a copy that still holds them.
             p.visibleLanes = 12;
             p.muted = 7;
             p.soloed = 9;
             p.lanes[2].name = "Rim";
             p.lanes[15].note = 99;
             p.patterns[100].name = "Fill";
         },
         [](Document& d) { return d.clearKit(); }, true,
         [](Project& p) {
             p.visibleLanes = 6;
             p.muted = 0;
             p.soloed = 0;
             p.lanes[2].name = "Clap";
             // The default note of a lane is 36 plus its index, hence 51 for lane 15.
             p.lanes[15].note = 51;
             p.patterns[100].name = "";
         }},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentWholeProject, SetProjectStartsAFreshHistory)
{
    Document document;
    document.setSwing(20);
    document.commitEdit();
    // A second commit without a change still adds an entry, so the history holds ids 0 to 2 and a
    // restart with entry 0 alone can be told from what was there.
    document.commitEdit();
    Project replacement;
    replacement.visibleLanes = 9;
    replacement.patterns[5].master = 7;

    document.setProject(replacement);
    EXPECT_TRUE(document.project == replacement);
    ASSERT_EQ(1u, document.history.size());
    EXPECT_EQ(0u, document.history.begin()->first);
    EXPECT_EQ(0u, document.currentId);
    EXPECT_EQ(1u, document.nextId);
    EXPECT_TRUE(Document::rebuild(document.history.at(0)) == replacement);
}

} // namespace
} // namespace cpn
