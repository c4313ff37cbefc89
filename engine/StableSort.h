#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace cpn {

// Stable insertion sort by a key: equal keys keep their order. Allocates nothing, unlike
// std::stable_sort, so the audio thread may use it; the ranges it sorts are short or nearly sorted.
template <typename T, typename Key>
void stableSortBy(T* first, T* last, Key key)
{
    if (first == last)
        return;
    for (T* next = first + 1; next != last; ++next) {
        T moving = std::move(*next);
        const auto movingKey = key(moving);
        T* hole = next;
        for (; hole != first && movingKey < key(*(hole - 1)); --hole)
            *hole = std::move(*(hole - 1));
        *hole = std::move(moving);
    }
}

namespace detail {

template <typename T, typename Key>
size_t sortedRunEnd(const T* data, size_t from, size_t count, Key key)
{
    size_t i = from + 1;
    while (i < count && !(key(data[i]) < key(data[i - 1])))
        ++i;
    return std::min(i, count);
}

// Merges the sorted runs [from, mid) and [mid, end) of `in` into `out`; of equal keys the left run's come first.
template <typename T, typename Key>
void mergeRuns(const T* in, T* out, size_t from, size_t mid, size_t end, Key key)
{
    size_t a = from;
    size_t b = mid;
    size_t o = from;
    while (a < mid && b < end)
        out[o++] = key(in[b]) < key(in[a]) ? in[b++] : in[a++];
    while (a < mid)
        out[o++] = in[a++];
    while (b < end)
        out[o++] = in[b++];
}

} // namespace detail

// Stable natural merge sort by a key into a caller's scratch array, so it allocates nothing: what arrives as a
// few sorted runs costs a few passes. A range longer than the scratch falls back to the insertion sort.
template <typename T, typename Key>
void stableMergeSortBy(T* first, T* last, T* scratch, size_t scratchSize, Key key)
{
    const size_t count = size_t(last - first);
    if (count < 2 || detail::sortedRunEnd(first, 0, count, key) == count)
        return;
    if (count > scratchSize) {
        stableSortBy(first, last, key);
        return;
    }
    T* in = first;
    T* out = scratch;
    for (size_t runs = 2; runs > 1; std::swap(in, out)) {
        runs = 0;
        for (size_t from = 0; from < count; ++runs) {
            const size_t mid = detail::sortedRunEnd(in, from, count, key);
            const size_t end = mid < count ? detail::sortedRunEnd(in, mid, count, key) : count;
            detail::mergeRuns(in, out, from, mid, end, key);
            from = end;
        }
    }
    if (in != first)
        std::copy(in, in + count, first);
}

// Stable counting sort by a small integer key (sample offsets within a block): one pass to count, one to place.
// Keys spanning more than the counts hold, or more items than the scratch holds, go to the merge sort.
template <typename T, typename Key>
void stableCountingSortBy(T* first, T* last, T* scratch, size_t scratchSize, uint32_t* counts, size_t countSize,
                          Key key)
{
    const size_t count = size_t(last - first);
    if (count < 2 || detail::sortedRunEnd(first, 0, count, key) == count)
        return;
    // A piece's few events are put in order faster by insertion.
    if (count <= 16) {
        stableSortBy(first, last, key);
        return;
    }
    auto least = key(*first);
    auto most = least;
    for (const T* item = first; item != last; ++item) {
        least = std::min(least, key(*item));
        most = std::max(most, key(*item));
    }
    if (count > scratchSize || uint64_t(most - least) + 1 >= countSize) {
        stableMergeSortBy(first, last, scratch, scratchSize, key);
        return;
    }
    const size_t span = size_t(most - least) + 1;
    std::fill(counts, counts + span + 1, 0u);
    for (const T* item = first; item != last; ++item)
        ++counts[size_t(key(*item) - least) + 1];
    for (size_t k = 1; k <= span; ++k)
        counts[k] += counts[k - 1];
    for (const T* item = first; item != last; ++item)
        scratch[counts[size_t(key(*item) - least)]++] = *item;
    std::copy(scratch, scratch + count, first);
}

} // namespace cpn
