#pragma once

#include "model/Project.h"

#include <string>
#include <utility>

namespace cpn {

// A pattern as the undo history keeps it: shared between entries and never changed once shared, so the text
// written for it at one save is kept with it and written again at the next, for as long as an entry holds it.
struct HistoryPattern : Pattern {
    HistoryPattern() = default;
    explicit HistoryPattern(Pattern pattern) : Pattern(std::move(pattern)) {}

    // Its pattern text at index: empty for the default pattern, whatever the index.
    const std::string& textAt(int index) const;

private:
    static constexpr int kNotWritten = -1;
    static constexpr int kEveryIndex = -2;

    mutable std::string mText;
    mutable int mTextIndex = kNotWritten;
};

} // namespace cpn
