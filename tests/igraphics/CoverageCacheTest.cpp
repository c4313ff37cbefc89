#include "platform/igraphics/cairo/CoverageCache.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using iplug::igraphics::CoverageCache;
using iplug::igraphics::CoverageKey;
using iplug::igraphics::CoverageMask;

namespace {

CoverageKey keyOf(int shape, const std::string& text = {})
{
    CoverageKey key;
    key.begin(1, 1.0, 0, 0);
    key.value(float(shape));
    key.add(text);
    return key;
}

// A w by h shape whose every other row is a rim, so that it keeps many spans and values.
CoverageMask maskOf(int w, int h)
{
    std::vector<unsigned char> coverage(std::size_t(w * h));
    for (int i = 0; i < w * h; ++i)
        coverage[std::size_t(i)] = static_cast<unsigned char>((i / w) % 2 ? 255 : 1 + i % 200);
    CoverageMask::Scratch scratch;
    return CoverageMask(coverage.data(), w, h, w, scratch);
}

// The cap holds what the masks really cost the heap: their coverage, their keys and their entries, down to
// the smallest masks, whose entries and keys cost more than their pixels.
TEST(CoverageCache, CountsWhatItsMasksCostTheHeap)
{
    constexpr std::size_t kCap = std::size_t(1) << 20;
    for (const auto& [w, h, text] : {std::tuple{2, 1, std::string(40, 'k')}, std::tuple{60, 30, std::string()}}) {
        const std::size_t before = cpn::test::liveBytes();
        cpn::test::restartPeak();
        auto cache = std::make_unique<CoverageCache>(kCap);
        for (int shape = 0; shape < 20000; ++shape) {
            const CoverageKey key = keyOf(shape, text);
            if (!cache->find(key))
                cache->insert(key, maskOf(w, h));
        }
        const std::size_t held = cpn::test::liveBytes() - before;
        EXPECT_LE(cache->bytes(), kCap) << w << " by " << h;
        EXPECT_LE(held, cache->bytes()) << w << " by " << h;
        EXPECT_GE(held, cache->bytes() / 4 * 3) << w << " by " << h << ": counted far more than it holds";
        EXPECT_LE(cpn::test::peakBytes() - before, kCap + kCap / 4) << w << " by " << h;
        cache.reset();
        EXPECT_EQ(cpn::test::liveBytes(), before);
    }
}

TEST(CoverageCache, DropsTheLeastRecentlyUsedMasks)
{
    CoverageCache cache(std::size_t(64) << 10);
    cache.insert(keyOf(0), maskOf(40, 20));
    int kept = 1;
    for (;;) { // the first mask, used again each frame, outlives every other
        cache.startFrame();
        if (!cache.find(keyOf(0)) || cache.find(keyOf(kept)))
            break;
        cache.insert(keyOf(kept), maskOf(40, 20));
        ++kept;
        if (kept == 200)
            break;
    }
    EXPECT_EQ(kept, 200);
    EXPECT_EQ(cache.find(keyOf(1)), nullptr);
    EXPECT_NE(cache.find(keyOf(199)), nullptr);
    EXPECT_NE(cache.find(keyOf(0)), nullptr);
    EXPECT_EQ(cache.find(keyOf(0, "another")), nullptr);
}

// The order of the previous frame is only a guess: each look-up finds its own key's mask or none.
TEST(CoverageCache, FindsEachKeyWhateverOrderAFrameDrawsIn)
{
    CoverageCache cache(std::size_t(1) << 20);
    std::vector<const CoverageMask*> kept;
    cache.startFrame();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cache.find(keyOf(i)), nullptr);
        kept.push_back(&cache.insert(keyOf(i), maskOf(4 + i, 3)));
    }
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {0, 2, 9, 1, 3, 4}, {1, 1, 1}, {}};
    for (const std::vector<int>& order : orders) {
        cache.startFrame();
        for (const int i : order)
            EXPECT_EQ(cache.find(keyOf(i)), i < 5 ? kept[std::size_t(i)] : nullptr) << i;
    }
}

} // namespace
