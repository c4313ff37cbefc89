#include "EditorWindow.h"

#include "editor/logic/OptionIds.h"

#include <gtest/gtest.h>

#include <string>

namespace cpn::test {
namespace {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

constexpr float kHalfField = 10.625f;

void expectStyle(const IText& style, EAlign align, const IColor& background)
{
    const IColor text(255, 221, 221, 238);
    EXPECT_EQ(style.mFont, "Arial");
    EXPECT_FLOAT_EQ(style.mSize, 17.0f);
    EXPECT_EQ(style.mFGColor, text);
    EXPECT_EQ(style.mTextEntryFGColor, text);
    EXPECT_EQ(style.mTextEntryBGColor, background);
    EXPECT_EQ(style.mAlign, align);
    EXPECT_EQ(style.mVAlign, EVAlign::Middle);
    EXPECT_FLOAT_EQ(style.mAngle, 0.0f);
}

// The field over a name item: inset from the item's left edge, 21.25 high about its middle, a lane's 2 lower.
IRECT nameField(const Rect& item, float inset, float down)
{
    const float m = item.y + item.height / 2.0f + down;
    return {item.x + inset, m - kHalfField, item.x + item.width, m + kHalfField};
}

TEST(GridControlTextEntry, NameFieldsOverTheirItems)
{
    const struct {
        const char* what;
        int target;
        int cursorLane;
        IColor background;
    } cases[] = {
        {"the cursor lane's name", 0, 0, IColor(255, 44, 49, 60)},
        {"another lane's name", 2, 0, IColor(255, 29, 32, 39)},
        {"the pattern name", 99, 0, IColor(255, 38, 42, 51)},
    };
    for (const auto& c : cases) {
        EditorWindow w;
        w.app.shown().name = "Verse";
        w.app.ed.cursorLane = c.cursorLane;
        w.app.ed.nameEntry = c.target;
        w.app.ed.nameText = c.target == 99 ? "Verse" : w.app.doc.project.lanes[size_t(c.target)].name;
        w.grid->openNameEntry();
        ASSERT_NE(w.field(), nullptr) << c.what;
        const GridLayout l = w.layout();
        const IRECT expected = c.target == 99 ? nameField(l.patternItem(PatternItem::Name), 6.0f, 0.0f)
                                              : nameField(l.laneItem(c.target, LaneItem::Name), 8.0f, 2.0f);
        EXPECT_EQ(w.field()->bounds(), expected) << c.what;
        expectStyle(w.field()->style(), EAlign::Near, c.background);
        EXPECT_EQ(w.grid->GetTextEntryLength(), c.target == 99 ? 16 : 12) << c.what;
        EXPECT_EQ(w.field()->text(), w.app.ed.nameText) << c.what;
    }
}

TEST(GridControlTextEntry, NoFieldWithoutAGraphicsContext)
{
    EngineHarness app;
    GridControl grid(IRECT(0.0f, 0.0f, 985.0f, 494.0f), app.ed, *app.engine);
    app.ed.nameEntry = 1;
    grid.openNameEntry();
    grid.openOptionEntry(kOptionMasterLength);
    grid.OnResize();
    grid.OnTextEntryCompletion("Clap", 0);
    EXPECT_EQ(app.doc.project.lanes[1].name, "Snare");
    EXPECT_EQ(app.steps(), 0);
}

// A double click on a lane's name opens the field with its name; what is confirmed becomes the name.
TEST(GridControlTextEntry, ConfirmingAName)
{
    const struct {
        const char* what;
        int erase;
        const char* typed;
        const char* name;
        int undoSteps;
    } cases[] = {
        {"a new name", 5, "Clap", "Clap", 1},
        {"the name unchanged", 0, "", "Snare", 0},
        {"a name cut at 12 characters", 5, "Handclap room", "Handclap roo", 1},
    };
    for (const auto& c : cases) {
        EditorWindow w;
        w.openLaneName(1);
        ASSERT_NE(w.field(), nullptr) << c.what;
        EXPECT_EQ(w.field()->text(), "Snare") << c.what;
        w.backspace(c.erase);
        w.type(c.typed);
        w.confirm();
        EXPECT_EQ(w.field(), nullptr) << c.what;
        EXPECT_EQ(w.app.doc.project.lanes[1].name, c.name) << c.what;
        EXPECT_EQ(w.app.ed.nameEntry, -1) << c.what;
        EXPECT_EQ(w.app.steps(), c.undoSteps) << c.what;
    }
}

TEST(GridControlTextEntry, APatternNameIsConfirmedOnTheShownPattern)
{
    EditorWindow w;
    w.click(w.layout().patternItem(PatternItem::Name));
    ASSERT_NE(w.field(), nullptr);
    w.type("Fill");
    w.confirm();
    EXPECT_EQ(w.app.shown().name, "Fill");
    EXPECT_EQ(w.app.steps(), 1);
}

// Escape in the field ends it without completion; the next frame cancels the editor's name entry.
TEST(GridControlTextEntry, EscapeChangesNothing)
{
    EditorWindow w;
    w.openLaneName(1);
    w.type("Clap");
    w.escape();
    EXPECT_EQ(w.field(), nullptr);
    EXPECT_EQ(w.app.ed.nameEntry, 1);
    w.tick();
    EXPECT_EQ(w.app.ed.nameEntry, -1);
    EXPECT_EQ(w.app.doc.project.lanes[1].name, "Snare");
    EXPECT_EQ(w.app.steps(), 0);
}

// A press elsewhere applies the typed name before the press acts.
TEST(GridControlTextEntry, APressElsewhereAppliesTheTypedName)
{
    EditorWindow w;
    w.openLaneName(1);
    w.backspace(5);
    w.type("Clap");
    w.click(w.layout().cell(1, 4));
    EXPECT_EQ(w.field(), nullptr);
    EXPECT_EQ(w.app.doc.project.lanes[1].name, "Clap");
    EXPECT_EQ(w.app.step(1, 4).on, 1);
    EXPECT_EQ(w.app.steps(), 2);
}

TEST(GridControlTextEntry, ClosingTheWindowDropsTheTypedName)
{
    EditorWindow w;
    w.openLaneName(1);
    w.type("Clap");
    w.close();
    EXPECT_EQ(w.app.doc.project.lanes[1].name, "Snare");
    EXPECT_EQ(w.app.steps(), 0);
}

// A field ended without completion, then a press that ended the editor's name entry and opened something:
// the next frame must not send that something an Escape.
TEST(GridControlTextEntry, AStaleFieldLeavesWhatAPressOpened)
{
    const struct {
        const char* what;
        Rect (*place)(const GridLayout&);
        bool (*opened)(const Editor&);
    } cases[] = {
        {"the options panel", [](const GridLayout& l) { return l.optionsButton(); },
         [](const Editor& e) { return e.optionsOpen; }},
        {"learning", [](const GridLayout& l) { return l.laneItem(0, LaneItem::Learn); },
         [](const Editor& e) { return e.learnLane == 0; }},
    };
    for (const auto& c : cases) {
        EditorWindow w;
        w.openLaneName(0);
        w.escape();
        w.click(c.place(w.layout()));
        ASSERT_TRUE(c.opened(w.app.ed)) << c.what;
        w.tick();
        EXPECT_TRUE(c.opened(w.app.ed)) << c.what;
        EXPECT_EQ(w.app.ed.nameEntry, -1) << c.what;
    }
}

TEST(GridControlTextEntry, OptionFieldOverItsItem)
{
    EditorWindow w;
    w.doubleClick(w.layout().laneItem(0, LaneItem::Note));
    ASSERT_NE(w.field(), nullptr);
    const Rect item = w.app.ed.optionEntryRect(kOptionLaneNote, w.width(), w.height());
    const float m = item.y + item.height / 2.0f;
    EXPECT_EQ(w.field()->bounds(), IRECT(item.x, m - kHalfField, item.x + item.width, m + kHalfField));
    expectStyle(w.field()->style(), EAlign::Center, IColor(255, 38, 42, 51));
    EXPECT_EQ(w.grid->GetTextEntryLength(), 4);
    EXPECT_EQ(w.field()->text(), w.app.ed.optionText(kOptionLaneNote));
    w.backspace(8);
    w.type("40");
    w.confirm();
    EXPECT_EQ(w.app.doc.project.lanes[0].note, 40);
    EXPECT_EQ(w.app.steps(), 1);
}

// "12" typed into lane 0's open name field is its name, not a lane length.
void renameKickTo12(EditorWindow& w)
{
    w.backspace(4);
    w.type("12");
    w.confirm();
    EXPECT_EQ(w.app.doc.project.lanes[0].name, "12");
    EXPECT_EQ(w.app.lane(0).length, 16);
    EXPECT_EQ(w.app.steps(), 1);
}

// While a name field is open an option field is not opened, and the name is not read as an option value.
TEST(GridControlTextEntry, AnOpenNameBlocksAnOptionField)
{
    EditorWindow w;
    w.openLaneName(0);
    w.grid->openOptionEntry(kOptionLaneLength);
    renameKickTo12(w);
}

// An option field cancelled, then a name field opened before the next frame: the name stays a name.
TEST(GridControlTextEntry, ANameOpenedAfterACancelledOptionIsAName)
{
    EditorWindow w;
    w.doubleClick(w.layout().laneItem(0, LaneItem::Length));
    ASSERT_NE(w.field(), nullptr);
    w.escape();
    w.openLaneName(0);
    ASSERT_NE(w.field(), nullptr);
    renameKickTo12(w);
}

// A completion with neither field open changes nothing and still repaints.
TEST(GridControlTextEntry, ACompletionWithoutAFieldRepaints)
{
    EditorWindow w;
    w.tick();
    w.grid->OnTextEntryCompletion("Clap", 0);
    EXPECT_TRUE(w.tick());
    EXPECT_EQ(w.app.steps(), 0);
}

} // namespace
} // namespace cpn::test
