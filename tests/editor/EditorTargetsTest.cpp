/*
 * Checks what a point in the editor window hits: the target kind with its details, the button id
 * and the hint. Tables of PointCase rows name a rectangle of the layout and the answers expected
 * at its centre, and checkPoints walks such a table against one editor. The builders for pattern
 * items and lane items feed closedPanelCases, while panelCases covers the open Options panel. A
 * table only holds for an editor in the matching state, so the lane lengths, steps, optionsOpen
 * and reaperAttached have to be set before checkPoints runs.
 */
#include "tests/editor/EditorHarness.h"

#include "editor/logic/OptionFields.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

// The expected Target, filled by position, so the order of the members matters to every table
// below. checkPoints compares all seven members whatever the kind is. The defaults therefore state
// a rule too: a target has to leave the members its kind doesn't use at -1, Previous, Name and
// Velocity.
struct Expect {
    TargetKind kind;
    int lane = -1;
    int step = -1;
    int index = -1;
    PatternItem patternItem = PatternItem::Previous;
    LaneItem laneItem = LaneItem::Name;
    Slider slider = Slider::Velocity;
};

// One row of a table. The place is a function because the layout is only built when the row is
// checked. A button of -1 means that the point offers no button, and an empty hint means that none
// is shown.
struct PointCase {
    std::string name;
    std::function<Rect(const GridLayout&)> place; // the point is the rectangle's centre
    Expect target;
    int button;
    int buttonWhilePlaying;
    std::string hint;
};

// Asks the editor about each row in three states: stopped with hints on, playing, and stopped with
// hints off. The editor should be stopped with hints on when this is called, since the first
// answers are taken without setting either.
void checkPoints(EditorHarness& h, const std::vector<PointCase>& cases)
{
    for (const PointCase& c : cases) {
        const GridLayout l = h.layout();
        const auto [x, y] = EditorHarness::centre(c.place(l));
        const Target t = h.ed.targetAt(l, x, y);
        EXPECT_EQ(t.kind, c.target.kind) << c.name;
        EXPECT_EQ(t.lane, c.target.lane) << c.name;
        EXPECT_EQ(t.step, c.target.step) << c.name;
        EXPECT_EQ(t.index, c.target.index) << c.name;
        EXPECT_EQ(t.patternItem, c.target.patternItem) << c.name;
        EXPECT_EQ(t.laneItem, c.target.laneItem) << c.name;
        EXPECT_EQ(t.slider, c.target.slider) << c.name;
        // buttonAt and hintAt get the window size instead of the layout, so they have to agree
        // with targetAt on where things are for the same x and y.
        EXPECT_EQ(h.ed.buttonAt(x, y, h.W, h.H), c.button) << c.name;
        EXPECT_EQ(h.ed.hintAt(x, y, h.W, h.H), c.hint) << c.name;
        // Play is switched on only for this one question and off again at once. Left on, it would
        // make the next row's first button check see the playing answer, for example -1 instead of
        // 1000 for the Previous arrow.
        h.ed.playing = true;
        EXPECT_EQ(h.ed.buttonAt(x, y, h.W, h.H), c.buttonWhilePlaying) << c.name;
        h.ed.playing = false;
        // With hints switched off the text has to be empty for every kind of target. The setting
        // is restored because the next row expects its hint again.
        h.ed.settings.hints = false;
        EXPECT_EQ(h.ed.hintAt(x, y, h.W, h.H), "") << c.name;
        h.ed.settings.hints = true;
    }
}

// Every item a point can hit, with its button id by number: 1000 plus the item, the kit name being item 6.
std::vector<PointCase> patternItemCases()
{
    // The ids are written out as numbers instead of being computed from the item, so that a
    // reordered PatternItem fails here. 1002 and 1006 don't appear: the pattern name is no button,
    // and the kit name is no target at all and has its own row in closedPanelCases.
    const struct {
        PatternItem item;
        int button;
        const char* hint;
    } items[] = {
        {PatternItem::Previous, 1000, "Previous pattern"},
        {PatternItem::Next, 1001, "Next pattern"},
        {PatternItem::Name, -1, "Pattern name (double click to rename)"},
        {PatternItem::Copy, 1003, "Copy this pattern"},
        {PatternItem::Paste, 1004, "Paste into this pattern"},
        {PatternItem::Clear, 1005, "Clear this pattern"},
        {PatternItem::ClearKit, 1007, "Clear the kit"},
        {PatternItem::OpenKit, 1008, "Open a kit file"},
        {PatternItem::SaveKit, 1009, "Save the kit to a file"},
        {PatternItem::Drag, 1010, "Drag this pattern into the DAW as a MIDI clip"},
        {PatternItem::Options, 1011, "Open the Options panel"},
        {PatternItem::Play, 1012, "Play the pattern (standalone)"},
        {PatternItem::Record, 1013, "Record played notes into the pattern"},
        {PatternItem::Manual, 1014, "Open the online manual in your browser"},
    };
    std::vector<PointCase> cases;
    for (const auto& c : items) {
        const PatternItem item = c.item;
        // The two arrows lose their button during play, so Previous gives 1000 when stopped and -1
        // when playing. The other items keep the same answer in both states.
        const bool arrow = item == PatternItem::Previous || item == PatternItem::Next;
        // The item is captured by value because the function runs in checkPoints, after this loop
        // and its table are gone.
        cases.push_back({"pattern item " + std::to_string(int(item)), [item](const GridLayout& l) { return l.patternItem(item); },
                         {TargetKind::PatternItem, -1, -1, -1, item}, c.button, arrow ? -1 : c.button, c.hint});
    }
    return cases;
}

