// What the six kinds of data structure share: slot tables, "DsMutex", the precision, the
// destruction of marked nested structures and the shutdown sweep.
#include "Files/Support/DataStructures.h"

#include "Files/Networking/AsyncEvents.h"
#include "Files/Support/DS_Runtime.h"
#include "Platform/MemoryManager.h"
#include "Platform/Mutex.h"

#include <atomic>
#include <cmath>
#include <vector>

// Numbers closer than this count as equal in searches, sorting and key comparison.
double DS_Precision = 0.00000001;

namespace {
// The lock is taken again by a thread that already holds it, as when DS_FreeAll reaches
// DS_SweepBegin through DS_DestroySlot, so the mutex must allow nested locking by its owner.
std::atomic<CMutex*> g_dsMutex{nullptr};
// Indexed directly by kind, 1 to 6; element 0 belongs to no kind.
DS_SlotTable g_tables[7];

// A structure already taken out of its slot and waiting to be deleted; the kind is kept because a
// void pointer cannot tell which destructor to run.
struct PendingDestroy {
    int32_t kind;
    void* structure;
};
std::vector<PendingDestroy> g_pending;
// Counts nested sweeps. Only the outermost one sets g_kept and drains g_pending.
int32_t g_sweepDepth = 0;
const void* g_kept = nullptr;

void DeleteStructure(int32_t kind, void* structure)
{
    switch (kind) {
    case DS_TYPE_MAP: delete static_cast<CDS_Map*>(structure); break;
    case DS_TYPE_LIST: delete static_cast<CDS_List*>(structure); break;
    case DS_TYPE_STACK: delete static_cast<CDS_Stack*>(structure); break;
    case DS_TYPE_QUEUE: delete static_cast<CDS_Queue*>(structure); break;
    case DS_TYPE_GRID: delete static_cast<CDS_Grid*>(structure); break;
    case DS_TYPE_PRIORITY: delete static_cast<CDS_Priority*>(structure); break;
    default: break;
    }
}

int32_t CountLive(int32_t kind)
{
    const DS_SlotTable* table = &g_tables[kind];
    int32_t live = 0;
    for (int32_t i = 0; i < table->count; i++)
        if (table->entries[i]) live++;
    return live;
}
} // namespace

// The sign is dropped, since a negative tolerance could never match a difference.
void DS_SetPrecision(double precision) { DS_Precision = std::fabs(precision); }

void DS_Lock() { Mutex_GetOrCreate(g_dsMutex, "DsMutex")->Lock(); }
void DS_Unlock() { Mutex_GetOrCreate(g_dsMutex, "DsMutex")->Unlock(); }

DS_SlotTable* DS_GetTable(int32_t kind) { return kind >= 1 && kind <= 6 ? &g_tables[kind] : nullptr; }

// Returns the lowest free id, growing the table by 16 when none is free: entries {A, null, C} give
// 1. Ids are therefore reused. The slot is not marked as taken, so the caller must hold the lock
// until it has stored its pointer.
int32_t DS_TakeSlot(DS_SlotTable* table)
{
    for (int32_t i = 0; i < table->count; i++)
        if (!table->entries[i]) return i;
    if (table->count >= table->capacity) {
        void* block = table->entries;
        Memory_ReallocInPlace(&block, uint32_t(table->count + 16) * uint32_t(sizeof(void*)), __FILE__, __LINE__);
        table->entries = static_cast<void**>(block);
        table->capacity = table->count + 16;
    }
    return table->count++;
}

void* DS_SlotGet(const DS_SlotTable* table, int32_t id)
{
    if (id < 0 || id >= table->count) return nullptr;
    return table->entries[id];
}

void DS_DestroySlot(int32_t kind, int32_t id)
{
    DS_SlotTable* table = DS_GetTable(kind);
    void* structure = table ? DS_SlotGet(table, id) : nullptr;
    if (!structure) return;
    // The slot is emptied before deletion, so a nested value that names this same id finds nothing
    // and cannot delete it twice.
    table->entries[id] = nullptr;
    DS_SweepBegin(nullptr);
    DeleteStructure(kind, structure);
    DS_SweepEnd();
}

