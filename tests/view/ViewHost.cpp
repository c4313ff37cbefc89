/*
 * Plays the host for a plug-in view: it owns the parent window, answers as the view's frame and
 * hands out the run loop. The view finds the loop through queryInterface, and its resize requests
 * come in through resizeView.
 */
#include "tests/view/ViewHost.h"

#include <X11/Xlib.h>

namespace cpn::testing_support {

using namespace Steinberg;

ViewHost::ViewHost(int width, int height) : window(user.makeWindow(0, 0, width, height, KeyPressMask | KeyReleaseMask)) {}

bool ViewHost::open(IPlugView& view)
{
    // The frame comes before attached, because the view reaches the run loop through it.
    view.setFrame(this);
    return view.isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) == kResultTrue
           && view.attached(reinterpret_cast<void*>(window), kPlatformTypeX11EmbedWindowID) == kResultOk;
}

void ViewHost::close(IPlugView& view)
{
    // The frame stays set until the view is removed, so the view can still reach the loop while it
    // closes.
    view.removed();
    view.setFrame(nullptr);
}

tresult PLUGIN_API ViewHost::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    // Recorded before onSize runs, so the request is kept whatever the view answers.
    resizeRequests.push_back(*newSize);
    XResizeWindow(user.display, window, unsigned(newSize->getWidth()), unsigned(newSize->getHeight()));
    XFlush(user.display);
    return view->onSize(newSize);
}

tresult PLUGIN_API ViewHost::queryInterface(const TUID iid, void** obj)
{
    // Pointers are handed out without adding a reference; the host has to outlive their use.
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(&loop);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

Window ViewHost::viewWindow()
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    // Yields None while the host window has no child.
    if (XQueryTree(user.display, window, &root, &parent, &children, &count) && count > 0)
        found = children[0];
    if (children)
        XFree(children);
    return found;
}

bool ViewHost::dropOnto(DropTarget& target)
{
    // Two moves to different points, since the target must see at least two positions before the
    // drop.
    user.movePointer(target.window, 50, 50);
    user.movePointer(target.window, 60, 70);
    const bool followed = loop.runUntil([&] {
        target.pump();
        return target.positions >= 2;
    });
    // Released even if the target did not follow, so the button is not left down.
    user.button(Button1, false);
    return followed && loop.runUntil([&] {
        target.pump();
        return target.finished;
    });
}

} // namespace cpn::testing_support
