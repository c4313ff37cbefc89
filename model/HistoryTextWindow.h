#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace cpn {

// Fills `into` with exactly the next `size` bytes of a text; false when they cannot be had.
using TextSource = std::function<bool(char* into, size_t size)>;

// What is held of a history text while it is read from its source: the head, the entry taken last and the bytes
// after it. The entries before the last are dropped as more is read, so that a long text is never held whole
// and its bytes land in room that is used again; the room grows only for an entry longer than it.
class HistoryTextWindow {
public:
    HistoryTextWindow(size_t textSize, const TextSource& source, size_t roomBytes);

    std::string_view held() const { return {mBytes.get(), mEnd}; }
    // The bytes after the pieces taken.
    std::string_view unread() const { return held().substr(mUnreadAt); }
    // The text of the entry taken last, where it is held now; empty before the first.
    std::string_view lastEntry() const { return held().substr(mLastAt, mLastSize); }
    // The pieces at the start of unread(): the head stays held in front of everything, an entry until the next.
    void takeHead(size_t size);
    void takeEntry(size_t size);
    // Reads more of the text; false when it is held to its end or the source failed.
    bool more();
    // Drops the entries before the last and reads the text to its end, so that held() is the head, the last entry
    // and everything after it; false when the source failed.
    bool holdTheRest();
    bool holdsTheEnd() const { return mRemaining == 0; }
    bool failed() const { return mFailed; }

private:
    // Moves the last entry and what follows it up to the head.
    void dropTaken();
    void grow();

    const TextSource& mSource;
    size_t mRemaining;
    size_t mRoom;
    std::unique_ptr<char[]> mBytes;
    size_t mEnd = 0;
    size_t mHeadSize = 0;
    size_t mLastAt = 0;
    size_t mLastSize = 0;
    size_t mUnreadAt = 0;
    bool mFailed = false;
};

} // namespace cpn
