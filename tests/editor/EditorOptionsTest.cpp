/*
 * Pins how the editor reads, limits, steps, stores and displays its numbered options. Ids 0 to 10
 * are the panel's fields, of which 8 to 10 are editor settings and the rest project data; 100 and
 * 101 belong to the lane in optionLane, 102 and 103 to the shown pattern. A typed entry goes from
 * takeOptionEntryRequest, which notes the pattern it was opened on, to finishOptionEntry, which
 * parses and stores it. Project changes are counted as steps, while settings changes are written
 * out and add no step.
 */
#include "tests/editor/EditorHarness.h"

#include "editor/logic/OptionFields.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

using Prepare = std::function<void(EditorHarness&)>;

// Leaves the harness as built, so rows using it also pin the defaults: channel 10, capture range
// 60 to 83, and names in which 60 is C4.
const Prepare kDefaults = [](EditorHarness&) {};

TEST(EditorOptions, Texts)
{
    // Two rows show limits applied on reading: a stored length of 99 is shown as 64, and
    // optionLane 40 reads lane 15. Id 55 has no field of its own and falls through to the capture
    // high end, hence B5.
    struct Case {
        const char* name;
        Prepare setup;
        int id;
        const char* text;
    } cases[] = {
        {"channel", kDefaults, 0, "10"},
        {"capture low", kDefaults, 1, "C4"},
        {"capture high", kDefaults, 2, "B5"},
        {"capture low, C3 names", [](EditorHarness& h) { h.ed.setSettings({true, true, 100}); }, 1, "C3"},
        {"pass notes", kDefaults, 3, "On"},
        {"pass notes off", [](EditorHarness& h) { h.doc.project.passThrough = false; }, 3, "Off"},
        {"gate", kDefaults, 4, "Gate"},
        {"latch", [](EditorHarness& h) { h.doc.project.triggerMode = TriggerMode::Latch; }, 4, "Latch"},
        {"bar", kDefaults, 5, "Bar-aligned"},
        {"trigger", [](EditorHarness& h) { h.doc.project.patternStart = PatternStart::Trigger; }, 5, "Restart at trigger"},
        {"hold", kDefaults, 6, "Hold until next hit"},
        {"short", [](EditorHarness& h) { h.doc.project.noteLength = NoteLength::Short; }, 6, "Short gate"},
        {"sync", [](EditorHarness& h) { h.doc.project.noteStartLookup = false; }, 7, "Off"},
        {"note names", kDefaults, 8, "C4 = 60"},
        {"note names C3", [](EditorHarness& h) { h.ed.settings.noteNamesC3 = true; }, 8, "C3 = 60"},
        {"hints", [](EditorHarness& h) { h.ed.settings.hints = false; }, 9, "Off"},
        {"zoom", [](EditorHarness& h) { h.ed.settings.defaultZoom = 125; }, 10, "125%"},
        {"lane length", [](EditorHarness& h) { h.ed.optionLane = 3, h.lane(3).length = 99; }, 100, "64"},
        {"lane length, lane clamped", [](EditorHarness& h) { h.ed.optionLane = 40, h.lane(15).length = 7; }, 100, "7"},
        {"lane note", [](EditorHarness& h) { h.ed.optionLane = 1; }, 101, "C#2"},
        {"auto length", kDefaults, 102, "auto"},
        {"max length", [](EditorHarness& h) { h.shown().master = 32; }, 102, "32"},
        {"no next", kDefaults, 103, "none"},
        {"next", [](EditorHarness& h) { h.shown().next = 72; }, 103, "C5"},
        // A chain to a note below the capture range plays: its name is shown, not "none".
        {"next below the range", [](EditorHarness& h) { h.shown().next = 59; }, 103, "B3"},
        {"next zero", [](EditorHarness& h) { h.shown().next = 0; }, 103, "C-1"},
        {"any other id", kDefaults, 55, "B5"},
    };
    // The setSettings row switches note naming to C3 = 60, and later rows expect C4 names again,
    // so they rely on a new harness starting with the default naming.
    for (const Case& c : cases) {
        EditorHarness h;
        c.setup(h);
        EXPECT_EQ(h.ed.optionText(c.id), c.text) << c.name;
    }
}

