#include "platform/iplug/IdleTimer.h"

using namespace Steinberg;

namespace iplug {

bool IdleTimer::attach(Linux::IRunLoop* next)
{
    if (next == loop)
        return loop != nullptr;
    // Registered on the new loop first, so that a loop refusing the timer leaves the one that runs it.
    if (!next || next->registerTimer(this, kIntervalMs) != kResultOk)
        return false;
    detach();
    loop = next;
    return true;
}

void IdleTimer::detach(Linux::IRunLoop* goingAway)
{
    if (goingAway && goingAway == loop)
        detach();
}

void IdleTimer::detach()
{
    if (!loop)
        return;
    loop->unregisterTimer(this);
    loop = nullptr;
}

void PLUGIN_API IdleTimer::onTimer()
{
    if (onIdle)
        onIdle();
}

tresult PLUGIN_API IdleTimer::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::ITimerHandler::iid)) {
        *obj = static_cast<Linux::ITimerHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace iplug
