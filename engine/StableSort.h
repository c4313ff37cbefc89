#pragma once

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

} // namespace cpn
