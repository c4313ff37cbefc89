/*
 * Streams a text through one buffer laid out as head, last entry and unread bytes, all tracked by
 * offsets. more() closes the gap left by older entries, grows a buffer that is still full, then
 * reads as much as fits. That moves or frees bytes, so views taken before it must be fetched
 * again.
 */
#include "model/HistoryTextWindow.h"

#include <algorithm>
#include <cstring>

namespace cpn {

HistoryTextWindow::HistoryTextWindow(size_t textSize, const TextSource& source, size_t roomBytes)
    : mSource(source)
    , mRemaining(textSize)
    , mRoom(std::clamp(roomBytes, size_t(1), std::max(textSize, size_t(1))))
    , mBytes(std::make_unique_for_overwrite<char[]>(mRoom))
{
}

void HistoryTextWindow::takeHead(size_t size)
{
    mHeadSize = mUnreadAt + size;
    mLastAt = mHeadSize;
    mUnreadAt = mHeadSize;
}

void HistoryTextWindow::takeEntry(size_t size)
{
    mLastAt = mUnreadAt;
    mLastSize = size;
    mUnreadAt += size;
}

bool HistoryTextWindow::more()
{
    if (mRemaining == 0 || mFailed)
        return false;
    dropTaken();
    if (mEnd == mRoom)
        grow();
    const size_t size = std::min(mRoom - mEnd, mRemaining);
    if (!mSource(mBytes.get() + mEnd, size)) {
        mFailed = true;
        return false;
    }
    mEnd += size;
    mRemaining -= size;
    return true;
}

bool HistoryTextWindow::holdTheRest()
{
    dropTaken();
    while (more()) {
    }
    return !mFailed;
}

void HistoryTextWindow::dropTaken()
{
    const size_t dropped = mLastAt - mHeadSize;
    if (dropped == 0)
        return;
    // The ranges may overlap, which memmove allows and memcpy does not.
    std::memmove(mBytes.get() + mHeadSize, mBytes.get() + mLastAt, mEnd - mLastAt);
    mLastAt = mHeadSize;
    mUnreadAt -= dropped;
    mEnd -= dropped;
}

void HistoryTextWindow::grow()
{
    // Doubles at most: a full room of 100 with 30 bytes remaining becomes 130.
    mRoom += std::min(mRoom, mRemaining);
    auto bytes = std::make_unique_for_overwrite<char[]>(mRoom);
    std::memcpy(bytes.get(), mBytes.get(), mEnd);
    mBytes = std::move(bytes);
}

} // namespace cpn
