#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cpn {

// Stable sort by a tick key in 0 to 2^48, twelve bits a pass, for the long lists of a drag clip. Any other
// key range is left to the standard library's stable sort.
template <typename T, typename Key>
void stableSortByTick(std::vector<T>& items, Key key)
{
    const auto earlier = [&](const T& a, const T& b) { return key(a) < key(b); };
    if (std::is_sorted(items.begin(), items.end(), earlier))
        return;
    const auto [least, most] = std::minmax_element(items.begin(), items.end(), earlier);
    const int64_t largest = key(*most);
    if (key(*least) < 0 || largest >= (int64_t(1) << 48)) {
        std::stable_sort(items.begin(), items.end(), earlier);
        return;
    }
    constexpr int kDigitBits = 12;
    constexpr int64_t kDigit = (int64_t(1) << kDigitBits) - 1;
    std::vector<T> sorted(items.size());
    std::vector<size_t> first(size_t(kDigit) + 2);
    for (int shift = 0; shift < 48 && (largest >> shift) != 0; shift += kDigitBits) {
        std::fill(first.begin(), first.end(), 0);
        for (const T& item : items)
            ++first[size_t((key(item) >> shift) & kDigit) + 1];
        for (size_t d = 1; d < first.size(); ++d)
            first[d] += first[d - 1];
        for (const T& item : items)
            sorted[first[size_t((key(item) >> shift) & kDigit)]++] = item;
        items.swap(sorted);
    }
}

} // namespace cpn
