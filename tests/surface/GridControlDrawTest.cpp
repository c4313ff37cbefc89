#include "EditorWindow.h"

#include "platform/igraphics/cairo/IGraphicsCairo.h"

#include <gtest/gtest.h>

namespace cpn::test {
namespace {

using iplug::igraphics::IColor;

// The control draws what its synchronisation and the pointer hold: the engine's playhead and hits, and the
// tooltip of the button the pointer rests on.
TEST(GridControlDraw, ThePlayheadLitLanesAndTooltipReachThePicture)
{
    EditorWindow w;
    const int shown = w.app.doc.project.shownPattern;
    w.app.playStandalone(shown);
    w.app.pushPlayhead(shown, 1, 3);
    w.app.pushHit(shown, 2);
    const Rect copy = w.layout().patternItem(PatternItem::Copy);
    w.hover(copy);
    w.wait(0.6);
    ASSERT_TRUE(w.tick());

    const auto& cairo = dynamic_cast<const iplug::igraphics::IGraphicsCairo&>(*w.g);
    auto at = [&](float x, float y) { return cairo.PixelAt(int(x), int(y)); };
    auto middle = [&](const Rect& r) { return at(EditorWindow::midX(r), EditorWindow::midY(r)); };
    const GridLayout l = w.layout();
    EXPECT_EQ(middle(l.capsuleBox(1, 3, 1)), IColor(255, 45, 49, 59));
    EXPECT_EQ(middle(l.capsuleBox(1, 4, 1)), IColor(255, 40, 44, 54));
    auto mark = [&](int lane) {
        const Rect name = l.laneItem(lane, LaneItem::Name);
        return at(name.x + name.width - 7.0f, EditorWindow::midY(name));
    };
    EXPECT_EQ(mark(2), IColor(255, 123, 255, 138));
    EXPECT_NE(mark(1), IColor(255, 123, 255, 138));
    // The box's top left lies 12 right of and 20 below the pointer.
    EXPECT_EQ(at(EditorWindow::midX(copy) + 16.0f, EditorWindow::midY(copy) + 24.0f), IColor(255, 38, 42, 51));
}

} // namespace
} // namespace cpn::test
