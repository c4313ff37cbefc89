/*
 * Drives a plug-in's VST3 view on a real X display, with a ViewHost as the host: it supplies the
 * frame, the run loop and the window that the view is embedded in. The ProbePlug writes what
 * reaches it to a log, and the tests read that log, the loop's registrations and the pixels on
 * screen. X input is handled only while the loop runs, so a test waits with runUntil for the last
 * expected effect before it checks the earlier ones. The OpenView tests start with the view open
 * at a draw scale of 1.5, while the plain ones open and close it themselves.
 */
#include "platform/igraphics/cairo/IGraphicsCairo.h"
#include "platform/iplug/IPlugVST3View.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/view/OpenView.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <fcntl.h>

namespace cpn::testing_support {
namespace {

using namespace Steinberg;
using iplug::igraphics::IColor;

// Registered during static initialisation, so the display is set up before the first test runs.
// GoogleTest owns the environment and deletes it; this pointer must not.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);

TEST(EditorView, MakingViewsToAskForThePlatformTouchesNothing)
{
    PlugPtr plug(new ProbePlug(1.5f));
    ViewHost host(400, 300);
    // Hosts may create a view just to query it, so three are made and dropped without being
    // attached.
    for (int i = 0; i < 3; ++i) {
        ViewPtr view(plug->createView("editor"));
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(kResultTrue, view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID));
        EXPECT_EQ(kResultFalse, view->isPlatformTypeSupported(kPlatformTypeHWND));
        ViewRect size;
        ASSERT_EQ(kResultOk, view->getSize(&size));
        // The size is known before a window exists: 200 by 100 units at scale 1.5 give 300 by 150
        // pixels.
        EXPECT_EQ(300, size.getWidth());
        EXPECT_EQ(150, size.getHeight());
        EXPECT_EQ(kResultFalse, view->canResize());
    }
    EXPECT_EQ(nullptr, plug->createView("other"));
    EXPECT_EQ(nullptr, plug->createView(nullptr));
    // An empty log means that neither layout nor open has run; both belong to attaching, not to
    // creating the view.
    EXPECT_TRUE(plug->log.empty());
    EXPECT_EQ(nullptr, plug->GetUI());
    EXPECT_EQ(0u, host.loop.registrations());
    EXPECT_EQ(Window(None), host.viewWindow());
}

TEST_F(OpenView, LaysOutBeforeOpeningAndRunsOnTheFramesLoop)
{
    EXPECT_LT(indexOf(*plug, "layout"), indexOf(*plug, "open"));
    ASSERT_NE(Window(None), child());
    EXPECT_EQ(300, attributes().width);
    EXPECT_EQ(150, attributes().height);
    EXPECT_EQ(3u, host.loop.registrations()) << "the descriptor, the frame timer and the idle timer";
    // The view is already attached, so a second attach is refused, even with the same parent
    // window.
    EXPECT_EQ(kResultFalse, view->attached(reinterpret_cast<void*>(host.window), kPlatformTypeX11EmbedWindowID));

    ViewPtr second(plug->createView("editor"));
    ViewHost other(400, 300);
    EXPECT_FALSE(other.open(*second)) << "one window at a time";
}

TEST_F(OpenView, PointerEventsReachTheControlsInUnits)
{
    // Window pixels are divided by the draw scale: 150,75 becomes 100,50 in units. The release is
    // awaited because it comes after the press.
    host.user.click(child(), 150, 75);
    EXPECT_TRUE(runUntil([&] { return logHas(*plug, "probe up 100,50"); }));
    EXPECT_TRUE(logHas(*plug, "probe down 100,50"));

    host.user.movePointer(child(), 60, 30);
    host.user.button(Button1, true);
    // The drag reports where the pointer has got to, 90,60 in pixels and so 60,40 in units, not
    // the distance moved.
    host.user.movePointer(child(), 90, 60);
    host.user.button(Button1, false);
    EXPECT_TRUE(runUntil([&] { return logHas(*plug, "probe drag 60,40"); }));

    // X reports a wheel step up as a click of button 4, which must become a wheel event and not a
    // press.
    host.user.click(child(), 30, 15, Button4);
    EXPECT_TRUE(runUntil([&] { return logHas(*plug, "probe wheel1 20,10"); }));
    EXPECT_FALSE(logHas(*plug, "probe down 20,10")) << "a wheel step is no press";
}

TEST_F(OpenView, KeysNobodyTakesGoOnToTheHostsWindow)
{
    host.user.movePointer(child(), 150, 75);
    // Empties the event queue, so that the count below sees only what the next key causes.
    host.user.takeEvents();
    host.user.tap(XK_a);
    // The key-up is the last entry that the tap leaves, so once it is there the order of the
    // earlier ones can be checked.
    ASSERT_TRUE(runUntil([&] { return logHas(*plug, "handler keyup 65"); }));
    EXPECT_LT(indexOf(*plug, "probe key 65"), indexOf(*plug, "handler key 65"));
    // The round trip to the X server brings the events already sent to this connection into its
    // queue before they are counted.
    XSync(host.user.display, False);
    const auto passed = host.user.takeEvents();
    EXPECT_EQ(1, std::count_if(passed.begin(), passed.end(), [&](const XEvent& e) {
                  return e.type == KeyPress && e.xkey.window == host.window;
              }));

    // Once the control takes keys, the press stops there and reaches neither the handler nor the
    // host's window, though the key-up still reaches the handler.
    plug->probe->takesKeys = true;
    host.user.tap(XK_b);
    ASSERT_TRUE(runUntil([&] { return logHas(*plug, "handler keyup 66"); }));
    EXPECT_FALSE(logHas(*plug, "handler key 66"));
    XSync(host.user.display, False);
    const auto kept = host.user.takeEvents();
    EXPECT_EQ(0, std::count_if(kept.begin(), kept.end(), [](const XEvent& e) { return e.type == KeyPress; }));
}

TEST_F(OpenView, KeysTheHostHandsOverTakeTheSameRoad)
{
    // The result tells the host whether the key was used. With kResultFalse the host can act on it
    // itself. These calls are direct, so the log is complete without running the loop.
    EXPECT_EQ(kResultFalse, view->onKeyDown(u'm', 0, 0));
    EXPECT_EQ(kResultFalse, view->onKeyUp(u'm', 0, 0));
    EXPECT_TRUE(logHas(*plug, "probe key 77"));
    EXPECT_TRUE(logHas(*plug, "handler key 77"));
    EXPECT_TRUE(logHas(*plug, "handler keyup 77"));

    plug->probe->takesKeys = true;
    // An arrow key has no character, so the first argument is 0 and the key code, 11, identifies
    // it; the control receives it as virtual key 37.
    EXPECT_EQ(kResultTrue, view->onKeyDown(0, 11, 0));
    EXPECT_TRUE(logHas(*plug, "probe key 37")) << "the host's left arrow";
    EXPECT_EQ(kResultTrue, view->onKeyDown(u'=', 0, 0));
    EXPECT_TRUE(logHas(*plug, "probe key 187"));
}

TEST_F(OpenView, ShowsTheFrameTheKitDrew)
{
    const uint32_t swatch = rgb(ProbePlug::kSwatch);
    const uint32_t background = rgb(ProbePlug::kBackground);
    // The frame has to be on screen before its pixels can be compared with the drawn ones.
    ASSERT_TRUE(shows(30, 30, swatch));
    auto& graphics = static_cast<iplug::igraphics::IGraphicsCairo&>(*plug->GetUI());
    // The points include 299,149, the last pixel of the 300 by 150 window, so a picture that falls
    // short of the corner is noticed.
    for (const auto& [x, y] : {std::pair{15, 15}, {74, 44}, {75, 45}, {14, 30}, {299, 149}, {150, 100}}) {
        const IColor drawn = graphics.PixelAt(x, y);
        EXPECT_EQ(rgb(drawn), host.user.pixel(child(), x, y)) << x << "," << y;
    }
    EXPECT_EQ(background, host.user.pixel(child(), 200, 100));
}

TEST_F(OpenView, AResizeFromTheWindowAsksTheHost)
{
    // The scale drops from 1.5 to 1 as well, so 200 by 120 units are also 200 by 120 pixels.
    plug->GetUI()->Resize(ProbePlug::kWidth, 120, 1.0f);
    ASSERT_EQ(1u, host.resizeRequests.size());
    EXPECT_EQ(200, host.resizeRequests[0].getWidth());
    EXPECT_EQ(120, host.resizeRequests[0].getHeight());
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(200, size.getWidth());
    EXPECT_EQ(120, size.getHeight());
    // The view reports its new size at once, but the X window follows only when the loop runs.
    EXPECT_TRUE(runUntil([&] { return attributes().width == 200 && attributes().height == 120; }));
    EXPECT_TRUE(shows(20, 15, rgb(ProbePlug::kSwatch)));
}

TEST_F(OpenView, FollowsTheHostsSocketAndKeepsTheZoom)
{
    // The test's own connection resizes the child here, as a host does when it fits the window to
    // its socket.
    XResizeWindow(host.user.display, child(), 390, 200);
    XFlush(host.user.display);
    // This point lies outside the former 300 by 150 pixels, so the added area must have been
    // painted.
    EXPECT_TRUE(shows(380, 190, rgb(ProbePlug::kBackground)));
    EXPECT_TRUE(shows(30, 30, rgb(ProbePlug::kSwatch)));
    EXPECT_EQ(1.5f, plug->GetUI()->GetDrawScale());
    // Answering the host's own resize with a request could set the two resizing each other in
    // turn.
    EXPECT_TRUE(host.resizeRequests.empty());
}

TEST(EditorView, AnIdleTimerTheHostContextStartedOutlivesTheWindow)
{
    PlugPtr plug(new ProbePlug(1.0f));
    ViewHost host(400, 300);
    ASSERT_EQ(kResultOk, plug->initialize(static_cast<IPlugFrame*>(&host))) << "a context with the frame's loop";
    EXPECT_EQ(1u, host.loop.registrations());
    ViewPtr view(plug->createView("editor"));
    ASSERT_TRUE(host.open(*view));
    // The descriptor and the frame timer join the idle timer that initialize started; a second
    // idle timer would make this 4.
    EXPECT_EQ(3u, host.loop.registrations()) << "one idle timer at a time";
    host.close(*view);
    EXPECT_EQ(1u, host.loop.registrations()) << "the context's idle timer goes on";
    plug->terminate();
    EXPECT_EQ(0u, host.loop.registrations());
}

TEST(EditorView, ClosingLeavesNothingBehindAndTheViewOpensAgain)
{
    PlugPtr plug(new ProbePlug(1.0f));
    ViewHost host(400, 300);
    for (int round = 0; round < 2; ++round) {
        ViewPtr view(plug->createView("editor"));
        ASSERT_TRUE(host.open(*view));
        const Window child = host.viewWindow();
        // The descriptor is noted while the window is open, because closing takes it off the loop.
        const int connection = host.loop.firstDescriptor();
        ASSERT_GE(connection, 0);
        ASSERT_TRUE(host.user.exists(child));
        EXPECT_TRUE(host.loop.runUntil([&] { return host.user.pixel(child, 20, 20) == rgb(ProbePlug::kSwatch); }));
        host.close(*view);
        EXPECT_EQ("close", plug->log.back());
        EXPECT_EQ(nullptr, plug->GetUI());
        EXPECT_EQ(0u, host.loop.registrations());
        EXPECT_FALSE(host.user.exists(child));
        // F_GETFD fails on a descriptor that is no longer open, which shows that the connection
        // was closed and not merely unregistered.
        EXPECT_EQ(-1, fcntl(connection, F_GETFD)) << "the window's X connection is closed";
        // The close above has already detached the view, so a further removal is refused.
        EXPECT_EQ(kResultFalse, view->removed());
    }
    // One layout per round: each opening builds the controls anew.
    EXPECT_EQ(2, std::count(plug->log.begin(), plug->log.end(), "layout"));
}

} // namespace
} // namespace cpn::testing_support
