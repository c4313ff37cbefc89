#pragma once

#include "plugin/ReaperApi.h"

#include "engine/NoteTimeline.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace cpn {

// Keeps the engine's note timeline in step with the plug-in's REAPER track, from the main thread's idle
// timer: at most one poll every 100 ms, and the track read only when what the reading depends on changed.
class TimelinePoller {
public:
    static constexpr int64_t kPollIntervalMs = 100;
    static constexpr int32_t kMaxBindAttempts = 50;

    // What a reading depended on, cheap to compare.
    struct Key {
        MediaTrack* track = nullptr;
        ReaProject* project = nullptr;
        int32_t changeCount = -1;
        int32_t lo = -1;
        int32_t hi = -1;
        friend bool operator==(const Key&, const Key&) = default;
    };

    explicit TimelinePoller(std::function<bool(ReaperApi&)> attach) : attach(std::move(attach)) {}
    TimelinePoller(const TimelinePoller&) = delete;
    TimelinePoller& operator=(const TimelinePoller&) = delete;

    // True when `timeline` now holds a timeline to publish: a new reading, or once the empty timeline
    // after the option was switched off.
    bool poll(int64_t nowMs, bool enabled, int lo, int hi, NoteTimeline& timeline);
    Key makeKey(int lo, int hi) const;

    // Declared in this order so that the table, and with it the host's interface, goes before `attach`.
    std::function<bool(ReaperApi&)> attach;
    ReaperApi api;
    bool bound = false;
    int32_t attempts = 0;
    bool polledOnce = false;
    int64_t lastPollMs = 0;
    Key key;
    bool keyValid = false;
    uint64_t lastSignature = 0; // 0: nothing read
    bool haveTimeline = false;  // the last timeline given out held notes

private:
    bool throttled(int64_t nowMs);
    bool switchedOff(NoteTimeline& timeline);
    bool bind();
};

} // namespace cpn
