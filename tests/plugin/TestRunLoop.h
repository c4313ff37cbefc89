/*
 * Gives plug-in code a run loop to register timers with and keeps them in a public list that a
 * test can inspect. File descriptor events are turned down with kNotImplemented.
 */
#pragma once

#include "tests/plugin/TestHost.h"

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace cpn::test {

// A host run loop whose timers fire when the test says so.
class TestRunLoop : public HostObject<Steinberg::Linux::IRunLoop> {
public:
    struct Timer {
        // Not owned: the handler has to live until it is unregistered, since tick() calls through
        // this pointer.
        Steinberg::Linux::ITimerHandler* handler;
        // Only recorded, so a test can check the interval asked for; tick() ignores it.
        Steinberg::Linux::TimerInterval milliseconds;
    };

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler*,
                                                       Steinberg::Linux::FileDescriptor) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler*) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Fires every registered timer once.
    void tick();

    std::vector<Timer> timers;
    // When set, registerTimer() stores nothing and returns kResultFalse, but a null handler still
    // gets kInvalidArgument first.
    bool refusesTimers = false;
};

} // namespace cpn::test
