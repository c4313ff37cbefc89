/*
 * Ties the plug-in's editor to a window inside the host's own. A successful attach finds a run
 * loop, has the plug-in build its graphics, opens the window on both and lends that loop to the
 * idle timer if nothing drives it yet; closing undoes this. Whether a window exists is the state
 * that the resize, key and removal calls test first, so they do nothing to the editor before an
 * attach or after a removal.
 */
#include "platform/iplug/IPlugVST3View.h"

#include "platform/igraphics/linux/EmbeddedWindow.h"
#include "platform/iplug/HostKeys.h"
#include "platform/iplug/HostRunLoop.h"
#include "platform/iplug/IPlugVST3.h"

#include <cstring>

using namespace Steinberg;

namespace iplug {
namespace {

bool isX11Embedding(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0;
}

} // namespace

IPlugVST3View::IPlugVST3View(IPlugVST3& owner) : mOwner(owner)
{
    // The view holds a reference on the plug-in for its whole life, so the owner outlives a view
    // the host releases late.
    mOwner.addRef();
}

IPlugVST3View::~IPlugVST3View()
{
    // Covers a view released while still attached; after a removal it finds no window and returns.
    // It needs the owner, so the reference goes last.
    close();
    mOwner.release();
}

tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
    return isX11Embedding(type) ? kResultTrue : kResultFalse;
}

IPtr<Linux::IRunLoop> IPlugVST3View::hostRunLoop() const
{
    // The frame's loop wins over the host context's, so a frame has to be set before attaching for
    // its loop to be used.
    IPtr<Linux::IRunLoop> loop = runLoopOf(mFrame);
    return loop ? loop : runLoopOf(mOwner.GetHostContext());
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type)
{
    if (!parent || !isX11Embedding(type))
        return kInvalidArgument;
    // One editor at a time: a second attach is refused, whether through this view or another one
    // of the same plug-in.
    if (mWindow || mOwner.GetUI())
        return kResultFalse;
    IPtr<Linux::IRunLoop> loop = hostRunLoop();
    if (!loop)
        return kResultFalse;
    igraphics::IGraphics* graphics = mOwner.OpenEditorGraphics();
    if (!graphics)
        return kResultFalse;
    mWindow = igraphics::EmbeddedWindow::Open(*graphics, *loop, reinterpret_cast<unsigned long>(parent));
    if (!mWindow) {
        // Left open, these graphics would make the next OpenEditorGraphics return null, and no
        // later attach could succeed.
        mOwner.CloseEditorGraphics();
        return kResultFalse;
    }
    mRunLoop = loop;
    mOwner.AttachEditorView(this);
    mOwner.OnUIOpen();
    mDrivesIdle = mOwner.AttachIdleRunLoop(mRunLoop);
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::removed()
{
    if (!mWindow)
        return kResultFalse;
    close();
    return kResultOk;
}

void IPlugVST3View::close()
{
    if (!mWindow)
        return;
    mOwner.OnUIClose();
    // The same loop may drive the timer for the host context, which keeps it.
    if (mDrivesIdle)
        mOwner.DetachIdleRunLoop(mRunLoop);
    mDrivesIdle = false;
    mOwner.AttachEditorView(nullptr);
    // The window was opened on the graphics and the run loop, so it goes before either is let go.
    mWindow.reset();
    mOwner.CloseEditorGraphics();
    mRunLoop = nullptr;
}

void IPlugVST3View::ResizeFromUI(int width, int height)
{
    if (!mWindow)
        return;
    mWindow->Resize(width, height);
    if (!mFrame)
        return;
    ViewRect rect(0, 0, width, height);
    mFrame->resizeView(this, &rect);
}

tresult PLUGIN_API IPlugVST3View::onWheel(float)
{
    return kResultFalse;
}

tresult IPlugVST3View::routeHostKey(char16 key, int16 keyCode, int16 modifiers, bool isUp)
{
    if (!mWindow)
        return kResultFalse;
    // True tells the host that the editor used the key; false leaves it to the host.
    return mWindow->RouteKey(keyPressOfHostKey(key, keyCode, modifiers), isUp) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    return routeHostKey(key, keyCode, modifiers, false);
}

tresult PLUGIN_API IPlugVST3View::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    return routeHostKey(key, keyCode, modifiers, true);
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    *size = ViewRect(0, 0, mOwner.GetEditorWidth(), mOwner.GetEditorHeight());
    return kResultOk;
}

// The host's socket may set another size; the window follows it and the zoom stays.
tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    if (mWindow)
        mWindow->Resize(newSize->getWidth(), newSize->getHeight());
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::onFocus(TBool)
{
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::setFrame(IPlugFrame* frame)
{
    mFrame = frame;
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::canResize()
{
    return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::checkSizeConstraint(ViewRect* rect)
{
    // Whatever size the host proposes is overwritten with the editor's current one.
    return getSize(rect);
}

tresult PLUGIN_API IPlugVST3View::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugView::iid)) {
        addRef();
        *obj = static_cast<IPlugView*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API IPlugVST3View::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API IPlugVST3View::release()
{
    // The count is kept in a local because the member is gone after the delete.
    const uint32 left = --mRefCount;
    if (left == 0)
        delete this;
    return left;
}

} // namespace iplug
