/*
 * Checks what the grid control does from frame to frame: when it repaints, when its tooltip shows,
 * how passing time reaches the editor and how the window's scale becomes the zoom. A test opens an
 * EditorWindow, feeds it pointer events, engine messages or a resize, and lets time pass. The
 * result of tick is read as whether that frame repaints, its argument as the seconds gone by. An
 * earlier event can leave a repaint pending, so several tests run a frame first and ignore its
 * result.
 */
#include "EditorWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn::test {
namespace {

using iplug::igraphics::IRECT;

constexpr int P = 60; // the shown pattern

// The pointer comes to rest on the Copy button, whose hint is shown 0.6 s later; then `then` happens.
struct TipCase {
    const char* what;
    std::function<void(EditorWindow&)> then;
    bool shown;
};

TEST(GridControlFrames, TooltipTiming)
{
    const auto copy = [](EditorWindow& w) { return w.layout().patternItem(PatternItem::Copy); };
    const TipCase cases[] = {
        {"0.59 s at rest", [](EditorWindow& w) { w.wait(0.59); }, false},
        {"0.6 s at rest", [](EditorWindow& w) { w.wait(0.6); }, true},
        {"moving within the target keeps the delay",
         [&](EditorWindow& w) {
             // The two waits add up to exactly the 0.6 s delay, so the tooltip shows only if the
             // move between them did not restart it.
             w.wait(0.3);
             const Rect r = copy(w);
             w.hover(r.x + 2.0f, r.y + 2.0f);
             w.wait(0.3);
         },
         true},
        {"another hint restarts the delay",
         [](EditorWindow& w) {
             // One second passes in all, but only 0.5 s of it on Paste, so a delay that ran on
             // from Copy would wrongly show the tooltip.
             w.wait(0.5);
             w.hover(w.layout().patternItem(PatternItem::Paste));
             w.wait(0.5);
         },
         false},
        {"a press hides it",
         [&](EditorWindow& w) {
             // At 0.7 s the tooltip is already up, so the press has something to hide.
             w.wait(0.7);
             const Rect r = copy(w);
             w.press(r.x + 2.0f, r.y + 2.0f);
         },
         false},
        {"the pointer leaving hides it",
         [](EditorWindow& w) {
             w.wait(0.7);
             w.g->OnMouseOut();
         },
         false},
        {"hints switched off hide it",
         [](EditorWindow& w) {
             w.wait(0.7);
             // No frame follows this change, so tipShown must answer from the setting as it stands
             // when asked.
             w.app.ed.settings.hints = false;
         },
         false},
        {"a name entry hides it",
         [](EditorWindow& w) {
             w.wait(0.7);
             w.app.ed.nameEntry = 1;
         },
         false},
    };
    for (const auto& c : cases) {
        // A new window for each case keeps the clock, the pointer and the settings of one case out
        // of the next.
        EditorWindow w;
        w.tick();
        w.hover(copy(w));
        w.tick(0.0);
        c.then(w);
        EXPECT_EQ(w.grid->tipShown(), c.shown) << c.what;
    }
}

TEST(GridControlFrames, TheTooltipAppearingOrGoingRepaints)
{
    EditorWindow w;
    w.hover(w.layout().patternItem(PatternItem::Copy));
    // This frame uses up the repaint that the hover itself causes; otherwise the 0.59 s frame
    // below would repaint without a tooltip.
    w.tick(0.0);
    EXPECT_FALSE(w.tick(0.59));
    EXPECT_TRUE(w.tick(0.01));
    // The tooltip is still up here, but only a change in whether it shows calls for a repaint.
    EXPECT_FALSE(w.tick());
    w.app.ed.settings.hints = false;
    EXPECT_TRUE(w.tick());
    EXPECT_FALSE(w.tick());
}

// The frame time comes from the control's clock: none at the first frame, then the time since the last.
TEST(GridControlFrames, TheFirstFrameAdvancesNothing)
{
    EditorWindow w;
    w.app.ed.startLearn(1);
    // The 20 s before the first frame are longer than the 15 s that end learning below, so
    // counting them would end it too early.
    w.wait(20.0);
    w.tick();
    EXPECT_EQ(w.app.ed.learnLane, 1);
    w.tick(15.0);
    EXPECT_EQ(w.app.ed.learnLane, -1);
}

TEST(GridControlFrames, LitTimesFollowTheClock)
{
    EditorWindow w;
    w.app.playStandalone(P);
    w.tick();
    w.app.pushHit(P, 2);
    EXPECT_TRUE(w.tick());
    // The lane is still lit at 0.25 s and nothing has changed; the next 0.1 s brings it to 0.35 s,
    // past the limit.
    EXPECT_FALSE(w.tick(0.25));
    EXPECT_TRUE(w.tick(0.1)); // lit for 0.3 s or more: the lane goes dark
    EXPECT_FALSE(w.tick());
}

TEST(GridControlFrames, EventsRepaint)
{
    const struct {
        const char* what;
        std::function<void(EditorWindow&)> event;
        bool repaint;
    } cases[] = {
        {"a press", [](EditorWindow& w) { w.click(w.layout().footer()); }, true},
        {"hovering", [](EditorWindow& w) { w.hover(10.0f, 10.0f); }, true},
        {"a wheel that changes a note", [](EditorWindow& w) { w.wheel(w.layout().laneItem(0, LaneItem::Note)); }, true},
        {"a wheel that changes nothing", [](EditorWindow& w) { w.wheel(w.layout().footer()); }, false},
        {"an unhandled key", [](EditorWindow& w) { w.keyDown(iplug::igraphics::IKeyPress("q", 81)); }, false},
    };
    for (const auto& c : cases) {
        EditorWindow w;
        w.tick();
        // The window must be at rest before the event, or a repaint left over from opening would
        // pass for the event's own.
        ASSERT_FALSE(w.tick()) << c.what;
        c.event(w);
        EXPECT_EQ(w.tick(), c.repaint) << c.what;
    }
}

// The window's draw scale in whole per cent, rounded (1.05 is 104.99... in single precision), is the editor's
// zoom, within 75 and 200 per cent.
TEST(GridControlFrames, ResizeSetsTheZoom)
{
    // For example, 1.234 is 123.4 per cent, rounded to 123 and so a zoom of 1.23, while 0.5 and
    // 2.5 end at the limits 0.75 and 2.
    const struct {
        float scale;
        float zoom;
    } cases[] = {{1.234f, 1.23f}, {1.05f, 1.05f}, {0.5f, 0.75f}, {0.75f, 0.75f}, {1.5f, 1.5f}, {2.0f, 2.0f}, {2.5f, 2.0f}};
    for (const auto& c : cases) {
        EditorWindow w;
        // The wide limits let 0.5 and 2.5 through the graphics context, so that the editor's own
        // range is what cuts them.
        w.g->SetScaleConstraints(0.1f, 10.0f);
        w.g->Resize(985, 600, c.scale);
        EXPECT_FLOAT_EQ(w.app.ed.zoom, c.zoom) << c.scale;
        // The control's bounds are in unscaled units, so they stay 985 by 600 at each scale.
        EXPECT_EQ(w.grid->GetRECT(), IRECT(0.0f, 0.0f, 985.0f, 600.0f)) << c.scale;
        EXPECT_EQ(w.grid->GetTargetRECT(), IRECT(0.0f, 0.0f, 985.0f, 600.0f)) << c.scale;
    }
}

TEST(GridControlFrames, ADoubleClickOnTheCornerReturnsTo100PerCent)
{
    EditorWindow w;
    w.g->Resize(985, int(w.height()), 1.5f);
    ASSERT_FLOAT_EQ(w.app.ed.zoom, 1.5f);
    const IRECT handle = w.g->GetCornerResizer()->GetTargetRECT();
    EXPECT_EQ(handle, IRECT(w.width() - 13.0f, w.height() - 13.0f, w.width() - 1.0f, w.height() - 1.0f));
    // No time passes between the two clicks, so they count as a double click.
    w.click(handle.MW(), handle.MH());
    w.click(handle.MW(), handle.MH());
    EXPECT_FLOAT_EQ(w.g->GetDrawScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.app.ed.zoom, 1.0f);
    // Zooming is no edit of the document, so it adds no undo step.
    EXPECT_EQ(w.app.steps(), 0);
}

} // namespace
} // namespace cpn::test
