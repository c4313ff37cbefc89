#pragma once

#include "model/Document.h"
#include "model/ProjectTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cpn {

// The history text of a document laid out in the pieces it is written from: short texts of its own and the
// texts that the history's patterns keep. It points into the document's history, so it is written before the
// history changes.
class HistoryTextWriter {
public:
    // The newest maxCount entries and the current one, the others only while the text stays within maxBytes.
    HistoryTextWriter(const Document& document, uint64_t maxCount, size_t maxBytes);
    HistoryTextWriter(const HistoryTextWriter&) = delete;
    HistoryTextWriter& operator=(const HistoryTextWriter&) = delete;

    size_t size() const { return mSize; }
    // Hands the pieces to put (one string_view each) in order.
    template <typename Put>
    void write(Put&& put) const
    {
        put(std::string_view(mHead));
        for (size_t e = 0; e < mEntries.size(); ++e) {
            if (e > 0)
                put(std::string_view(","));
            const Entry& entry = mEntries[e];
            put(std::string_view(entry.head));
            for (size_t p = 0; p < entry.patterns.size(); ++p) {
                if (p > 0)
                    put(std::string_view(","));
                put(std::string_view(*entry.patterns[p]));
            }
            put(kProjectTextTail);
            put(std::string_view("}"));
        }
        put(kTail);
    }
    std::string text() const;

private:
    static constexpr std::string_view kTail = "]}";

    // One entry: its id and project text head, then the texts of the patterns that are not the default.
    struct Entry {
        std::string head;
        std::vector<const std::string*> patterns;
        size_t size = 0;
    };

    Entry entryOf(uint32_t id, const Document::HistoryEntry& entry);

    std::string mHead;
    // Texts of patterns at a place other than the one their kept text is for.
    std::deque<std::string> mMadeTexts;
    std::vector<Entry> mEntries;
    size_t mSize = 0;
};

} // namespace cpn
