/*
 * Fetches a selection by asking its owner to convert it into a property on our window, then blocks
 * until the answer or the deadline. requestSelection waits for the notice and reads the property;
 * if the type is INCR, receivePieces repeats wait and read until an empty piece ends the data. One
 * deadline covers all the waits, and each completed read deletes the property, which is the
 * owner's signal to send the next piece.
 */
#include "platform/x11/SelectionRequest.h"

#include <poll.h>

#include <climits>

namespace cpn::x11 {

namespace {

using Clock = std::chrono::steady_clock;

struct Awaited {
    Window window;
    Atom property;
    int type; // SelectionNotify, or PropertyNotify for a new INCR piece
};

// Runs inside XCheckIfEvent, so it must not call Xlib itself. Deletions of the property are passed
// over, as our own reads cause them.
Bool matches(Display*, XEvent* event, XPointer argument)
{
    const auto& awaited = *reinterpret_cast<const Awaited*>(argument);
    if (event->type != awaited.type)
        return False;
    if (event->type == SelectionNotify)
        return event->xselection.requestor == awaited.window;
    return event->xproperty.window == awaited.window && event->xproperty.atom == awaited.property
           && event->xproperty.state == PropertyNewValue;
}

bool waitFor(Display* display, const Awaited& awaited, Clock::time_point deadline, XEvent& event)
{
    for (;;) {
        // Takes only the matching event out of the queue. When none matches it also flushes our
        // output, so the request is on its way before poll sleeps.
        if (XCheckIfEvent(display, &event, matches, reinterpret_cast<XPointer>(const_cast<Awaited*>(&awaited))))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // Any traffic wakes the poll, so the loop checks again and sleeps only for the time left.
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, int(left));
    }
}

struct Property {
    Atom type = None;
    std::string bytes;
    bool whole = false; // false when the property held more than maxBytes
};

// Reads and deletes the property; the length is in bytes for 8-bit data.
Property takeProperty(Display* display, Window window, Atom property, size_t maxBytes)
{
    Property result;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    // One unit more than the whole units in maxBytes: for 10 bytes it asks for 3 units, or 12
    // bytes, so 11 bytes arrive complete and are refused by the count below.
    const long longs = long(std::min<size_t>(maxBytes / 4 + 1, LONG_MAX / 4));
    // The server deletes the property only if this read reaches its end; one that is too long
    // stays in place.
    if (XGetWindowProperty(display, window, property, 0, longs, True, AnyPropertyType, &type, &format, &items,
                           &bytesAfter, &data) != Success)
        return result;
    result.type = type;
    // The read asks for up to 3 bytes beyond maxBytes, being counted in 4-byte units.
    result.whole = bytesAfter == 0 && (format != 8 || items <= maxBytes);
    if (data && format == 8)
        result.bytes.assign(reinterpret_cast<const char*>(data), items);
    else if (data && format == 32 && items == 1)
        result.bytes.assign(reinterpret_cast<const char*>(data), sizeof(long));
    if (data)
        XFree(data);
    return result;
}

std::optional<std::string> receivePieces(Display* display, Window window, Atom property, const SelectionAsk& ask,
                                         Clock::time_point deadline)
{
    std::string text;
    XEvent event;
    while (waitFor(display, {window, property, PropertyNotify}, deadline, event)) {
        // The limit is for the whole text, so each piece may use only what earlier ones left over.
        const Property piece = takeProperty(display, window, property, ask.maxBytes - text.size());
        // A notice from before the INCR answer was read finds the property gone: wait for the piece.
        if (piece.type == None)
            continue;
        if (!piece.whole)
            return std::nullopt;
        // An empty piece marks the end of an INCR transfer.
        if (piece.bytes.empty())
            return text;
        text += piece.bytes;
    }
    // Time ran out before the empty piece: the partial text is dropped, not returned as if
    // complete.
    return std::nullopt;
}

} // namespace

std::optional<std::string> requestSelection(Display* display, Window window, const Atoms& atoms,
                                            const SelectionAsk& ask)
{
    const auto deadline = Clock::now() + ask.wait;
    const Atom property = atoms.transferProperty;
    // Clears what an earlier request may have left, so that old data cannot pass for this answer.
    XDeleteProperty(display, window, property);
    XConvertSelection(display, ask.selection, ask.target, property, window, CurrentTime);
    XEvent event;
    // A notice without a property means that the conversion was refused or that the selection has
    // no owner.
    if (!waitFor(display, {window, property, SelectionNotify}, deadline, event) || event.xselection.property == None)
        return std::nullopt;
    const Property first = takeProperty(display, window, property, ask.maxBytes);
    if (first.type == atoms.incr)
        return receivePieces(display, window, property, ask, deadline); // the deletion above asked for the first piece
    // Data of another type than the one asked for counts as no answer.
    if (!first.whole || first.type != ask.target)
        return std::nullopt;
    return first.bytes;
}

} // namespace cpn::x11
