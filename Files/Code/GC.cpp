// The garbage collector. Until its passes and thread exist the collector only keeps its
// context stack; the write barrier has nothing to record.
#include "Files/Code/GC.h"

#include "Files/Code/ScriptObject.h"
#include "Platform/MemoryManager.h"

namespace {
struct ContextStack {
    ZBObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
ContextStack g_context;
} // namespace

void ContextStack_Push(ZBObjectBase* object)
{
    if (!g_GCEnabled) return;
    if (g_context.count == g_context.capacity) {
        g_context.capacity = g_context.capacity ? g_context.capacity * 2 : 1;
        g_context.items = static_cast<ZBObjectBase**>(Memory_Realloc(
            g_context.items, uint32_t(g_context.capacity) * uint32_t(sizeof(ZBObjectBase*)), __FILE__, __LINE__));
    }
    g_context.items[g_context.count++] = object;
}

int32_t ContextStack_Pop()
{
    if (g_context.count > 0) g_context.count--;
    return g_context.count;
}

ZBObjectBase* ContextStack_Top() { return g_context.count > 0 ? g_context.items[g_context.count - 1] : nullptr; }

void GC_WriteBarrier(ZBObjectBase* owner, ZBObjectBase* stored)
{
    (void)owner;
    (void)stored;
}
