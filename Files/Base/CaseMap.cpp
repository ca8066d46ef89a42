// Case mapping and categories by binary search over runs of code points.
#include "Files/Base/CaseMap.h"

namespace {
// Maps case and finds categories by looking a code point up in sorted tables of ranges. FindRun
// does the binary search for both kinds of run. Map then adds the run's delta, and ASCII letters
// are handled without a search. A code point in no run maps to itself or counts as unassigned.
struct CaseRun {
    uint32_t first;
    uint32_t last;
    uint8_t stride; // 1, or 2 where upper and lower case alternate
    int32_t delta;
};

struct CategoryRun {
    uint32_t first;
    uint32_t last;
    uint8_t category;
};

#include "Files/Base/CaseMapTable.inc"

// The run holding the code point, or null.
template <typename Run, int N> const Run* FindRun(const Run (&runs)[N], uint32_t codePoint)
{
    // Runs must be in ascending order and must not overlap, or the search can miss a match.
    int low = 0;
    int high = N - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        const Run& run = runs[middle];
        if (codePoint < run.first) high = middle - 1;
        else if (codePoint > run.last) low = middle + 1;
        else return &run;
    }
    return nullptr;
}

template <int N> uint32_t Map(const CaseRun (&runs)[N], uint32_t codePoint)
{
    const CaseRun* run = FindRun(runs, codePoint);
    // In a run from 0x100 with stride 2 and delta 1, 0x102 becomes 0x103, while 0x103 is off the
    // stride and stays.
    if (!run || (codePoint - run->first) % run->stride) return codePoint;
    return uint32_t(int32_t(codePoint) + run->delta);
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

UnicodeCategory JS_UnicodeCategory(uint32_t codePoint)
{
    const CategoryRun* run = FindRun(kCategoryRuns, codePoint);
    return run ? UnicodeCategory(run->category) : UNICODE_UNASSIGNED;
}
