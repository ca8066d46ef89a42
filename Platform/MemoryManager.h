// The memory manager: every allocation of the runtime, the memory locks, the
// out-of-memory handler and the binary event log.
#pragma once

#include <cstddef>
#include <cstdint>

// Small requests come from the block pools (through a per-thread cache, without a lock),
// the rest from the system heap behind a 32-byte header. Call sites name their file and line; nothing of them is kept.
// Size 0 gives null. Built with QV_SYSTEM_HEAP every block is a headed system-heap
// block, so that AddressSanitizer sees each one.
void* Memory_Alloc(uint32_t size, const char* file, int line, bool zero);
void Memory_Free(void* block);
// Grows a block, keeping its bytes and zeroing the new ones; never shrinks. Null
// gives a zeroed block; a block the manager did not make gives null and is left alone.
void* Memory_Realloc(void* block, uint32_t size, const char* file, int line);
void Memory_ReallocInPlace(void** blockVariable, uint32_t size, const char* file, int line);
// Always a headed system-heap block, aligned to a power of two.
void* Memory_AllocAligned(uint32_t size, uint32_t alignment, const char* file, int line, bool zero);
// True for a large block, or an aligned block whose inner header is intact.
bool Memory_IsManagedBlock(const void* block);

// Bytes held in large blocks (requested sizes, headers not counted).
int64_t Memory_GetTotal();
void Memory_PrintTotal();

// Labels around groups of allocations; they do nothing here.
inline void Memory_PushTag(const char* label) { (void)label; }
inline void Memory_PopTag() {}

// The reference-count lock, apart from the manager's: it may be held while memory is
// freed, never the other way round. Releases of strings and arrays do without it, since
// their counts are atomic.
void Memory_LockRefCounts();
void Memory_UnlockRefCounts();

// Enables the pools and makes the manager's lock; runs before the program's entry.
void Memory_Init();

// Start-up installs a callback that raises the text as a run-time error; the int is 1.
using MemoryFailureCallback = void (*)(const char* message, int code);
void Memory_SetFailureCallback(MemoryFailureCallback callback);

// The program's way out when memory runs out, called with code -1: installed once at
// start, as a library's panic handler is (the program's entry installs the runner's fatal
// exit). Only a test's exit hook returns. Gives the exit it replaces.
using MemoryExit = void (*)(int32_t code);
MemoryExit Memory_SetOutOfMemoryExit(MemoryExit exit);

// Exhaustion of the system heap: the box "Out of Memory!" (unless headless), the
// message on standard output and standard error, and the installed exit with code -1;
// with none installed, or when it returns, the process ends at once with -1.
[[noreturn]] void Memory_OutOfMemory(size_t size);
// The box and message of Memory_OutOfMemory without the exit.
void Memory_ReportOutOfMemory(size_t size);
// A system-heap block for the allocation operators, or Memory_OutOfMemory with the size.
void* Memory_NewOrExit(size_t size);

// Per-frame hooks of the frame loop; nothing observable depends on them.
void Memory_FrameStart();
void Memory_FrameEnd();

// The pool path whatever the build option says (the pool tests and benchmarks).
// Blocks from these are freed with Memory_Free like any other.
void* Memory_AllocPooled(uint32_t size, bool zero);
void* Memory_ReallocPooled(void* block, uint32_t size);

class CBucketBase;
// The registered pool that serves a request size, or null for a large block.
CBucketBase* Memory_SelectPool(uint32_t size);
// The registered pool whose page holds the pointer, or null.
CBucketBase* Memory_FindPool(const void* pointer);

// Buffered binary log of "EVNT" records; capacity 0 writes through.
class EventLogFile {
public:
    EventLogFile(const char* fileName, uint32_t capacity);
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;
    void Write(const void* bytes, uint32_t count);
    void Flush();

private:
    uint8_t* m_buffer;
    uint32_t m_used;
    char* m_fileName;
    uint32_t m_capacity;
};

// The open event log, null when none (nothing in the runtime opens one).
extern EventLogFile* g_EventLog;
void Debug_WriteEventLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