std::vector<PointCase> laneItemCases()
{
    // Indexed by the value of LaneItem, so the order has to follow that enum. An item added
    // without a text here would leave a null pointer, which must not be turned into the hint
    // string of a PointCase.
    const char* hints[kLaneItemCount] = {
        "Lane name (double click to rename)",
        "The lane's MIDI note",
        "Learn: the next note played sets this lane's note",
        "Clear this lane's hits",
        "Copy this lane",
        "Paste into this lane",
        "Fill this lane with random hits",
        "Shift the lane's hits in time, in ms:\nup is later, down earlier (double click to reset)",
        "Lane speed",
        "Lane direction",
        "Mute this lane",
        "Solo this lane",
        "Lane length in steps",
    };
    std::vector<PointCase> cases;
    for (const int lane : {0, 1}) { // the cursor lane shows every item, the others five
        for (int i = 0; i < kLaneItemCount; ++i) {
            const auto item = LaneItem(i);
            const bool everyLane = item == LaneItem::Name || item == LaneItem::Speed || item == LaneItem::Direction
                || item == LaneItem::Mute || item == LaneItem::Solo;
            // Lane 1 isn't the cursor lane, so only its five common items get a row. Together with
            // the 13 items of lane 0 that makes 18 rows.
            if (lane == 1 && !everyLane)
                continue;
            // The name, the shift and the length are targets with hints but no buttons, so they
            // expect -1. The others expect the same id whether the editor is playing or not.
            const bool pressable = item != LaneItem::Name && item != LaneItem::Shift && item != LaneItem::Length;
            const int id = pressable ? laneItemButtonId(lane, item) : -1;
            cases.push_back({"lane " + std::to_string(lane) + " item " + std::to_string(i),
                             [lane, item](const GridLayout& l) { return l.laneItem(lane, item); },
                             {TargetKind::LaneItem, lane, -1, -1, PatternItem::Previous, item}, id, id, hints[i]});
        }
    }
    return cases;
}

// The centre of this rectangle lies a sixth of the way into the original: in a cell 30 wide it is
// 5 from the left edge, well inside the first of three zones.
Rect leftThird(const Rect& r)
{
    return {r.x, r.y, r.width / 3.0f, r.height};
}

