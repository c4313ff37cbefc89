#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <functional>

namespace iplug {

// The framework's idle timer: every 20 ms on the host's main thread, from one host run loop at a time,
// which it holds while registered. Without a run loop there is no idle. The plug-in owns the timer, so
// the host's references to it count nothing.
class IdleTimer final : public Steinberg::Linux::ITimerHandler {
public:
    static constexpr Steinberg::Linux::TimerInterval kIntervalMs = 20;

    explicit IdleTimer(std::function<void()> onIdle) : onIdle(std::move(onIdle)) {}
    ~IdleTimer() { detach(); }
    IdleTimer(const IdleTimer&) = delete;
    IdleTimer& operator=(const IdleTimer&) = delete;

    // Runs from `loop`, in place of any earlier loop; false, with the earlier loop still running it, when the
    // loop refuses the timer.
    bool attach(Steinberg::Linux::IRunLoop* loop);
    // Stops, when the timer runs from `loop` (which is going away).
    void detach(Steinberg::Linux::IRunLoop* loop);
    void detach();
    Steinberg::Linux::IRunLoop* runLoop() const { return loop; }

    void PLUGIN_API onTimer() override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::function<void()> onIdle;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
};

} // namespace iplug
