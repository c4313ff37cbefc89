/*
 * Drags a file out of a ChildWindow with faked mouse input and checks the XDND exchange from both
 * ends. The window is the drag source and a DropTarget on its own connection is the receiver, and
 * both are served in turn on one thread. The outcomes covered are a drop that is taken, one that
 * is refused, a release over a window without XDND, and a target that never answers. In each of
 * them the window has to end the drag itself and get its mouse input back.
 */
#include <gtest/gtest.h>

#include "platform/x11/ChildWindow.h"
#include "platform/x11/FileUri.h"
#include "tests/model/ScratchFolder.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/x11/DropTarget.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cpn::x11 {
namespace {

using testing_support::DropTarget;
using testing_support::XPeer;

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new testing_support::XvfbDisplay);

// The window is opened in the host, which lives on the user's connection, so these members must
// keep their order. The clip's name has spaces in it, which makes percent-encoding visible in the
// delivered address.
struct Drag {
    XPeer user; // the host's window, and the hand on the mouse
    Window host = user.makeWindow(0, 0, 400, 300);
    std::unique_ptr<ChildWindow> window = ChildWindow::open({host, 300, 200, 0});
    std::vector<WindowEvent> events;
    testing_support::ScratchFolder folder;
    std::string clip = folder.file("Clatterpine Intro 42.mid");

    // Whether such an event came, wherever it stands: the window's focus follows a press.
    bool seen(EventKind kind) const
    {
        return std::any_of(events.begin(), events.end(), [&](const WindowEvent& e) { return e.kind == kind; });
    }

    bool pump(DropTarget& target, const std::function<bool()>& done)
    {
        // The target is pumped from inside the condition, which pumpUntil evaluates on each turn.
        // Source and target thus answer each other on one thread; without this the source would
        // wait for replies that nobody sends.
        return user.pumpUntil(*window, [&](const WindowEvent& e) { events.push_back(e); }, [&] {
            target.pump();
            return done();
        });
    }

    // Presses on the window, starts the drag, moves to the target's window and lets go there.
    void dragOnto(DropTarget& target, Window over)
    {
        testing_support::writeBytes(clip, "MThd clip bytes");
        user.movePointer(window->id(), 30, 30);
        user.button(Button1, true);
        // The window must have read the press before the drag begins. A failed ASSERT leaves this
        // function but not the calling test.
        ASSERT_TRUE(pump(target, [&] { return seen(EventKind::ButtonDown); }));
        ASSERT_TRUE(window->beginFileDrag(clip));
        EXPECT_TRUE(window->dragging());
        user.movePointer(over, 50, 50);
        user.movePointer(over, 60, 70);
        // Waiting for two positions makes sure that the target has heard of the drag before the
        // button goes up. A window without XDND reports none, so there is nothing to wait for.
        if (over == target.window) {
            EXPECT_TRUE(pump(target, [&] { return target.positions >= 2; }));
        }
        user.button(Button1, false);
        // A drag can end in three ways: the target finished the drop, it was told that the drag
        // left, or it was never reached and counts no positions.
        EXPECT_TRUE(pump(target, [&] { return !window->dragging() && (target.finished || target.left || target.positions == 0); }));
    }
};

TEST(XdndFileDrag, DeliversThePercentEncodedUriToATargetThatTakesIt)
{
    Drag drag;
    DropTarget target(600, 100, true);
    drag.dragOnto(target, target.window);
    EXPECT_EQ(5, target.version);
    EXPECT_TRUE(target.offeredUriList);
    EXPECT_TRUE(target.dropped);
    EXPECT_FALSE(target.left);
    // Each line of a text/uri-list ends in CR LF, even when there is just one.
    EXPECT_EQ(fileUriOf(drag.clip) + "\r\n", target.data);
    EXPECT_NE(std::string::npos, target.data.find("Clatterpine%20Intro%2042.mid"));
    // Decoding the address and reading the file behind it shows that the path survives the round
    // trip.
    EXPECT_EQ("MThd clip bytes", testing_support::readBytes(target.droppedPath()));
    EXPECT_EQ(1, std::count_if(drag.events.begin(), drag.events.end(),
                               [](const WindowEvent& e) { return e.kind == EventKind::ButtonUp; }))
        << "the window sees the release that ends the drag";
}

TEST(XdndFileDrag, LeavesATargetThatRefusesWithoutDropping)
{
    Drag drag;
    DropTarget target(600, 100, false);
    drag.dragOnto(target, target.window);
    EXPECT_GE(target.positions, 1);
    EXPECT_TRUE(target.left);
    EXPECT_FALSE(target.dropped);
    EXPECT_EQ("", target.data);
}

TEST(XdndFileDrag, EndsQuietlyWhenReleasedOverNoTarget)
{
    Drag drag;
    DropTarget target(600, 100, true);
    // This window has no XdndAware property, so to the drag source it is no target.
    const Window plain = drag.user.makeWindow(600, 400, 200, 200);
    drag.dragOnto(target, plain);
    EXPECT_EQ(0, target.positions);
    EXPECT_FALSE(target.dropped);
    // The pointer is free again: the host's window sees the next click.
    EXPECT_TRUE(drag.window->beginFileDrag(drag.clip)) << "a new drag can start";
}

TEST(XdndFileDrag, GivesTheWindowItsClicksBackWhenATargetNeverAnswers)
{
    Drag drag;
    const Window silent = drag.user.makeWindow(600, 100, 200, 200);
    // For format 32 Xlib reads an array of long, also where long has 64 bits, so an int here would
    // be read past its end.
    const long version = 5;
    XChangeProperty(drag.user.display, silent, XInternAtom(drag.user.display, "XdndAware", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
    XSync(drag.user.display, False);
    // Pumps the window alone: the silent window claims XDND but nothing ever replies for it.
    const auto record = [&](const WindowEvent& e) { drag.events.push_back(e); };
    testing_support::writeBytes(drag.clip, "MThd clip bytes");
    drag.user.movePointer(drag.window->id(), 30, 30);
    drag.user.button(Button1, true);
    ASSERT_TRUE(drag.user.pumpUntil(*drag.window, record, [&] { return drag.seen(EventKind::ButtonDown); }));
    ASSERT_TRUE(drag.window->beginFileDrag(drag.clip));
    drag.user.movePointer(silent, 50, 50);
    drag.user.button(Button1, false);
    // The release must be reported even though the target's status never comes.
    ASSERT_TRUE(drag.user.pumpUntil(*drag.window, record, [&] { return drag.seen(EventKind::ButtonUp); }));
    // Otherwise the press that began the drag would satisfy the last check without a new click.
    drag.events.clear();
    drag.user.click(drag.window->id(), 40, 40);
    EXPECT_TRUE(drag.user.pumpUntil(*drag.window, record, [&] { return drag.seen(EventKind::ButtonDown); }));
}

TEST(XdndFileDrag, RefusesAPathThatIsNotAbsolute)
{
    Drag drag;
    // A file address needs an absolute path, so the drag is refused before it starts and dragging
    // stays false.
    EXPECT_FALSE(drag.window->beginFileDrag("relative.mid"));
    EXPECT_FALSE(drag.window->dragging());
}

} // namespace
} // namespace cpn::x11
