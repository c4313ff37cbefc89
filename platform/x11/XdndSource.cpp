/*
 * Runs one outgoing drag as a small state machine. begin claims the selection and the pointer,
 * moveTo finds the window below and tells it of enter, position and leave, and onStatus records
 * its answers. The button's release, or the status still awaited at that moment, then leads to
 * drop or leave. finish is the common way back to Idle and gives up the selection. The
 * SelectionServer must get its events throughout, because the target fetches the data from it.
 */
#include "platform/x11/XdndSource.h"

#include "platform/x11/ClientMessage.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <algorithm>

namespace cpn::x11 {

namespace {

constexpr int kVersion = 5;
// Windows that announce less than this are passed over. Above it the lower version of the two
// sides is spoken: a target with 4 gets 4, one with 7 gets 5.
constexpr int kOldestVersion = 3;

} // namespace

XdndSource::XdndSource(Display* display, Window window, const Atoms& atoms, SelectionServer& selections)
    : display(display), window(window), atoms(atoms), selections(selections),
      cursor(XCreateFontCursor(display, XC_hand2))
{
}

XdndSource::~XdndSource()
{
    if (phase == Phase::Moving)
        leave();
    if (phase != Phase::Idle)
        finish();
    XFreeCursor(display, cursor);
}

bool XdndSource::begin(std::string uriList, Time time)
{
    if (active())
        finish();
    // The offer stands before the first message goes out, so a target can ask for the data from
    // its enter message on. A grab that fails takes the offer back.
    if (!selections.offer(atoms.xdndSelection, {atoms.uriList}, std::move(uriList), time))
        return false;
    const int grab = XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, cursor, time);
    if (grab != GrabSuccess) {
        selections.withdraw(atoms.xdndSelection);
        return false;
    }
    phase = Phase::Moving;
    target = {};
    awaitingStatus = positionPending = accepted = releasePending = false;
    lastTime = time;
    Window root = None;
    Window child = None;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    // The window already under the pointer hears of the drag at once, without waiting for a motion
    // event.
    if (XQueryPointer(display, window, &root, &child, &lastRootX, &lastRootY, &winX, &winY, &mask))
        moveTo(lastRootX, lastRootY, time);
    return true;
}

