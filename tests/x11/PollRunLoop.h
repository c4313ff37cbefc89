#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace cpn::testing_support {

// A host's run loop as GUI hosts run it: poll() over the registered descriptors, timers by the clock,
// handlers called on this thread; a handler may unregister itself or another while it runs.
class PollRunLoop final : public Steinberg::Linux::IRunLoop {
public:
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Runs the loop until `done` holds or two seconds have passed.
    bool runUntil(const std::function<bool()>& done);

    size_t registrations() const { return handlers.size() + timers.size(); }
    // The descriptor of the first registered event handler, or -1.
    int firstDescriptor() const { return handlers.empty() ? -1 : handlers.front().fd; }

    bool refusesTimers = false;

private:
    struct Handler {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds every;
        std::chrono::steady_clock::time_point next;
    };

    void turn();

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};

} // namespace cpn::testing_support
