#include "platform/igraphics/CoverageCache.h"

#include <cstdint>
#include <cstring>

namespace iplug::igraphics {

namespace {

void release(CoverageCache::Mask& mask)
{
    if (mask.image)
        pixman_image_unref(mask.image);
    if (mask.surface)
        cairo_surface_destroy(mask.surface);
}

} // namespace

std::size_t CoverageCache::KeyHash::operator()(const Key& key) const
{
    std::uint64_t h = key.size();
    for (float v : key) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29; // the values' low bits are mostly zero: spread the high ones down
    }
    return std::size_t(h);
}

CoverageCache::CoverageCache(std::size_t capacityBytes) : mCapacity(capacityBytes) {}

CoverageCache::~CoverageCache()
{
    clear();
}

const CoverageCache::Mask* CoverageCache::find(const Key& key)
{
    const auto found = mIndex.find(key);
    if (found == mIndex.end())
        return nullptr;
    mEntries.splice(mEntries.begin(), mEntries, found->second);
    return &found->second->mask;
}

const CoverageCache::Mask& CoverageCache::insert(Key key, cairo_surface_t* coverage, int x, int y)
{
    Mask mask;
    mask.x = x;
    mask.y = y;
    if (coverage) {
        cairo_surface_flush(coverage);
        const int stride = cairo_image_surface_get_stride(coverage);
        const int height = cairo_image_surface_get_height(coverage);
        mask.surface = coverage;
        mask.image = pixman_image_create_bits(PIXMAN_a8, cairo_image_surface_get_width(coverage), height,
                                              reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(coverage)),
                                              stride);
        mask.bytes = std::size_t(stride) * std::size_t(height);
    }
    while (!mEntries.empty() && mBytes + mask.bytes > mCapacity)
        dropOldest();
    mBytes += mask.bytes;
    mEntries.push_front({key, mask});
    mIndex.emplace(std::move(key), mEntries.begin());
    return mEntries.front().mask;
}

void CoverageCache::dropOldest()
{
    Entry& oldest = mEntries.back();
    mBytes -= oldest.mask.bytes;
    release(oldest.mask);
    mIndex.erase(oldest.key);
    mEntries.pop_back();
}

void CoverageCache::clear()
{
    for (Entry& e : mEntries)
        release(e.mask);
    mEntries.clear();
    mIndex.clear();
    mBytes = 0;
}

} // namespace iplug::igraphics
