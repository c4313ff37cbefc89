#pragma once

#include "model/HistoryPattern.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace cpn {

// The patterns of a history being read, each value held once however many entries hold it, so that the history
// costs memory for its distinct patterns only. The default pattern is held from the start.
class PatternPool {
public:
    PatternPool();

    // The held pattern equal to pattern; else pattern, held from now on.
    std::shared_ptr<const HistoryPattern> share(Pattern pattern);
    const std::shared_ptr<const HistoryPattern>& defaultPattern() const { return blank; }

private:
    std::unordered_multimap<uint64_t, std::shared_ptr<const HistoryPattern>> held;
    std::shared_ptr<const HistoryPattern> blank;
};

} // namespace cpn