// Points with the panel closed; sets up the lanes and hits that the slider cases need.
std::vector<PointCase> closedPanelCases(EditorHarness& h)
{
    // Lane 2 ends at 12 so that its length handle lies inside the page and its cell 14 is no
    // target. The longest lane has 16 steps, which leaves the pattern with a single page, so page
    // button 1 hits nothing.
    h.setLengths({16, 16, 12});
    h.step(0, 5) = Step{1, 100, 100, 1, 128, 128, 3}; // covers steps 6 and 7
    // The slider rows belong to the cursor lane, lane 0, which is why both steps are set there.
    // Slider targets carry the step but leave the lane at -1. The velocity zones of a ratcheted
    // step change the hint only: its centre and its left third give the same target.
    h.step(0, 9) = Step{1, 100, 100, 3, 128, 128, 1}; // ratcheted: its velocity cell has zones
    std::vector<PointCase> cases = {
        {"white key", [](const GridLayout& l) { return l.key(60); }, {TargetKind::PatternKey, -1, -1, 60}, -1, -1,
         "Click to show this pattern (double click to rename)"},
        {"black key over the white ones", [](const GridLayout& l) { return l.key(61); },
         {TargetKind::PatternKey, -1, -1, 61}, -1, -1, "Click to show this pattern (double click to rename)"},
        {"kit name", [](const GridLayout& l) { return l.patternItem(PatternItem::KitName); }, {TargetKind::None}, -1,
         -1, ""},
        {"next pattern field", [](const GridLayout& l) { return l.nextButton(); }, {TargetKind::NextPattern}, 3200, 3200,
         "Next: the pattern note that plays after this pattern\n(none: it loops)"},
        {"max length field", [](const GridLayout& l) { return l.lengthButton(); }, {TargetKind::MaxLength}, 3201, 3201,
         "Max Len: the pattern's length in steps\n(auto: the longest lane)"},
        {"remove lane", [](const GridLayout& l) { return l.removeLanePill(); }, {TargetKind::RemoveLane}, 3100, -1,
         "Remove the bottom lane"},
        {"add lane", [](const GridLayout& l) { return l.addLanePill(); }, {TargetKind::AddLane}, 3101, -1, "Add a lane"},
        {"swing", [](const GridLayout& l) { return l.swingSlider(); }, {TargetKind::Swing}, -1, -1,
         "Swing (double click to reset)"},
        {"page 0", [](const GridLayout& l) { return l.pageButton(0); }, {TargetKind::PageButton, -1, -1, 0}, 3000, 3000,
         "Show this page of steps"},
        {"a page the pattern lacks", [](const GridLayout& l) { return l.pageButton(1); }, {TargetKind::None}, -1, -1, ""},
        {"length handle", [](const GridLayout& l) { return l.lengthHandle(2, 12); }, {TargetKind::LengthHandle, 2}, -1,
         -1, "Drag sideways to change the lane's length,\nup or down to move the lane"},
        {"length label", [](const GridLayout& l) { return l.lengthLabel(2, 12); }, {TargetKind::LengthHandle, 2}, -1, -1,
         "Drag sideways to change the lane's length,\nup or down to move the lane"},
        {"velocity", [](const GridLayout& l) { return l.sliderCell(0, 0); },
         {TargetKind::Slider, -1, 0, -1, PatternItem::Previous, LaneItem::Name, Slider::Velocity}, -1, -1,
         "Velocity of this step"},
        {"velocity with zones", [](const GridLayout& l) { return l.sliderCell(0, 9); },
         {TargetKind::Slider, -1, 9, -1, PatternItem::Previous, LaneItem::Name, Slider::Velocity}, -1, -1,
         "Velocity; with a ratchet: left third = first repeat,\nmiddle = all, right third = last repeat"},
        {"velocity with zones, its left third", [](const GridLayout& l) { return leftThird(l.sliderCell(0, 9)); },
         {TargetKind::Slider, -1, 9, -1, PatternItem::Previous, LaneItem::Name, Slider::Velocity}, -1, -1,
         "Velocity; with a ratchet: left third = first repeat,\nmiddle = all, right third = last repeat"},
        {"probability", [](const GridLayout& l) { return l.sliderCell(1, 2); },
         {TargetKind::Slider, -1, 2, -1, PatternItem::Previous, LaneItem::Name, Slider::Probability}, -1, -1,
         "Chance that this step plays"},
        {"ratchet", [](const GridLayout& l) { return l.sliderCell(2, 3); },
         {TargetKind::Slider, -1, 3, -1, PatternItem::Previous, LaneItem::Name, Slider::Ratchet}, -1, -1,
         "Ratchet: repeats within this step"},
        {"stretch", [](const GridLayout& l) { return l.sliderCell(3, 15); },
         {TargetKind::Slider, -1, 15, -1, PatternItem::Previous, LaneItem::Name, Slider::Stretch}, -1, -1,
         "Stretch: how many steps this hit lasts"},
        {"a covered step's slider", [](const GridLayout& l) { return l.sliderCell(0, 6); }, {TargetKind::None}, -1, -1,
         ""},
        {"cell", [](const GridLayout& l) { return l.cell(0, 0); }, {TargetKind::Cell, 0, 0}, -1, -1, ""},
        {"cell below the panel", [](const GridLayout& l) { return l.cell(3, 14); }, {TargetKind::Cell, 3, 14}, -1, -1, ""},
        {"beyond a short lane", [](const GridLayout& l) { return l.cell(2, 14); }, {TargetKind::None}, -1, -1, ""},
    };
    // Both groups are added to the same table, so pattern and lane items are also checked with the
    // lengths and steps set above.
    for (auto&& group : {patternItemCases(), laneItemCases()})
        cases.insert(cases.end(), group.begin(), group.end());
    return cases;
}