TEST(EditorOptions, ValuesClampsAndSteps)
{
    EditorHarness h;
    EXPECT_EQ(h.ed.optionValue(103), 59); // repeating itself reads as one below the range
    h.shown().next = 20;
    EXPECT_EQ(h.ed.optionValue(103), 20);

    // The capture ends limit each other: a low end of 90 stops at the high end 83, and a high end
    // of 59 stops at the low end 60. The next pattern may go down to 59, one below the range,
    // because that value stands for none. Id 7 is no number field and is treated as the capture
    // high end, so 10 becomes 60.
    struct Clamp {
        int id, v, clamped;
    } clamps[] = {{0, 0, 1},     {0, 17, 16},    {1, -4, 0},      {1, 90, 83},     {2, 59, 60},    {2, 128, 127},
                  {10, 70, 75},  {10, 250, 200}, {100, 0, 1},     {100, 65, 64},   {101, -1, 0},   {101, 130, 127},
                  {102, -1, 0},  {102, 65, 64},  {103, 50, 59},   {103, 90, 83},   {7, 10, 60}};
    for (const Clamp& c : clamps)
        EXPECT_EQ(h.ed.clampOption(c.id, c.v), c.clamped) << c.id << " " << c.v;

    // Zoom moves along multiples of 5, and a value in between first goes to the neighbour in the
    // direction of travel: 103 with -2 goes to 100, then 95, and 77 with +2 goes to 80, then 85. A
    // delta of 0 leaves 77 as it is. Stepping applies no limits, as 75 to 70 and 64 to 65 show;
    // clampOption has those.
    struct StepCase {
        int id, v, delta, result;
    } stepCases[] = {{10, 100, 1, 105}, {10, 103, -2, 95}, {10, 77, 1, 80},  {10, 77, -1, 75},  {10, 77, 2, 85},
                     {10, 75, -1, 70},  {10, 77, 0, 77},   {0, 5, 3, 8},     {103, 59, -1, 58}, {100, 64, 1, 65}};
    for (const StepCase& c : stepCases)
        EXPECT_EQ(h.ed.stepOption(c.id, c.v, c.delta), c.result) << c.id << " " << c.v << " " << c.delta;
}

TEST(EditorOptions, SetOptionRefusesOutsideItsLimits)
{
    // Out-of-range values are refused and the old value stays, except for lane length, where 100
    // is accepted and stored as 64. The next pattern may lie above the capture range here, so 127
    // is taken, although clampOption stops at 83 and a typed 84 is refused.
    struct Case {
        const char* name;
        int id, v;
        bool changed;
        int stored; // optionValue afterwards
        // The exact log after the call. It holds no commit even for accepted project values, so
        // setOption by itself makes no step.
        std::vector<std::string> log;
    } cases[] = {
        {"channel", 0, 16, true, 16, {}},
        {"channel too high", 0, 17, false, 10, {}},
        {"capture low above high", 1, 84, false, 60, {}},
        {"capture low", 1, 0, true, 0, {}},
        {"capture high below low", 2, 59, false, 83, {}},
        {"an unnamed id is the capture high end", 55, 90, true, 90, {}},
        {"zoom", 10, 150, true, 150, {"settings"}},
        {"zoom unchanged", 10, 100, false, 100, {}},
        // A zoom outside 75 to 200 would make the settings file unreadable.
        {"zoom too low", 10, 74, false, 100, {}},
        {"zoom too high", 10, 201, false, 100, {}},
        {"lane length publishes", 100, 100, true, 64, {"publish"}},
        {"lane note auditions", 101, 40, true, 40, {"audition 40 100"}},
        {"lane note too high", 101, 128, false, 37, {}},
        {"max length", 102, 8, true, 8, {}},
        {"max length too high", 102, 65, false, 0, {}},
        {"next", 103, 60, true, 60, {}},
        {"one below the range on none already", 103, 59, false, 59, {}},
        {"next far below the range", 103, 58, false, 59, {}},
        {"next above the range", 103, 127, true, 127, {}},
    };
    for (const Case& c : cases) {
        EditorHarness h;
        // Lane 1 starts at note 37, so the refused 128 reading back as 37 also shows that id 101
        // follows optionLane and not lane 0.
        h.ed.optionLane = 1;
        EXPECT_EQ(h.ed.setOption(c.id, c.v), c.changed) << c.name;
        EXPECT_EQ(h.ed.optionValue(c.id), c.stored) << c.name;
        EXPECT_EQ(h.log, c.log) << c.name;
    }
    // Storing 59 over a real next of 70 must write -1. Kept as 59 it would become a chain to note
    // 59, which is a valid next of its own.
    EditorHarness h;
    h.shown().next = 70;
    ASSERT_TRUE(h.ed.setOption(103, 59));
    EXPECT_EQ(h.shown().next, -1);
    EXPECT_EQ(h.steps(), 0);
}

