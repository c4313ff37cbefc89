/*
 * Finds equal patterns by a 64-bit hash of their content and then by full comparison, so that each
 * value is stored once. The constructor shares the default pattern first, so a default one read
 * later gets the same object.
 */
#include "model/PatternPool.h"

#include "base/Fnv1a.h"

#include <functional>
#include <string_view>
#include <utility>

namespace cpn {

namespace {

// The steps, the bulk of a pattern, go through the library's byte hash, which is faster than FNV-1a byte by byte.
uint64_t hashOf(const Pattern& pattern)
{
    static_assert(sizeof(PatternLane::steps) == sizeof(Step) * kMaxSteps, "steps are hashed as bytes");
    uint64_t hash = fnv1a(kFnv1aOffsetBasis, pattern.name);
    hash = fnv1aLittleEndian(hash, pattern.next);
    hash = fnv1aLittleEndian(hash, pattern.master);
    for (const PatternLane& lane : pattern.lanes) {
        // Step is seven one-byte fields without padding, so equal steps have equal bytes; a whole
        // PatternLane may carry padding.
        const std::string_view steps(reinterpret_cast<const char*>(lane.steps.data()), sizeof(lane.steps));
        hash = fnv1aLittleEndian(hash, lane.length);
        hash = fnv1aByte(hash, uint8_t(lane.speed));
        hash = fnv1aByte(hash, uint8_t(lane.direction));
        hash = fnv1aLittleEndian(hash, uint64_t(std::hash<std::string_view>{}(steps)));
    }
    return hash;
}

} // namespace

PatternPool::PatternPool()
{
    blank = share(Pattern{});
}

std::shared_ptr<const HistoryPattern> PatternPool::share(Pattern pattern)
{
    const uint64_t hash = hashOf(pattern);
    const auto [first, last] = held.equal_range(hash);
    // Different patterns can share a hash, hence the multimap and the comparison with each
    // candidate.
    for (auto it = first; it != last; ++it)
        if (*it->second == pattern)
            return it->second;
    return held.emplace(hash, std::make_shared<const HistoryPattern>(std::move(pattern)))->second;
}

} // namespace cpn
