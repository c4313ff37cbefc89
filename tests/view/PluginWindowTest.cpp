// The plug-in's own window in an in-process host under Xvfb: real X events on the grid change the document
// as the editor's own tests say, and what the window shows is what the kit drew.
#include "platform/igraphics/cairo/IGraphicsCairo.h"
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/model/ScopedEnvironment.h"
#include "tests/model/ScratchFolder.h"
#include "tests/view/OpenView.h"
#include "tests/x11/DropTarget.h"

#include "engine/PatternExport.h"

#include "editor/surface/GridControl.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <thread>

namespace cpn::testing_support {
namespace {

using namespace Steinberg;

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);

// The clicks below land in the pattern the editor shows, and step reads this one, so the two must
// be the same.
constexpr int kPattern = 60;

// The plug-in with its view open in a host window large enough for zoom 1.5.
struct PluginWindow : ::testing::Test {
    // The order of the members matters. The view is made from the session's plug-in, and as
    // members are destroyed in reverse, it goes before the host and the session.
    PluginSession session;
    // At zoom 1.5 the editor's 985 units need about 1478 pixels, which fit into 1600.
    ViewHost host{1600, 1000};
    ViewPtr view{session.plugin().createView("editor")};

    void SetUp() override
    {
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(host.open(*view));
        // Waits for the background colour near the corner, so that no test sends input before the
        // window has been drawn.
        ASSERT_TRUE(runUntil([&] { return host.user.pixel(child(), 5, 5) == 0x15171c; })) << "the first frame";
    }
    void TearDown() override { host.close(*view); }

    Editor& editor() { return ClatterpineProbe::editor(session.plugin()); }
    Document& document() { return ClatterpineProbe::document(session.plugin()); }
    // The result refers into the live document and follows later edits; copy it to keep an earlier
    // state.
    const Step& step(int lane, int s) { return document().project.patterns[kPattern].lanes[size_t(lane)].steps[size_t(s)]; }
    iplug::igraphics::IGraphics& graphics() { return *session.plugin().GetUI(); }
    // Computed afresh at each call from the current size in units, so it must be asked for again
    // after anything that changes the layout.
    GridLayout layout() { return editor().layout(float(graphics().Width()), float(graphics().Height())); }
    Window child() { return host.viewWindow(); }
    bool runUntil(const std::function<bool()>& done) { return host.loop.runUntil(done); }
    // Lets the run loop go on for a while, so that the next press is no double click.
    void pause() { runUntil([start = std::chrono::steady_clock::now()] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500); }); }

    // Turns editor units into window pixels and drops the fraction: at scale 1.5, 101 units become
    // 151.
    int px(float units) { return int(units * graphics().GetDrawScale()); }
    void click(const Rect& r) { host.user.click(child(), px(r.x + r.width / 2), px(r.y + r.height / 2)); }
};

TEST_F(PluginWindow, ClicksDragsAndTypedTextEditTheDocument)
{
    click(layout().cell(1, 2));
    ASSERT_TRUE(runUntil([&] { return step(1, 2).on == 1; }));
    pause();
    click(layout().cell(0, 4));
    ASSERT_TRUE(runUntil([&] { return step(0, 4).on == 1; }));
    // The id before the drag; a single undo step must raise it by exactly one.
    const uint32_t edits = document().currentId;

    pause();
    // A copy, since the drag changes the step that the reference points to.
    const Step before = step(0, 4);
    const Rect slider = layout().sliderCell(0, 4);
    const int x = px(slider.x + slider.width / 2);
    const int y = px(slider.y + slider.height / 2);
    host.user.movePointer(child(), x, y);
    host.user.button(Button1, true);
    // Two moves while the button is held would show up as two undo steps if each were recorded on
    // its own.
    host.user.movePointer(child(), x, y + 10);
    host.user.movePointer(child(), x, y + 30);
    host.user.button(Button1, false);
    ASSERT_TRUE(runUntil([&] { return document().currentId == edits + 1; })) << "one undo step for the drag";
    EXPECT_NE(before.velocity, step(0, 4).velocity);

    pause();
    click(layout().laneItem(1, LaneItem::Name));
    // Without this pause the click above would pair with the next one, and the double click would
    // be made of the wrong two.
    pause();
    const Rect name = layout().laneItem(1, LaneItem::Name);
    click(name);
    click(name);
    ASSERT_TRUE(runUntil([&] { return graphics().GetTextEntry() != nullptr; })) << "the name field opens";
    // The lane's name is "Snare", so five backspaces empty the field before the new name is typed.
    for (int i = 0; i < 5; ++i)
        host.user.tap(XK_BackSpace);
    host.user.tap(XK_c, {XK_Shift_L});
    for (const unsigned long key : {XK_l, XK_a, XK_p})
        host.user.tap(key);
    // Return confirms the field, and only then does the typed text become the lane's name in the
    // document.
    host.user.tap(XK_Return);
    ASSERT_TRUE(runUntil([&] { return document().project.lanes[1].name == "Clap"; }));
}

