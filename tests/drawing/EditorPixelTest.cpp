/*
 * Paints the whole editor into a real pixel canvas and compares the colour at chosen points with
 * expected colours, for three pairs of draw and screen scale. The tests set state on the fixture's
 * scene, paint it, then ask the same editor for its layout, so the sample points follow the layout
 * instead of being fixed coordinates. State has to be set before paint(), because the pixels show
 * only what the scene held at that moment. Layout and sample coordinates stay in unscaled units,
 * which is why one set of expectations serves all the scales.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/HitColours.h"
#include "tests/igraphics/Canvas.h"
#include "tools/scenes/EditorScenes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace iplug::igraphics;
using cpn::GridLayout;
using cpn::LaneItem;
using cpn::PatternItem;
using cpn::Rect;
using cpn::scenes::EditorCanvas;
using cpn::scenes::EditorScene;
using cpn::test::near;

namespace {

struct Scale {
    float draw;
    float screen;
};

class EditorPixels : public testing::TestWithParam<Scale> {
protected:
    // gtest builds a new fixture for each test and parameter, so changes made to the scene in one
    // test do not reach another.
    EditorScene s;

    // Draws the scene and returns the colour at a point of a layout rectangle given as fractions of it.
    IColor probe(const std::function<Rect(const GridLayout&)>& where, float fx = 0.5f, float fy = 0.5f)
    {
        // A new canvas per call makes two probes independent pictures, so a test can change the
        // scene between them and compare.
        EditorCanvas canvas(s, GetParam().draw, GetParam().screen);
        canvas.paint();
        const Rect r = where(s.editor.layout(s.view.width, s.view.height));
        return canvas.at(r.x + fx * r.width, r.y + fy * r.height);
    }
};

// IColor takes alpha first; the expected colours are opaque.
IColor rgb(int r, int g, int b)
{
    return {255, r, g, b};
}

TEST_P(EditorPixels, RowsLitMarkMuteSoloAndPressedLook)
{
    s.view.lit[1] = true;
    // The masks hold one bit per lane: 1u << 2 mutes lane 2 and 1u << 3 solos lane 3, the lanes
    // sampled below.
    s.doc.project.muted = 1u << 2;
    s.doc.project.soloed = 1u << 3;
    // Lane 4's Mute gets the pressed look through a held press that is still inside the button.
    // Lane 5's Mute stays idle, for comparison.
    s.editor.pressedButton = cpn::laneItemButtonId(4, LaneItem::Mute);
    s.editor.pressHeld = s.editor.pressInside = true;
    EditorCanvas canvas(s, GetParam().draw, GetParam().screen);
    canvas.paint();
    const GridLayout l = s.editor.layout(s.view.width, s.view.height);
    auto at = [&](const Rect& r, float dx, float fy = 0.5f) { return canvas.at(r.x + dx, r.y + fy * r.height); };

    EXPECT_TRUE(near(at(l.headTag(0), 6.0f), rgb(44, 49, 60))) << at(l.headTag(0), 6.0f);
    EXPECT_TRUE(near(at(l.headTag(1), 6.0f), rgb(29, 32, 39))) << at(l.headTag(1), 6.0f);
    // 6 % 6 is 0, so this is lane 0's tag again, but 2 units in from the left, where the first
    // lane colour shows; 6 units in, the sample above already finds the tag's ground.
    EXPECT_TRUE(near(at(l.headTag(6 % 6), 2.0f), rgb(255, 77, 66)));
    const Rect name = l.laneItem(1, LaneItem::Name);
    EXPECT_TRUE(near(canvas.at(name.x + name.width - 7.0f, name.y + name.height / 2.0f), rgb(123, 255, 138)));
    // The same spot one row lower: lane 1's centre line plus the height of row 1. Lane 2 was not
    // lit, so the green mark must be absent there.
    EXPECT_FALSE(near(canvas.at(l.laneItem(2, LaneItem::Name).x + l.laneItem(2, LaneItem::Name).width - 7.0f,
                                name.y + name.height / 2.0f + l.rowHeight(1)),
                      rgb(123, 255, 138)));
    EXPECT_TRUE(near(at(l.laneItem(2, LaneItem::Mute), 3.5f), rgb(192, 16, 16)));
    EXPECT_TRUE(near(at(l.laneItem(3, LaneItem::Solo), 3.5f), rgb(192, 192, 0)));
    EXPECT_TRUE(near(at(l.laneItem(4, LaneItem::Mute), 3.5f), rgb(23, 25, 31)));
    EXPECT_TRUE(near(at(l.laneItem(5, LaneItem::Mute), 3.5f), rgb(38, 42, 51)));
}

TEST_P(EditorPixels, KeysPagesPlayAndRecord)
{
    s.lane(0).length = 64;
    s.editor.page = 1;
    s.editor.playRequested = true;
    s.editor.recordArmed = true;
    // The range includes both ends: 62 and 64 must be light and 65 grey. The black keys 61 and 63
    // lie on either side of the lower end, and 60 keeps the yellow of the shown pattern although
    // it is outside.
    s.doc.project.captureFrom = 62;
    s.doc.project.captureTo = 64;
    s.editor.pressedButton = cpn::patternItemButtonId(PatternItem::Copy);
    // The other way to the pressed look: a running flash, with no press held. Copy must come out
    // darker than the idle Paste.
    s.editor.pressFlash = 0.1;
    EditorCanvas canvas(s, GetParam().draw, GetParam().screen);
    canvas.paint();
    const GridLayout l = s.editor.layout(s.view.width, s.view.height);
    auto corner = [&](const Rect& r) { return canvas.at(r.x + 2.0f, r.y + 2.0f); };
    // Black keys are sampled near their top and white keys near their bottom, as black keys cover
    // only the upper part of a keyboard.
    auto top = [&](const Rect& r) { return canvas.at(r.x + r.width / 2.0f, r.y + 8.0f); };
    auto bottom = [&](const Rect& r) { return canvas.at(r.x + r.width / 2.0f, r.y + r.height - 6.0f); };

    EXPECT_TRUE(near(bottom(l.key(60)), rgb(255, 212, 0))) << "the shown pattern, though outside the range";
    EXPECT_TRUE(near(bottom(l.key(62)), rgb(205, 209, 219))) << "both ends of the range are inside it";
    EXPECT_TRUE(near(bottom(l.key(64)), rgb(205, 209, 219)));
    EXPECT_TRUE(near(bottom(l.key(65)), rgb(138, 143, 153)));
    EXPECT_TRUE(near(top(l.key(61)), rgb(43, 46, 53))) << top(l.key(61)) << "black, outside the range";
    EXPECT_TRUE(near(top(l.key(63)), rgb(0, 0, 0)));
    EXPECT_TRUE(near(corner(l.pageButton(1)), rgb(232, 193, 77)));
    EXPECT_TRUE(near(corner(l.pageButton(0)), rgb(42, 47, 58)));
    EXPECT_TRUE(near(corner(l.patternItem(PatternItem::Play)), rgb(46, 158, 79)));
    EXPECT_TRUE(near(corner(l.patternItem(PatternItem::Record)), rgb(192, 16, 16)));
    EXPECT_TRUE(near(corner(l.patternItem(PatternItem::Copy)), rgb(25, 28, 35)));
    EXPECT_TRUE(near(corner(l.patternItem(PatternItem::Paste)), rgb(42, 47, 58)));
}

TEST_P(EditorPixels, CellsHitsAndTheLearnFlash)
{
    s.view.playStep[2] = 5;
    s.hit(3, 0, 127);
    s.hit(4, 0, 40);
    s.editor.learnLane = 0;
    // The expected colours come from the same function as the drawing, at full opacity and not
    // playing, because the play step is set on lane 2 only. HitColoursTest checks the values
    // themselves.
    const cpn::HitColours red = cpn::hitColours(cpn::theme::laneColour(3), 1.0f, false);
    const cpn::HitColours cyan = cpn::hitColours(cpn::theme::laneColour(4), 1.0f, false);
    EditorCanvas canvas(s, GetParam().draw, GetParam().screen);
    canvas.paint();
    const GridLayout l = s.editor.layout(s.view.width, s.view.height);
    auto at = [&](const Rect& r, float fy) { return canvas.at(r.x + r.width / 2.0f, r.y + fy * r.height); };

    // Lane 2 has no hits set here, so the two samples compare empty cells: step 5, under the
    // playhead, is slightly lighter than step 6.
    EXPECT_TRUE(near(at(l.capsuleBox(2, 5, 1), 0.5f), rgb(45, 49, 59)));
    EXPECT_TRUE(near(at(l.capsuleBox(2, 6, 1), 0.5f), rgb(40, 44, 54)));
    EXPECT_TRUE(near(at(l.capsuleBox(3, 0, 1), 0.5f), cpn::theme::toColour(red.bar)));
    // The bar grows from the bottom with the hit's third argument. At 127 it already covers the
    // middle of the box; at 40 the point at 0.3 of the height is still body and the one at 0.85 is
    // bar.
    EXPECT_TRUE(near(at(l.capsuleBox(4, 0, 1), 0.3f), cpn::theme::toColour(cyan.body)));
    EXPECT_TRUE(near(at(l.capsuleBox(4, 0, 1), 0.85f), cpn::theme::toColour(cyan.bar)));
    const Rect note = l.laneItem(0, LaneItem::Note);
    EXPECT_TRUE(near(canvas.at(note.x + 4.0f, note.y + note.height / 2.0f), rgb(232, 193, 77)));
}

TEST_P(EditorPixels, OptionsPanelBlendsOverWhatLiesBelow)
{
    for (int st = 0; st < 16; ++st)
        s.hit(0, st, 127);
    // A 1 x 1 rectangle makes probe() sample its centre, 200.5 and 43.5 units into the panel. Both
    // probes use it, so they read the same point with the panel closed and open.
    auto where = [](const GridLayout& l) {
        const Rect p = l.optionsPanel();
        return Rect{p.x + 200.0f, p.y + 43.0f, 1.0f, 1.0f};
    };
    // Has to be read before optionsOpen is set, since it is the colour the panel is blended over.
    const IColor below = probe(where);
    s.editor.optionsOpen = true;
    const IColor over = probe(where);
    // Integer source-over with alpha 240 of 255; adding 127 rounds to nearest. With 21 over 40:
    // (5040 + 600 + 127) / 255 = 22.
    auto blend = [](int top, int under) { return (240 * top + 15 * under + 127) / 255; };
    EXPECT_TRUE(near(over, rgb(blend(21, below.R), blend(23, below.G), blend(28, below.B)))) << over << below;
}

TEST_P(EditorPixels, TooltipSitsInsideTheWindowAtTheRightAndAbove)
{
    s.showTip("Hint", s.view.width - 4.0f, 100.0f);
    EditorCanvas canvas(s, GetParam().draw, GetParam().screen);
    canvas.paint();
    // The pointer is 4 units from the right edge, yet the box must still be filled 3 units from
    // that edge.
    EXPECT_TRUE(near(canvas.at(s.view.width - 3.0f, 136.0f), rgb(38, 42, 51)));

    s.showTip("Hint", 60.0f, s.view.height - 8.0f);
    // Painting the same canvas again replaces the first picture, so only the second tip counts
    // below.
    canvas.paint();
    const float y = s.view.height - 8.0f - 26.0f; // above the pointer, by the box's height and 6
    EXPECT_TRUE(near(canvas.at(75.0f, y), rgb(38, 42, 51))) << canvas.at(75.0f, y);
    EXPECT_FALSE(near(canvas.at(75.0f, s.view.height - 4.0f), rgb(38, 42, 51)));
}

TEST_P(EditorPixels, TextOnlyWhereThereIsAText)
{
    s.doc.project.lanes[2].name.clear();
    EditorCanvas canvas(s, GetParam().draw, GetParam().screen);
    canvas.paint();
    const GridLayout l = s.editor.layout(s.view.width, s.view.height);
    auto inked = [&](int lane) {
        const Rect r = l.laneItem(lane, LaneItem::Name);
        int count = 0;
        // Counts samples that differ from the row's ground. The 12 units left out at the right
        // include the point where the first test finds the lit mark, 7 units from the edge.
        for (float y = r.y; y < r.y + r.height; y += 0.5f)
            for (float x = r.x + 8.0f; x < r.x + r.width - 12.0f; x += 0.5f)
                count += !near(canvas.at(x, y), rgb(29, 32, 39), 3);
        return count;
    };
    // Lane 1 is the control: its ink proves that the scan meets glyphs, so a count of 0 for lane 2
    // really means no text.
    EXPECT_GT(inked(1), 20);
    EXPECT_EQ(inked(2), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorPixels, testing::Values(Scale{1.0f, 1.0f}, Scale{2.0f, 1.0f}, Scale{1.0f, 2.0f}),
                         [](const testing::TestParamInfo<Scale>& info) {
                             // gtest allows only letters, digits and underscores in these names
                             // and needs them unique, hence whole numbers: a draw scale of 2.0
                             // gives zoom200screen1.
                             return "zoom" + std::to_string(int(info.param.draw * 100)) + "screen"
                                 + std::to_string(int(info.param.screen));
                         });

} // namespace
