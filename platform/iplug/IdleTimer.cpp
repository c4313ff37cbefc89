#include "platform/iplug/IdleTimer.h"

using namespace Steinberg;

namespace iplug {

bool IdleTimer::attach(Linux::IRunLoop* next)
{
    if (next == loop)
        return loop != nullptr;
    if (!next)
        return false;
    // Registered on the new loop first, so that a loop refusing the timer leaves the one that runs it.
    auto registered = std::make_unique<cpn::x11::RunLoopTimer>(*next, kIntervalMs, onIdle);
    if (!registered->registered())
        return false;
    timer = std::move(registered);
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
    timer.reset();
    loop = nullptr;
}

} // namespace iplug
