/*
 * Tests a window that lives on a run loop supplied by its host: events and frames must arrive
 * while the loop runs, and closing or a failed opening must leave nothing behind. PollRunLoop
 * counts what is registered with it, and a separate XPeer connection asks the server whether the
 * window exists.
 */
#include <gtest/gtest.h>

#include "platform/x11/HostedWindow.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/x11/PollRunLoop.h"
#include "tests/x11/XPeer.h"

#include <fcntl.h>

#include <vector>

namespace cpn::x11 {
namespace {

using testing_support::PollRunLoop;
using testing_support::XPeer;

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new testing_support::XvfbDisplay);

TEST(HostedWindow, RunsOnTheHostsLoopAndLeavesItEmptyWhenClosed)
{
    XPeer host;
    const Window parent = host.makeWindow(0, 0, 400, 300);
    PollRunLoop loop;
    std::vector<WindowEvent> events;
    int frames = 0;
    auto hosted = HostedWindow::open(loop, {parent, 300, 200, 0}, 33,
                                     {[&](const WindowEvent& e) { events.push_back(e); }, [&] { ++frames; }});
    ASSERT_NE(nullptr, hosted);
    // One for the connection's descriptor and one for the frame timer.
    EXPECT_EQ(2u, loop.registrations());

    host.click(hosted->window().id(), 25, 35);
    EXPECT_TRUE(loop.runUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const WindowEvent& e) {
            return e.kind == EventKind::ButtonUp && e.x == 25 && e.y == 35;
        });
    }));
    // More than one frame is awaited, which shows that the timer repeats.
    EXPECT_TRUE(loop.runUntil([&] { return frames >= 3; }));

    // Read before the reset, which destroys the window they come from.
    const Window id = hosted->window().id();
    const int fd = hosted->window().fileDescriptor();
    hosted.reset();
    EXPECT_EQ(0u, loop.registrations());
    EXPECT_FALSE(host.exists(id));
    EXPECT_EQ(-1, fcntl(fd, F_GETFD));
}

TEST(HostedWindow, OpensNothingWithoutAParentOrWhenTheLoopRefuses)
{
    XPeer host;
    const Window parent = host.makeWindow(0, 0, 400, 300);
    PollRunLoop loop;
    EXPECT_EQ(nullptr, HostedWindow::open(loop, {0, 300, 200, 0}, 33, {[](const WindowEvent&) {}, [] {}}));
    EXPECT_EQ(0u, loop.registrations());

    // The refusal comes after the window and the descriptor's handler are in place, so open has
    // both to undo.
    loop.refusesTimers = true;
    EXPECT_EQ(nullptr, HostedWindow::open(loop, {parent, 300, 200, 0}, 33, {[](const WindowEvent&) {}, [] {}}));
    EXPECT_EQ(0u, loop.registrations()) << "the descriptor's handler is taken off again";
    Window root = None;
    Window up = None;
    Window* children = nullptr;
    unsigned count = 0;
    // Asked over the host's connection, so the answer is the server's view of the parent. The list
    // is null when there are no children, hence the test before freeing it.
    XQueryTree(host.display, parent, &root, &up, &children, &count);
    if (children)
        XFree(children);
    EXPECT_EQ(0u, count) << "and the window is gone";
}

} // namespace
} // namespace cpn::x11
