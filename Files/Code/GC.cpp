// The garbage collector: four generations with remembered sets, mark and sweep over the
// global object table, promotion and compaction, the statistics that escalate the next
// frame's collection, the context stack and "GC Thread", which releases the slots of
// dead objects while the game runs on.
#include "Files/Code/GC.h"

#include "Files/Base/Clock.h"
#include "Files/Base/Thread.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Debug/Console.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

ZBObjectBase* g_GCLayerScriptObject = nullptr;
ZBObjectBase* g_GCCameraObject = nullptr;

namespace {
constexpr int kRememberedSize = 16;
constexpr int64_t kMaxPacing = 40000;

GCGeneration g_generations[GC_GENERATION_COUNT];
GCObjectArray g_context;

int32_t g_markLimit = GC_GENERATION_COUNT;
bool g_rootFlag = false;
int32_t g_marked = 0;
uint32_t* g_bitmap = nullptr;
uint32_t g_bitmapWords = 0;
// Objects and arrays reached but not yet traced: marking never recurses, so long chains
// cannot exhaust the stack.
GCObjectArray g_markStack;
CountedArray** g_arrayStack = nullptr;
int32_t g_arrayCount = 0;
int32_t g_arrayCapacity = 0;

GCObjectArray g_disposeCandidates;

int32_t g_currentGeneration = 0;
int32_t g_frame = 0;
bool g_multithreadSetting = true;
bool g_multithreaded = false;

// The hand-over to "GC Thread". The batch and the private chains belong to the thread
// from a request until `completed` catches up; the main thread waits for that before it
// touches them again.
struct HandOver {
    GCObjectArray batch;
    std::atomic<int32_t> requested{0};
    std::atomic<int32_t> completed{0};
    ZBObjectBase* releasedHead = nullptr;
    ZBObjectBase* releasedTail = nullptr;
    void* cellHead = nullptr;
    void* cellTail = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    CThread* thread = nullptr;
};
HandOver g_handOver;

void Array_Push(GCObjectArray* array, ZBObjectBase* object)
{
    if (array->count == array->capacity) {
        array->capacity = array->capacity ? array->capacity * 2 : 1;
        array->items = static_cast<ZBObjectBase**>(Memory_Realloc(
            array->items, uint32_t(array->capacity) * uint32_t(sizeof(ZBObjectBase*)), __FILE__, __LINE__));
    }
    array->items[array->count++] = object;
}

bool HoldsObject(const ScriptValue* value) { return ScriptValue_HoldsObject(value); }

int32_t& IndexLow(int32_t g) { return g == 0 ? g_GCGen0IndexLow : g_generations[g].indexLow; }
int32_t& IndexHigh(int32_t g) { return g == 0 ? g_GCGen0IndexHigh : g_generations[g].indexHigh; }

// ---- marking ----

void Visit(ZBObjectBase* object)
{
    bool root = g_rootFlag;
    g_rootFlag = false;
    if (!root && object->m_generation > g_markLimit) return;
    // The bit of the object's slot says whether it was reached already; the object is
    // only read, so marking dirties none of its lines. The stamp serves objects outside
    // the table.
    auto index = uint32_t(object->m_tableIndex);
    if (index < g_bitmapWords * 32) {
        uint32_t& word = g_bitmap[index >> 5];
        const uint32_t bit = 1u << (index & 31);
        if (word & bit) return;
        word |= bit;
    } else {
        if (object->m_markStamp == g_GCCollectionNumber) return;
        object->m_markStamp = g_GCCollectionNumber;
    }
    g_marked++;
    if (object->m_flags & OBJECT_FLAG_DISPOSE_PENDING) object->m_flags &= ~OBJECT_FLAG_DISPOSE_PENDING;
    // One that holds nothing is done once marked: tracing it would read the line again.
    if (object->m_kind != OBJECT_KIND_SCRIPTREF && !object->m_prototype && !object->m_scopeLink && !object->m_slots &&
        !object->m_slotMap)
        return;
    Array_Push(&g_markStack, object);
}

void PushArray(CountedArray* array)
{
    if (g_arrayCount == g_arrayCapacity) {
        g_arrayCapacity = g_arrayCapacity ? g_arrayCapacity * 2 : 16;
        g_arrayStack = static_cast<CountedArray**>(Memory_Realloc(
            g_arrayStack, uint32_t(g_arrayCapacity) * uint32_t(sizeof(CountedArray*)), __FILE__, __LINE__));
    }
    g_arrayStack[g_arrayCount++] = array;
}

void VisitValue(const ScriptValue* value)
{
    if (HoldsObject(value)) {
        Visit(value->obj);
    } else if (ScriptValue_Kind(value) == VALUE_ARRAY && value->arr &&
               value->arr->markStamp != g_GCCollectionNumber) {
        // Objects held only as array elements live through the array.
        value->arr->markStamp = g_GCCollectionNumber;
        PushArray(value->arr);
    }
}

// The prefetching helpers are always inlined: called, the compiler finds that they change
// nothing and drops the calls.

// What marking reads of an object leads it: one line of a plain object, which starts one;
// the kinds kept on the heap can reach into the next.
[[gnu::always_inline]] inline void PrefetchObject(const ZBObjectBase* object)
{
    __builtin_prefetch(object);
    __builtin_prefetch(&object->m_markStamp);
}

// Visits everything the object holds.
void Trace(ZBObjectBase* object)
{
    if (object->m_kind == OBJECT_KIND_SCRIPTREF) {
        auto* ref = static_cast<CScriptRef*>(object);
        VisitValue(&ref->m_capturedScope);
        VisitValue(&ref->m_boundThis);
    }
    if (object->m_prototype) Visit(object->m_prototype);
    // Captured locals live through the locals that enclose them.
    if (object->m_scopeLink) Visit(object->m_scopeLink);
    if (object->m_slots)
        for (uint32_t i = 0; i < object->m_slotCount; i++) VisitValue(&object->m_slots[i]);
    if (const CHashMapInt* map = object->m_slotMap) {
        const int size = map->Size();
        for (int at = 0; at < size; at++)
            if (map->At(at).hash) VisitValue(static_cast<const ScriptValue*>(map->At(at).value));
    }
}

// At most the first 16 entries of a slot map or values of a slot array are asked for
// ahead: a big one's later lines are read in turn anyway.
constexpr int kValuesAhead = 16;

[[gnu::always_inline]] inline void PrefetchBytes(const void* first, size_t bytes)
{
    const auto* at = static_cast<const char*>(first);
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
}

// The first line of each object its first values hold, in its slot array and its map.
[[gnu::always_inline]] inline void PrefetchHeldObjects(const ZBObjectBase* object)
{
    if (const ScriptValue* slots = object->m_slots) {
        const uint32_t count = std::min<uint32_t>(object->m_slotCount, kValuesAhead);
        for (uint32_t i = 0; i < count; i++)
            if (HoldsObject(&slots[i])) __builtin_prefetch(slots[i].obj);
    }
    if (const CHashMapInt* map = object->m_slotMap) {
        const int size = std::min(map->Size(), kValuesAhead);
        int left = map->Count();
        for (int at = 0; at < size && left > 0; at++)
            if (map->At(at).hash) {
                left--;
                const auto* cell = static_cast<const ScriptValue*>(map->At(at).value);
                if (HoldsObject(cell)) __builtin_prefetch(cell->obj);
            }
    }
}

// Tracing an object waits on a chain of loads: the object, then its slots or its slot
// map, the map's entries, their cells and the objects the values hold. The roots are
// known in advance, so each link of their chains is asked for some roots ahead, and the
// waits of many roots overlap. The cells, handed out in turn as the map filled, mostly
// lie together. Each link is asked for three or four roots before the next one reads it:
// a heap past the last-level cache waits on memory, which takes that long.
constexpr int32_t kObjectAhead = 15, kSlotsAhead = 12, kEntriesAhead = 8, kHeldAhead = 5;

[[gnu::always_inline]] inline void PrefetchRootsAhead(const GCObjectArray& roots, int32_t at)
{
    if (at + kObjectAhead < roots.count) PrefetchObject(roots.items[at + kObjectAhead]);
    if (at + kSlotsAhead < roots.count) {
        const ZBObjectBase* object = roots.items[at + kSlotsAhead];
        if (object->m_slots)
            PrefetchBytes(object->m_slots, std::min<size_t>(object->m_slotCount, kValuesAhead) * sizeof(ScriptValue));
        if (object->m_slotMap) __builtin_prefetch(object->m_slotMap);
    }
    if (at + kEntriesAhead < roots.count)
        if (const CHashMapInt* map = roots.items[at + kEntriesAhead]->m_slotMap)
            PrefetchBytes(&map->At(0), size_t(std::min(map->Size(), kValuesAhead)) * sizeof(CHashMapInt::Entry));
    if (at + kHeldAhead < roots.count) PrefetchHeldObjects(roots.items[at + kHeldAhead]);
}

void DrainMarkStack()
{
    while (g_markStack.count > 0 || g_arrayCount > 0) {
        if (g_markStack.count > 0) {
            Trace(g_markStack.items[--g_markStack.count]);
            continue;
        }
        CountedArray* array = g_arrayStack[--g_arrayCount];
        for (int32_t r = 0; r < array->rowCount; r++)
            for (int32_t i = 0; i < array->rows[r].length; i++) VisitValue(&array->rows[r].items[i]);
    }
}

void MarkRoot(ZBObjectBase* object)
{
    g_rootFlag = true;
    object->Mark(g_bitmap, g_bitmapWords * 32);
}

bool MarkedAt(int32_t position)
{
    auto index = uint32_t(position);
    return index < g_bitmapWords * 32 && (g_bitmap[index >> 5] & (1u << (index & 31))) != 0;
}

bool IsMarked(const ZBObjectBase* object) { return MarkedAt(object->m_tableIndex); }

// Whether the 32 positions from `position`, a multiple of 32, are all marked.
bool AllMarkedFrom(int32_t position)
{
    auto word = uint32_t(position) >> 5;
    return word < g_bitmapWords && g_bitmap[word] == ~0u;
}

void SizeBitmap()
{
    auto words = uint32_t(ObjectTable_Capacity() + 31) / 32;
    if (words > g_bitmapWords) {
        g_bitmap = static_cast<uint32_t*>(Memory_Realloc(g_bitmap, words * 4, __FILE__, __LINE__));
        g_bitmapWords = words;
    }
    if (g_bitmapWords) std::memset(g_bitmap, 0, g_bitmapWords * 4);
}

// An array held by a root holds its objects as roots too, through nested arrays. Each
// array is stamped with this collection, so marking does not walk it a second time.
void VisitArrayRoots(CountedArray* array, void (*visit)(ZBObjectBase*, void*), void* context)
{
    if (array->markStamp == g_GCCollectionNumber) return;
    array->markStamp = g_GCCollectionNumber;
    int32_t base = g_arrayCount;
    PushArray(array);
    while (g_arrayCount > base) {
        CountedArray* at = g_arrayStack[--g_arrayCount];
        for (int32_t r = 0; r < at->rowCount; r++)
            for (int32_t i = 0; i < at->rows[r].length; i++) {
                const ScriptValue* item = &at->rows[r].items[i];
                if (HoldsObject(item)) {
                    visit(item->obj, context);
                } else if (ScriptValue_Kind(item) == VALUE_ARRAY && item->arr &&
                           item->arr->markStamp != g_GCCollectionNumber) {
                    item->arr->markStamp = g_GCCollectionNumber;
                    PushArray(item->arr);
                }
            }
    }
}

// The instances of the room, the layer and camera objects, and (under "DsMutex") the
// objects the data structures hold.
void ForEachRoot(void (*visit)(ZBObjectBase* object, void* context), void* context)
{
    if (Run_Room) {
        for (CInstance* at = Run_Room->m_active.head; at; at = at->m_roomNext) visit(at, context);
        for (CInstance* at = Run_Room->m_deactivated.head; at; at = at->m_roomNext) visit(at, context);
    }
    if (g_GCLayerScriptObject) visit(g_GCLayerScriptObject, context);
    if (g_GCCameraObject) visit(g_GCCameraObject, context);
    JS_VisitRoots(visit, context);
    struct Forward {
        void (*visit)(ZBObjectBase*, void*);
        void* context;
    } forward{visit, context};
    DS_CollectAllObjectRoots(
        [](ScriptValue* value, void* raw) {
            auto* f = static_cast<Forward*>(raw);
            if (HoldsObject(value))
                f->visit(value->obj, f->context);
            else if (ScriptValue_Kind(value) == VALUE_ARRAY && value->arr)
                VisitArrayRoots(value->arr, f->visit, f->context);
        },
        &forward);
}

// ---- the thread ----

// Waits until the thread has released every batch handed to it, then puts its released
// objects and cells in front of the shared lists and empties the batch.
void TakeOverThreadResults()
{
    HandOver& h = g_handOver;
    {
        std::unique_lock<std::mutex> lock(h.lock);
        h.changed.wait(lock, [] {
            return g_handOver.completed.load(std::memory_order_acquire) ==
                   g_handOver.requested.load(std::memory_order_relaxed);
        });
    }
    ObjectFreeList_Splice(h.releasedHead, h.releasedTail);
    SlotRecycleList_Splice(h.cellHead, h.cellTail);
    h.releasedHead = h.releasedTail = nullptr;
    h.cellHead = h.cellTail = nullptr;
    h.batch.count = 0;
}

void RequestRelease()
{
    HandOver& h = g_handOver;
    {
        std::lock_guard<std::mutex> lock(h.lock);
        h.requested.store(h.requested.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    h.changed.notify_all();
}

int32_t GC_ThreadMain(CThread* thread)
{
    HandOver& h = g_handOver;
    int64_t previousStart = -1;
    double budget = 0.0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(h.lock);
            h.changed.wait(lock, [&] {
                return thread->stopRequested.load() ||
                       h.completed.load(std::memory_order_relaxed) != h.requested.load(std::memory_order_acquire);
            });
            if (h.completed.load(std::memory_order_relaxed) == h.requested.load(std::memory_order_acquire)) break;
        }
        int64_t now = Clock_GetMicroseconds();
        int64_t deadline = -1;
        if (previousStart >= 0) deadline = now + std::min<int64_t>(now - previousStart, kMaxPacing);
        previousStart = now;

        for (int32_t i = 0; i < h.batch.count; i++) {
            ZBObjectBase* object = h.batch.items[i];
            ZBObjectBase::ReleaseSlots(object, false, &h.cellHead, &h.cellTail);
            object->m_next = nullptr;
            object->m_scopeLink = nullptr;
            if (h.releasedTail) h.releasedTail->m_next = object;
            else h.releasedHead = object;
            h.releasedTail = object;
        }
        {
            std::lock_guard<std::mutex> lock(h.lock);
            h.completed.store(h.completed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        }
        h.changed.notify_all();

        if (deadline < 0) continue;
        auto remaining = double(deadline - Clock_GetMicroseconds());
        if (budget > 0.9 * remaining) budget = 0.9 * remaining;
        else budget += 0.02 * (remaining - budget);
        if (budget < 0.0) budget = 0.0;
        // Paced to about a frame between batches.
        Clock_SleepMicrosecondsWrap(int64_t(budget));
    }
    return 0;
}

void StopThread()
{
    HandOver& h = g_handOver;
    if (!h.thread) return;
    {
        std::lock_guard<std::mutex> lock(h.lock);
        h.thread->RequestStop();
    }
    h.changed.notify_all();
    h.thread->WaitForExit();
    delete h.thread;
    h.thread = nullptr;
}

// ---- sweeping and compaction ----

void Forget(ZBObjectBase* object, int32_t upTo)
{
    for (int32_t k = 0; k <= upTo && k < GC_GENERATION_COUNT; k++)
        if (g_generations[k].remembered) g_generations[k].remembered->Remove(object);
}

// Unreachable plain objects with a "dispose" method to call stay for a later collection,
// and so does everything they reach, which the method may use.
void KeepDisposeCandidates(int32_t low, int32_t high, int32_t g)
{
    g_disposeCandidates.count = 0;
    for (int32_t position = low; position <= high; position++) {
        ZBObjectBase* object = ObjectTable_Get(position);
        if (!object || IsMarked(object) || object->m_generation > g || object->m_kind != OBJECT_KIND_PLAIN) continue;
        ScriptValue method;
        GC_FindDisposeMethod(&method, object);
        if (ScriptValue_Kind(&method) != VALUE_UNSET) Array_Push(&g_disposeCandidates, object);
    }
    int32_t marked = g_marked;
    g_markLimit = g;
    for (int32_t i = 0; i < g_disposeCandidates.count; i++) MarkRoot(g_disposeCandidates.items[i]);
    g_markLimit = GC_GENERATION_COUNT;
    g_marked = marked;
}

void CallDisposeMethods()
{
    for (int32_t i = 0; i < g_disposeCandidates.count; i++) {
        ZBObjectBase* object = g_disposeCandidates.items[i];
        ScriptValue method;
        GC_FindDisposeMethod(&method, object);
        object->m_flags |= OBJECT_FLAG_DISPOSE_PENDING;
        if (ScriptValue_Kind(&method) != VALUE_UNSET) GC_CallDispose(object, &method);
    }
    g_disposeCandidates.count = 0;
}

int32_t Sweep(int32_t g)
{
    int32_t low = INT32_MAX, high = -1;
    for (int32_t k = 0; k <= g; k++) {
        low = std::min(low, IndexLow(k));
        high = std::max(high, IndexHigh(k));
    }
    low = std::max(low, 0);
    high = std::min(high, ObjectTable_Capacity() - 1);
    if (g_multithreaded) KeepDisposeCandidates(low, high, g);

    int32_t freed = g_disposeCandidates.count;
    int32_t total = ObjectTable_Count();
    int32_t seen = 0;
    for (int32_t position = low; position <= high && seen < total; position++) {
        // A marked position holds a live object, so a word of 32 marked positions is
        // passed over whole, without reading the table.
        if ((position & 31) == 0 && position + 31 <= high && AllMarkedFrom(position)) {
            seen += 32;
            position += 31;
            continue;
        }
        ZBObjectBase* object = ObjectTable_Get(position);
        if (!object) continue;
        seen++;
        // An object marks the bit of its own slot: a marked one is passed over by its bit,
        // without reading the object, which is most of a big sweep's cost.
        if (MarkedAt(position) || IsMarked(object) || object->m_generation > g) continue;
        // Instances belong to their rooms, and objects made by a dispose method during
        // this collection were never seen by its marking.
        if (object->m_kind == OBJECT_KIND_INSTANCE || object->m_birthStamp == g_GCCollectionNumber) continue;
        if (object->m_tableIndex != position)
            DebugConsole->Output("Entry in wrong slot - entry = %d, actual = %d\n", object->m_tableIndex, position);
        Forget(object, g);
        freed++;
        if (object->m_kind == OBJECT_KIND_SCRIPTREF || !g_multithreaded) {
            GC_DisposeObject(object, false);
            continue;
        }
        ObjectTable_Remove(object->m_tableIndex);
        object->m_tableIndex = -1;
        Array_Push(&g_handOver.batch, object);
    }
    return freed;
}

void PromoteAndCompact(int32_t g)
{
    for (int32_t k = 0; k < GC_GENERATION_COUNT; k++) {
        IndexLow(k) = INT32_MAX;
        IndexHigh(k) = -1;
    }
    int32_t capacity = ObjectTable_Capacity();
    int32_t free = 0;
    for (int32_t position = 0; position < capacity; position++) {
        ZBObjectBase* object = ObjectTable_Get(position);
        if (!object) continue;
        // Generation 2 is the oldest that promotion fills.
        if (object->m_generation < g && object->m_generation < 2) object->m_generation++;
        if (free < position) ObjectTable_Move(position, free);
        int32_t at = free++;
        int32_t k = object->m_generation;
        IndexLow(k) = std::min(IndexLow(k), at);
        IndexHigh(k) = std::max(IndexHigh(k), at);
    }
}

void UpdateStatistics(GCGeneration& r, int32_t g, int32_t frame, int32_t age, uint64_t elapsed)
{
    if (r.referenceFrame == -1) {
        r.referenceLive = g_marked;
        r.escalation = g;
    } else if (r.referenceFrame + 1 < frame) {
        r.escalation = g;
        for (int32_t k = g + 1; k < GC_GENERATION_COUNT; k++) {
            if (g_generations[k].referenceFrame <= r.referenceFrame) continue;
            r.referenceLive = g_marked;
            r.referenceFreeRatio = g_marked ? float(r.freed) / float(g_marked) : 4096.0f;
            r.referenceAge = r.age;
            r.escalation = k;
        }
    }
    r.age = age;
    r.referenceFrame = frame;
    r.live = g_marked;
    r.duration = elapsed;
}

void ResetRecord(GCGeneration& r, int32_t number)
{
    r.roots.count = 0;
    delete r.remembered;
    r.remembered = new CHashMapPtr(kRememberedSize);
    r.number = number;
    IndexLow(number) = INT32_MAX;
    IndexHigh(number) = -1;
    r.referenceFrame = -1;
    r.referenceLive = r.live = r.freed = 0;
    r.referenceFreeRatio = 4096.0f;
    r.referenceAge = r.age = r.escalation = 0;
    r.duration = 0;
}

CHashMapPtr* RememberedSet(int32_t g)
{
    GCGeneration& r = g_generations[g];
    if (!r.remembered) r.remembered = new CHashMapPtr(kRememberedSize);
    return r.remembered;
}
} // namespace

void GC_CallDispose(ZBObjectBase* object, const ScriptValue* method)
{
    ScriptValue result;
    result.i64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
    JS_CallIfFunctionObject(object, &result, method, 0, nullptr);
    ScriptValue_Release(&result);
}

// ---- marking entries ----

void ZBObjectBase::Mark(uint32_t* bitmap, uint32_t bitCount)
{
    (void)bitmap;
    (void)bitCount;
    Visit(this);
    DrainMarkStack();
}

void GC_MarkValue(const ScriptValue* value, uint32_t* bitmap, uint32_t bitCount)
{
    if (HoldsObject(value)) value->obj->Mark(bitmap, bitCount);
}

void GC_GatherValueObject(const ScriptValue* value, GCObjectArray* roots)
{
    if (HoldsObject(value)) Array_Push(roots, value->obj);
}

// ---- context stack and barrier ----

void ContextStack_Push(ZBObjectBase* object)
{
    if (g_GCEnabled) Array_Push(&g_context, object);
}

int32_t ContextStack_Pop()
{
    if (g_context.count > 0) g_context.count--;
    return g_context.count;
}

ZBObjectBase* ContextStack_Top() { return g_context.count > 0 ? g_context.items[g_context.count - 1] : nullptr; }

void GC_AddToObjectSet(GCGeneration* generation, ZBObjectBase* object)
{
    if (!object) return;
    if (!generation->remembered) generation->remembered = new CHashMapPtr(kRememberedSize);
    if (generation->remembered->Find(object) < 0) generation->remembered->Insert(object, object);
}

void GC_WriteBarrier(ZBObjectBase* owner, ZBObjectBase* stored)
{
    if (!g_GCEnabled || !owner || !stored) return;
    int32_t older = owner->m_generation, younger = stored->m_generation;
    if (older <= younger) return;
    GC_AddToObjectSet(&g_generations[younger], stored);
    for (int32_t k = younger + 1; k < older; k++) GC_AddToObjectSet(&g_generations[k], owner);
}

void GC_ForgetObject(ZBObjectBase* object)
{
    if (object) Forget(object, object->m_generation);
}

// ---- collection ----

void GC_CollectGeneration(int32_t g, int32_t frame, bool fullRoots)
{
    if (!g_GCEnabled || g < 0 || g >= GC_GENERATION_COUNT) return;
    g_GCCollectionNumber++;
    if (g_multithreaded) TakeOverThreadResults();
    g_multithreaded = g_multithreadSetting && g_handOver.thread;
    int64_t start = Clock_GetMicroseconds();

    GCGeneration& r = g_generations[g];
    SizeBitmap();
    r.roots.count = 0;
    if (fullRoots)
        ForEachRoot([](ZBObjectBase* object, void* roots) { Array_Push(static_cast<GCObjectArray*>(roots), object); },
                    &r.roots);

    g_markLimit = g;
    g_marked = 0;
    int32_t age = 0;
    CHashMapPtr* remembered = RememberedSet(g);
    int cursor = 0;
    const void* key = nullptr;
    while (remembered->Next(cursor, &key)) {
        auto* object = static_cast<ZBObjectBase*>(const_cast<void*>(key));
        if (object->m_generation == g) age = std::max(age, int32_t(g_GCCollectionNumber - object->m_birthStamp));
        MarkRoot(object);
    }
    for (int32_t i = 0; i < r.roots.count; i++) {
        PrefetchRootsAhead(r.roots, i);
        MarkRoot(r.roots.items[i]);
    }
    g_markLimit = GC_GENERATION_COUNT;

    r.freed = Sweep(g);
    if (g_multithreaded) RequestRelease();
    CallDisposeMethods();

    for (int32_t k = g - 2; k >= 0; k--) {
        CHashMapPtr* from = RememberedSet(k);
        CHashMapPtr* to = RememberedSet(k + 1);
        int at = 0;
        const void* object = nullptr;
        while (from->Next(at, &object))
            if (to->Find(object) < 0) to->Insert(object, const_cast<void*>(object));
        delete from;
        g_generations[k].remembered = new CHashMapPtr(kRememberedSize);
    }
    if (g >= 2) PromoteAndCompact(g);
    UpdateStatistics(r, g, frame, age, uint64_t(Clock_GetMicroseconds() - start));
}

void GC_Tick()
{
    if (!g_GCEnabled) return;
    int32_t g = g_currentGeneration;
    GC_CollectGeneration(g, g_frame, true);
    GCGeneration& r = g_generations[g];
    int32_t escalate = 0;
    if (r.referenceLive != 0 && r.live > 200) {
        if (float(r.live) / float(r.referenceLive) > 2.0f) {
            escalate = 1;
        } else {
            if (r.live > 0 && r.referenceFreeRatio > 0.0f) {
                float x = float(r.freed) / float(r.live);
                if (x < 4.0f && x / r.referenceFreeRatio < 0.5f) escalate = 1;
                r.referenceFreeRatio *= 1.1f;
            }
            const GCGeneration& young = g_generations[0];
            if (escalate == 0 && g == 1 && young.duration > 0 &&
                float(double(r.duration) / double(young.duration)) > 2.0f)
                escalate = 1;
        }
        if (escalate < 2 && g < 2 && r.age > 30) {
            escalate = r.escalation > g && r.age >= r.referenceAge ? r.escalation - g + 1 : 1;
            escalate = std::min(escalate, 2);
        }
    }
    if (escalate > 0) {
        g += escalate;
        if (g >= GC_GENERATION_COUNT) {
            g_generations[3].referenceLive = g_generations[3].live;
            g = 0;
        }
    } else {
        g = 0;
    }
    g_currentGeneration = g;
    g_frame++;
}

bool GC_FinalCollect(ZBObjectBase* object)
{
    if (!g_GCEnabled) return false;
    GC_FinishThreadWork();
    g_GCCollectionNumber++;
    SizeBitmap();
    g_markLimit = GC_GENERATION_COUNT;
    g_marked = 0;
    if (g_pGlobal) MarkRoot(g_pGlobal);
    ForEachRoot([](ZBObjectBase* root, void*) { MarkRoot(root); }, nullptr);
    if (object) return !IsMarked(object);
    int32_t capacity = ObjectTable_Capacity();
    for (int32_t position = 0; position < capacity; position++) {
        ZBObjectBase* at = ObjectTable_Get(position);
        if (!at || IsMarked(at) || at->m_kind == OBJECT_KIND_INSTANCE) continue;
        Forget(at, GC_GENERATION_COUNT - 1);
        GC_DisposeObject(at, false);
    }
    return true;
}

// ---- life cycle ----

void GC_Init(ZBObjectBase* globalObject)
{
    if (!g_GCEnabled) return;
    for (int32_t k = 0; k < GC_GENERATION_COUNT; k++) {
        g_generations[k].number = k;
        RememberedSet(k);
    }
    if (globalObject) {
        globalObject->m_generation = GC_GENERATION_COUNT - 1;
        GC_AddToObjectSet(&g_generations[GC_GENERATION_COUNT - 1], globalObject);
    }
    GC_StartThread();
}

void GC_StartThread()
{
    HandOver& h = g_handOver;
    if (h.thread) return;
    h.thread = new CThread();
    if (!h.thread->Start(GC_ThreadMain, nullptr, "GC Thread", 1)) {
        delete h.thread;
        h.thread = nullptr;
    }
}

void GC_FinishThreadWork()
{
    if (g_multithreaded) TakeOverThreadResults();
    g_multithreaded = false;
}

void GC_StopThread()
{
    GC_FinishThreadWork();
    StopThread();
}

void GC_Shutdown()
{
    GC_StopThread();
    if (!g_GCEnabled) return;
    g_GCDisposeMethodsEnabled = false;
    int32_t capacity = ObjectTable_Capacity();
    for (int32_t position = 0; position < capacity && ObjectTable_Count() > 0; position++) {
        ZBObjectBase* object = ObjectTable_Get(position);
        // Instances, the global object among them, are freed with their rooms.
        if (!object || object->m_kind == OBJECT_KIND_INSTANCE) continue;
        Forget(object, GC_GENERATION_COUNT - 1);
        GC_DisposeObject(object, false);
    }
    g_GCLayerScriptObject = nullptr;
    g_GCCameraObject = nullptr;
    JS_ShutdownBuiltinClasses();
    g_GCDisposeMethodsEnabled = true;
    ObjectFreeList_DeleteAll();
}

void GC_ResetGenerations()
{
    GC_FinishThreadWork();
    g_currentGeneration = 0;
    g_frame = 0;
    for (int32_t k = 0; k < GC_GENERATION_COUNT; k++) ResetRecord(g_generations[k], k);
    g_context.count = 0;
}

void GC_SetMultithreaded(bool on) { g_multithreadSetting = on; }

const GCGeneration* GC_GetGeneration(int32_t generation)
{
    return generation >= 0 && generation < GC_GENERATION_COUNT ? &g_generations[generation] : nullptr;
}

int32_t GC_CurrentGeneration() { return g_currentGeneration; }
int32_t GC_Frame() { return g_frame; }
int32_t GC_Requested() { return g_handOver.requested.load(std::memory_order_acquire); }
int32_t GC_Completed() { return g_handOver.completed.load(std::memory_order_acquire); }
