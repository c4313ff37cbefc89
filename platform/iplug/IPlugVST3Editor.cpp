#include "platform/iplug/IPlugVST3.h"

#include "platform/iplug/IPlugVST3View.h"

#include <cstring>

using namespace Steinberg;

namespace iplug {

// Hosts make views only to ask for the platform type, so a view costs nothing until it is attached.
IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
    if (!mMakeGraphicsFunc || !name || std::strcmp(name, Vst::ViewType::kEditor) != 0)
        return nullptr;
    return new IPlugVST3View(*this);
}

igraphics::IGraphics* IPlugVST3::OpenEditorGraphics()
{
    if (!mMakeGraphicsFunc || mGraphics)
        return nullptr;
    mGraphics = mMakeGraphicsFunc();
    if (!mGraphics)
        return nullptr;
    if (mLayoutFunc)
        mLayoutFunc(mGraphics.get());
    return mGraphics.get();
}

void IPlugVST3::CloseEditorGraphics()
{
    mGraphics.reset();
}

void IPlugVST3::EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize)
{
    SetEditorSize(viewWidth, viewHeight);
    if (mView && needsPlatformResize)
        mView->ResizeFromUI(viewWidth, viewHeight);
}

} // namespace iplug
