// The buffer table: scripts name buffers by their index in it. Only slot allocation is
// locked; every other use is on the thread that owns the buffer.
#include "Files/Buffer/Buffer.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Platform/Mutex.h"

#include <atomic>
#include <vector>

namespace {
// Hands out buffer ids, finds buffers by them and destroys them. Creation reserves a slot under
// the lock, builds the buffer outside it and then stores the pointer, so a slot passes from null
// to kReserved to a buffer. Lookup treats the first two alike, as no buffer. Deletion sets the
// slot back to null and the lowest free one is taken next, so an old id can later name another
// buffer.
std::vector<IBuffer*> g_buffers;
std::atomic<CMutex*> g_allocLock{nullptr};
// Marks a slot taken between its allocation and the store of its buffer.
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(uintptr_t(1));

CMutex* AllocLock() { return Mutex_GetOrCreate(g_allocLock, "Buffer_Alloc"); }

// Needs the lock because another thread's Buffer_AllocSlot may be resizing the vector, which moves
// its elements.
void Store(int index, IBuffer* buffer)
{
    CMutexLock lock(AllocLock());
    g_buffers[size_t(index)] = buffer;
}
} // namespace

// The caller must follow up with Store, or the slot stays reserved until Buffer_FreeAll.
int Buffer_AllocSlot()
{
    CMutexLock lock(AllocLock());
    for (size_t i = 0; i < g_buffers.size(); i++) {
        if (!g_buffers[i]) {
            g_buffers[i] = kReserved;
            return int(i);
        }
    }
    // The table is full: it doubles, and the first new slot has the old size as its index. From 32
    // slots it grows to 64 and returns 32.
    size_t first = g_buffers.size();
    g_buffers.resize(first ? first * 2 : 32, nullptr);
    g_buffers[first] = kReserved;
    return int(first);
}

// Returns -1 for a bad kind, with an error, or a bad size, without one. The kind test relies on
// buffer_fixed and buffer_vbuffer being the lowest and highest values.
int Buffer_Create(int size, int kind, int alignment)
{
    if (kind < buffer_fixed || kind > buffer_vbuffer) {
        Error_Raise("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                    "buffer_vbuffer");
        return -1;
    }
    if (size < 0 || size > BUFFER_MAX_SIZE) return -1;
    int index = Buffer_AllocSlot();
    IBuffer* buffer = kind == buffer_fast ? static_cast<IBuffer*>(new Buffer_Fast(size, kind, alignment))
                                          : new Buffer_Standard(size, kind, alignment);
    Store(index, buffer);
    return index;
}

int Buffer_CreateFromMemory(void* memory, int size, bool owned)
{
    int index = Buffer_AllocSlot();
    auto* buffer = new Buffer_Standard(memory, size, buffer_fixed, 1, owned);
    // The memory arrives filled, so all of it counts as used at once.
    buffer->m_usedSize = buffer->m_size;
    Store(index, buffer);
    return index;
}

IBuffer* Buffer_Get(int index)
{
    if (index < 0 || size_t(index) >= g_buffers.size()) return nullptr;
    IBuffer* buffer = g_buffers[size_t(index)];
    return buffer == kReserved ? nullptr : buffer;
}

// True means no buffer is left under the index, even if there was none. Sound references block
// deletion and give false.
bool Buffer_Delete(int index)
{
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) return true;
    if (buffer->m_soundRefs > 0) return false;
    // The slot is cleared first, so a lookup during the destructor no longer finds the buffer.
    Store(index, nullptr);
    delete buffer;
    return true;
}

void Buffer_FreeAll()
{
    std::vector<IBuffer*> left;
    {
        CMutexLock lock(AllocLock());
        // Swapping leaves an empty table, so ids start from 0 again, and the destructors run
        // without the lock held. Sound references do not hold this back.
        left.swap(g_buffers);
    }
    for (IBuffer* buffer : left)
        if (buffer != kReserved) delete buffer;
}

void Buffer_DeleteWhenUnused(int index)
{
    // False here proves that the buffer exists, so the lookup below cannot give null.
    if (Buffer_Delete(index)) return;
    Buffer_Get(index)->m_deleteWhenUnused = true;
}

int Buffer_WriteValueByIndex(int index, int type, const ScriptValue* value)
{
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Error_Raise("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->Write(type, value);
}

int Buffer_WriteBytesByIndex(int index, const void* source, int count)
{
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Error_Raise("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->WriteBytes(1, source, count);
}

// Reserved slots do not count.
int Buffer_CountLive()
{
    int live = 0;
    for (IBuffer* buffer : g_buffers) live += buffer && buffer != kReserved;
    return live;
}

void Buffer_EndPendingLoad(int index)
{
    if (index < 0 || size_t(index) >= g_buffers.size()) {
        DebugConsole->Output("Attempting to dec buffer ref count on buffer with invalid index %d\n", index);
        return;
    }
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        DebugConsole->Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n", index);
        return;
    }
    if (--buffer->m_pendingLoads < 0) DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
}
