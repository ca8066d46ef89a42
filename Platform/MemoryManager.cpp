// The memory manager: block pools with their page table, headed system-heap blocks,
// aligned blocks, the two memory locks, the out-of-memory handler and the event log.
#include "Platform/MemoryManager.h"

#include "Files/Base/Mutex.h"
#include "Files/Debug/Console.h"
#include "Host/Dialog/Dialog.h"
#include "Host/System/System.h"
#include "Platform/Bucket.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#ifndef QV_SYSTEM_HEAP
#define QV_SYSTEM_HEAP 0
#endif

namespace {
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kLargeMagic1 = 0xdeadc0de;
constexpr uint32_t kLargeMagic2 = 0xbaadb00b;
constexpr uint32_t kAlignedMarker = 0x1234abcd;
constexpr uint32_t kAlignedDistanceBit = 0x80000000u;
// Requests from here on do not fit a 32-bit size with the header added.
constexpr uint32_t kLargestRequest = 0xFFFFFFDEu;
constexpr size_t kPageHeaderSize = 2 * sizeof(void*);
constexpr bool kUsePools = !QV_SYSTEM_HEAP;

constinit CBucket<8, 131072, 1> g_bucket8;
constinit CBucket<16, 262144, 1> g_bucket16;
constinit CBucket<32, 262144, 1> g_bucket32;
constinit CBucket<64, 524288, 1> g_bucket64;
constinit CBucket<128, 524288, 1> g_bucket128;
constinit CBucket<256, 1048576, 1> g_bucket256;
constinit CBucket<512, 2097152, 1> g_bucket512;
constinit CBucket<16384, 262144, 1> g_bucket16384;

CBucketBase* const g_registeredPools[] = {&g_bucket8,   &g_bucket16,  &g_bucket32,  &g_bucket64,
                                          &g_bucket128, &g_bucket256, &g_bucket512, &g_bucket16384};

constinit std::atomic<CMutex*> g_managerLock{nullptr};
constinit std::atomic<CMutex*> g_refCountLock{nullptr};

bool g_poolsEnabled = false;
bool g_poolsStarted = false;
int64_t g_total = 0;
uint32_t g_frame = 0;
MemoryFailureCallback g_failureCallback = nullptr;

// Sorted pairs {first byte, last byte} of every registered page, kept as one ascending
// run of words so that a binary search over it tells inside-a-page from between-pages.
uintptr_t* g_pageTable = nullptr;
int g_pageCount = 0;
int g_pageCapacity = 0;

CMutex* ManagerLock() { return Mutex_GetOrCreate(g_managerLock, "MemoryManagerMutex"); }

uint32_t ReadWord(const void* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void WriteWord(void* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

void PageTable_Create()
{
    g_pageCapacity = 16;
    g_pageCount = 0;
    g_pageTable = static_cast<uintptr_t*>(std::calloc(size_t(g_pageCapacity) * 2, sizeof(uintptr_t)));
    if (!g_pageTable) Memory_OutOfMemory(size_t(g_pageCapacity) * 2 * sizeof(uintptr_t));
}

void PageTable_Insert(uintptr_t first, uintptr_t last)
{
    if (g_pageCount + 1 >= g_pageCapacity) {
        int capacity = g_pageCapacity * 3 / 2;
        size_t bytes = size_t(capacity) * 2 * sizeof(uintptr_t);
        auto* grown = static_cast<uintptr_t*>(std::realloc(g_pageTable, bytes));
        if (!grown) Memory_OutOfMemory(bytes);
        g_pageTable = grown;
        g_pageCapacity = capacity;
    }
    int at = 0;
    while (at < g_pageCount && g_pageTable[at * 2] <= first) at++;
    std::memmove(&g_pageTable[(at + 1) * 2], &g_pageTable[at * 2], size_t(g_pageCount - at) * 2 * sizeof(uintptr_t));
    g_pageTable[at * 2] = first;
    g_pageTable[at * 2 + 1] = last;
    g_pageCount++;
}

CBucketBase* PageTable_Find(const void* pointer)
{
    if (!g_pageTable || g_pageCount == 0) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(pointer);
    uintptr_t* end = g_pageTable + size_t(g_pageCount) * 2;
    uintptr_t* word = std::lower_bound(g_pageTable, end, address);
    if (word == end || ((word - g_pageTable) & 1) == 0) return nullptr;
    return reinterpret_cast<CBucketBase**>(word[-1])[1];
}

CBucketBase* SelectPool(uint32_t size)
{
    if (size > 512) return size == 16384 ? &g_bucket16384 : nullptr;
    if (size <= 8) return &g_bucket8;
    if (size <= 16) return &g_bucket16;
    if (size <= 32) return &g_bucket32;
    if (size <= 64) return &g_bucket64;
    if (size <= 128) return &g_bucket128;
    if (size <= 256) return &g_bucket256;
    return &g_bucket512;
}

// Caller holds the manager's lock.
void* PoolAlloc(uint32_t size, bool zero)
{
    if (!g_poolsEnabled) return nullptr;
    if (!g_poolsStarted) {
        PageTable_Create();
        for (CBucketBase* pool : g_registeredPools) pool->Reset();
        g_poolsStarted = true;
    }
    CBucketBase* pool = SelectPool(size);
    return pool ? pool->Alloc(zero) : nullptr;
}

bool IsLargeBlock(const void* block)
{
    auto* bytes = static_cast<const uint8_t*>(block);
    return ReadWord(bytes - 24) == kLargeMagic1 && ReadWord(bytes - 20) == kLargeMagic2;
}

uint32_t LargeBlockSize(const void* block) { return ReadWord(static_cast<const uint8_t*>(block) - 28); }

// The large block under an aligned address, or null when the marker or the inner header is missing.
uint8_t* AlignedInnerBlock(const void* block)
{
    auto* bytes = static_cast<const uint8_t*>(block);
    uint32_t distance = ReadWord(bytes - 4);
    if (!(distance & kAlignedDistanceBit) || ReadWord(bytes - 8) != kAlignedMarker) return nullptr;
    auto* inner = const_cast<uint8_t*>(bytes - (distance & ~kAlignedDistanceBit));
    return IsLargeBlock(inner) ? inner : nullptr;
}

// Caller holds the manager's lock. Null when the size does not fit the header.
void* LargeAlloc(uint32_t size)
{
    if (size > kLargestRequest) return nullptr;
    auto* raw = static_cast<uint8_t*>(std::malloc(size_t(size) + kHeaderSize));
    if (!raw) Memory_OutOfMemory(size);
    WriteWord(raw + 0, 0);
    WriteWord(raw + 4, size);
    WriteWord(raw + 8, kLargeMagic1);
    WriteWord(raw + 12, kLargeMagic2);
    g_total += size;
    return raw + kHeaderSize;
}

void LargeFree(void* block)
{
    g_total -= LargeBlockSize(block);
    std::free(static_cast<uint8_t*>(block) - kHeaderSize);
}

void* AllocCore(uint32_t size, bool zero, bool usePools)
{
    if (size == 0) return nullptr;
    void* block = nullptr;
    bool large = false;
    {
        CMutexLock hold(ManagerLock());
        if (usePools) block = PoolAlloc(size, zero);
        if (!block) {
            block = LargeAlloc(size);
            large = true;
        }
    }
    if (!block) {
        if (g_failureCallback) {
            char message[1024];
            std::snprintf(message, sizeof message, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                          static_cast<unsigned long long>(size));
            g_failureCallback(message, 1);
        }
        return nullptr;
    }
    if (zero && large) std::memset(block, 0, size);
    return block;
}

void* ReallocCore(void* block, uint32_t size, bool usePools)
{
    if (!block) return AllocCore(size, true, usePools);
    CMutexLock hold(ManagerLock());
    uint32_t oldSize;
    if (CBucketBase* pool = PageTable_Find(block)) {
        oldSize = uint32_t(pool->GetElementSize());
    } else if (IsLargeBlock(block)) {
        oldSize = LargeBlockSize(block);
    } else if (uint8_t* inner = AlignedInnerBlock(block)) {
        // Usable bytes of an aligned block: the inner block less the rounding.
        oldSize = LargeBlockSize(inner) - uint32_t(static_cast<uint8_t*>(block) - inner);
    } else {
        DebugConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
        return nullptr;
    }
    if (oldSize >= size) return block;
    void* grown = AllocCore(size, true, usePools);
    if (!grown) return nullptr;
    std::memcpy(grown, block, oldSize);
    Memory_Free(block);
    return grown;
}

[[noreturn]] void NewHandler()
{
    // The standard handler is not told the size that failed.
    Memory_OutOfMemory(0);
}

struct Startup {
    Startup()
    {
        Memory_Init();
        std::set_new_handler(NewHandler);
    }
} g_startup;
} // namespace

constinit CBucket<16, 1048576, 0> g_ObjectSlotBucket;
constinit CBucket<32768, 1048576, 0> g_VMBlockBucket;

// ---- pools ----

void CBucketBase::Reset()
{
    m_pages = nullptr;
    m_freeList = nullptr;
    m_used = 0;
    m_freeCount = 0;
}

bool CBucketBase::OwnsCell(const void* cell) const
{
    auto address = reinterpret_cast<uintptr_t>(cell);
    size_t pageBytes = size_t(m_pageSize) + m_cellSize + kPageHeaderSize;
    for (void* page = m_pages; page; page = static_cast<void**>(page)[0]) {
        auto first = reinterpret_cast<uintptr_t>(page);
        if (address >= first + kPageHeaderSize && address < first + pageBytes) return true;
    }
    return false;
}

void CBucketBase::CheckFreeList()
{
    for (void* cell = m_freeList; cell; cell = *static_cast<void**>(cell)) {
        if (!OwnsCell(cell)) {
            DebugConsole->Output("CBucket<%u>: free-list entry %p lies outside every page\n", m_cellSize, cell);
            std::abort();
        }
    }
}

bool CBucketBase::Free(void* cell)
{
    if (!m_registered && !OwnsCell(cell)) return false;
    *static_cast<void**>(cell) = m_freeList;
    m_freeList = cell;
    m_used--;
    m_freeCount++;
    return true;
}

void* CBucketBase::Alloc(bool zero)
{
    if (!m_freeList) AllocatePage();
    void* cell = m_freeList;
    m_freeList = *static_cast<void**>(cell);
    m_used++;
    m_freeCount--;
    if (zero) std::memset(cell, 0, m_cellSize);
    return cell;
}

void CBucketBase::AllocatePage()
{
    size_t bytes = size_t(m_pageSize) + m_cellSize + kPageHeaderSize;
    auto* page = static_cast<uint8_t*>(::operator new(bytes, std::nothrow));
    if (!page) Memory_OutOfMemory(bytes);
    auto* header = reinterpret_cast<void**>(page);
    header[0] = m_pages;
    header[1] = this;
    m_pages = page;
    auto first = reinterpret_cast<uintptr_t>(page);
    if (m_registered) PageTable_Insert(first, first + bytes - 1);
    std::memset(page + kPageHeaderSize, 0x78, bytes - kPageHeaderSize);

    // Cells are aligned to their own size; pushing them in ascending order leaves the
    // highest one at the head of the free list.
    uintptr_t cell = (first + kPageHeaderSize + m_cellSize - 1) / m_cellSize * m_cellSize;
    int count = CellsPerPage();
    for (int i = 0; i < count; i++, cell += m_cellSize) {
        *reinterpret_cast<void**>(cell) = m_freeList;
        m_freeList = reinterpret_cast<void*>(cell);
    }
    m_freeCount += count;
}

// ---- allocation entries ----

void* Memory_Alloc(uint32_t size, const char* file, int line, bool zero)
{
    (void)file;
    (void)line;
    return AllocCore(size, zero, kUsePools);
}

void* Memory_AllocPooled(uint32_t size, bool zero) { return AllocCore(size, zero, true); }

void Memory_Free(void* block)
{
    if (!block) return;
    CMutexLock hold(ManagerLock());
    if (CBucketBase* pool = PageTable_Find(block)) {
        if (pool->Free(block)) return;
    }
    if (IsLargeBlock(block)) {
        LargeFree(block);
        return;
    }
    if (uint8_t* inner = AlignedInnerBlock(block)) {
        LargeFree(inner);
        return;
    }
    std::free(block);
}

void* Memory_Realloc(void* block, uint32_t size, const char* file, int line)
{
    (void)file;
    (void)line;
    return ReallocCore(block, size, kUsePools);
}

void* Memory_ReallocPooled(void* block, uint32_t size) { return ReallocCore(block, size, true); }

void Memory_ReallocInPlace(void** blockVariable, uint32_t size, const char* file, int line)
{
    *blockVariable = Memory_Realloc(*blockVariable, size, file, line);
}

void* Memory_AllocAligned(uint32_t size, uint32_t alignment, const char* file, int line, bool zero)
{
    (void)file;
    (void)line;
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    if (size > kLargestRequest - (alignment - 1)) return nullptr;
    uint8_t* aligned;
    {
        CMutexLock hold(ManagerLock());
        auto* raw = static_cast<uint8_t*>(LargeAlloc(size + alignment - 1));
        if (!raw) return nullptr;
        auto address = reinterpret_cast<uintptr_t>(raw);
        aligned = reinterpret_cast<uint8_t*>((address + alignment - 1) & ~uintptr_t(alignment - 1));
        if (aligned != raw) {
            WriteWord(aligned - 8, kAlignedMarker);
            WriteWord(aligned - 4, uint32_t(aligned - raw) | kAlignedDistanceBit);
        }
    }
    if (zero) std::memset(aligned, 0, size);
    return aligned;
}

bool Memory_IsManagedBlock(const void* block)
{
    if (!block) return false;
    CMutexLock hold(ManagerLock());
    if (PageTable_Find(block)) return false;
    return IsLargeBlock(block) || AlignedInnerBlock(block) != nullptr;
}

int64_t Memory_GetTotal()
{
    CMutexLock hold(ManagerLock());
    return g_total;
}

void Memory_PrintTotal()
{
    long total = long(Memory_GetTotal());
    OutputConsole->Output("Total memory used = %ld(0x%08lx) bytes\n", total, static_cast<unsigned long>(total));
}

void Memory_LockRefCounts() { Mutex_GetOrCreate(g_refCountLock, "MemoryManagerMutex")->Lock(); }

void Memory_UnlockRefCounts() { g_refCountLock.load(std::memory_order_acquire)->Unlock(); }

void Memory_Init()
{
    g_poolsEnabled = true;
    ManagerLock();
}

void Memory_SetFailureCallback(MemoryFailureCallback callback) { g_failureCallback = callback; }

CBucketBase* Memory_SelectPool(uint32_t size) { return size == 0 ? nullptr : SelectPool(size); }

CBucketBase* Memory_FindPool(const void* pointer)
{
    CMutexLock hold(ManagerLock());
    return PageTable_Find(pointer);
}

void Memory_FrameStart() { g_frame++; }
void Memory_FrameEnd() {}

// ---- out of memory ----

void Memory_ReportOutOfMemory(size_t size)
{
    if (!Host::System_IsHeadless())
        Host::Dialog_MessageBox("Out of Memory!", "Fatal Memory Error", Host::MB_OK | Host::MB_TOPMOST);
    std::printf("Out of Memory allocating %zu bytes\n", size);
    std::fflush(stdout);
}

void Memory_OutOfMemory(size_t size)
{
    Memory_ReportOutOfMemory(size);
    std::exit(-1);
}

// ---- event log ----

EventLogFile* g_EventLog = nullptr;

namespace {
void AppendToFile(const char* fileName, const void* bytes, uint32_t count)
{
    if (!fileName) return;
    FILE* file = std::fopen(fileName, "ab");
    if (!file) return;
    std::fwrite(bytes, 1, count, file);
    std::fclose(file);
}
} // namespace

EventLogFile::EventLogFile(const char* fileName, uint32_t capacity)
    : m_buffer(capacity ? static_cast<uint8_t*>(std::malloc(capacity)) : nullptr), m_used(0),
      m_fileName(nullptr), m_capacity(m_buffer ? capacity : 0)
{
    size_t length = std::strlen(fileName ? fileName : "") + 1;
    m_fileName = static_cast<char*>(std::malloc(length));
    if (m_fileName) std::memcpy(m_fileName, fileName ? fileName : "", length);
}

EventLogFile::~EventLogFile()
{
    Flush();
    std::free(m_buffer);
    std::free(m_fileName);
}

void EventLogFile::Flush()
{
    if (m_used == 0 || !m_fileName) return;
    AppendToFile(m_fileName, m_buffer, m_used);
    m_used = 0;
}

void EventLogFile::Write(const void* bytes, uint32_t count)
{
    if (m_capacity == 0) {
        AppendToFile(m_fileName, bytes, count);
        return;
    }
    if (m_used + count >= m_capacity) Flush();
    // A record larger than the whole buffer goes straight to the file.
    if (count >= m_capacity) {
        AppendToFile(m_fileName, bytes, count);
        return;
    }
    std::memcpy(m_buffer + m_used, bytes, count);
    m_used += count;
}

void Debug_WriteEventLog(const char* format, ...)
{
    if (!g_EventLog) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    uint32_t length = uint32_t(std::strlen(text));
    uint8_t head[8] = {'E', 'V', 'N', 'T', uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                       uint8_t(length >> 24)};
    g_EventLog->Write(head, sizeof head);
    g_EventLog->Write(text, length);
}
