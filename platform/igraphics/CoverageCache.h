#pragma once

#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace iplug::igraphics {

// Antialiased coverage of recently drawn shapes, one 8-bit mask per shape at its place in device pixels,
// kept by a key that holds everything the coverage depends on. A shape drawn again in the next frame is then
// composited from its mask without being rasterised again. Holds at most `capacityBytes` of masks and drops
// the least recently used ones beyond that (down to three quarters of it, so that dropping is rare).
class CoverageCache {
public:
    using Key = std::vector<float>;
    struct Mask {
        pixman_image_t* image = nullptr;    // null when the shape covers nothing
        cairo_surface_t* surface = nullptr; // owns the pixels the image reads
        int x = 0;                          // device pixel of the mask's top left corner
        int y = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    explicit CoverageCache(std::size_t capacityBytes);
    ~CoverageCache();
    CoverageCache(const CoverageCache&) = delete;
    CoverageCache& operator=(const CoverageCache&) = delete;

    const Mask* find(const Key& key);
    // Takes the A8 surface holding the coverage of the device pixels from (x, y); null for a shape that
    // covers nothing.
    const Mask& insert(Key key, cairo_surface_t* coverage, int x, int y);
    void clear();

private:
    struct Entry {
        Key key;
        Mask mask;
    };

    static std::uint64_t hashOf(const Key& key);
    void drop(std::unordered_map<std::uint64_t, Entry>::iterator entry);
    void dropLeastRecentlyUsed(std::size_t keepBytes);

    std::size_t mCapacity;
    std::size_t mBytes = 0;
    std::uint64_t mUses = 0;
    // By the key's hash, so a look-up reads one key; a key that shares its hash with another replaces it.
    std::unordered_map<std::uint64_t, Entry> mMasks;
};

} // namespace iplug::igraphics
