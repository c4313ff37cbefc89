/*
 * Keeps coverage masks in a hash map and remembers, place by place, which entry each look-up of a
 * frame used. A find first tries the remembered entry, then the map, and records the outcome; an
 * insert after a miss fills in the place that find left null. The order holds bare pointers to map
 * entries, which survive rehashing but not erasing, so code that erases must null them first.
 */
#include "platform/igraphics/cairo/CoverageCache.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace iplug::igraphics {

namespace {

// Beyond this many shapes in a frame, the rest are looked up by hash.
constexpr std::size_t kLongestOrder = std::size_t(1) << 16;

// At most what an allocation of n bytes takes from the C library's heap: n rounded up to 16 bytes, with a
// header and alignment of 16 more, 32 at least.
std::size_t heapCost(std::size_t n)
{
    // For example, 1 byte costs 32 and 20 bytes cost 32 + 16 = 48.
    return n == 0 ? 0 : std::max<std::size_t>(32, (n + 15) / 16 * 16 + 16);
}

} // namespace

CoverageCache::CoverageCache(std::size_t capacityBytes) : mCapacity(capacityBytes) {}

// The map's node holds the entry and a link.
std::size_t CoverageCache::costOf(std::size_t keySize, const CoverageMask& mask)
{
    return heapCost(sizeof(void*) + sizeof(Map::value_type)) + heapCost(keySize) + heapCost(mask.heapBytes());
}

bool CoverageCache::holds(const Entry& entry, const CoverageKey& key)
{
    const std::string_view bytes = key.bytes();
    return entry.keySize == bytes.size() && std::memcmp(entry.key.get(), bytes.data(), bytes.size()) == 0;
}

void CoverageCache::place(Entry* entry)
{
    if (mPlace < mOrder.size())
        mOrder[mPlace] = entry;
    else if (mOrder.size() < kLongestOrder)
        mOrder.push_back(entry);
    // Advances even when the order is full, so later look-ups of the frame do not reuse an earlier
    // place.
    ++mPlace;
}

const CoverageMask* CoverageCache::find(const CoverageKey& key)
{
    Entry* entry = mPlace < mOrder.size() ? mOrder[mPlace] : nullptr;
    if (!entry || !holds(*entry, key)) {
        const auto found = mMasks.find(key.hash());
        entry = found != mMasks.end() && holds(found->second, key) ? &found->second : nullptr;
    }
    place(entry);
    if (!entry)
        return nullptr;
    entry->lastUse = ++mUses;
    return &entry->mask;
}

const CoverageMask& CoverageCache::insert(const CoverageKey& key, CoverageMask mask)
{
    const std::uint64_t hash = key.hash();
    if (const auto same = mMasks.find(hash); same != mMasks.end()) {
        // The address is needed to find the pointers to null, so this precedes the drop that ends
        // the entry.
        std::replace(mOrder.begin(), mOrder.end(), &same->second, static_cast<Entry*>(nullptr));
        drop(same);
    }
    const std::string_view keyBytes = key.bytes();
    const std::size_t cost = costOf(keyBytes.size(), mask);
    // Going below the limit leaves room for further inserts: a capacity of 4000 is cut to 3000.
    // The new mask is inserted whatever its size.
    if (bytes() + cost > mCapacity)
        dropLeastRecentlyUsed(mCapacity / 4 * 3);
    Entry entry;
    entry.key.reset(new char[keyBytes.size()]);
    std::memcpy(entry.key.get(), keyBytes.data(), keyBytes.size());
    entry.keySize = std::uint32_t(keyBytes.size());
    entry.lastUse = ++mUses;
    entry.cost = cost;
    entry.mask = std::move(mask);
    mBytes += cost;
    Entry& kept = mMasks.emplace(hash, std::move(entry)).first->second;
    // mPlace is already one past the place of the missed find. It is 0 after clear, and beyond the
    // end once the order is full.
    if (mPlace > 0 && mPlace <= mOrder.size())
        mOrder[mPlace - 1] = &kept;
    return kept.mask;
}

bool CoverageCache::insertDrops(const CoverageKey& key, const CoverageMask& mask) const
{
    // Tests the same two conditions as insert, so a caller still holding mask pointers can learn
    // beforehand that some may end.
    return mMasks.count(key.hash()) > 0 || bytes() + costOf(key.bytes().size(), mask) > mCapacity;
}

void CoverageCache::drop(Map::iterator entry)
{
    mBytes -= entry->second.cost;
    mMasks.erase(entry);
}

void CoverageCache::dropLeastRecentlyUsed(std::size_t keepBytes)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byUse; // last use, hash
    byUse.reserve(mMasks.size());
    for (const auto& [hash, entry] : mMasks)
        byUse.emplace_back(entry.lastUse, hash);
    std::sort(byUse.begin(), byUse.end());
    // Later finds at these places fall back to the hash and fill them again.
    std::fill(mOrder.begin(), mOrder.end(), nullptr); // it may hold some that go
    for (const auto& [use, hash] : byUse) {
        if (bytes() <= keepBytes)
            break;
        drop(mMasks.find(hash));
    }
}

void CoverageCache::clear()
{
    mOrder.clear();
    mPlace = 0;
    mMasks.clear();
    mBytes = 0;
}

} // namespace iplug::igraphics
