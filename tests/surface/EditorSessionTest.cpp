#include "EditorWindow.h"

#include <gtest/gtest.h>

namespace cpn::test {
namespace {

constexpr int P = 60; // the shown pattern

// A user's session in the window, on a real document, editor and engine: every edit is one undo step,
// playing and its display are none.
TEST(EditorSession, EditPlayAndWatch)
{
    EditorWindow w;
    EXPECT_TRUE(w.tick());
    EXPECT_FALSE(w.tick());

    w.click(w.layout().cell(1, 2));
    w.wait(1.0);
    w.click(w.layout().cell(0, 0));
    w.click(w.layout().cell(0, 4));
    EXPECT_EQ(w.app.step(0, 0).on, 1);
    EXPECT_EQ(w.app.step(0, 4).on, 1);
    EXPECT_EQ(w.app.step(1, 2).on, 1);
    EXPECT_EQ(w.app.steps(), 3);
    EXPECT_TRUE(w.tick());

    // The cursor lane's slider panel: the velocity bar of step 4.
    w.wait(1.0);
    const Step before = w.app.step(0, 4);
    const Rect slider = w.layout().sliderCell(0, 4);
    w.press(w.midX(slider), w.midY(slider));
    w.drag(w.midX(slider), w.midY(slider) + 10.0f);
    w.drag(w.midX(slider), w.midY(slider) + 30.0f);
    w.release(w.midX(slider), w.midY(slider) + 30.0f);
    EXPECT_NE(w.app.step(0, 4), before);
    EXPECT_EQ(w.app.steps(), 4);

    w.wait(1.0);
    w.openLaneName(1);
    w.backspace(5);
    w.type("Clap");
    w.confirm();
    EXPECT_EQ(w.app.doc.project.lanes[1].name, "Clap");
    EXPECT_EQ(w.app.steps(), 5);

    w.wait(1.0);
    w.click(w.layout().laneItem(0, LaneItem::Name));
    w.wait(1.0);
    w.doubleClick(w.layout().laneItem(0, LaneItem::Length));
    w.backspace(2);
    w.type("64");
    w.confirm();
    EXPECT_EQ(w.app.lane(0).length, 64);
    EXPECT_EQ(w.app.steps(), 6);
    w.tick();

    // Standalone play from the transport button; the engine's own blocks report the playhead and the hits,
    // and lane 1's hit on step 2 lights it.
    w.wait(1.0);
    w.click(w.layout().patternItem(PatternItem::Play));
    w.app.block(0);
    w.tick();
    EXPECT_TRUE(w.app.ed.playing);
    EXPECT_TRUE(w.app.ed.playRequested);
    w.tick(0.2); // the button's flash is over
    w.app.block(3 * EngineHarness::kFramesPerStep - 1);
    EXPECT_TRUE(w.tick());
    EXPECT_FALSE(w.tick(0.25));
    EXPECT_TRUE(w.tick(0.1)); // the lit lane goes dark

    // The cursor lane's playhead enters the second page, and the page follows.
    w.app.pushPlayhead(P, 0, 20);
    w.app.pushHit(P, 3);
    EXPECT_TRUE(w.tick());
    EXPECT_EQ(w.app.ed.page, 1);
    EXPECT_FALSE(w.tick(0.25));
    EXPECT_TRUE(w.tick(0.1));

    w.click(w.layout().patternItem(PatternItem::Play));
    w.app.block(0);
    w.tick();
    EXPECT_FALSE(w.app.ed.playing);
    EXPECT_FALSE(w.app.ed.playRequested);
    EXPECT_EQ(w.app.steps(), 6);

    // Reopened, the window has the background, one control and the corner handle.
    w.close();
    w.open();
    EXPECT_EQ(w.g->NControls(), 2);
    EXPECT_NE(w.g->GetCornerResizer(), nullptr);
    EXPECT_TRUE(w.tick());
    EXPECT_EQ(w.app.steps(), 6);
}

} // namespace
} // namespace cpn::test
