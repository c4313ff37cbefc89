#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cpn::testing_support {

// A FIFO at path. A reader that opens it and waits for a writer is let go after a few seconds by a writer that
// opens it once, so that a reader which blocks shows up as a failure of the test rather than as a hang.
class WatchedFifo {
public:
    explicit WatchedFifo(std::string fifoPath) : path(std::move(fifoPath))
    {
        made = mkfifo(path.c_str(), 0600) == 0;
        watchdog = std::thread([this] {
            std::unique_lock lock(mutex);
            if (changed.wait_for(lock, std::chrono::seconds(5), [this] { return finished; }))
                return;
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                readerWaited = true;
                close(fd);
            }
        });
    }
    ~WatchedFifo() { stop(); }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    // Whether a reader had to be let go.
    bool readerBlocked()
    {
        stop();
        return readerWaited;
    }

    bool made = false;

private:
    void stop()
    {
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_all();
        if (watchdog.joinable())
            watchdog.join();
    }

    std::string path;
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool readerWaited = false;
    std::thread watchdog;
};

} // namespace cpn::testing_support