bool XdndSource::handle(const XEvent& event)
{
    if (phase == Phase::Idle)
        return false;
    switch (event.type) {
    case MotionNotify:
        if (!holdsPointer())
            return false;
        moveTo(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
        return true;
    case ButtonPress:
        return holdsPointer();
    case ButtonRelease:
        if (holdsPointer())
            release(event.xbutton.time);
        return false;
    case ClientMessage:
        if (event.xclient.message_type == atoms.xdndStatus) {
            onStatus(event.xclient);
            return true;
        }
        if (event.xclient.message_type == atoms.xdndFinished) {
            // A finished message from another window, or one that comes before the drop, is
            // consumed without ending the drag.
            if (phase == Phase::Dropped && Window(event.xclient.data.l[0]) == target.window)
                finish();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Once the button is up the pointer is the window's again, while the target's answer may still be awaited.
bool XdndSource::holdsPointer() const
{
    return phase == Phase::Moving && !releasePending;
}

XdndSource::Target XdndSource::targetAt(int rootX, int rootY) const
{
    // From the root down, the first window that carries XdndAware takes part; our own window never does.
    const Window root = DefaultRootWindow(display);
    Window current = root;
    for (;;) {
        int x = 0;
        int y = 0;
        Window child = None;
        // Each pass goes one level down, to the child of current that contains the point. A window
        // manager's frame without XdndAware is thus passed through to the client window inside it.
        if (!XTranslateCoordinates(display, root, current, rootX, rootY, &x, &y, &child) || child == None)
            return {};
        current = child;
        if (current == window)
            return {};
        const Window proxy = proxyOf(current);
        // With a proxy the version is read from the proxy, yet the result still names current as
        // the window that takes part. A missing property reads as 0 and so fails the version test.
        const int version = awareVersion(proxy != None ? proxy : current);
        if (version >= kOldestVersion)
            return {current, proxy != None ? proxy : current, std::min(version, kVersion)};
    }
}

int XdndSource::awareVersion(Window candidate) const
{
    return int(singleValue(candidate, atoms.xdndAware, XA_ATOM));
}

Window XdndSource::proxyOf(Window candidate) const
{
    return Window(singleValue(candidate, atoms.xdndProxy, XA_WINDOW));
}

long XdndSource::singleValue(Window candidate, Atom property, Atom type) const
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long value = 0;
    // Xlib hands out items of format 32 as longs, even where a long has 64 bits, hence the cast
    // below. One unit is requested, so a longer property gives its first item.
    if (XGetWindowProperty(display, candidate, property, 0, 1, False, type, &actualType, &format, &items, &after,
                           &data) == Success
        && data && actualType == type && format == 32 && items == 1)
        value = *reinterpret_cast<const long*>(data);
    if (data)
        XFree(data);
    return value;
}

void XdndSource::moveTo(int rootX, int rootY, Time time)
{
    lastRootX = rootX;
    lastRootY = rootY;
    lastTime = time;
    const Target under = targetAt(rootX, rootY);
    // leave must run before target is replaced, since send addresses the current target. The flags
    // belong to one target and start afresh with the next; a late status from the old window is
    // turned away in onStatus.
    if (under.window != target.window) {
        if (target.window != None)
            leave();
        target = under;
        awaitingStatus = positionPending = accepted = false;
        // The version sits in the top byte, 5 giving 0x05000000. The lowest bit stays clear, which
        // tells the target that all types are in this message: one, then two empty places.
        if (target.window != None)
            send(atoms.xdndEnter, long(target.version) << 24, long(atoms.uriList), None, None);
    }
    if (target.window == None)
        return;
    // One position at a time: the next one waits for the target's status.
    if (awaitingStatus)
        positionPending = true;
    else
        sendPosition();
}

void XdndSource::sendPosition()
{
    // Root x fills the upper 16 bits and y the lower: (300, 200) becomes 0x012C00C8. The mask
    // keeps a negative y from spilling into x.
    send(atoms.xdndPosition, 0, (long(lastRootX) << 16) | (lastRootY & 0xffff), long(lastTime),
         long(atoms.xdndActionCopy));
    awaitingStatus = true;
    positionPending = false;
}

void XdndSource::onStatus(const XClientMessageEvent& status)
{
    if (phase != Phase::Moving || Window(status.data.l[0]) != target.window)
        return;
    awaitingStatus = false;
    accepted = (status.data.l[1] & 1) != 0;
    if (!releasePending) {
        // Motions made during the wait collapse into one message with the newest coordinates.
        if (positionPending)
            sendPosition();
    } else if (accepted) {
        drop();
    } else {
        leave();
        finish();
    }
}

void XdndSource::release(Time time)
{
    lastTime = time;
    XUngrabPointer(display, time);
    if (target.window == None) {
        finish();
        return;
    }
    if (awaitingStatus) {
        releasePending = true; // the target's answer to the last position decides
        return;
    }
    if (accepted) {
        drop();
    } else {
        leave();
        finish();
    }
}

void XdndSource::drop()
{
    // The target and the offer stay in place, because the target fetches the data only now.
    // XdndFinished ends the drag; without it active() stays true until the next begin or the
    // destructor calls finish.
    send(atoms.xdndDrop, 0, long(lastTime), None, None);
    phase = Phase::Dropped;
}

void XdndSource::leave()
{
    send(atoms.xdndLeave, 0, None, None, None);
    target = {};
}

void XdndSource::send(Atom type, long l1, long l2, long l3, long l4)
{
    XEvent message{};
    // The message names the window that takes part, while XSendEvent delivers it to
    // target.messages, which may be the proxy. Both are read from target, so it must be set before
    // the call.
    message.xclient = clientMessage(window, target.window, type, {l1, l2, l3, l4});
    message.xclient.display = display;
    XSendEvent(display, target.messages, False, NoEventMask, &message);
    // Without the flush the message could sit in Xlib's buffer while the drag waits for its
    // answer.
    XFlush(display);
}

void XdndSource::finish()
{
    // When release has already let go of the pointer, this second ungrab finds nothing to undo.
    if (phase == Phase::Moving)
        XUngrabPointer(display, lastTime);
    phase = Phase::Idle;
    target = {};
    selections.withdraw(atoms.xdndSelection);
}

} // namespace cpn::x11
