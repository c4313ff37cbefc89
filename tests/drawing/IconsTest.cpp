/*
 * Checks the icons mainly by number: drawn() runs one icon through a recording back end and
 * returns the calls with their values, colours and thicknesses. The expectations share one rule:
 * the icon's square has 0.78 of the rectangle's shorter side and is centred in it, and the normal
 * line is 0.06 of that square. Only the last test paints real pixels, to see how far the ink
 * reaches.
 */
#include "editor/drawing/Icons.h"
#include "tests/igraphics/Canvas.h"
#include "tests/igraphics/RecordingGraphics.h"

#include <gtest/gtest.h>

using namespace iplug::igraphics;
using cpn::icons::Icon;
using cpn::test::DrawCall;
using cpn::test::RecordingGraphics;

namespace {

// The two colours differ, so a shape drawn in the wrong one shows up in the comparison.
const IColor kColour(255, 221, 221, 238);
const IColor kBackground(255, 42, 47, 58);

// Returns a copy of the calls, as the recorder ends with this function. The delegate is declared
// first so that it outlives the recorder that refers to it.
std::vector<DrawCall> drawn(Icon icon, const IRECT& rect)
{
    IGEditorDelegate delegate;
    RecordingGraphics g(delegate);
    cpn::icons::draw(g, icon, rect, kColour, kBackground);
    return g.calls;
}

// The loops count from 0 to kIconCount - 1, which relies on the enumerators being consecutive from
// 0.
Icon iconAt(int i)
{
    return Icon(i);
}

TEST(Icons, SquareIsCentredOnTheShorterSideAndLinesAreSixPerCent)
{
    // 100 x 50 at (10, 20): s = 39, the square from (40.5, 25.5), lines 2.34 wide.
    const IRECT rect(10, 20, 110, 70);
    const auto record = drawn(Icon::Record, rect);
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].op, "FillCircle");
    EXPECT_NEAR(record[0].values[0], 40.5f + 19.5f, 1e-4f);
    EXPECT_NEAR(record[0].values[1], 25.5f + 19.5f, 1e-4f);
    EXPECT_NEAR(record[0].values[2], 0.4f * 39, 1e-4f);

    const auto play = drawn(Icon::Play, rect);
    ASSERT_EQ(play.size(), 1u);
    // Three x, y pairs: (49.86, 28.62), (49.86, 61.38) and (74.82, 45), a triangle pointing right
    // with its tip at mid-height.
    const std::vector<float> corners{40.5f + 0.24f * 39, 25.5f + 0.08f * 39, 40.5f + 0.24f * 39,
                                     25.5f + 0.92f * 39, 40.5f + 0.88f * 39, 25.5f + 0.5f * 39};
    for (std::size_t i = 0; i < corners.size(); ++i)
        EXPECT_NEAR(play[0].values[i], corners[i], 1e-4f) << i;

    for (const DrawCall& c : drawn(Icon::Trash, rect))
        EXPECT_NEAR(c.thickness, 2.34f, 1e-4f) << c.op;
    const auto gear = drawn(Icon::Gear, rect);
    // Tooth 1 is call 3, so call 9 is tooth 7: at 45 degrees apart, eight teeth close the circle.
    // They are drawn 1.8 times as thick as the normal line.
    ASSERT_EQ(gear.size(), 10u);
    EXPECT_NEAR(gear[0].thickness, 2.34f, 1e-4f);
    EXPECT_NEAR(gear[9].thickness, 1.8f * 2.34f, 1e-4f);
    // Tooth 1 points down and right, at 45 degrees from the x axis towards y.
    EXPECT_NEAR(gear[3].values[0], 40.5f + 0.7263f * 39, 2e-3f);
    // The tooth runs from 0.32 to 0.46 of the square's side from the centre: 0.5 + 0.32 * 0.7071 =
    // 0.7263 for the inner x, 0.5 + 0.46 * 0.7071 = 0.8253 for the outer y. Four decimals times 39
    // can be off by 0.002, hence the wider tolerance.
    EXPECT_NEAR(gear[3].values[3], 25.5f + 0.8253f * 39, 2e-3f);
}

TEST(Icons, ShapesUseTheColourExceptTheMaskOfCopy)
{
    for (int i = 0; i < cpn::icons::kIconCount; ++i) {
        const auto calls = drawn(iconAt(i), IRECT(0, 0, 40, 40));
        ASSERT_FALSE(calls.empty()) << i;
        for (std::size_t k = 0; k < calls.size(); ++k) {
            // Copy's second call fills the front sheet with the background colour to hide what
            // lies behind it, so callers must pass the colour the icon really stands on.
            const bool mask = iconAt(i) == Icon::Copy && k == 1;
            EXPECT_EQ(calls[k].colour, mask ? kBackground : kColour) << i << " " << k;
        }
    }
    const auto copy = drawn(Icon::Copy, IRECT(0, 0, 100, 100));
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[1].op, "FillRoundRect");
    EXPECT_EQ(copy[2].op, "DrawRoundRect");
    EXPECT_EQ(copy[1].values, copy[2].values); // the front sheet is masked, then outlined
}

