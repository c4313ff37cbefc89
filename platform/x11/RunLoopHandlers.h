#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <functional>

namespace cpn::x11 {

// A function the host's run loop calls whenever a file descriptor is readable, registered for as long as
// the object lives. The object itself is the handler; the host's references do not own it.
class RunLoopEventHandler final : public Steinberg::Linux::IEventHandler {
public:
    RunLoopEventHandler(Steinberg::Linux::IRunLoop& loop, int fd, std::function<void()> onReadable);
    ~RunLoopEventHandler();
    RunLoopEventHandler(const RunLoopEventHandler&) = delete;
    RunLoopEventHandler& operator=(const RunLoopEventHandler&) = delete;

    bool registered() const { return isRegistered; }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Linux::IRunLoop& loop;
    std::function<void()> onReadable;
    bool isRegistered;
};

// A function the host's run loop calls every `milliseconds`, registered for as long as the object lives.
class RunLoopTimer final : public Steinberg::Linux::ITimerHandler {
public:
    RunLoopTimer(Steinberg::Linux::IRunLoop& loop, unsigned milliseconds, std::function<void()> onTimer);
    ~RunLoopTimer();
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;

    bool registered() const { return isRegistered; }

    void PLUGIN_API onTimer() override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Linux::IRunLoop& loop;
    std::function<void()> tick;
    bool isRegistered;
};

} // namespace cpn::x11