int32_t DS_CountMaps() { return CountLive(DS_TYPE_MAP); }
int32_t DS_CountLists() { return CountLive(DS_TYPE_LIST); }
int32_t DS_CountStacks() { return CountLive(DS_TYPE_STACK); }
int32_t DS_CountQueues() { return CountLive(DS_TYPE_QUEUE); }
int32_t DS_CountGrids() { return CountLive(DS_TYPE_GRID); }
int32_t DS_CountPriorities() { return CountLive(DS_TYPE_PRIORITY); }

// Takes the lock and keeps it until the matching DS_SweepEnd, so every call needs its pair. Inner
// sweeps leave the outermost kept structure as it is.
void DS_SweepBegin(const void* kept)
{
    DS_Lock();
    if (g_sweepDepth++ == 0) g_kept = kept;
}

void DS_SweepDestroyMarked(const ScriptValue* value)
{
    int32_t kind;
    // Only maps and lists can be owned through a mark; any other value is left alone.
    if (value->kind & VALUE_MARK_MAP) kind = DS_TYPE_MAP;
    else if (value->kind & VALUE_MARK_LIST) kind = DS_TYPE_LIST;
    else return;
    int32_t id = DS_ToInt32(value);
    DS_SlotTable* table = &g_tables[kind];
    void* structure = DS_SlotGet(table, id);
    // The structure whose clear started the sweep stays, even when it names itself.
    if (!structure || structure == g_kept) return;
    // Emptying the slot at once means that a second mark with the same id finds null, so each
    // structure is queued once.
    table->entries[id] = nullptr;
    g_pending.push_back({kind, structure});
}

void DS_SweepEnd()
{
    if (g_sweepDepth == 1) {
        // Deleting a structure clears it, which opens an inner sweep and may queue more. If A
        // holds B and B holds C, deleting B queues C for this loop. Long chains thus use the queue
        // and not the call stack.
        while (!g_pending.empty()) {
            // The item is copied and popped before the deletion, which may push to the vector and
            // move its storage.
            PendingDestroy next = g_pending.back();
            g_pending.pop_back();
            DeleteStructure(next.kind, next.structure);
        }
        g_kept = nullptr;
    }
    // The depth stays at 1 during the drain, so inner sweeps never start a drain of their own.
    g_sweepDepth--;
    DS_Unlock();
}

void DS_FreeAll()
{
    DS_Lock();
    for (int32_t kind : {DS_TYPE_MAP, DS_TYPE_LIST, DS_TYPE_STACK, DS_TYPE_QUEUE, DS_TYPE_GRID, DS_TYPE_PRIORITY})
        for (int32_t id = 0; id < g_tables[kind].count; id++) DS_DestroySlot(kind, id);
    // Every kind is swept before any table goes: destroying one structure may empty slots of another.
    for (DS_SlotTable& table : g_tables) {
        Memory_Free(table.entries);
        table = DS_SlotTable{};
    }
    // Every id is void once the tables are gone, and -1 is never a valid one.
    g_AsyncLoadMapId = -1;
    DS_Unlock();
}

void DS_CollectAllObjectRoots(DS_ObjectVisitor visit, void* context)
{
    // The lock is held for the whole walk, so no slot is emptied or table moved by another thread
    // while the visitor runs.
    DS_Lock();
    for (int32_t kind = 1; kind <= 6; kind++) {
        DS_SlotTable* table = &g_tables[kind];
        for (int32_t id = 0; id < table->count; id++) {
            void* s = table->entries[id];
            if (!s) continue;
            switch (kind) {
            case DS_TYPE_MAP: static_cast<CDS_Map*>(s)->CollectObjectRoots(visit, context); break;
            case DS_TYPE_LIST: static_cast<CDS_List*>(s)->CollectObjectRoots(visit, context); break;
            case DS_TYPE_STACK: static_cast<CDS_Stack*>(s)->CollectObjectRoots(visit, context); break;
            case DS_TYPE_QUEUE: static_cast<CDS_Queue*>(s)->CollectObjectRoots(visit, context); break;
            case DS_TYPE_GRID: static_cast<CDS_Grid*>(s)->CollectObjectRoots(visit, context); break;
            case DS_TYPE_PRIORITY: static_cast<CDS_Priority*>(s)->CollectObjectRoots(visit, context); break;
            default: break;
            }
        }
    }
    DS_Unlock();
}
