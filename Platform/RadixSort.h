// A stable sort of items by 32-bit keys, linear in their number.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// Stable, and linear in the number of items: three passes over 11-bit digits of each
// item's 32-bit key, each skipped when every key has the same digit there. A few items
// are sorted in place, cheaper than clearing the digit counts. The passes go back and
// forth between the two buffers of `count` items: the one that holds the result.
template <typename Item, typename KeyOf>
Item* RadixSort(Item* items, Item* scratch, size_t count, KeyOf keyOf)
{
    constexpr size_t kFewItems = 256;
    if (count < kFewItems) {
        std::stable_sort(items, items + count, [&](const Item& a, const Item& b) { return keyOf(a) < keyOf(b); });
        return items;
    }
    constexpr int32_t kDigitBits = 11;
    constexpr uint32_t kDigits = 1u << kDigitBits;
    constexpr int32_t kPasses = 3;
    uint32_t counts[kPasses * kDigits] = {};
    for (size_t i = 0; i < count; i++)
        for (int32_t pass = 0; pass < kPasses; pass++)
            counts[pass * kDigits + ((keyOf(items[i]) >> (pass * kDigitBits)) & (kDigits - 1))]++;
    for (int32_t pass = 0; pass < kPasses; pass++) {
        uint32_t* digitCount = &counts[pass * kDigits];
        const uint32_t shift = uint32_t(pass * kDigitBits);
        if (digitCount[(keyOf(items[0]) >> shift) & (kDigits - 1)] == count) continue;
        uint32_t start = 0;
        for (uint32_t d = 0; d < kDigits; d++) {
            const uint32_t n = digitCount[d];
            digitCount[d] = start;
            start += n;
        }
        for (size_t i = 0; i < count; i++) scratch[digitCount[(keyOf(items[i]) >> shift) & (kDigits - 1)]++] = items[i];
        std::swap(items, scratch);
    }
    return items;
}
