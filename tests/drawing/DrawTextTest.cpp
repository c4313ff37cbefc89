/*
 * Checks that drawText makes no graphics call for null text and otherwise makes a single
 * DoDrawText call that carries the text, rectangle and alignment through unchanged.
 */
#include "editor/drawing/DrawText.h"
#include "tests/igraphics/RecordingGraphics.h"

#include <gtest/gtest.h>

using namespace iplug::igraphics;

namespace {

TEST(DrawText, EmptyTextMakesNoCallAndTextOneDoDrawText)
{
    IGEditorDelegate delegate;
    cpn::test::RecordingGraphics g(delegate);
    const IText style(17, IColor(255, 221, 221, 238), "Arial", EAlign::Near, EVAlign::Middle);
    cpn::drawText(g, style, nullptr, IRECT(0, 0, 50, 20));
    cpn::drawText(g, style, "", IRECT(0, 0, 50, 20));
    EXPECT_TRUE(g.calls.empty());
    cpn::drawText(g, style, "Kick", IRECT(8, 2, 50, 20));
    // Has to be an ASSERT, because the lines below index calls[0].
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_EQ(g.calls[0].op, "DoDrawText");
    EXPECT_EQ(g.calls[0].text, "Kick");
    EXPECT_EQ(g.calls[0].values, (std::vector<float>{8, 2, 50, 20}));
    EXPECT_EQ(g.calls[0].style.mAlign, EAlign::Near);
}

} // namespace
