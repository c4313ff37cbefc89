#pragma once

#include "platform/x11/RunLoopHandlers.h"
#include "pluginterfaces/base/smartpointer.h"

#include <functional>
#include <memory>

namespace iplug {

// The framework's idle timer: every 20 ms on the host's main thread, from one host run loop at a time,
// which it holds while registered. Without a run loop there is no idle.
class IdleTimer {
public:
    static constexpr unsigned kIntervalMs = 20;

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

private:
    std::function<void()> onIdle;
    // Declared first so that the timer leaves the loop before the loop is let go.
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
    std::unique_ptr<cpn::x11::RunLoopTimer> timer;
};

} // namespace iplug