TEST(Icons, PathIconsUseRoundCapsAndJoins)
{
    const auto hand = drawn(Icon::Hand, IRECT(0, 0, 100, 100));
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0].op, "PathStroke");
    EXPECT_EQ(hand[0].options.mCapOption, ELineCap::Round);
    EXPECT_EQ(hand[0].options.mJoinOption, ELineJoin::Round);
    EXPECT_EQ(hand[0].options.mMiterLimit, 10.0f);
    EXPECT_EQ(hand[0].path.front().kind, PathCommand::Kind::MoveTo);
    // In a 100-unit box the square has side 78 and starts at 11, so the path begins at y = 87.44,
    // close to the square's lower edge.
    EXPECT_NEAR(hand[0].path.front().v[1], 11.0f + 0.98f * 78.0f, 1e-3f);
    EXPECT_EQ(hand[0].path.back().kind, PathCommand::Kind::Close);

    const auto help = drawn(Icon::Help, IRECT(0, 0, 100, 100));
    ASSERT_EQ(help.size(), 3u);
    EXPECT_EQ(help[1].path.size(), 3u); // move and two curves, left open
    EXPECT_EQ(help[1].path.back().kind, PathCommand::Kind::CubicTo);
}

TEST(Icons, ZeroSizeStillIssuesEveryOperationWithZeroSizes)
{
    for (int i = 0; i < cpn::icons::kIconCount; ++i) {
        const auto normal = drawn(iconAt(i), IRECT(0, 0, 40, 40));
        // Width 0 makes the shorter side 0, so the square shrinks to the centre (20, 40).
        // Coordinates may then be only 20 or 40 and sizes only 0. Unlike the knob, an icon does
        // not skip its calls.
        const auto flat = drawn(iconAt(i), IRECT(20, 20, 20, 60));
        ASSERT_EQ(flat.size(), normal.size()) << i;
        for (const DrawCall& c : flat) {
            EXPECT_EQ(c.thickness, 0.0f) << i;
            for (const float v : c.values)
                EXPECT_TRUE(v == 20.0f || v == 40.0f || v == 0.0f) << i << " " << c.op << " " << v;
        }
    }
}

TEST(Icons, PictureDoesNotDependOnTheAspectRatio)
{
    for (int i = 0; i < cpn::icons::kIconCount; ++i) {
        // Both centred on (50, 50) with a shorter side of 30.
        const auto wide = drawn(iconAt(i), IRECT(10, 35, 90, 65));
        const auto tall = drawn(iconAt(i), IRECT(35, 10, 65, 90));
        ASSERT_EQ(wide.size(), tall.size());
        for (std::size_t k = 0; k < wide.size(); ++k) {
            // Compared exactly: the same centre and shorter side must give the same numbers, not
            // just close ones.
            EXPECT_EQ(wide[k].values, tall[k].values) << i;
            EXPECT_EQ(wide[k].thickness, tall[k].thickness) << i;
        }
    }
}

TEST(Icons, EveryIconInksInsideItsSquare)
{
    // A 50-unit box: s = 39, the square from 5.5 to 44.5; strokes may reach half their width beyond it,
    // and the hand's fingertips a little above.
    for (int i = 0; i < cpn::icons::kIconCount; ++i) {
        cpn::test::Canvas canvas(50, 50, 2.0f);
        cpn::icons::draw(canvas.g, iconAt(i), IRECT(0, 0, 50, 50), kColour, kBackground);
        const IRECT ink = canvas.ink();
        // Half of the thickest stroke, 2.106, plus half a unit of slack: ink may lie between about
        // 2.9 and 47.1.
        const float reach = 0.5f * 1.8f * 2.34f + 0.5f;
        // Without a least width, an icon that drew nothing could slip through the bounds below.
        EXPECT_GT(ink.W(), 10.0f) << i;
        EXPECT_GE(ink.L, 5.5f - reach) << i;
        EXPECT_GE(ink.T, 5.5f - reach) << i;
        EXPECT_LE(ink.R, 44.5f + reach) << i;
        EXPECT_LE(ink.B, 44.5f + reach) << i;
    }
}

} // namespace