// Inside REAPER or not, the same targets, buttons and hints.
TEST(EditorTargets, PointsWithThePanelClosed)
{
    // Each host gets a new harness, because closedPanelCases changes the pattern it is given.
    for (const bool reaper : {false, true}) {
        SCOPED_TRACE(reaper ? "REAPER" : "another host");
        EditorHarness h;
        h.ed.reaperAttached = reaper;
        checkPoints(h, closedPanelCases(h));
    }
}

// Page 0 shows steps 0 to 15, so a lane of 20 steps ends on page 1. Its label is still placed on
// page 0, but the handle is an empty rectangle there and the label can't be grabbed.
TEST(EditorTargets, ALengthOnAnotherPageOffersNoHandle)
{
    EditorHarness h;
    h.setLengths({16, 20});
    const GridLayout l = h.layout();
    const auto [x, y] = EditorHarness::centre(l.lengthLabel(1, 20)); // drawn at the right end of the steps
    EXPECT_EQ(l.lengthHandle(1, 20), Rect{});
    EXPECT_EQ(h.ed.targetAt(l, x, y).kind, TargetKind::None);
    ASSERT_TRUE(h.ed.setPage(1));
    // The layout is built again because the first one still describes page 0.
    const GridLayout second = h.layout();
    const auto [hx, hy] = EditorHarness::centre(second.lengthHandle(1, 20));
    EXPECT_EQ(h.ed.targetAt(second, hx, hy).kind, TargetKind::LengthHandle);
}

// Rows for an open panel, which takes over the whole window: a point beside it gives
// OptionsOutside with no button or hint, even over the Previous arrow or a cell. The argument has
// to match the editor's reaperAttached.
std::vector<PointCase> panelCases(bool reaper)
{
    std::vector<PointCase> cases = {
        {"outside", [](const GridLayout& l) { return l.patternItem(PatternItem::Previous); },
         {TargetKind::OptionsOutside}, -1, -1, ""},
        {"a cell outside", [](const GridLayout& l) { return l.cell(0, 15); }, {TargetKind::OptionsOutside}, -1, -1, ""},
        {"close", [](const GridLayout& l) { return l.optionsClose(); }, {TargetKind::OptionsClose}, -1, -1,
         "Close the Options panel (Esc)"},
        {"a label", [](const GridLayout& l) { return l.optionsLabel(4); }, {TargetKind::OptionsPanel}, -1, -1, ""},
    };
    for (int id = 0; id < kOptionFieldCount; ++id) {
        // Field 7 exists only inside REAPER; the test below checks its place without REAPER.
        if (id == 7 && !reaper)
            continue;
        const bool numeric = optionFieldInfo(id).numeric;
        // A choice field is a button with id 4000 plus its field number, so field 3 would be 4003
        // if it is a choice. A numeric field has no button.
        const int button = numeric ? -1 : 4000 + id;
        cases.push_back({"field " + std::to_string(id), [id](const GridLayout& l) { return l.optionsField(id); },
                         {numeric ? TargetKind::OptionNumber : TargetKind::OptionChoice, -1, -1, id}, button, button,
                         optionFieldInfo(id).help});
    }
    return cases;
}

TEST(EditorTargets, PointsWithThePanelOpen)
{
    for (const bool reaper : {false, true}) {
        EditorHarness h;
        h.ed.reaperAttached = reaper;
        h.ed.optionsOpen = true;
        checkPoints(h, panelCases(reaper));
    }
    // Outside REAPER the panel has six rows, and the seventh row's field is no target.
    EditorHarness h;
    // The point is taken from the layout with REAPER attached, where the field is present, and
    // then tried with REAPER detached. Only the field's own kind and hint are ruled out; what the
    // point hits instead is left open.
    h.ed.optionsOpen = true;
    h.ed.reaperAttached = true;
    const auto [x, y] = EditorHarness::centre(h.layout().optionsField(7));
    h.ed.reaperAttached = false;
    EXPECT_NE(h.ed.targetAt(h.layout(), x, y).kind, TargetKind::OptionChoice);
    EXPECT_NE(h.ed.hintAt(x, y, h.W, h.H), optionFieldInfo(7).help);
}

// A lane of 40 steps needs three pages of 16, so pages 0 to 2 answer 3000 to 3002 and page 3
// answers -1.
TEST(EditorTargets, PagesBeyondTheFirst)
{
    EditorHarness h;
    h.setLengths({40});
    const GridLayout l = h.layout();
    for (int page = 0; page < 4; ++page) {
        const auto [x, y] = EditorHarness::centre(l.pageButton(page));
        EXPECT_EQ(h.ed.buttonAt(x, y, h.W, h.H), page < 3 ? 3000 + page : -1) << page;
    }
}

} // namespace
} // namespace cpn
