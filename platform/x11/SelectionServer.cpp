#include "platform/x11/SelectionServer.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace cpn::x11 {

namespace {

// A requestor that stops taking pieces (it crashed or gave up) is forgotten after this long.
constexpr std::chrono::seconds kTransferTimeout{10};

void notify(Display* display, const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

} // namespace

SelectionServer::SelectionServer(Display* display, Window window, const Atoms& atoms)
    : display(display), window(window), atoms(atoms),
      // The plain request limit (in 4-byte units) less room for the request's own header.
      chunkLimit(size_t(XMaxRequestSize(display)) * 4 - 1024)
{
}

bool SelectionServer::offer(Atom selection, std::vector<Atom> types, std::string data, Time time)
{
    std::erase_if(offers, [&](const Offer& o) { return o.selection == selection; });
    XSetSelectionOwner(display, selection, window, time);
    if (XGetSelectionOwner(display, selection) != window && time != CurrentTime) {
        // Someone changed the selection after our last event's time: the claim needs the server's present time.
        time = CurrentTime;
        XSetSelectionOwner(display, selection, window, time);
    }
    if (XGetSelectionOwner(display, selection) != window)
        return false;
    offers.push_back({selection, std::move(types), std::make_shared<const std::string>(std::move(data)), time});
    return true;
}

void SelectionServer::withdraw(Atom selection)
{
    const auto found = std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return o.selection == selection; });
    if (found == offers.end())
        return;
    // Given up with the claim's own time, so that a later claim with a later event's time still counts.
    const Time claimed = found->time;
    offers.erase(found);
    if (XGetSelectionOwner(display, selection) == window)
        XSetSelectionOwner(display, selection, None, claimed);
}

bool SelectionServer::owns(Atom selection) const
{
    return offerFor(selection) != nullptr;
}

bool SelectionServer::handle(const XEvent& event)
{
    dropStaleTransfers();
    switch (event.type) {
    case SelectionRequest:
        answer(event.xselectionrequest);
        return true;
    case SelectionClear:
        // A clear may be older than a claim made since: only the server's present owner counts.
        if (event.xselectionclear.window == window
            && XGetSelectionOwner(display, event.xselectionclear.selection) != window)
            std::erase_if(offers, [&](const Offer& o) { return o.selection == event.xselectionclear.selection; });
        return false;
    case PropertyNotify:
        return event.xproperty.state == PropertyDelete && continueTransfer(event.xproperty);
    default:
        return false;
    }
}

void SelectionServer::answer(const XSelectionRequestEvent& request)
{
    const Offer* offer = offerFor(request.selection);
    // Obsolete clients name no property: the target then serves as the property.
    const Atom property = request.property != None ? request.property : request.target;
    bool served = false;
    if (offer && (request.time == CurrentTime || request.time >= offer->time)) {
        if (request.target == atoms.targets) {
            std::vector<Atom> list{atoms.targets};
            list.insert(list.end(), offer->types.begin(), offer->types.end());
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
            served = true;
        } else if (std::find(offer->types.begin(), offer->types.end(), request.target) != offer->types.end()) {
            served = sendData(request, property, *offer);
        }
    }
    notify(display, request, served ? property : None);
}

bool SelectionServer::sendData(const XSelectionRequestEvent& request, Atom property, const Offer& offer)
{
    const std::string& data = *offer.data;
    if (data.size() <= chunkLimit) {
        XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        return true;
    }
    // INCR: announce the size, then hand over one piece each time the requestor deletes the property.
    XSelectInput(display, request.requestor, PropertyChangeMask);
    const long size = long(data.size());
    XChangeProperty(display, request.requestor, property, atoms.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers.push_back({request.requestor, property, request.target, offer.data, 0, std::chrono::steady_clock::now()});
    return true;
}

bool SelectionServer::continueTransfer(const XPropertyEvent& event)
{
    const auto found = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (found == transfers.end())
        return false;
    const size_t piece = std::min(chunkLimit, found->data->size() - found->sent);
    // The last piece is empty: it tells the requestor that the transfer is complete.
    XChangeProperty(display, found->requestor, found->property, found->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(found->data->data() + found->sent), int(piece));
    found->sent += piece;
    found->lastActivity = std::chrono::steady_clock::now();
    if (piece == 0) {
        XSelectInput(display, found->requestor, NoEventMask);
        transfers.erase(found);
    }
    return true;
}

void SelectionServer::dropStaleTransfers()
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(transfers, [&](const Transfer& t) { return now - t.lastActivity > kTransferTimeout; });
}

const SelectionServer::Offer* SelectionServer::offerFor(Atom selection) const
{
    const auto found = std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return o.selection == selection; });
    return found == offers.end() ? nullptr : &*found;
}

} // namespace cpn::x11
