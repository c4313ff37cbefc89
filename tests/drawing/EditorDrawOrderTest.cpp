/*
 * Draws the whole editor into a recorder and compares positions in the list of calls: what comes
 * later in the list is painted over what came before. The first test fixes the order of the
 * tooltip, options panel, outline and strip, the second that empty names lead to no text call.
 */
#include "tests/drawing/RecordedEditor.h"

#include <gtest/gtest.h>

using namespace iplug::igraphics;
using cpn::test::DrawCall;
using cpn::test::opIs;
using cpn::test::RecordedEditor;
using cpn::test::textIs;

namespace {

TEST(EditorDrawOrder, TooltipLastOptionsAfterFooterOutlineBeforeSliders)
{
    RecordedEditor e;
    e.hit(0, 0);
    e.editor.optionsOpen = true;
    e.showTip("Two\nlines", 300.0f, 200.0f);
    const auto& calls = e.draw();

    EXPECT_EQ(calls.back().op, "DoDrawText");
    EXPECT_EQ(calls.back().text, "lines");
    const int tipBox = e.last([](const DrawCall& c) { return c.op == "FillRoundRect" && c.colour == IColor(255, 38, 42, 51); });
    const int panel = e.first([](const DrawCall& c) { return c.op == "FillRoundRect" && c.colour.A == 240; });
    const int version = e.first(textIs("v2.0.9"));
    // A call that was not found has a negative index, so presence is settled before the order is
    // compared.
    ASSERT_GE(panel, 0);
    EXPECT_GT(tipBox, version);
    EXPECT_EQ(tipBox, int(calls.size()) - 4); // box, outline, two lines

    // The panel must follow the last bitmap and the footer's text, or they would show on top of
    // it.
    EXPECT_GT(panel, e.last(opIs("DrawFittedBitmap")));
    EXPECT_GT(panel, e.first(textIs("by")));

    const int outline = e.first([](const DrawCall& c) {
        return c.op == "DrawRoundRect" && c.colour == IColor(255, 255, 255, 255) && c.thickness == 1.5f;
    });
    // Needed because a missing outline, with its negative index, would pass the less-than check
    // below.
    ASSERT_GE(outline, 0);
    EXPECT_GT(outline, e.first(textIs("49-64")));
    EXPECT_LT(outline, e.first(textIs("Velocity")));
    // The strip comes after the slider panel and before the keyboard.
    EXPECT_LT(e.first(textIs("Stretch")), e.first(textIs("Kick")));
    EXPECT_LT(e.first(textIs("Kick")), e.first(textIs("C4")));
}

TEST(EditorDrawOrder, EmptyTextMakesNoCall)
{
    RecordedEditor e;
    // Only lane 1 loses its name; lane 0 keeps "Kick" to show that names are drawn at all.
    e.doc.project.lanes[1].name.clear();
    e.draw();
    const cpn::GridLayout l = e.layout();
    EXPECT_EQ(e.textIn(l.laneItem(0, cpn::LaneItem::Name)), "Kick");
    EXPECT_TRUE(e.textsIn(l.laneItem(1, cpn::LaneItem::Name)).empty());
    for (const DrawCall& c : e.g->calls) {
        if (c.op == "DoDrawText") {
            EXPECT_FALSE(c.text.empty());
        }
    }
    // The pattern has no name: the name field is filled, nothing is written in it.
    EXPECT_TRUE(e.textsIn(l.patternItem(cpn::PatternItem::Name)).empty());
}

} // namespace