TEST_F(PluginWindow, TheZoomCornerResizesThroughTheHostAndADoubleClickResetsIt)
{
    const int w = px(float(graphics().Width()));
    const int h = px(float(graphics().Height()));
    // The handle reaches from 1 to 13 units in from the edges. Six pixels are 8 units at zoom 0.75
    // and 3 at zoom 2, so this point hits it at each zoom.
    host.user.movePointer(child(), w - 6, h - 6);
    host.user.button(Button1, true);
    host.user.movePointer(child(), w + 200, h + 100);
    host.user.button(Button1, false);
    // Both are awaited, because the host's request and the editor's zoom must each follow from the
    // drag.
    ASSERT_TRUE(runUntil([&] { return !host.resizeRequests.empty() && editor().zoom > 1.1f; }));
    const ViewRect asked = host.resizeRequests.back();
    // The host is asked for whole pixels: 985 units times the scale, with the fraction dropped.
    EXPECT_EQ(int(985 * graphics().GetDrawScale()), asked.getWidth());
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(asked.getWidth(), size.getWidth());

    // Keeps the press that began the drag from counting as the first half of the double click.
    pause();
    // The drag has enlarged the window, so the corner is worked out again at the new scale.
    const int cw = px(float(graphics().Width())) - 6;
    const int ch = px(float(graphics().Height())) - 6;
    host.user.click(child(), cw, ch);
    host.user.click(child(), cw, ch);
    ASSERT_TRUE(runUntil([&] { return editor().zoom == 1.0f; }));
    EXPECT_EQ(985, host.resizeRequests.back().getWidth());
}

TEST_F(PluginWindow, TheWindowShowsWhatTheKitDrew)
{
    // An edit first, so that the comparison covers a repaint and not only the opening picture.
    click(layout().cell(0, 0));
    ASSERT_TRUE(runUntil([&] { return step(0, 0).on == 1; }));
    // Runs the loop on, so that the frame drawn after the edit also reaches the window.
    pause();
    auto& drawn = static_cast<iplug::igraphics::IGraphicsCairo&>(graphics());
    int compared = 0;
    // The picture is sampled on a grid 41 pixels wide and 37 high, as reading each pixel back from
    // the X server would be slow.
    for (int y = 3; y < drawn.PixelHeight(); y += 37) {
        for (int x = 3; x < drawn.PixelWidth(); x += 41) {
            const uint32_t expected = rgb(drawn.PixelAt(x, y));
            ASSERT_EQ(expected, host.user.pixel(child(), x, y)) << x << "," << y;
            ++compared;
        }
    }
    // Guards against a loop that compared next to nothing. At 985 pixels wide a row gives 24
    // points, so passing takes at least 13 rows.
    EXPECT_GT(compared, 300);
}

