#include "platform/iplug/IPlugVST3.h"

#include "platform/iplug/HostName.h"
#include "platform/iplug/HostRunLoop.h"
#include "platform/vst3/PluginFactory.h"

using namespace Steinberg;

namespace iplug {

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
    mHostContext = context;
    mHostName = hostNameOf(context);
    startIdleTimer();
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::terminate()
{
    mIdleTimer.detach();
    mHostContext = nullptr;
    mHostName.clear();
    return kResultOk;
}

// The context's run loop, else that of the context the host gave the factory; a window's run loop
// driving the timer already stays when neither has one.
void IPlugVST3::startIdleTimer()
{
    IPtr<Linux::IRunLoop> loop = runLoopOf(mHostContext);
    if (!loop)
        loop = runLoopOf(CPluginFactory::sharedHostContext());
    if (loop)
        mIdleTimer.attach(loop);
}

bool IPlugVST3::HostIsReaper() const
{
    return mHostName.find("reaper") != std::string::npos;
}

bool IPlugVST3::AttachIdleRunLoop(Linux::IRunLoop* loop)
{
    return !mIdleTimer.runLoop() && mIdleTimer.attach(loop);
}

void IPlugVST3::DetachIdleRunLoop(Linux::IRunLoop* loop)
{
    mIdleTimer.detach(loop);
}

} // namespace iplug
