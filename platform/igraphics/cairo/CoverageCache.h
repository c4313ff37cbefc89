#pragma once

#include "platform/igraphics/cairo/CoverageKey.h"
#include "platform/igraphics/cairo/CoverageMask.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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

    // Frames draw their shapes in the same order: a look-up first tries the entry found at its place in the
    // previous frame, which saves hashing the key and searching for it. A frame starts the order anew.
    void startFrame() { mPlace = 0; }
    const CoverageMask* find(const CoverageKey& key);
    // Follows the find that missed the key.
    const CoverageMask& insert(const CoverageKey& key, CoverageMask mask);
    // Whether inserting the mask drops another: one of the same hash, or those beyond the capacity.
    bool insertDrops(const CoverageKey& key, const CoverageMask& mask) const;
    void clear();
    // What the kept masks cost, as counted against the capacity, with the map's buckets and the order.
    std::size_t bytes() const
    {
        return mBytes + mMasks.bucket_count() * sizeof(void*) + mOrder.capacity() * sizeof(Entry*);
    }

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
    static bool holds(const Entry& entry, const CoverageKey& key);
    void place(Entry* entry);
    void drop(Map::iterator entry);
    void dropLeastRecentlyUsed(std::size_t keepBytes);

    std::size_t mCapacity;
    std::size_t mBytes = 0; // of the entries, without the map's buckets
    std::uint64_t mUses = 0;
    // By the key's hash, so a look-up reads one key; a key that shares its hash with another replaces it.
    Map mMasks;
    std::vector<Entry*> mOrder; // the entries the previous frame found, in order; null where it found none
    std::size_t mPlace = 0;
};

} // namespace iplug::igraphics
