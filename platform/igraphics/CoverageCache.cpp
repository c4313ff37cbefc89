/*
 * Stores rasterised masks under a 64-bit hash of their key and evicts by age when a byte budget
 * would be passed. insert() takes over the surface and wraps its pixels in a pixman image; find()
 * returns the mask on a full key match. Both stamp the mask from one running counter, and that
 * order decides which masks go first. A returned pointer or reference holds only until its mask is
 * dropped by a later insert() or by clear().
 */
#include "platform/igraphics/CoverageCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace iplug::igraphics {

namespace {

// The image reads the surface's pixels without owning them, so it goes before the surface.
void release(CoverageCache::Mask& mask)
{
    if (mask.image)
        pixman_image_unref(mask.image);
    if (mask.surface)
        cairo_surface_destroy(mask.surface);
}

} // namespace

std::uint64_t CoverageCache::hashOf(const Key& key)
{
    std::uint64_t h = key.size();
    for (float v : key) {
        std::uint32_t bits;
        // Hashes the bit pattern, so 0.0 and -0.0 lead to different hashes although they compare
        // equal.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29; // the values' low bits are mostly zero: spread the high ones down
    }
    return h;
}

CoverageCache::CoverageCache(std::size_t capacityBytes) : mCapacity(capacityBytes) {}

CoverageCache::~CoverageCache()
{
    clear();
}

const CoverageCache::Mask* CoverageCache::find(const Key& key)
{
    const auto found = mMasks.find(hashOf(key));
    // Different keys can share a hash, so the whole key is compared before a mask counts as found.
    if (found == mMasks.end() || found->second.key != key)
        return nullptr;
    found->second.mask.lastUse = ++mUses;
    return &found->second.mask;
}

const CoverageCache::Mask& CoverageCache::insert(Key key, cairo_surface_t* coverage, int x, int y)
{
    Mask mask;
    mask.x = x;
    mask.y = y;
    mask.lastUse = ++mUses;
    if (coverage) {
        // Cairo may still hold pending drawing; it must reach memory before the pixels are read
        // directly.
        cairo_surface_flush(coverage);
        const int stride = cairo_image_surface_get_stride(coverage);
        const int height = cairo_image_surface_get_height(coverage);
        mask.surface = coverage;
        mask.image = pixman_image_create_bits(PIXMAN_a8, cairo_image_surface_get_width(coverage), height,
                                              reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(coverage)),
                                              stride);
        mask.bytes = std::size_t(stride) * std::size_t(height);
    }
    const std::uint64_t hash = hashOf(key);
    // The old entry must leave first: emplace would keep it and ignore the new mask, while the
    // byte count had already grown.
    if (const auto same = mMasks.find(hash); same != mMasks.end())
        drop(same);
    // With a capacity of 1000 bytes, 950 held and 100 arriving, the oldest masks go until at most
    // 750 bytes remain.
    if (mBytes + mask.bytes > mCapacity)
        dropLeastRecentlyUsed(mCapacity / 4 * 3);
    mBytes += mask.bytes;
    return mMasks.emplace(hash, Entry{std::move(key), mask}).first->second.mask;
}

void CoverageCache::drop(std::unordered_map<std::uint64_t, Entry>::iterator entry)
{
    mBytes -= entry->second.mask.bytes;
    release(entry->second.mask);
    mMasks.erase(entry);
}

void CoverageCache::dropLeastRecentlyUsed(std::size_t keepBytes)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byUse; // last use, hash
    byUse.reserve(mMasks.size());
    for (const auto& [hash, entry] : mMasks)
        byUse.emplace_back(entry.mask.lastUse, hash);
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [use, hash] : byUse) {
        if (mBytes <= keepBytes)
            break;
        drop(mMasks.find(hash));
    }
}

void CoverageCache::clear()
{
    for (auto& [hash, entry] : mMasks)
        release(entry.mask);
    mMasks.clear();
    mBytes = 0;
}

} // namespace iplug::igraphics
