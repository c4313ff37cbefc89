/*
 * Wraps std::mutex, with a lock object that enters on construction and leaves on destruction.
 */
#pragma once

#include <mutex>

// The framework's mutex and its scoped lock.
class WDL_Mutex {
public:
    // Not recursive: a thread that already holds it must not enter again.
    void Enter() { mutex.lock(); }
    void Leave() { mutex.unlock(); }

private:
    std::mutex mutex;
};

class WDL_MutexLock {
public:
    explicit WDL_MutexLock(WDL_Mutex* mutex) : held(mutex) { held->Enter(); }
    ~WDL_MutexLock() { held->Leave(); }
    WDL_MutexLock(const WDL_MutexLock&) = delete;
    WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
    WDL_Mutex* held;
};
