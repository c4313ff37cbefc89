#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace cpn {

// Hands immutable snapshots from the main thread to the audio thread without locks. The audio
// thread announces the snapshot it reads (a hazard pointer); the main thread frees a replaced
// snapshot only once it is no longer announced, so at most one replaced snapshot waits.
template <typename T>
class SnapshotSlot {
public:
    static_assert(std::atomic<const T*>::is_always_lock_free);

    SnapshotSlot() = default;
    SnapshotSlot(const SnapshotSlot&) = delete;
    SnapshotSlot& operator=(const SnapshotSlot&) = delete;

    // No reader may be active.
    ~SnapshotSlot()
    {
        delete published.load();
        for (const T* snapshot : retired)
            delete snapshot;
    }

    // Main thread.
    void publish(std::unique_ptr<T> snapshot)
    {
        if (const T* replaced = published.exchange(snapshot.release()))
            retired.push_back(replaced);
        const T* announced = inUse.load();
        std::erase_if(retired, [announced](const T* old) {
            if (old == announced)
                return false;
            delete old;
            return true;
        });
    }

    // Main thread: replaced snapshots not yet freed.
    size_t waiting() const { return retired.size(); }

    // Audio thread: the current snapshot, valid until release().
    const T* acquire()
    {
        const T* current = published.load();
        for (;;) {
            inUse.exchange(current);
            const T* confirmed = published.load();
            if (confirmed == current)
                return current;
            current = confirmed;
        }
    }

    void release() { inUse.exchange(nullptr); }

private:
    std::atomic<const T*> published{nullptr};
    std::atomic<const T*> inUse{nullptr};
    std::vector<const T*> retired;
};

} // namespace cpn