TEST_F(PluginWindow, ADraggedPatternReachesADropTargetAsItsMidiFile)
{
    ScopedEnvironment env;
    ScratchFolder folder;
    // Set before the drag begins, so that the runtime folder in force during it is the scratch one
    // and not the user's.
    env.set("XDG_RUNTIME_DIR", folder.path.string());
    ASSERT_TRUE(document().setStepOn(0, 0, true, 100));
    ASSERT_TRUE(document().setStepOn(1, 6, true, 90));
    DropTarget target(1100, 100, true);
    const Rect cell = layout().cell(3, 9);
    host.user.movePointer(child(), px(cell.x + 2), px(cell.y + 2));
    host.user.button(Button1, true);
    // Waiting for the step shows that the press has arrived, so the button is known to be down
    // when the drag starts.
    ASSERT_TRUE(runUntil([&] { return step(3, 9).on == 1; }));
    editor().dragPattern(kPattern); // as a drag out of the pattern's handle asks
    ASSERT_TRUE(host.dropOnto(target));
    ASSERT_TRUE(target.dropped);
    // The target receives a URI, in which each space is written as %20; the file's name therefore
    // holds "Pattern 60".
    EXPECT_NE(std::string::npos, target.data.find("Clatterpine%20Pattern%2060")) << target.data;
    // Exported after the press, so the expected bytes include the step at lane 3, position 9 as
    // well as the two set directly.
    const auto clip = exportPatternMidi(document().project, kPattern, 120.0, 4, 4, false);
    EXPECT_EQ(std::string(clip.begin(), clip.end()), readBytes(target.droppedPath()));
}

// The drag takes the pointer, so the window never sees the release: the drag button must not stay pressed.
TEST_F(PluginWindow, TheDragButtonComesUpAfterADragOut)
{
    ScopedEnvironment env;
    ScratchFolder folder;
    env.set("XDG_RUNTIME_DIR", folder.path.string());
    DropTarget target(1100, 100, true);
    const Rect drag = layout().patternItem(PatternItem::Drag);
    const int x = px(drag.x + drag.width / 2);
    const int y = px(drag.y + drag.height / 2);
    // Samples 2 units inside the button's top left corner, where its fill colour tells pressed
    // from at rest.
    const auto fill = [&] { return host.user.pixel(child(), px(drag.x + 2), px(drag.y + 2)); };
    host.user.movePointer(child(), x, y);
    host.user.button(Button1, true);
    // The pressed colour must be seen first, or the check for the resting colour below could pass
    // without the press having arrived.
    ASSERT_TRUE(runUntil([&] { return fill() == 0x191c23; })) << "pressed";
    // Moving 8 pixels with the button held turns the press into a drag out.
    host.user.movePointer(child(), x + 8, y);
    ASSERT_TRUE(host.dropOnto(target));
    EXPECT_TRUE(runUntil([&] { return fill() == 0x2a2f3a; })) << "at rest again";
    // The colour alone could change for other reasons, so the editor's own press state is checked
    // too.
    EXPECT_FALSE(editor().pressHeld);
}

TEST(PluginWindowLife, ClosingLeavesNothingBehindAndReopeningStartsAfresh)
{
    PluginSession session;
    ViewHost host(1200, 800);
    for (int round = 0; round < 2; ++round) {
        ViewPtr view(session.plugin().createView("editor"));
        ASSERT_TRUE(host.open(*view));
        const Window child = host.viewWindow();
        const int connection = host.loop.firstDescriptor();
        ASSERT_GE(connection, 0);
        // The count is the same in both rounds, so reopening does not add controls to those of the
        // closed window.
        EXPECT_EQ(2, session.plugin().GetUI()->NControls());
        EXPECT_FALSE(ClatterpineProbe::editor(session.plugin()).optionsOpen);
        EXPECT_TRUE(host.loop.runUntil([&] { return host.user.pixel(child, 5, 5) == 0x15171c; }));
        // Leaves a trace for the next round: the check above then fails if the editor's state
        // outlives its window.
        ClatterpineProbe::editor(session.plugin()).optionsOpen = true;
        host.close(*view);
        EXPECT_EQ(nullptr, session.plugin().GetUI());
        EXPECT_EQ(0u, host.loop.registrations()) << "no timer or descriptor handler is left";
        EXPECT_FALSE(host.user.exists(child));
        EXPECT_EQ(-1, fcntl(connection, F_GETFD)) << "the X connection is closed";
    }
}

} // namespace
} // namespace cpn::testing_support
