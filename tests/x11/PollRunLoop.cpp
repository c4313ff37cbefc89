/*
 * Drives registered descriptor handlers and timers from the calling thread, for as long as a test
 * keeps it going. runUntil repeats turn until its condition holds, and each turn polls once, calls
 * the ready descriptor handlers and then the due timers. Both lists may change inside a callback,
 * so each dispatch loop walks a snapshot and looks in the live list again before it calls.
 */
#include "tests/x11/PollRunLoop.h"

#include <poll.h>

#include <algorithm>

namespace cpn::testing_support {

using namespace Steinberg;
using Clock = std::chrono::steady_clock;

tresult PLUGIN_API PollRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    handlers.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // erase_if returns how many entries went, so one call drops a handler from all its
    // descriptors, and none found gives kInvalidArgument.
    return std::erase_if(handlers, [&](const Handler& h) { return h.handler == handler; }) ? kResultOk
                                                                                            : kInvalidArgument;
}

tresult PLUGIN_API PollRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (refusesTimers)
        return kResultFalse;
    const std::chrono::milliseconds every(milliseconds);
    // The first tick comes one whole interval after registration.
    timers.push_back({handler, every, Clock::now() + every});
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    return std::erase_if(timers, [&](const Timer& t) { return t.handler == handler; }) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API PollRunLoop::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

bool PollRunLoop::runUntil(const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (!done()) {
        // The condition is tested before the clock, so one that already holds needs no turn.
        if (Clock::now() > deadline)
            return false;
        turn();
    }
    return true;
}

void PollRunLoop::turn()
{
    std::vector<pollfd> descriptors;
    for (const Handler& h : handlers)
        descriptors.push_back({h.fd, POLLIN, 0});
    // The 10 ms limit lets timers and the caller's condition be looked at while no descriptor is
    // ready.
    poll(descriptors.data(), descriptors.size(), 10);
    // Copies: a handler may change the registrations while it runs.
    const std::vector<Handler> registered = handlers;
    for (size_t i = 0; i < descriptors.size(); ++i) {
        const bool stillThere = std::any_of(handlers.begin(), handlers.end(),
                                            [&](const Handler& h) { return h.handler == registered[i].handler; });
        if (stillThere && (descriptors[i].revents & (POLLIN | POLLERR | POLLHUP)))
            registered[i].handler->onFDIsSet(registered[i].fd);
    }
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;
    for (Timer& t : timers) {
        if (t.next <= now) {
            due.push_back(t.handler);
            // Counted from now, not from the missed time: a 33 ms timer reached after 100 ms fires
            // once and is next due at 133.
            t.next = now + t.every;
        }
    }
    for (Linux::ITimerHandler* handler : due)
        if (std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; }))
            handler->onTimer();
}

} // namespace cpn::testing_support
