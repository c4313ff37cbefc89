/*
 * Runs a ChildWindow inside a host window on a real X server and checks it from outside. A test
 * peer with its own connection fakes the pointer and keys, while the window's events are gathered
 * in a list by pumping its connection. Assertions then compare that list, or what the server
 * reports about windows, pixels and focus, with what was done. Since the list keeps growing, a
 * test has to take or clear old events before it waits for a new one of the same kind. Focus tests
 * also depend on the order of server time stamps, hence their short sleeps.
 */
#include "platform/x11/ChildWindow.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/x11/XPeer.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace cpn::x11 {
namespace {

using testing_support::XPeer;

// Registered during static initialisation, so the display is set up before the first test runs;
// gtest takes ownership of the object and deletes it.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new testing_support::XvfbDisplay);

// Packed as 0xRRGGBB, the same form XPeer::pixel returns, so the two can be compared directly.
constexpr uint32_t kBackground = 0x15171c;

// The member order matters: the host is made on the peer's connection and the window is opened in
// the host. Destruction runs backwards, so the window closes while its host and the peer's
// connection still exist.
struct Embedded {
    XPeer peer;
    // The host selects key events so that a test can see through takeEvents which keys reach it.
    Window host = peer.makeWindow(0, 0, 400, 300, KeyPressMask | KeyReleaseMask);
    std::unique_ptr<ChildWindow> window = ChildWindow::open({host, 300, 200, kBackground});
    std::vector<WindowEvent> events;

    // Waits until an event of this kind came and returns the last such event.
    WindowEvent await(EventKind kind)
    {
        // Looks at events gathered earlier too, and pumpUntil asks before its first poll. If an
        // event of this kind is already in the list, await returns without reading anything new.
        const auto seen = [&] {
            for (const WindowEvent& event : events)
                if (event.kind == kind)
                    return true;
            return false;
        };
        // A timeout after two seconds marks the test as failed but does not stop it; the caller
        // then goes on with a default event.
        EXPECT_TRUE(peer.pumpUntil(*window, [&](const WindowEvent& e) { events.push_back(e); }, seen));
        // Searches from the back, so of several resizes the final size is returned.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind)
                return *it;
        return {};
    }

    // Removes the events of one kind and returns them in arrival order; the other kinds stay in
    // the list for later checks.
    std::vector<WindowEvent> take(EventKind kind)
    {
        std::vector<WindowEvent> taken;
        for (const WindowEvent& event : events)
            if (event.kind == kind)
                taken.push_back(event);
        // Without the removal, a later await for this kind would be met by an event already
        // counted.
        std::erase_if(events, [&](const WindowEvent& e) { return e.kind == kind; });
        return taken;
    }

