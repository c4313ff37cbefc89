/*
 * Builds the history text as a list of pieces, choosing entries by count and byte budget before
 * anything is joined. The constructor sizes each entry from its head and pattern texts, and text()
 * reserves the total and appends what write() hands out. Pattern texts are pointed to, not copied.
 */
#include "model/HistoryTextWriter.h"

#include <map>
#include <utility>

namespace cpn {

HistoryTextWriter::Entry HistoryTextWriter::entryOf(uint32_t id, const Document::HistoryEntry& entry)
{
    Entry text;
    text.head = "{\"n\":" + std::to_string(id) + ",\"p\":" + projectTextHead(entry.project);
    text.size = text.head.size() + kProjectTextTail.size() + 1;
    for (size_t i = 0; i < entry.sharedPatterns.size(); ++i) {
        const HistoryPattern& pattern = *entry.sharedPatterns[i];
        const std::string* kept = pattern.keptTextAt(int(i));
        // A deque keeps its elements in place as it grows at the end, so pointers taken here stay
        // valid.
        const std::string* patternText = kept ? kept : &mMadeTexts.emplace_back(projectPatternText(int(i), pattern));
        if (patternText->empty())
            continue;
        text.size += patternText->size() + (text.patterns.empty() ? 0 : 1);
        text.patterns.push_back(patternText);
    }
    return text;
}

HistoryTextWriter::HistoryTextWriter(const Document& document, uint64_t maxCount, size_t maxBytes)
{
    mHead = "{\"current\":" + std::to_string(document.currentId) + ",\"next\":" + std::to_string(document.nextId)
        + ",\"edits\":[";

    // The current entry always goes in; the others from the newest down, while they fit.
    std::map<uint32_t, Entry> entries;
    size_t used = mHead.size() + kTail.size();
    const auto& history = document.history;
    const auto current = history.find(document.currentId);
    if (current != history.end()) {
        Entry text = entryOf(current->first, current->second);
        used += text.size;
        entries.emplace(current->first, std::move(text));
    }
    uint64_t counted = 0;
    // The current entry uses up a count when it is met here: with maxCount 3 and the current one
    // fifth newest, up to four entries go in.
    for (auto it = history.rbegin(); it != history.rend() && counted < maxCount; ++it, ++counted) {
        if (it->first == document.currentId)
            continue;
        Entry text = entryOf(it->first, it->second);
        const size_t needed = text.size + 1;
        // The first test is needed because maxBytes - used would wrap around when the current
        // entry alone exceeds the limit.
        if (used > maxBytes || needed > maxBytes - used)
            break;
        used += needed;
        entries.emplace(it->first, std::move(text));
    }

    mEntries.reserve(entries.size());
    // Map order puts the lowest id first, though selection ran from the highest.
    for (auto& [id, entry] : entries)
        mEntries.push_back(std::move(entry));
    mSize = used;
}

std::string HistoryTextWriter::text() const
{
    std::string text;
    text.reserve(mSize);
    write([&text](std::string_view piece) { text += piece; });
    return text;
}

std::string Document::saveHistory(uint64_t maxCount, size_t maxBytes) const
{
    return HistoryTextWriter(*this, maxCount, maxBytes).text();
}

} // namespace cpn
