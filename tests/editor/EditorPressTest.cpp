/*
 * Plays mouse gestures on rects taken from the editor's layout and compares what they leave
 * behind: the project, the editor's own state, the callback log and the number of undo steps. A
 * rect fits only the layout it came from, because moving the cursor to another lane expands that
 * lane and shifts the items, so the tests ask for the layout again after such a press. Publishes
 * and undo steps are counted apart, as an edit can be published at the press and recorded only at
 * the release. The last test drives an Editor without the harness and with no callbacks set.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

// Mods is filled by position: Shift, double click, right button. With none set it is a plain left
// press.
constexpr Mods kLeft{};
constexpr Mods kRight{false, false, true};
constexpr Mods kShift{true, false, false};

enum class Gesture { Click, RightClick, DoubleClick };

void perform(EditorHarness& h, const Rect& r, Gesture g)
{
    if (g == Gesture::DoubleClick)
        h.doubleClick(r);
    else
        h.click(r, g == Gesture::RightClick ? kRight : kLeft);
}

// Works on lane 0, where the cursor starts: that lane is already expanded, so the first press of a
// double click moves nothing and the second finds the same item. A case sets up a fresh harness,
// plays its gesture, reads the state back as text and checks the undo steps and publishes.
TEST(EditorPress, LaneStripItems)
{
    using State = std::function<std::string(EditorHarness&)>;
    // Read as the enum's number. A new lane stands at 3, so a click gives 4, a right click 2 and a
    // double click 5; the ends are 0 for /4 and 7 for x4, and stepping past one wraps to the
    // other.
    const State speed = [](EditorHarness& h) { return std::to_string(int(h.lane(0).speed)); };
    const State direction = [](EditorHarness& h) { return std::to_string(int(h.lane(0).direction)); };
    const State masks = [](EditorHarness& h) {
        return std::to_string(h.doc.project.muted) + " " + std::to_string(h.doc.project.soloed);
    };
    const State entry = [](EditorHarness& h) { return std::to_string(h.ed.nameEntry) + " " + h.ed.nameText; };
    // Holds both effects a press on the note or length can have. A left press on the note
    // auditions it, twice in a double click, while only the double click asks for typed entry: 101
    // for lane 0's note, 100 for its length, -1 for no request.
    const State request = [](EditorHarness& h) {
        return std::to_string(h.ed.optionEntryRequest) + " auditions " + std::to_string(h.count("audition"));
    };
    const State learning = [](EditorHarness& h) { return std::to_string(h.ed.learnLane); };
    const State hits = [](EditorHarness& h) {
        int on = 0;
        for (const Step& s : h.lane(0).steps)
            on += s.on;
        return std::to_string(on);
    };
    const State shift = [](EditorHarness& h) { return std::to_string(h.doc.project.lanes[0].shiftMs); };
    const auto none = [](EditorHarness&) {};
    struct Case {
        const char* name;
        LaneItem item;
        Gesture gesture;
        std::function<void(EditorHarness&)> setup;
        State state;
        std::string expected;
        int steps;
        int publishes = kOnePerStep;
    } cases[] = {
        {"speed up", LaneItem::Speed, Gesture::Click, none, speed, "4", 1},
        {"speed down", LaneItem::Speed, Gesture::RightClick, none, speed, "2", 1},
        {"speed twice", LaneItem::Speed, Gesture::DoubleClick, none, speed, "5", 2},
        {"speed down from /4 wraps to x4", LaneItem::Speed, Gesture::RightClick,
         [](EditorHarness& h) { h.lane(0).speed = Speed::Div4; }, speed, "7", 1},
        {"speed up from x4 wraps to /4", LaneItem::Speed, Gesture::Click,
         [](EditorHarness& h) { h.lane(0).speed = Speed::Mul4; }, speed, "0", 1},
        {"direction", LaneItem::Direction, Gesture::Click, none, direction, "1", 1},
        {"direction back wraps", LaneItem::Direction, Gesture::RightClick, none, direction, "2", 1},
        {"direction twice", LaneItem::Direction, Gesture::DoubleClick, none, direction, "2", 2},
        {"mute", LaneItem::Mute, Gesture::Click, none, masks, "1 0", 1},
        {"mute, right", LaneItem::Mute, Gesture::RightClick, none, masks, "1 0", 1},
        {"mute twice flips back", LaneItem::Mute, Gesture::DoubleClick, none, masks, "0 0", 2},
        {"solo", LaneItem::Solo, Gesture::RightClick, none, masks, "0 1", 1},
        {"name", LaneItem::Name, Gesture::Click, none, entry, "-1 ", 0},
        {"name renames on a double click", LaneItem::Name, Gesture::DoubleClick, none, entry, "0 Kick", 0},
        {"note", LaneItem::Note, Gesture::Click, none, request, "-1 auditions 1", 0},
        {"note, right", LaneItem::Note, Gesture::RightClick, none, request, "-1 auditions 0", 0},
        {"note typed on a double click", LaneItem::Note, Gesture::DoubleClick, none, request, "101 auditions 2", 0},
        {"length", LaneItem::Length, Gesture::Click, none, request, "-1 auditions 0", 0},
        {"length, right", LaneItem::Length, Gesture::RightClick, none, request, "-1 auditions 0", 0},
        {"length typed on a double click", LaneItem::Length, Gesture::DoubleClick, none, request, "100 auditions 0", 0},
        {"learn", LaneItem::Learn, Gesture::Click, none, learning, "0", 0},
        {"learn, right", LaneItem::Learn, Gesture::RightClick, none, learning, "0", 0},
        {"learn started and stopped", LaneItem::Learn, Gesture::DoubleClick, none, learning, "-1", 0},
        {"clear", LaneItem::Clear, Gesture::Click, [](EditorHarness& h) { h.step(0, 3).on = 1; }, hits, "0", 1},
        {"clear twice is one change", LaneItem::Clear, Gesture::DoubleClick,
         [](EditorHarness& h) { h.step(0, 3).on = 1; }, hits, "0", 1},
        {"clear of an empty lane", LaneItem::Clear, Gesture::Click, none, hits, "0", 0},
        {"paste", LaneItem::Paste, Gesture::Click,
         [](EditorHarness& h) {
             // Written straight into the steps, so the setup adds no undo step or publish and the
             // single one expected belongs to the paste.
             h.step(1, 3).on = h.step(1, 4).on = 1;
             h.clipboard = h.doc.laneToClipboard(1);
         },
         hits, "2", 1},
        {"paste of no lane", LaneItem::Paste, Gesture::Click, [](EditorHarness& h) { h.clipboard = "{}"; }, hits, "0", 0},
        {"paste of a shorter lane clamps the cursor", LaneItem::Paste, Gesture::Click,
         [](EditorHarness& h) {
             h.lane(1).length = 4;
             h.clipboard = h.doc.laneToClipboard(1);
             h.ed.cursorStep = 12;
         },
         [](EditorHarness& h) { return std::to_string(h.lane(0).length) + " " + std::to_string(h.ed.cursorStep); }, "4 3",
         1},
        {"random", LaneItem::Random, Gesture::RightClick, none, [hits](EditorHarness& h) {
             // Which steps come on depends on the seed, so only two things are checked: at least
             // one hit, printed as 1, and exactly one seed call.
             return std::to_string(std::stoi(hits(h)) > 0) + " seeds " + std::to_string(h.count("seed"));
         }, "1 seeds 1", 1},
        {"shift resets on a double click", LaneItem::Shift, Gesture::DoubleClick,
         [](EditorHarness& h) { h.doc.project.lanes[0].shiftMs = 20.0; }, shift, "0.000000", 1},
        {"no shift while playing", LaneItem::Shift, Gesture::DoubleClick,
         [](EditorHarness& h) {
             h.doc.project.lanes[0].shiftMs = 20.0;
             h.ed.playing = true;
         },
         shift, "20.000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        c.setup(h);
        perform(h, h.layout().laneItem(0, c.item), c.gesture);
        EXPECT_EQ(c.state(h), c.expected);
        h.expectCounts(c.steps, c.publishes);
    }
}

// The press moves the cursor to the item's lane and the item still acts. Step 12 does not exist in
// a lane of 8, so the cursor stops at 7; lane 3 is bit 3 of the mute mask, the value 8.
TEST(EditorPress, ALaneItemPressMovesTheCursorToItsLane)
{
    EditorHarness h;
    h.lane(3).length = 8;
    h.ed.cursorStep = 12;
    h.click(h.layout().laneItem(3, LaneItem::Mute));
    EXPECT_EQ(h.ed.cursorLane, 3);
    EXPECT_EQ(h.ed.cursorStep, 7);
    EXPECT_EQ(h.doc.project.muted, 1u << 3);
}

// The first press expands the lane below the cursor, so the double-click press lands elsewhere.
TEST(EditorPress, ADoubleClickBelowTheCursorLaneMissesItsItem)
{
    EditorHarness h;
    h.doubleClick(h.layout().laneItem(2, LaneItem::Name));
    EXPECT_EQ(h.ed.cursorLane, 2);
    EXPECT_EQ(h.ed.nameEntry, -1);
    h.doubleClick(h.layout().laneItem(2, LaneItem::Name)); // now the cursor lane: renaming starts
    EXPECT_EQ(h.ed.nameEntry, 2);
}

TEST(EditorPress, CellsPaintAtOnceAndCommitAtRelease)
{
    EditorHarness h;
    // A velocity other than the editor's 100 shows that painting a cell on writes the velocity
    // too. Turning the cell off further down leaves the 100 in place.
    h.step(1, 4).velocity = 20;
    h.press(h.layout().cell(1, 4));
    EXPECT_EQ(h.step(1, 4).on, 1);
    EXPECT_EQ(h.step(1, 4).velocity, 100);
    EXPECT_EQ(h.ed.cursorLane, 1);
    EXPECT_EQ(h.ed.cursorStep, 4);
    EXPECT_EQ(h.log, std::vector<std::string>{"publish"});
    h.release();
    EXPECT_EQ(h.steps(), 1);
    h.click(h.layout().cell(1, 4)); // the lane is now the expanded one: the cell moved
    EXPECT_EQ(h.step(1, 4).on, 0);
    EXPECT_EQ(h.step(1, 4).velocity, 100);
    EXPECT_EQ(h.steps(), 2);
}

// A Step lists on, velocity, probability, repeats, rampStart, rampEnd and stretch; rows 0, 1 and 2
// are the velocity bar, the probability knob and the repeats knob. A bar takes the pressed height
// at once, a knob waits for the release and then steps by a fixed amount: 12 for probability, so a
// double click takes 50 to 62 and then 74. Shift keeps a bar press from changing the value and
// turns a knob click into a step down.
TEST(EditorPress, SlidersAndKnobs)
{
    struct Case {
        const char* name;
        int row;
        Step step;
        Gesture gesture;
        bool shift;
        float yInCell; // 0 top to 1 bottom
        Step expected;
        int steps;
        int publishes = kOnePerStep;
    } cases[] = {
        {"velocity jumps to the pressed height", 0, Step{1, 50, 100, 1, 128, 128, 1}, Gesture::Click, false, 0.0f,
         Step{1, 127, 100, 1, 128, 128, 1}, 1},
        {"velocity with Shift waits for a drag", 0, Step{1, 50, 100, 1, 128, 128, 1}, Gesture::Click, true, 0.0f,
         Step{1, 50, 100, 1, 128, 128, 1}, 0},
        {"a knob click steps it up at release", 2, Step{1, 50, 100, 1, 128, 128, 1}, Gesture::Click, false, 0.5f,
         Step{1, 50, 100, 2, 128, 128, 1}, 1},
        {"with Shift down", 2, Step{1, 50, 100, 3, 128, 128, 1}, Gesture::Click, true, 0.5f,
         Step{1, 50, 100, 2, 128, 128, 1}, 1},
        {"a knob double click steps twice", 1, Step{1, 50, 50, 1, 128, 128, 1}, Gesture::DoubleClick, false, 0.5f,
         Step{1, 50, 74, 1, 128, 128, 1}, 2},
        {"a velocity double click resets it", 0, Step{1, 50, 100, 1, 128, 128, 1}, Gesture::DoubleClick, false, 1.0f,
         Step{1, 127, 100, 1, 128, 128, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.step(0, 2) = c.step;
        const Rect cell = h.layout().sliderCell(c.row, 2);
        const float y = cell.y + std::min(c.yInCell * cell.height, cell.height - 0.5f);
        const Rect point{cell.x + cell.width / 2.0f, y, 0.0f, 0.0f};
        Mods mods = c.shift ? kShift : kLeft;
        h.click(point, mods);
        if (c.gesture == Gesture::DoubleClick) {
            // The second click is a full press and release with the flag set. On the velocity bar
            // the first click at the bottom pulls the value down and the second puts it to 127,
            // which makes two undo steps.
            mods.doubleClick = true;
            h.click(point, mods);
        }
        EXPECT_TRUE(h.step(0, 2) == c.expected) << "velocity " << int(h.step(0, 2).velocity) << " probability "
                                                 << int(h.step(0, 2).probability) << " repeats "
                                                 << int(h.step(0, 2).repeats);
        EXPECT_EQ(h.ed.cursorStep, 2);
        h.expectCounts(c.steps, c.publishes);
    }
}

// With more than one repeat the velocity cell splits into the ramp's start, the whole ramp and its
// end. The middle zone borrows the kind RampStart, so only the zone number tells it from the left
// one.
TEST(EditorPress, VelocityZonesOfARatchet)
{
    struct Case {
        float xInCell;
        Slider kind;
        int zone;
        // A reset stores 128, which stands for the step's own velocity. From 20 and 30 the left
        // zone resets only the start, the right zone only the end and the middle both, as two
        // publishes within one undo step.
        int resetStart, resetEnd; // after a double click
        int resetPublishes;       // one per field reset
    } cases[] = {{0.1f, Slider::RampStart, 0, 128, 30, 1}, {0.5f, Slider::RampStart, 1, 128, 128, 2},
                 {0.9f, Slider::RampEnd, 2, 20, 128, 1}};
    for (const Case& c : cases) {
        EditorHarness h;
        h.step(0, 1) = Step{1, 90, 100, 4, 20, 30, 1};
        const Rect cell = h.layout().sliderCell(0, 1);
        const Rect point{cell.x + c.xInCell * cell.width, cell.y + cell.height - 1.0f, 0.0f, 0.0f};
        h.press(point, kShift); // fine: nothing changes until the pointer moves
        EXPECT_EQ(h.ed.sliderDragKind, c.kind) << c.zone;
        EXPECT_EQ(h.ed.sliderDragZone, c.zone);
        // The middle reads the mean of the ramp's ends, (20 + 30) / 2 = 25.
        EXPECT_DOUBLE_EQ(h.ed.sliderDragValue, c.zone == 0 ? 20 : c.zone == 2 ? 30 : 25);
        h.release();
        h.expectCounts(0);
        h.press(point, Mods{false, true, false});
        EXPECT_EQ(h.step(0, 1).rampStart, c.resetStart) << c.zone;
        EXPECT_EQ(h.step(0, 1).rampEnd, c.resetEnd) << c.zone;
        EXPECT_EQ(h.step(0, 1).velocity, 90);
        // No release follows the double-click press, so the reset must be recorded by the press
        // itself. The Shift press before it added nothing to the counts.
        h.expectCounts(1, c.resetPublishes);
    }
}

TEST(EditorPress, LearningEndsOnAnyPressButItsOwnButton)
{
    EditorHarness h;
    h.ed.startLearn(0);
    // The learning lane's own button has to switch learning off. If the press ended learning
    // first, as it does for other items, the button would start it again and learnLane would be 0.
    h.click(h.layout().laneItem(0, LaneItem::Learn));
    EXPECT_EQ(h.ed.learnLane, -1);
    h.ed.startLearn(0);
    h.click(h.layout().laneItem(1, LaneItem::Mute)); // another lane's item: learning ends, the press acts
    EXPECT_EQ(h.ed.learnLane, -1);
    EXPECT_EQ(h.doc.project.muted, 2u);
    h.ed.startLearn(2);
    h.click(h.layout().laneItem(1, LaneItem::Learn));
    EXPECT_EQ(h.ed.learnLane, 1); // moved to the pressed lane
}

TEST(EditorPress, WithThePanelOpenAPressOnlyClosesIt)
{
    EditorHarness h;
    h.ed.optionsOpen = true;
    const Rect cell = h.layout().cell(0, 15);
    h.click(cell);
    EXPECT_FALSE(h.ed.optionsOpen);
    EXPECT_EQ(h.step(0, 15).on, 0);
    h.ed.optionsOpen = true;
    h.click(h.layout().optionsField(4));
    EXPECT_EQ(h.doc.project.triggerMode, TriggerMode::Latch);
    EXPECT_TRUE(h.ed.optionsOpen);
    h.doubleClick(h.layout().optionsField(0));
    EXPECT_EQ(h.ed.takeOptionEntryRequest(), 0);
    h.click(h.layout().optionsClose());
    EXPECT_FALSE(h.ed.optionsOpen);
    EXPECT_EQ(h.steps(), 1);
}

TEST(EditorPress, APressAppliesARunningNameEntry)
{
    EditorHarness h;
    h.setLengths({32});
    // The entry is left running without Enter. The press on the page button both stores the text
    // in lane 2 and turns the page; only the rename counts as an undo step.
    h.ed.nameEntry = 2;
    h.ed.nameText = "Rim";
    h.click(h.layout().pageButton(1));
    EXPECT_EQ(h.doc.project.lanes[2].name, "Rim");
    EXPECT_EQ(h.ed.nameEntry, -1);
    EXPECT_EQ(h.ed.page, 1);
    EXPECT_EQ(h.ed.cursorStep, 0); // a page button leaves the cursor
    EXPECT_EQ(h.steps(), 1);
}

TEST(EditorPress, PressedLook)
{
    EditorHarness h;
    const Rect copy = h.layout().patternItem(PatternItem::Copy);
    h.press(copy);
    EXPECT_EQ(h.ed.pressedButton, patternItemButtonId(PatternItem::Copy));
    EXPECT_TRUE(h.ed.pressHeld);
    EXPECT_TRUE(h.ed.pressInside);
    h.drag(copy.x - 20.0f, copy.y);
    EXPECT_FALSE(h.ed.pressInside);
    h.release();
    EXPECT_EQ(h.ed.pressedButton, -1); // released off the button: no flash

    h.click(copy);
    EXPECT_EQ(h.ed.pressedButton, patternItemButtonId(PatternItem::Copy));
    EXPECT_FALSE(h.ed.pressHeld);
    EXPECT_DOUBLE_EQ(h.ed.pressFlash, Editor::kPressFlashSeconds);
    EXPECT_TRUE(h.ed.pressFlashPending);

    // A double-click press flashes right away instead of being held until a release. The press on
    // the cell that follows ends the flash.
    h.press(copy, Mods{false, true, false});
    EXPECT_FALSE(h.ed.pressHeld);
    EXPECT_TRUE(h.ed.pressFlashPending);
    h.press(h.layout().cell(0, 0));
    EXPECT_EQ(h.ed.pressedButton, -1);
    EXPECT_FALSE(h.ed.pressInside);
    EXPECT_DOUBLE_EQ(h.ed.pressFlash, 0.0);
}

TEST(EditorPress, LanePillsAndLengthHandle)
{
    EditorHarness h;
    h.click(h.layout().addLanePill());
    EXPECT_EQ(h.doc.project.visibleLanes, 7);
    h.click(h.layout().removeLanePill());
    EXPECT_EQ(h.doc.project.visibleLanes, 6);
    h.ed.playing = true;
    h.click(h.layout().addLanePill());
    h.click(h.layout().removeLanePill());
    EXPECT_EQ(h.doc.project.visibleLanes, 6);
    EXPECT_EQ(h.steps(), 2);
    EXPECT_EQ(h.count("resize"), 2);

    h.lane(3).length = 10;
    const Rect handle = h.layout().lengthHandle(3, 10);
    h.press(handle);
    EXPECT_EQ(h.ed.cursorLane, 3);
    EXPECT_EQ(h.ed.lengthLane, 3);
    // One press on the handle sets both lengthLane and moveLane and keeps the length it started
    // from. Released without a drag, it clears lengthLane and records nothing, so the undo count
    // is still 2.
    EXPECT_EQ(h.ed.moveLane, 3);
    EXPECT_EQ(h.ed.lengthAtPress, 10);
    EXPECT_EQ(h.ed.lengthDragMode, 0);
    h.release();
    EXPECT_EQ(h.ed.lengthLane, -1);
    EXPECT_EQ(h.steps(), 2);
}

} // namespace
} // namespace cpn

namespace cpn {
namespace {

// Every callback empty: each gesture still runs and every edit still records its undo step.
TEST(EditorPress, GesturesRunWithoutCallbacks)
{
    Document doc;
    Editor ed(doc, GridMetrics{});
    const float W = 985.0f, H = 494.0f;
    const GridLayout l = ed.layout(W, H);
    const auto at = [&](const Rect& r, Mods mods = {}) {
        ed.mouseDown(r.x + r.width / 2.0f, r.y + r.height / 2.0f, W, H, mods);
        ed.mouseDrag(r.x + r.width / 2.0f + 30.0f, r.y + r.height / 2.0f - 30.0f, W, H, mods);
        ed.mouseUp();
    };
    for (const PatternItem item : kHitPatternItems)
        at(l.patternItem(item));
    // An open panel would take the next press only to close itself, so it is shut in case a
    // pattern item opened it.
    ed.setOptionsOpen(false);
    for (int i = 0; i < kLaneItemCount; ++i)
        at(ed.layout(W, H).laneItem(0, LaneItem(i)), Mods{false, i % 2 == 0, false});
    at(l.swingSlider());
    at(l.cell(0, 3));
    at(l.nextButton());
    at(ed.layout(W, H).lengthHandle(0, ed.lengthOf(0)));
    for (const Key k : {Key::Enter, Key::Plus, Key::M, Key::S, Key::BracketRight, Key::Backspace, Key::Backspace})
        ed.keyDown(k, false, false);
    ed.mouseWheel(l.nextButton().x + 5.0f, l.nextButton().y + 5.0f, W, H, 1.0f);
    EXPECT_TRUE(ed.recordHit(60, 1, 1, 64));
    EXPECT_GT(doc.history.size(), 8u);
    // Rebuilding the project from the current history entry gives the live one only if the last
    // edit was recorded too, here the hit from recordHit.
    EXPECT_TRUE(Document::rebuild(doc.history.at(doc.currentId)) == doc.project);
}

} // namespace
} // namespace cpn
