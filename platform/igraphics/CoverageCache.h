#pragma once

#include "platform/igraphics/CoverageKey.h"
#include "platform/igraphics/CoverageMask.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace iplug::igraphics {

// The coverage of recently drawn shapes by their keys, so that a shape drawn again in the next frame is
// composited without being rasterised again. Counts what each kept mask costs the heap (its coverage, its
// key, its entry) against `capacityBytes` and drops the least recently used ones beyond that (down to three
// quarters of it, so that dropping is rare).
class CoverageCache {
public:
    explicit CoverageCache(std::size_t capacityBytes);
    CoverageCache(const CoverageCache&) = delete;
    CoverageCache& operator=(const CoverageCache&) = delete;

    const CoverageMask* find(const CoverageKey& key);
    const CoverageMask& insert(const CoverageKey& key, CoverageMask mask);
    // Whether inserting the mask drops another: one of the same hash, or those beyond the capacity.
    bool insertDrops(const CoverageKey& key, const CoverageMask& mask) const;
    void clear();
    // What the kept masks cost, as counted against the capacity.
    std::size_t bytes() const { return mBytes + mMasks.bucket_count() * sizeof(void*); }

private:
    struct Entry {
        std::unique_ptr<char[]> key;
        std::uint32_t keySize = 0;
        std::uint64_t lastUse = 0;
        std::size_t cost = 0;
        CoverageMask mask;
    };
    using Map = std::unordered_map<std::uint64_t, Entry>;

    static std::size_t costOf(std::size_t keySize, const CoverageMask& mask);
    void drop(Map::iterator entry);
    void dropLeastRecentlyUsed(std::size_t keepBytes);

    std::size_t mCapacity;
    std::size_t mBytes = 0; // of the entries, without the map's buckets
    std::uint64_t mUses = 0;
    // By the key's hash, so a look-up reads one key; a key that shares its hash with another replaces it.
    Map mMasks;
};

} // namespace iplug::igraphics
