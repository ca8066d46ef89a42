// The record pool's slab path (the test build itself routes records to the heap).
#include "Platform/RecordPool.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {
struct alignas(16) Record {
    char bytes[40];
};

TEST(RecordPool, SlabsHandOutAlignedDistinctRecordsInAddressOrderAndReuseTheLastGiven)
{
    // Slabs of four cells, the first of which links the slabs: three records each.
    CRecordPool<sizeof(Record), alignof(Record), 4 * sizeof(Record), false> pool;
    std::vector<uintptr_t> taken;
    for (int i = 0; i < 8; i++) taken.push_back(reinterpret_cast<uintptr_t>(pool.Take()));
    EXPECT_EQ(std::set<uintptr_t>(taken.begin(), taken.end()).size(), taken.size());
    for (size_t i = 0; i < taken.size(); i++) {
        EXPECT_EQ(taken[i] % alignof(Record), 0u);
        if (i % 3 != 0) {
            EXPECT_EQ(taken[i], taken[i - 1] + sizeof(Record)); // within a slab
        }
    }
    pool.Give(reinterpret_cast<void*>(taken[2]));
    pool.Give(reinterpret_cast<void*>(taken[5]));
    pool.Give(nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Take()), taken[5]);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Take()), taken[2]);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Take()), taken[7] + sizeof(Record)); // the third slab's rest
    pool.ReleaseSlabs();
}

TEST(RecordPool, HugePageSlabsHandOutCacheLineAlignedRecords)
{
    struct alignas(64) Line {
        char bytes[96];
    };
    CRecordPool<sizeof(Line), alignof(Line), size_t(2) << 20, false> pool;
    uintptr_t first = reinterpret_cast<uintptr_t>(pool.Take());
    uintptr_t second = reinterpret_cast<uintptr_t>(pool.Take());
    EXPECT_EQ(first % 64, 0u);
    EXPECT_EQ(second, first + sizeof(Line));
    pool.ReleaseSlabs();
}
} // namespace