TEST(EditorOptions, TypedEntries)
{
    // Blanks around a number are ignored, but length counts: 0012 is refused for a lane length
    // although 12 would fit. Notes can be typed by name, following the current naming, so C4 means
    // 72 once C3 is 60; the channel takes numbers only. An unchanged project value answers false,
    // whereas an unchanged zoom answers true.
    struct Case {
        const char* name;
        Prepare setup;
        int id;
        const char* text;
        bool accepted;
        int value; // optionValue afterwards
        int steps;
    } cases[] = {
        {"channel between blanks", kDefaults, 0, " 12 ", true, 12, 1},
        {"channel unchanged", kDefaults, 0, "10", false, 10, 0},
        {"channel too high", kDefaults, 0, "17", false, 10, 0},
        {"channel by name", kDefaults, 0, "C#-1", false, 10, 0},
        {"channel zero", kDefaults, 0, "0", false, 10, 0},
        {"capture low by name", kDefaults, 1, "C3", true, 48, 1},
        {"capture low above high", kDefaults, 1, "84", false, 60, 0},
        {"capture high", kDefaults, 2, "127", true, 127, 1},
        {"capture high below low", kDefaults, 2, "59", false, 83, 0},
        {"capture high, C3 names", [](EditorHarness& h) { h.ed.setSettings({true, true, 100}); }, 2, "C4", true, 72, 1},
        {"zoom with a per-cent sign", kDefaults, 10, "150 %", true, 150, 0},
        {"zoom unchanged is accepted", kDefaults, 10, " 100%", true, 100, 0},
        {"zoom too low", kDefaults, 10, "70%", false, 100, 0},
        {"zoom too long", kDefaults, 10, "1000", false, 100, 0},
        {"zoom not a number", kDefaults, 10, "1e2", false, 100, 0},
        {"lane length", kDefaults, 100, " 12 ", true, 12, 1},
        {"lane length zero", kDefaults, 100, "0", false, 16, 0},
        {"lane length too long", kDefaults, 100, "65", false, 16, 0},
        {"lane length four digits", kDefaults, 100, "0012", false, 16, 0},
        {"lane note by name", kDefaults, 101, "D2", true, 38, 1},
        {"lane note too high", kDefaults, 101, "200", false, 36, 0},
        {"lane note unchanged", kDefaults, 101, "C2", false, 36, 0},
        {"max length", kDefaults, 102, "16", true, 16, 1},
        {"max length 0", [](EditorHarness& h) { h.shown().master = 16; }, 102, "0", true, 0, 1},
        {"max length Auto", [](EditorHarness& h) { h.shown().master = 16; }, 102, "Auto", true, 0, 1},
        {"max length blank", [](EditorHarness& h) { h.shown().master = 16; }, 102, "  ", true, 0, 1},
        {"max length AUTO", [](EditorHarness& h) { h.shown().master = 16; }, 102, "AUTO", false, 16, 0},
        {"max length too long", kDefaults, 102, "65", false, 0, 0},
        {"next by name", kDefaults, 103, "C5", true, 72, 1},
        {"next none", [](EditorHarness& h) { h.shown().next = 72; }, 103, "None", true, 59, 1},
        {"next none when none", kDefaults, 103, "none", false, 59, 0},
        {"next one below the range", [](EditorHarness& h) { h.shown().next = 72; }, 103, "59", true, 59, 1},
        {"next above the range", kDefaults, 103, "84", false, 59, 0},
        {"next far below the range", kDefaults, 103, "C#-1", false, 59, 0},
        // Confirming the field as shown keeps a chain to a note below the capture range.
        {"next confirmed below the range", [](EditorHarness& h) { h.shown().next = 59; }, 103, "B3", false, 59, 0},
        {"next garbage", kDefaults, 103, "x", false, 59, 0},
        {"an on/off option", kDefaults, 3, "Off", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        c.setup(h);
        // Drops whatever the setup logged, so the counts below cover the entry alone.
        h.clearLog();
        EXPECT_EQ(h.ed.finishOptionEntry(c.id, c.text), c.accepted);
        h.settled();
        // For id 103 a 59 can mean no next or a next of 59. In the row confirming B3 the value
        // alone could not tell whether the chain was lost; the step count of 0 does.
        EXPECT_EQ(h.ed.optionValue(c.id), c.value);
        h.expectCounts(c.steps); // one publish per change, none for settings
        // A lane note typed plays once, with the editor's velocity.
        const bool newNote = c.id == 101 && c.steps > 0;
        EXPECT_EQ(h.count("audition"), newNote ? 1 : 0);
        EXPECT_EQ(h.count("audition " + std::to_string(c.value) + " 100"), newNote ? 1 : 0);
    }
    EditorHarness h;
    // A typed zoom reaches the settings callback once, with the new value already in place.
    ASSERT_TRUE(h.ed.finishOptionEntry(10, "150%"));
    EXPECT_EQ(h.log.back(), "settings");
    ASSERT_EQ(h.savedSettings.size(), 1u);
    EXPECT_EQ(h.savedSettings[0].defaultZoom, 150);
}

TEST(EditorOptions, CycleFlipsProjectFieldsAndSettings)
{
    // Id 7 flips only with reaperAttached set, matching optionShown, which hides it otherwise. Ids
    // 2 and 10 hold numbers, so cycling refuses them and changes nothing.
    struct Case {
        int id;
        bool reaper;
        bool answer;
        int steps;
        int settingsWrites;
    } cases[] = {
        {3, false, true, 1, 0}, {4, false, true, 1, 0}, {5, false, true, 1, 0}, {6, false, true, 1, 0},
        {7, false, false, 0, 0}, {7, true, true, 1, 0}, {8, false, true, 0, 1}, {9, false, true, 0, 1},
        {2, false, false, 0, 0}, {10, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EditorHarness h;
        h.ed.reaperAttached = c.reaper;
        // Comparing the displayed text before and after catches a cycle that answers true without
        // flipping the field.
        const std::string before = h.ed.optionText(c.id);
        EXPECT_EQ(h.ed.cycleOption(c.id), c.answer);
        h.settled();
        EXPECT_EQ(h.ed.optionText(c.id) != before, c.answer);
        h.expectCounts(c.steps);
        EXPECT_EQ(h.count("settings"), c.settingsWrites);
    }
    // Cycling id 8 has to reach the shared note naming as well as the stored setting, or the
    // capture low end would still read C4. Toggling pass-through twice restores the value but
    // still makes two steps, one for each toggle.
    EditorHarness h;
    ASSERT_TRUE(h.ed.cycleOption(8));
    EXPECT_TRUE(noteNamesC3());
    EXPECT_EQ(h.ed.optionText(1), "C3");
    ASSERT_TRUE(h.ed.togglePassThrough());
    ASSERT_TRUE(h.ed.togglePassThrough());
    EXPECT_TRUE(h.doc.project.passThrough);
    EXPECT_EQ(h.steps(), 2);
}

TEST(EditorOptions, SettingFieldIsDefinedForEveryId)
{
    for (const int id : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99, 100, 101, 102, 103, 1000})
        EXPECT_EQ(settingField(id), id >= 8 && id <= 10) << id;
    // A row's position must equal its id, since optionFieldInfo is called with the id. Inserting
    // or reordering rows without renumbering fails here.
    for (int i = 0; i < kOptionFieldCount; ++i)
        EXPECT_EQ(optionFieldInfo(i).id, i);
}

// The number fields beyond the panel's have no row: a caller asking for one stops the program, in every build.
TEST(EditorOptionsDeathTest, FieldInfoHasNoRowBeyondThePanel)
{
    // -1 and 11 lie just outside the panel's ids, while 100 and 103 are valid for optionText and
    // still have no row. EXPECT_DEATH runs the call in a child process, so the loop goes on to the
    // next id.
    for (const int id : {-1, 11, 100, 103})
        EXPECT_DEATH((void)optionFieldInfo(id), "") << id;
}

TEST(EditorOptions, OnlyREAPERShowsSyncToNoteStart)
{
    EditorHarness h;
    for (int id = 0; id <= 10; ++id)
        EXPECT_EQ(h.ed.optionShown(id), id != 7) << id;
    h.ed.reaperAttached = true;
    EXPECT_TRUE(h.ed.optionShown(7));
    EXPECT_TRUE(h.ed.optionShown(103));
}

TEST(EditorOptions, EntryRectangles)
{
    EditorHarness h;
    h.ed.cursorLane = 2;
    // Read after cursorLane is set, because the lane items compared below belong to the expanded
    // lane, which is the cursor's.
    const GridLayout l = h.layout();
    h.ed.optionLane = 2;
    EXPECT_EQ(h.ed.optionEntryRect(100, h.W, h.H), l.laneItem(2, LaneItem::Length));
    EXPECT_EQ(h.ed.optionEntryRect(101, h.W, h.H), l.laneItem(2, LaneItem::Note));
    // With the field's lane collapsed there is nowhere to put the entry, so the rectangle is
    // empty. The pattern fields 102 and 103 keep their row slots whatever optionLane is.
    h.ed.optionLane = 3; // not the expanded lane
    EXPECT_EQ(h.ed.optionEntryRect(100, h.W, h.H), Rect{});
    EXPECT_EQ(h.ed.optionEntryRect(101, h.W, h.H), Rect{});
    EXPECT_EQ(h.ed.optionEntryRect(102, h.W, h.H), l.rowSlot(10));
    EXPECT_EQ(h.ed.optionEntryRect(103, h.W, h.H), l.rowSlot(9));
    for (int id = 0; id <= 10; ++id)
        EXPECT_EQ(h.ed.optionEntryRect(id, h.W, h.H), l.optionsField(id)) << id;
    EXPECT_EQ(h.ed.optionEntryRect(50, h.W, h.H), Rect{});
}

// An entry on the shown pattern's fields is dropped when a playing chain shows another pattern meanwhile.
TEST(EditorOptions, PatternEntriesRememberTheirPattern)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {{100, "8"}, {102, "8"}, {103, "C5"}};
    for (const Case& c : cases) {
        for (const bool moved : {false, true}) {
            EditorHarness h;
            // Taking the request hands out the id once and resets it to -1. It must come before
            // followPlaying, since the pattern shown at that moment is the one the entry belongs
            // to.
            h.ed.optionEntryRequest = c.id;
            EXPECT_EQ(h.ed.takeOptionEntryRequest(), c.id);
            EXPECT_EQ(h.ed.optionEntryRequest, -1);
            if (moved) {
                ASSERT_TRUE(h.ed.followPlaying(61));
            }
            // Copied after the move and before the entry, so a difference can come only from
            // finishOptionEntry. Pattern 60 changes only when it is still shown, and 61 stays
            // equal in both runs: a late entry must neither land on the new pattern nor go back to
            // the old one.
            const Pattern before60 = h.doc.project.patterns[60];
            const Pattern before61 = h.doc.project.patterns[61];
            EXPECT_EQ(h.ed.finishOptionEntry(c.id, c.text), !moved) << c.id;
            EXPECT_EQ(h.doc.project.patterns[60] == before60, moved) << c.id;
            EXPECT_TRUE(h.doc.project.patterns[61] == before61) << c.id;
            SCOPED_TRACE(c.id);
            h.expectCounts(moved ? 0 : 1);
        }
    }
    // The lane note belongs to the kit and holds whatever pattern is shown.
    EditorHarness h;
    h.ed.optionEntryRequest = 101;
    EXPECT_EQ(h.ed.takeOptionEntryRequest(), 101);
    ASSERT_TRUE(h.ed.followPlaying(61));
    EXPECT_TRUE(h.ed.finishOptionEntry(101, "40"));
    EXPECT_EQ(h.ed.takeOptionEntryRequest(), -1);
}

TEST(EditorOptions, OpeningThePanelEndsLearningAndNaming)
{
    // Opening the panel ends both modes, but closing it leaves learnLane at 1, so only the opening
    // side does this cleanup.
    EditorHarness h;
    h.ed.learnLane = 1;
    h.ed.nameEntry = 99;
    h.ed.setOptionsOpen(true);
    EXPECT_TRUE(h.ed.optionsOpen);
    EXPECT_EQ(h.ed.learnLane, -1);
    EXPECT_EQ(h.ed.nameEntry, -1);
    h.ed.learnLane = 1;
    h.ed.setOptionsOpen(false);
    EXPECT_FALSE(h.ed.optionsOpen);
    EXPECT_EQ(h.ed.learnLane, 1);
    // setSettings applies the values, including the shared note naming, without writing them out:
    // the log stays empty, unlike after cycleOption or a typed zoom.
    h.ed.setSettings({true, false, 150});
    EXPECT_TRUE(noteNamesC3());
    EXPECT_EQ(h.ed.settings.defaultZoom, 150);
    EXPECT_TRUE(h.log.empty());
}

} // namespace
} // namespace cpn
