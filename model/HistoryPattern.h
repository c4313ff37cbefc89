#pragma once

#include "model/Project.h"

#include <string>
#include <utility>

namespace cpn {

// A pattern as the undo history keeps it: shared between entries and never changed once shared, so the text
// written for it at one save is kept with it and written again at the next, for as long as an entry holds it.
// Like the history, it is only used on the main thread.
struct HistoryPattern : Pattern {
    HistoryPattern() = default;
    explicit HistoryPattern(Pattern pattern) : Pattern(std::move(pattern)) {}

    // Its pattern text at index (empty for the default pattern, whatever the index), kept for the first index
    // it is asked for, the one place a shared pattern has; null at any other, whose text the caller makes.
    const std::string* keptTextAt(int index) const;

private:
    static constexpr int kNotWritten = -1;
    static constexpr int kEveryIndex = -2;

    mutable std::string mText;
    mutable int mTextIndex = kNotWritten;
};

} // namespace cpn
