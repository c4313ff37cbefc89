/*
 * Plays the receiving side of an XDND drag: it announces itself, answers the source's messages,
 * fetches the data after a drop and reports the end. Nothing is handled in the background, so the
 * test has to call pump while the source's own events are being served. The public fields keep a
 * record of what came, for the test to check.
 */
#include <gtest/gtest.h>

#include "tests/x11/DropTarget.h"

#include "platform/x11/ClientMessage.h"

#include <X11/Xatom.h>

namespace cpn::testing_support {

DropTarget::DropTarget(int x, int y, bool accepts) : window(peer.makeWindow(x, y, 200, 200)), accepts(accepts)
{
    // Xlib takes property data of format 32 as an array of long, also where long has 64 bits.
    const long version = 5;
    XChangeProperty(peer.display, window, atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    // The property must be at the server before a source looks for it.
    XSync(peer.display, False);
}

std::string DropTarget::droppedPath() const
{
    const std::string uri = data.substr(0, data.find("\r\n"));
    if (uri.rfind("file://", 0) != 0)
        return {};
    std::string path;
    for (size_t i = 7; i < uri.size(); ++i) {
        // A percent sign without two characters after it is copied as it stands.
        if (uri[i] == '%' && i + 2 < uri.size()) {
            path += char(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

void DropTarget::pump()
{
    for (const XEvent& event : peer.takeEvents()) {
        // An owner that can't convert the selection answers with property None; such an answer is
        // passed over and finished stays false.
        if (event.type == ClientMessage) {
            onMessage(event.xclient);
        } else if (event.type == SelectionNotify && event.xselection.property != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* bytes = nullptr;
            // The length counts units of 4 bytes, so up to 256 KiB are read. True deletes the
            // property once it has been read to its end.
            XGetWindowProperty(peer.display, window, event.xselection.property, 0, 1 << 16, True, AnyPropertyType, &type,
                               &format, &items, &after, &bytes);
            if (bytes && type == atom("text/uri-list"))
                data.assign(reinterpret_cast<const char*>(bytes), items);
            if (bytes)
                XFree(bytes);
            // Sent after the data has been copied, as the source may drop the selection once it
            // hears this.
            reply(source, atom("XdndFinished"), 1, long(atom("XdndActionCopy")), 0, 0);
            finished = true;
        }
    }
}

void DropTarget::onMessage(const XClientMessageEvent& message)
{
    const Atom type = message.message_type;
    if (type == atom("XdndEnter")) {
        // Kept because the later replies go to this window.
        source = Window(message.data.l[0]);
        // The version is in the top byte: 5 << 24 gives 5.
        version = int(message.data.l[1] >> 24);
        offeredUriList = Atom(message.data.l[2]) == atom("text/uri-list");
    } else if (type == atom("XdndPosition")) {
        ++positions;
        // The two zeros are an empty rectangle, which asks the source to go on reporting moves. A
        // refusal also names no action.
        reply(source, atom("XdndStatus"), accepts ? 1 : 0, 0, 0, accepts ? long(atom("XdndActionCopy")) : None);
    } else if (type == atom("XdndLeave")) {
        left = true;
    } else if (type == atom("XdndDrop")) {
        dropped = true;
        // Uses the time the source sent with the drop. The data comes later as a SelectionNotify,
        // which pump handles.
        XConvertSelection(peer.display, atom("XdndSelection"), atom("text/uri-list"), atom("DROPPED"), window,
                          Time(message.data.l[2]));
        XSync(peer.display, False);
    }
}

void DropTarget::reply(Window to, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent message{};
    // The target's own window fills the first data slot, so the arguments start at the second.
    message.xclient = x11::clientMessage(window, to, type, {l1, l2, l3, l4});
    XSendEvent(peer.display, to, False, NoEventMask, &message);
    XSync(peer.display, False);
}

Atom DropTarget::atom(const char* name)
{
    return XInternAtom(peer.display, name, False);
}

} // namespace cpn::testing_support
