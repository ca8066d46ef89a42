// The memory manager's entries: pool cells (Platform/PoolCache.cpp), headed system-heap
// blocks, aligned blocks, the two memory locks, the out-of-memory handler, the allocation
// operators and the event log.
#include "Platform/MemoryManager.h"

#include "Host/Dialog/Dialog.h"
#include "Host/System/System.h"
#include "Platform/Bucket.h"
#include "Platform/Console.h"
#include "Platform/Mutex.h"
#include "Platform/Pools.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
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
constexpr bool kUsePools = !QV_SYSTEM_HEAP;

constinit std::atomic<CMutex*> g_managerLock{nullptr};
constinit std::atomic<CMutex*> g_refCountLock{nullptr};

// Counted without the manager's lock, which a large block's making and freeing need not take.
constinit std::atomic<int64_t> g_total{0};
uint32_t g_frame = 0;
MemoryFailureCallback g_failureCallback = nullptr;
MemoryExit g_outOfMemoryExit = nullptr;

uint32_t ReadWord(const void* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void WriteWord(void* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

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

// Null when the size does not fit the header.
void* LargeAlloc(uint32_t size)
{
    if (size > kLargestRequest) return nullptr;
    auto* raw = static_cast<uint8_t*>(std::malloc(size_t(size) + kHeaderSize));
    if (!raw) Memory_OutOfMemory(size);
    WriteWord(raw + 0, 0);
    WriteWord(raw + 4, size);
    WriteWord(raw + 8, kLargeMagic1);
    WriteWord(raw + 12, kLargeMagic2);
    g_total.fetch_add(size, std::memory_order_relaxed);
    return raw + kHeaderSize;
}

void LargeFree(void* block)
{
    g_total.fetch_sub(LargeBlockSize(block), std::memory_order_relaxed);
    std::free(static_cast<uint8_t*>(block) - kHeaderSize);
}

// A large block, or null after telling the failure callback.
[[gnu::noinline]] void* LargeAllocOrFail(uint32_t size, bool zero)
{
    void* block = LargeAlloc(size);
    if (!block) {
        if (g_failureCallback) {
            char message[1024];
            std::snprintf(message, sizeof message, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                          static_cast<unsigned long long>(size));
            g_failureCallback(message, 1);
        }
        return nullptr;
    }
    if (zero) std::memset(block, 0, size);
    return block;
}

inline void* AllocCore(uint32_t size, bool zero, bool usePools)
{
    if (size == 0) return nullptr;
    if (usePools) {
        if (void* cell = Pool_Alloc(size, zero)) return cell;
    }
    return LargeAllocOrFail(size, zero);
}

void* ReallocCore(void* block, uint32_t size, bool usePools)
{
    if (!block) return AllocCore(size, true, usePools);
    uint32_t oldSize;
    if (CBucketBase* pool = Pool_Find(block)) {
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
    // For the standard operators left (the aligned forms, and all of them where the
    // sanitizers keep their own), which do not tell it the size that failed.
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

CMutex* Memory_ManagerLock() { return Mutex_GetOrCreate(g_managerLock, "MemoryManagerMutex"); }

// ---- allocation entries ----

void* Memory_Alloc(uint32_t size, const char* file, int line, bool zero)
{
    (void)file;
    (void)line;
    return AllocCore(size, zero, kUsePools);
}

void* Memory_AllocPooled(uint32_t size, bool zero) { return AllocCore(size, zero, true); }

namespace {
void FreeOtherBlock(void* block)
{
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

// A block that is not a cell for the thread's cache.
[[gnu::noinline]] void FreeUncached(void* block)
{
    if (!Pool_FreeSlow(t_PoolCache, block)) FreeOtherBlock(block);
}
} // namespace

void Memory_Free(void* block)
{
    if (block && !Pool_FreeCached(block)) FreeUncached(block);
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
    auto* raw = static_cast<uint8_t*>(LargeAlloc(size + alignment - 1));
    if (!raw) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(raw);
    auto* aligned = reinterpret_cast<uint8_t*>((address + alignment - 1) & ~uintptr_t(alignment - 1));
    if (aligned != raw) {
        WriteWord(aligned - 8, kAlignedMarker);
        WriteWord(aligned - 4, uint32_t(aligned - raw) | kAlignedDistanceBit);
    }
    if (zero) std::memset(aligned, 0, size);
    return aligned;
}

bool Memory_IsManagedBlock(const void* block)
{
    if (!block || Pool_Find(block)) return false;
    return IsLargeBlock(block) || AlignedInnerBlock(block) != nullptr;
}

int64_t Memory_GetTotal() { return g_total.load(std::memory_order_relaxed); }

void Memory_PrintTotal()
{
    long total = long(Memory_GetTotal());
    OutputConsole->Output("Total memory used = %ld(0x%08lx) bytes\n", total, static_cast<unsigned long>(total));
}

void Memory_LockRefCounts() { Mutex_GetOrCreate(g_refCountLock, "MemoryManagerMutex")->Lock(); }

void Memory_UnlockRefCounts() { g_refCountLock.load(std::memory_order_acquire)->Unlock(); }

void Memory_Init() { Pool_Enable(); }

void Memory_SetFailureCallback(MemoryFailureCallback callback) { g_failureCallback = callback; }

MemoryExit Memory_SetOutOfMemoryExit(MemoryExit exit)
{
    MemoryExit before = g_outOfMemoryExit;
    g_outOfMemoryExit = exit;
    return before;
}

CBucketBase* Memory_FindPool(const void* pointer) { return Pool_Find(pointer); }

void Memory_FrameStart() { g_frame++; }
void Memory_FrameEnd() {}

// ---- out of memory ----

void Memory_ReportOutOfMemory(size_t size)
{
    if (!Host::System_IsHeadless())
        Host::Dialog_MessageBox("Out of Memory!", "Fatal Memory Error", Host::MB_OK | Host::MB_TOPMOST);
    std::printf("Out of Memory allocating %zu bytes\n", size);
    std::fflush(stdout);
    // Standard error too: a launcher or a shell sees why the game ended.
    std::fprintf(stderr, "Out of Memory allocating %zu bytes\n", size);
}

void Memory_OutOfMemory(size_t size)
{
    Memory_ReportOutOfMemory(size);
    if (g_outOfMemoryExit) g_outOfMemoryExit(-1);
    // No exit installed yet, or a test's exit hook returned: out at once, releasing nothing.
    std::fflush(nullptr);
    std::_Exit(-1);
}

void* Memory_NewOrExit(size_t size)
{
    // No block is larger than the largest pointer difference.
    void* block = size > size_t(PTRDIFF_MAX) ? nullptr : std::malloc(size ? size : 1);
    if (!block) Memory_OutOfMemory(size);
    return block;
}

// The allocation operators, on the system heap, so that exhaustion says the size asked
// for; the nothrow forms give null as their callers expect. The sanitizers keep their own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QV_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QV_SANITIZED_HEAP 1
#endif
#ifndef QV_SANITIZED_HEAP
void* operator new(size_t size) { return Memory_NewOrExit(size); }
void* operator new[](size_t size) { return Memory_NewOrExit(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
#endif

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
