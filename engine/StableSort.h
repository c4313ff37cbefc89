#pragma once

#include <algorithm>
#include <cstddef>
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

} // namespace cpn
