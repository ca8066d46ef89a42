// The registered pools and the slow paths of the per-thread caches in front of them:
// batches fetched and handed back under the manager's lock, page look-ups, and the
// return of a thread's cells when it ends.
#include "Platform/Pools.h"

#include "Platform/Bucket.h"
#include "Platform/Mutex.h"


namespace {
constinit CBucket<8, 131072, 1> g_bucket8;
constinit CBucket<16, 262144, 1> g_bucket16;
constinit CBucket<32, 262144, 1> g_bucket32;
constinit CBucket<64, 524288, 1> g_bucket64;
constinit CBucket<128, 524288, 1> g_bucket128;
constinit CBucket<256, 1048576, 1> g_bucket256;
constinit CBucket<512, 2097152, 1> g_bucket512;
constinit CBucket<16384, 262144, 1> g_bucket16384;

CBucketBase* const g_pools[kPoolClasses] = {&g_bucket8,   &g_bucket16,  &g_bucket32,  &g_bucket64,
                                            &g_bucket128, &g_bucket256, &g_bucket512, &g_bucket16384};

// Under the manager's lock.
bool g_enabled = false;
bool g_started = false;

// Kept apart from the cache, whose hot path must not pay for a thread-local constructor check.
struct ThreadCacheReturn {
    bool armed = false;
    ~ThreadCacheReturn();
};
thread_local ThreadCacheReturn t_return;

int ClassOfPool(const CBucketBase* pool)
{
    for (int c = 0; c < kPoolClasses; c++)
        if (g_pools[c] == pool) return c;
    return -1;
}

ThreadCacheReturn::~ThreadCacheReturn()
{
    PoolThreadCache& cache = t_PoolCache;
    CMutexLock hold(Memory_ManagerLock());
    for (int c = 0; c < kPoolClasses; c++) {
        if (cache.counts[c] > 0) g_pools[c]->GiveCells(cache.cells[c], cache.counts[c]);
        cache.counts[c] = 0;
    }
}
} // namespace

constinit thread_local PoolThreadCache t_PoolCache{};

void Pool_Arm(PoolThreadCache& cache)
{
    cache.armed = true;
    t_return.armed = true;
}

void* Pool_Refill(PoolThreadCache& cache, int c)
{
    if (!cache.armed) Pool_Arm(cache);
    void** cells = cache.cells[c];
    {
        CMutexLock hold(Memory_ManagerLock());
        if (!g_enabled) return nullptr;
        if (!g_started) {
            for (CBucketBase* pool : g_pools) pool->Reset();
            g_started = true;
        }
        // The pool's order is kept: its next cell is on top of the stack.
        g_pools[c]->TakeCells(cells, kPoolBatch[c]);
    }
    cache.counts[c] = kPoolBatch[c] - 1;
    return cache.cells[c][kPoolBatch[c] - 1];
}

void Pool_Flush(PoolThreadCache& cache, int c)
{
    int32_t count = cache.counts[c] - kPoolBatch[c];
    void** cells = cache.cells[c];
    {
        CMutexLock hold(Memory_ManagerLock());
        g_pools[c]->GiveCells(cells, count);
    }
    std::memmove(cells, cells + count, size_t(kPoolBatch[c]) * sizeof(void*));
    cache.counts[c] = kPoolBatch[c];
}

const PageHint* Pool_LookUpPage(PoolThreadCache& cache, const void* pointer)
{
    // A thread that frees cells has looked their page up first: from here on its end
    // hands its cache back.
    if (!cache.armed) Pool_Arm(cache);
    uintptr_t first = 0;
    uintptr_t last = 0;
    CBucketBase* pool = PageTable_Find(pointer, &first, &last);
    if (!pool) return nullptr;
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    PageHint& hint =
        last - first >= kLargePageBytes - 1 ? Pool_LargeHint(cache, address) : Pool_SmallHint(cache, address);
    hint = {first, last, pool, ClassOfPool(pool)};
    return &hint;
}

bool Pool_FreeSlow(PoolThreadCache& cache, void* block)
{
    const PageHint* page = Pool_FindPage(cache, block);
    if (!page) return false;
    const int c = page->poolClass;
    if (c < 0) {
        CMutexLock hold(Memory_ManagerLock());
        return page->pool->Free(block);
    }
    if (cache.counts[c] == 2 * kPoolBatch[c]) Pool_Flush(cache, c);
    cache.cells[c][cache.counts[c]++] = block;
    return true;
}

void Pool_Enable()
{
    CMutexLock hold(Memory_ManagerLock());
    g_enabled = true;
}

CBucketBase* Memory_SelectPool(uint32_t size)
{
    int c = size == 0 ? -1 : Pool_ClassOf(size);
    return c < 0 ? nullptr : g_pools[c];
}