    // Waits for the first exposure, then forgets what opening the window produced, so that a
    // test's counts start at zero.
    void settle()
    {
        await(EventKind::Exposed);
        events.clear();
    }
};

TEST(ChildWindow, OpensNothingWithoutADisplayOrAParent)
{
    XPeer peer;
    const Window host = peer.makeWindow(0, 0, 100, 100);
    EXPECT_EQ(nullptr, ChildWindow::open({0, 100, 100, 0}));
    // Using an id that names no window raises an X error, and Xlib's default handler ends the
    // process on one. Getting nullptr back shows that the error was caught.
    EXPECT_EQ(nullptr, ChildWindow::open({host + 4242, 100, 100, 0})) << "a window that does not exist";
    EXPECT_EQ(nullptr, ChildWindow::open({host, 0, 100, 0}));
    // Copied into a string because the pointer from getenv need not stay valid once the variable
    // is unset.
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    // Host and size are good here, so the missing display is what makes it refuse.
    EXPECT_EQ(nullptr, ChildWindow::open({host, 100, 100, 0}));
    // Later tests in this process open their connections through the same variable.
    setenv("DISPLAY", display.c_str(), 1);
}

TEST(ChildWindow, IsAChildOfTheHostAndLeavesNothingWhenClosed)
{
    Embedded embedded;
    ASSERT_NE(nullptr, embedded.window);
    // Both values are read now because the window object is gone when they are checked.
    const Window id = embedded.window->id();
    const int fd = embedded.window->fileDescriptor();
    EXPECT_EQ(embedded.host, embedded.peer.parentOf(id));
    XWindowAttributes attributes;
    XGetWindowAttributes(embedded.peer.display, id, &attributes);
    // IsViewable means that the window and its ancestors are mapped, which is more than having
    // been created.
    EXPECT_EQ(IsViewable, attributes.map_state);
    EXPECT_EQ(300, attributes.width);
    EXPECT_EQ(200, attributes.height);

    embedded.window.reset();
    EXPECT_FALSE(embedded.peer.exists(id));
    EXPECT_EQ(-1, fcntl(fd, F_GETFD)) << "the connection is closed";
}

TEST(ChildWindow, ShowsTheFrameAndTheBackgroundBeyondIt)
{
    Embedded embedded;
    embedded.settle();
    const int width = 200;
    const int height = 100;
    // The frame covers 200 × 100 of a 300 × 200 window, which leaves a strip to the right and one
    // below for the background.
    std::vector<uint32_t> frame(size_t(width * height));
    // Each pixel encodes its own position, red as x and green as y, so a shifted frame or a wrong
    // stride gives a wrong colour. At 199, 99 that is 0xc7 and 0x63 with blue 0x40, hence
    // 0xc76340.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[size_t(y * width + x)] = 0xff000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40;
    // The last argument is the length of a row in bytes: 200 pixels of 4 bytes are 800.
    embedded.window->present(frame.data(), width, height, width * 4);

    const Window id = embedded.window->id();
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // Three points lie in the frame, two of them its opposite corners; the other three lie to the
    // right of it, below it and in the window's far corner.
    for (const Probe& probe : {Probe{0, 0, 0x000040}, Probe{199, 99, 0xc76340}, Probe{37, 81, 0x255140},
                               Probe{250, 50, kBackground}, Probe{50, 150, kBackground}, Probe{299, 199, kBackground}})
        EXPECT_EQ(probe.rgb, embedded.peer.pixel(id, probe.x, probe.y)) << probe.x << "," << probe.y;
}

TEST(ChildWindow, FollowsSizeChangesFromEitherSide)
{
    Embedded embedded;
    embedded.settle();
    // This comes from the peer's connection, so the window learns of it through an event and not
    // through its own resize.
    XResizeWindow(embedded.peer.display, embedded.window->id(), 350, 240); // the host's socket, without asking
    const WindowEvent resized = embedded.await(EventKind::Resized);
    EXPECT_EQ(350, resized.width);
    EXPECT_EQ(240, resized.height);
    EXPECT_EQ(350, embedded.window->width());

    embedded.window->resize(320, 180);
    XWindowAttributes attributes;
    // Asked on the other connection without pumping the window: the new size must have reached the
    // server by the time resize returns.
    XGetWindowAttributes(embedded.peer.display, embedded.window->id(), &attributes);
    EXPECT_EQ(320, attributes.width);
    EXPECT_EQ(180, attributes.height);
    EXPECT_EQ(180, embedded.window->height());
}

TEST(ChildWindow, ReportsButtonsWheelAndMotion)
{
    Embedded embedded;
    embedded.settle();
    const Window id = embedded.window->id();
    embedded.peer.click(id, 40, 30);
    embedded.peer.click(id, 41, 31);
    embedded.peer.click(id, 120, 30, Button3);
    embedded.await(EventKind::ButtonUp);
    // The pointer goes to 60, 50 before the press, so the move to 70, 55 is the one made with the
    // button held.
    embedded.peer.movePointer(id, 60, 50);
    embedded.peer.button(Button1, true);
    embedded.peer.movePointer(id, 70, 55);
    embedded.peer.button(Button1, false);
    // X reports the wheel as buttons 4 and 5, and each notch as a press and a release. They are
    // expected below as wheelY 1 and -1.
    embedded.peer.click(id, 70, 55, 4);
    embedded.peer.click(id, 70, 55, 5);
    embedded.await(EventKind::Wheel);
    embedded.await(EventKind::ButtonUp);

    const std::vector<WindowEvent> downs = embedded.take(EventKind::ButtonDown);
    // Two left clicks, one right click and the press of the drag make four; the wheel's presses
    // must not add to them.
    ASSERT_EQ(4u, downs.size());
    EXPECT_EQ(40, downs[0].x);
    EXPECT_EQ(30, downs[0].y);
    EXPECT_EQ(Button::Left, downs[0].button);
    // X's own state field holds the buttons as they were before the event, so it lacks the one
    // just pressed. The window has to add it here and take it out again on release.
    EXPECT_TRUE(downs[0].mods.left);
    EXPECT_EQ(Button::Right, downs[2].button);

    const std::vector<WindowEvent> ups = embedded.take(EventKind::ButtonUp);
    ASSERT_EQ(4u, ups.size());
    EXPECT_FALSE(ups[0].mods.left) << "a release shows the button as up";

    const std::vector<WindowEvent> moves = embedded.take(EventKind::PointerMove);
    const auto drag = std::find_if(moves.begin(), moves.end(), [](const WindowEvent& e) { return e.mods.left; });
    ASSERT_NE(moves.end(), drag) << "a move with the button held is a drag";
    EXPECT_EQ(70, drag->x);
    EXPECT_EQ(55, drag->y);
    EXPECT_EQ(1, std::count_if(moves.begin(), moves.end(), [](const WindowEvent& e) { return e.mods.left; }));

    const std::vector<WindowEvent> wheel = embedded.take(EventKind::Wheel);
    ASSERT_EQ(2u, wheel.size()) << "the wheel's releases are not reported";
    EXPECT_EQ(1.0f, wheel[0].wheelY);
    EXPECT_EQ(-1.0f, wheel[1].wheelY);
}

TEST(ChildWindow, ReportsThePointerCrossingAndTheFocus)
{
    Embedded embedded;
    embedded.settle();
    // The point 350, 250 is in the host but outside the 300 × 200 window. Starting there makes the
    // next move a real crossing, wherever an earlier test left the pointer.
    embedded.peer.movePointer(embedded.host, 350, 250);
    embedded.peer.movePointer(embedded.window->id(), 10, 20);
    EXPECT_EQ(20, embedded.await(EventKind::PointerEnter).y);
    embedded.peer.movePointer(embedded.host, 350, 250);
    embedded.await(EventKind::PointerLeave);

    XSetInputFocus(embedded.peer.display, embedded.window->id(), RevertToParent, CurrentTime);
    embedded.await(EventKind::FocusGained);
    XSetInputFocus(embedded.peer.display, embedded.host, RevertToParent, CurrentTime);
    embedded.await(EventKind::FocusLost);
}

// A press takes the keyboard focus, as under a window manager the host's toplevel has it and acts on
// keys before handing them on; closing gives it back to the host's window.
TEST(ChildWindow, TakesTheFocusWhenPressedAndGivesItBackWhenClosed)
{
    Embedded embedded;
    embedded.settle();
    const Window id = embedded.window->id();
    embedded.peer.click(id, 40, 30, 4);
    embedded.await(EventKind::Wheel);
    EXPECT_NE(id, embedded.peer.focus()) << "the wheel leaves the focus alone";

    embedded.peer.click(id, 40, 30);
    embedded.await(EventKind::ButtonUp);
    EXPECT_EQ(id, embedded.peer.focus());
    // Keys can also reach a window because the pointer is over it. With the pointer outside, the
    // focus is what brings them.
    embedded.peer.movePointer(embedded.host, 350, 250);
    embedded.events.clear();
    embedded.peer.tap(XK_Right);
    EXPECT_EQ(39, embedded.await(EventKind::KeyDown).key.virtualKey) << "keys come with the pointer elsewhere";

    embedded.window.reset();
    EXPECT_EQ(embedded.host, embedded.peer.focus());
    // The host is a child of the root, so when it is unmapped while holding the focus,
    // RevertToParent moves the focus to the root.
    XUnmapWindow(embedded.peer.display, embedded.host);
    EXPECT_EQ(DefaultRootWindow(embedded.peer.display), embedded.peer.focus())
        << "given, not left to fall back, the focus can fall back again when the host's window goes";
}

// A window manager focuses the host's toplevel for the same click, and the host's toolkit then sets
// the focus with the press's time stamp, after the window took it: the release takes it back, and a
// later request of that time stamp no longer moves it.
TEST(ChildWindow, KeepsTheFocusWhenTheHostAnswersThePressWithItsTime)
{
    Embedded embedded;
    embedded.settle();
    const Window id = embedded.window->id();
    embedded.peer.movePointer(id, 40, 30);
    embedded.peer.button(Button1, true);
    const Time pressed = embedded.await(EventKind::ButtonDown).time;
    EXPECT_EQ(id, embedded.peer.focus());

    // X ignores a focus request older than the last focus change but accepts one with an equal
    // time stamp, so the host's request succeeds here although the window took the focus first.
    XSetInputFocus(embedded.peer.display, embedded.host, RevertToParent, pressed);
    XSync(embedded.peer.display, False);
    ASSERT_EQ(embedded.host, embedded.peer.focus());
    // Gives the release a later time stamp than the press, on which the rest of the test depends.
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a user's click lasts longer than a tick
    embedded.peer.button(Button1, false);
    embedded.await(EventKind::ButtonUp);
    EXPECT_EQ(id, embedded.peer.focus());

    // The same request now carries a time before the last focus change, which came with the
    // release, so the server drops it.
    XSetInputFocus(embedded.peer.display, embedded.host, RevertToParent, pressed);
    XSync(embedded.peer.display, False);
    EXPECT_EQ(id, embedded.peer.focus());
}

// The focus moved elsewhere after the click and before the window read it: the window, reading its
// press late, does not take it back, and closing leaves it there.
TEST(ChildWindow, LeavesTheFocusWhereItWasPutAfterThePress)
{
    Embedded embedded;
    embedded.settle();
    const Window other = embedded.peer.makeWindow(500, 0, 100, 100);
    // The window has not been pumped yet, so press and release stay unread until the await below,
    // when the focus has already moved on.
    embedded.peer.click(embedded.window->id(), 40, 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    XSetInputFocus(embedded.peer.display, other, RevertToParent, CurrentTime);
    XSync(embedded.peer.display, False);
    embedded.await(EventKind::ButtonUp);
    EXPECT_EQ(other, embedded.peer.focus());

    // Closing gives the focus back to the host when the window holds it; here another window does,
    // and it must keep it.
    embedded.window.reset();
    EXPECT_EQ(other, embedded.peer.focus());
}

// One key stroke and what its KeyDown must carry. The code belongs to the key and the text to what
// it types: the = key gives 187 with or without Shift, but "=" or "+" as text. With Control held
// the text stays the plain letter.
struct KeyCase {
    const char* name;
    unsigned long keysym;
    std::vector<unsigned long> modifiers;
    int virtualKey;
    std::string text;
    bool control;
};

TEST(ChildWindow, MapsKeysToTheEditorsCodesWithTheirText)
{
    const std::vector<KeyCase> cases = {
        {"left", XK_Left, {}, 37, "", false},
        {"up", XK_Up, {}, 38, "", false},
        {"right", XK_Right, {}, 39, "", false},
        {"down", XK_Down, {}, 40, "", false},
        {"return", XK_Return, {}, 13, "", false},
        {"keypad enter", XK_KP_Enter, {}, 13, "", false},
        {"backspace", XK_BackSpace, {}, 8, "", false},
        {"escape", XK_Escape, {}, 27, "", false},
        {"page up", XK_Prior, {}, 33, "", false},
        {"page down", XK_Next, {}, 34, "", false},
        {"keypad plus", XK_KP_Add, {}, 107, "+", false},
        {"keypad minus", XK_KP_Subtract, {}, 109, "-", false},
        {"= key", XK_equal, {}, 187, "=", false},
        {"+ on the = key", XK_equal, {XK_Shift_L}, 187, "+", false},
        {"- key", XK_minus, {}, 189, "-", false},
        {"_ on the - key", XK_minus, {XK_Shift_L}, 189, "_", false},
        {"[ key", XK_bracketleft, {}, 219, "[", false},
        {"{ on the [ key", XK_bracketleft, {XK_Shift_L}, 219, "{", false},
        {"] key", XK_bracketright, {}, 221, "]", false},
        {"m", XK_m, {}, 77, "m", false},
        {"shift s", XK_s, {XK_Shift_L}, 83, "S", false},
        {"ctrl m is the command flag", XK_m, {XK_Control_L}, 77, "m", true},
        {"digit", XK_7, {}, 55, "7", false},
        {"space", XK_space, {}, 32, " ", false},
        {"f5", XK_F5, {}, 116, "", false},
    };
    Embedded embedded;
    embedded.settle();
    // No press has given the window the focus in this test, so the keys reach it through the
    // pointer.
    embedded.peer.movePointer(embedded.window->id(), 20, 20);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        embedded.events.clear();
        embedded.peer.tap(c.keysym, c.modifiers);
        // The tested key is released before its modifiers, so its own KeyDown comes ahead of the
        // first KeyUp.
        embedded.await(EventKind::KeyUp);
        std::vector<WindowEvent> downs = embedded.take(EventKind::KeyDown);
        // Shift and Control report their own presses as 16 and 17; dropping them leaves the tested
        // key.
        std::erase_if(downs, [&](const WindowEvent& e) { return e.key.virtualKey == 16 || e.key.virtualKey == 17; });
        ASSERT_EQ(1u, downs.size());
        EXPECT_EQ(c.virtualKey, downs[0].key.virtualKey);
        EXPECT_EQ(c.text, downs[0].key.text);
        EXPECT_EQ(c.control, downs[0].mods.control);
        EXPECT_FALSE(downs[0].mods.alt);
    }
}

TEST(ChildWindow, PassesAKeyOnToTheHostWindow)
{
    Embedded embedded;
    embedded.settle();
    // Empties the peer's queue, so that the next takeEvents shows just what came after this point.
    embedded.peer.takeEvents();
    embedded.peer.movePointer(embedded.window->id(), 20, 20);
    embedded.peer.tap(XK_q);
    const WindowEvent down = embedded.await(EventKind::KeyDown);
    EXPECT_TRUE(embedded.peer.takeEvents().empty()) << "the host sees no key the window took";

    embedded.window->passKeyToParent(down);
    // The host must get exactly one press, addressed to itself and with the same keycode, as if
    // the key had been typed there.
    const std::vector<XEvent> forwarded = embedded.peer.takeEvents();
    ASSERT_EQ(1u, forwarded.size());
    EXPECT_EQ(KeyPress, forwarded[0].type);
    EXPECT_EQ(embedded.host, forwarded[0].xkey.window);
    EXPECT_EQ(XKeysymToKeycode(embedded.peer.display, XK_q), forwarded[0].xkey.keycode);

    // The host's socket forwarding the same key to the window: it must not go back to the host.
    XEvent sent = forwarded[0];
    // Addressed to the window again, as an embedding host would do. The server flags what comes
    // through XSendEvent, which is how the window can tell it from typing.
    sent.xkey.window = embedded.window->id();
    XSendEvent(embedded.peer.display, embedded.window->id(), False, KeyPressMask, &sent);
    XSync(embedded.peer.display, False);
    // Otherwise await would return the first KeyDown, which is still in the list.
    embedded.events.clear();
    const WindowEvent bounced = embedded.await(EventKind::KeyDown);
    EXPECT_TRUE(bounced.key.synthetic);
    // Passing on a synthetic key must do nothing, or host and window would hand the same key back
    // and forth without end.
    embedded.window->passKeyToParent(bounced);
    EXPECT_TRUE(embedded.peer.takeEvents().empty());
}

} // namespace
} // namespace cpn::x11
