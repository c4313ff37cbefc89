/*
 * Keeps registered timers in a list and calls their handlers on request, so no clock is involved.
 * A handler registered twice is listed twice, and one unregister call removes both entries.
 */
#include "tests/plugin/TestRunLoop.h"

#include <algorithm>

using namespace Steinberg;

namespace cpn::test {

tresult PLUGIN_API TestRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler)
        return kInvalidArgument;
    if (refusesTimers)
        return kResultFalse;
    timers.push_back({handler, milliseconds});
    return kResultOk;
}

tresult PLUGIN_API TestRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto removed = std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
    if (removed == timers.end())
        return kInvalidArgument;
    timers.erase(removed, timers.end());
    return kResultOk;
}

void TestRunLoop::tick()
{
    // The copy keeps this loop valid when a handler registers or unregisters timers from
    // onTimer(); one added there first fires on the next tick.
    const std::vector<Timer> due = timers;
    for (const Timer& t : due)
        t.handler->onTimer();
}

} // namespace cpn::test
