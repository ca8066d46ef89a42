// Inside the memory manager: the registered pools behind per-thread caches, and the page
// table that tells which pool a pointer belongs to. Each thread allocates and frees pool
// cells on free lists of its own, without a lock, and goes to the pools under the
// manager's lock only to fetch or hand back a batch; a thread's cells go back to the
// pools when it ends. The fast paths are here, inline; the rest is in PoolCache.cpp.
#pragma once

#include <cstdint>
#include <cstring>

class CBucketBase;
class CMutex;

// The manager's lock: pages, the page table, the pools' shared free lists.
CMutex* Memory_ManagerLock();

// Records a registered pool's new page (the table starts with room for 16 on the first).
// The caller holds the manager's lock.
void PageTable_Insert(uintptr_t first, uintptr_t last);
// The registered pool whose page holds the pointer (first < pointer <= last, the page's
// first and last byte), or null; takes no lock.
CBucketBase* PageTable_Find(const void* pointer, uintptr_t* first, uintptr_t* last);

// Lets the pools serve requests; until then every request is a large block.
void Pool_Enable();

// ---- the thread caches ----

constexpr int kPoolClasses = 8;
constexpr uint32_t kPoolCellSize[kPoolClasses] = {8, 16, 32, 64, 128, 256, 512, 16384};
// Cells fetched at once, about 8 KB; a thread's cache holds at most twice that.
constexpr int32_t kPoolBatch[kPoolClasses] = {64, 64, 64, 64, 64, 32, 16, 1};
constexpr int32_t kPoolCacheCapacity = 128; // twice the largest batch

// A page that a thread has looked up. Registered pages are at least 128 KB long, so one
// hint per 128 KB of address space keeps neighbouring pages apart; pages of 1 MB and more
// are kept by the megabyte instead, so that one of them does not take every hint from the
// small pages freed between its cells. Pages are never released: a hint stays true.
constexpr int kPageHints = 16;
constexpr uintptr_t kLargePageBytes = uintptr_t(1) << 20;
struct PageHint {
    uintptr_t first; // the page holds first < pointer <= last
    uintptr_t last;
    CBucketBase* pool;
    int32_t poolClass; // -1: a registered pool that is not one of the eight
};

// A thread's free cells of each pool: a stack, newest on top, refilled with a batch when
// empty; when full it hands all but the newest batch back.
struct PoolThreadCache {
    int32_t counts[kPoolClasses];
    void* cells[kPoolClasses][kPoolCacheCapacity];
    PageHint hints[kPageHints];      // pages under 1 MB, by 128 KB of address
    PageHint largeHints[kPageHints]; // pages of 1 MB and more, by the megabyte
    bool armed; // the thread's end will hand its cells back
};
extern constinit thread_local PoolThreadCache t_PoolCache;

// A thread's hint for an address on a page under 1 MB, and on a page of 1 MB or more.
inline PageHint& Pool_SmallHint(PoolThreadCache& cache, uintptr_t address)
{
    return cache.hints[(address >> 17) & (kPageHints - 1)];
}
inline PageHint& Pool_LargeHint(PoolThreadCache& cache, uintptr_t address)
{
    return cache.largeHints[(address >> 20) & (kPageHints - 1)];
}

// Slow paths: null from a refill while the pools are not enabled.
void* Pool_Refill(PoolThreadCache& cache, int poolClass);
void Pool_Flush(PoolThreadCache& cache, int poolClass);
void Pool_Arm(PoolThreadCache& cache);
const PageHint* Pool_LookUpPage(PoolThreadCache& cache, const void* pointer);
// Takes the block back when a registered pool owns it; false for any other block.
bool Pool_FreeSlow(PoolThreadCache& cache, void* block);

// The pool class of every request size up to 512 bytes, by (size + 7) / 8.
constexpr struct PoolClassTable {
    int8_t classes[65];
    constexpr PoolClassTable() : classes()
    {
        for (int i = 0; i <= 64; i++) {
            int c = 0;
            while (kPoolCellSize[c] < uint32_t(i) * 8) c++;
            classes[i] = int8_t(c);
        }
    }
} kPoolClassTable;

// The pool class of a request size, or -1 for a large block.
inline int Pool_ClassOf(uint32_t size)
{
    if (size <= 512) return kPoolClassTable.classes[(size + 7) / 8];
    return size == 16384 ? 7 : -1;
}

// The page that holds the pointer as the thread's hints know it, or null.
inline const PageHint* Pool_HintedPage(PoolThreadCache& cache, const void* pointer)
{
    auto address = reinterpret_cast<uintptr_t>(pointer);
    const PageHint& hint = Pool_SmallHint(cache, address);
    if (address > hint.first && address <= hint.last) return &hint;
    const PageHint& large = Pool_LargeHint(cache, address);
    if (address > large.first && address <= large.last) return &large;
    return nullptr;
}

// The page that holds the pointer, from the thread's hints or else the page table.
inline const PageHint* Pool_FindPage(PoolThreadCache& cache, const void* pointer)
{
    const PageHint* page = Pool_HintedPage(cache, pointer);
    return page ? page : Pool_LookUpPage(cache, pointer);
}

// A pool cell of at least `size` bytes, or null when no registered pool serves the size
// or the pools are not enabled yet. With zero set the whole cell is cleared.
inline void* Pool_Alloc(uint32_t size, bool zero)
{
    int c = Pool_ClassOf(size);
    if (c < 0) return nullptr;
    PoolThreadCache& cache = t_PoolCache;
    void* cell;
    int32_t& count = cache.counts[c];
    // Not asked for ahead: most takes hand out a cell the thread gave back a moment before,
    // and asking for the one a few takes on made a take and give-back twice as slow in some
    // processes while the game's frames gained nothing by it.
    if (count > 0) {
        cell = cache.cells[c][--count];
    } else if (!(cell = Pool_Refill(cache, c))) {
        return nullptr;
    }
    if (zero) std::memset(cell, 0, kPoolCellSize[c]);
    return cell;
}

// Puts the block on the thread's cache when it is a cell of the eight pools on a page
// the thread knows and the cache has room, without a call; false for any other block, which
// Pool_FreeSlow takes (a page to look up, a full cache, another pool) or refuses.
inline bool Pool_FreeCached(void* block)
{
    PoolThreadCache& cache = t_PoolCache;
    const PageHint* page = Pool_HintedPage(cache, block);
    if (!page || page->poolClass < 0) return false;
    const int c = page->poolClass;
    int32_t& count = cache.counts[c];
    if (count == 2 * kPoolBatch[c]) return false;
    cache.cells[c][count++] = block;
    return true;
}

// The registered pool whose page holds the pointer, or null. Takes no lock.
inline CBucketBase* Pool_Find(const void* pointer)
{
    const PageHint* page = Pool_FindPage(t_PoolCache, pointer);
    return page ? page->pool : nullptr;
}
