// Case mapping by binary search over runs of code points that share one distance.
#include "Files/Base/CaseMap.h"

namespace {
struct CaseRun {
    uint16_t first;
    uint16_t last;
    uint8_t stride; // 1, or 2 where upper and lower case alternate
    int32_t delta;
};

#include "Files/Base/CaseMapTable.inc"

template <int N> uint32_t Map(const CaseRun (&runs)[N], uint32_t codePoint)
{
    if (codePoint > 0xFFFF) return codePoint;
    int low = 0;
    int high = N - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        const CaseRun& run = runs[middle];
        if (codePoint < run.first) {
            high = middle - 1;
        } else if (codePoint > run.last) {
            low = middle + 1;
        } else {
            if ((codePoint - run.first) % run.stride) return codePoint;
            return uint32_t(int32_t(codePoint) + run.delta);
        }
    }
    return codePoint;
}
} // namespace

uint32_t CaseMap_ToLower(uint32_t codePoint)
{
    if (codePoint < 0x80) return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint;
    return Map(kLowerRuns, codePoint);
}

uint32_t CaseMap_ToUpper(uint32_t codePoint)
{
    if (codePoint < 0x80) return codePoint >= 'a' && codePoint <= 'z' ? codePoint - 32 : codePoint;
    return Map(kUpperRuns, codePoint);
}
