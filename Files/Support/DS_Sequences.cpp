// The sequence containers: lists, stacks, queues and priority queues.
#include "Files/Support/DataStructures.h"

#include "Files/Debug/Console.h"
#include "Files/Support/DS_Internal.h"
#include "Files/Support/DS_Runtime.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Sets the block to hold capacity items and may move it, so pointers into the old block become
// stale. The caller updates its own capacity field afterwards.
void DS_GrowValues(ScriptValue** items, int64_t capacity)
{
    int64_t bytes = capacity * int64_t(sizeof(ScriptValue));
    // The size is worked out in 64 bits and checked here, because the reallocation takes a
    // uint32_t and a larger figure would be cut short without notice.
    if (capacity < 0 || bytes > int64_t(UINT32_MAX)) Memory_OutOfMemory(size_t(bytes));
    void* block = *items;
    Memory_ReallocInPlace(&block, uint32_t(bytes), __FILE__, __LINE__);
    *items = static_cast<ScriptValue*>(block);
}

// Resets the half-open range first to last - 1; the storage itself stays, and an empty range does
// nothing.
void DS_ReleaseValues(ScriptValue* items, int32_t first, int32_t last)
{
    for (int32_t i = first; i < last; i++) ScriptValue_SetUndefined(&items[i]);
}

// Reports just the kinds that can lead to objects. The visitor gets the slot's own address, not a
// copy.
void DS_VisitObjects(ScriptValue* items, int32_t count, void (*visit)(ScriptValue*, void*), void* context)
{
    for (int32_t i = 0; i < count; i++) {
        const uint32_t kind = ScriptValue_Kind(&items[i]);
        if (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR || kind == VALUE_ITERATOR || kind == VALUE_ARRAY)
            visit(&items[i], context);
    }
}

namespace {
// Overwrites without releasing, so it is only for slots that hold raw bits or a value whose
// ownership has moved elsewhere.
void SetZero(ScriptValue* value)
{
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_REAL;
}
} // namespace

// ---- CDS_List ----

CDS_List::~CDS_List()
{
    Clear();
    Memory_Free(m_items);
}

void CDS_List::Grow(int64_t capacity)
{
    DS_GrowValues(&m_items, capacity);
    m_capacity = int32_t(capacity);
}

void CDS_List::Add(const ScriptValue* value)
{
    // Small lists grow by 16 slots and larger ones by an eighth, which keeps reallocations rare: a
    // full list goes from 16 to 32, from 128 to 144 and from 800 to 900.
    if (m_count >= m_capacity) Grow(m_capacity < 128 ? int64_t(m_count) + 16 : int64_t(m_count) + m_capacity / 8);
    ScriptValue* slot = &m_items[m_count++];
    // A fresh slot becomes a plain 0 first, so the assignment never treats leftover bits as an old
    // value to let go.
    SetZero(slot);
    Op_AssignValue(slot, value);
}

void CDS_List::Insert(int32_t index, const ScriptValue* value)
{
    // An index equal to the count is allowed and appends; anything outside 0 to m_count is
    // ignored.
    if (index < 0 || index > m_count) return;
    if (m_count >= m_capacity) Grow(int64_t(m_count) + 16);
    std::memmove(static_cast<void*>(&m_items[index + 1]), &m_items[index], size_t(m_count - index) * sizeof(ScriptValue));
    // After the move this slot still has the bits of the item now at index + 1. Without the reset,
    // the assignment could drop a reference that the moved item owns.
    SetZero(&m_items[index]);
    Op_AssignValue(&m_items[index], value);
    m_count++;
}

void CDS_List::Delete(int32_t index)
{
    if (index < 0 || index >= m_count) return;
    // The item is released before the later ones slide down over it.
    ScriptValue_Release(&m_items[index]);
    std::memmove(static_cast<void*>(&m_items[index]), &m_items[index + 1], size_t(m_count - index - 1) * sizeof(ScriptValue));
    m_count--;
    // The old last slot still duplicates the item that moved down, so it is zeroed to leave each
    // reference with one owner.
    SetZero(&m_items[m_count]);
}

void CDS_List::Replace(int32_t index, const ScriptValue* value)
{
    if (index < 0 || index >= m_count) return;
    Op_AssignValue(&m_items[index], value);
}

// Writing past the end extends the list: index 9 on a list of 3 items makes the count 10. A
// negative index raises an error and changes nothing.
void CDS_List::Set(int32_t index, const ScriptValue* value, ScriptValue* previous)
{
    if (index < 0) {
        Error_Raise("DS_LIST index is negative (%d)\n", index);
        return;
    }
    // The storage grows before the count takes in the new items, so that a growth the
    // memory cannot serve leaves the list whole; the count never passes what was stored.
    const int64_t count = std::max(int64_t(m_count), int64_t(index) + 1);
    // Growth starts as soon as the new count reaches the capacity and adds 16 spare slots: a count
    // of 16 with capacity 16 leads to 32.
    if (count >= m_capacity) Grow(count + 16);
    m_count = int32_t(count);
    // The old value is handed out before the next line replaces it.
    if (previous) Op_AssignValue(previous, &m_items[index]);
    Op_AssignValue(&m_items[index], value);
}

// The pointer leads into the list's storage, so it holds only until the list grows, shifts its
// items or is cleared.
ScriptValue* CDS_List::GetItem(int32_t index)
{
    if (index < 0 || index >= m_count) return nullptr;
    return &m_items[index];
}

int32_t CDS_List::FindIndex(const ScriptValue* value) const
{
    for (int32_t i = 0; i < m_count; i++)
        if (DS_CompareValues(&m_items[i], value, DS_Precision) == 0) return i;
    return -1;
}

// An insertion sort that swaps each item back until its left neighbour is in order; cost is
// quadratic at worst, but nearly sorted lists finish fast.
void CDS_List::Sort(bool ascending)
{
    for (int32_t i = 1; i < m_count; i++) {
        for (int32_t j = i; j >= 1; j--) {
            int32_t d = DS_CompareValues(&m_items[j - 1], &m_items[j], DS_Precision);
            // Ascending stops at an equal neighbour, so equal items keep their order. Descending
            // stops only at a strictly greater one, so an item moves ahead of its equals.
            if (ascending ? d <= 0 : d > 0) break;
            // Items trade places as raw bits, since a swap changes no ownership.
            ScriptValue t = m_items[j - 1];
            m_items[j - 1] = m_items[j];
            m_items[j] = t;
        }
    }
}

// Makes eight random swaps per item, so 10 items take 80 rounds. An empty list makes none, which
// also keeps 0 away from the generator.
void CDS_List::Shuffle()
{
    for (int32_t n = 0; n < m_count * 8; n++) {
        int32_t a = int32_t(DS_RandomIntBelow(m_count));
        int32_t b = int32_t(DS_RandomIntBelow(m_count));
        if (a < 0 || a >= m_count) {
            DebugConsole->Output("ind1=%d", a);
            continue;
        }
        if (b < 0 || b >= m_count) {
            DebugConsole->Output("ind2=%d", b);
            continue;
        }
        ScriptValue t = m_items[a];
        m_items[a] = m_items[b];
        m_items[b] = t;
    }
}

// Empties the list but keeps its storage and capacity for reuse. Marked nested structures are only
// queued here and die in DS_SweepEnd.
void CDS_List::Clear()
{
    DS_SweepBegin(this);
    for (int32_t i = 0; i < m_count; i++) {
        // This must see the marks, so it comes before the next line strips the upper bits of the
        // kind.
        DS_SweepDestroyMarked(&m_items[i]);
        m_items[i].kind &= 0xFFFF;
        ScriptValue_SetUndefined(&m_items[i]);
    }
    m_count = 0;
    DS_SweepEnd();
}

void CDS_List::Assign(const CDS_List* source)
{
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    // Every slot of the old storage is released, so none is left holding a reference
    // beyond the copied capacity.
    int32_t oldCapacity = m_capacity;
    DS_ReleaseValues(m_items, 0, oldCapacity);
    // The block is never shrunk: when the source is smaller, the tail is zeroed and only the
    // recorded capacity drops.
    if (source->m_capacity > oldCapacity) DS_GrowValues(&m_items, source->m_capacity);
    for (int32_t i = 0; i < source->m_capacity; i++) Op_AssignValue(&m_items[i], &source->m_items[i]);
    for (int32_t i = source->m_capacity; i < oldCapacity; i++) SetZero(&m_items[i]);
    m_count = source->m_count;
    m_capacity = source->m_capacity;
}

// Exchanges storage without touching any item; the readers use it to install finished content in
// one step.
void CDS_List::Swap(CDS_List* other)
{
    std::swap(m_count, other->m_count);
    std::swap(m_capacity, other->m_capacity);
    std::swap(m_items, other->m_items);
}

void CDS_List::CollectObjectRoots(DS_ObjectVisitor visit, void* context)
{
    DS_VisitObjects(m_items, m_count, visit, context);
}

// ---- CDS_Stack ----

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const ScriptValue* value)
{
    if (m_count >= m_capacity) {
        DS_GrowValues(&m_items, int64_t(m_count) + 16);
        m_capacity = m_count + 16;
    }
    Op_AssignValue(&m_items[m_count++], value);
}

// The slot is not released, so the returned value stays readable until a later Push reuses or
// moves it, or Clear frees the storage.
ScriptValue* CDS_Stack::Pop()
{
    if (m_count <= 0) return nullptr;
    return &m_items[--m_count];
}

ScriptValue* CDS_Stack::Top() { return m_count > 0 ? &m_items[m_count - 1] : nullptr; }

// Releases by capacity and not by count, because popped slots above the count still hold their
// values.
void CDS_Stack::Clear()
{
    DS_ReleaseValues(m_items, 0, m_capacity);
    Memory_Free(m_items);
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void CDS_Stack::Assign(const CDS_Stack* source)
{
    if (source == this) return;
    Clear();
    if (!source || source->m_capacity <= 0) return;
    DS_GrowValues(&m_items, source->m_capacity);
    for (int32_t i = 0; i < source->m_capacity; i++) Op_AssignValue(&m_items[i], &source->m_items[i]);
    m_count = source->m_count;
    m_capacity = source->m_capacity;
}

void CDS_Stack::Swap(CDS_Stack* other)
{
    std::swap(m_count, other->m_count);
    std::swap(m_capacity, other->m_capacity);
    std::swap(m_items, other->m_items);
}

void CDS_Stack::CollectObjectRoots(DS_ObjectVisitor visit, void* context)
{
    DS_VisitObjects(m_items, m_count, visit, context);
}

// ---- CDS_Queue ----

CDS_Queue::~CDS_Queue()
{
    Clear();
    Memory_Free(m_items);
}

// The tail only moves forward; room before the head is won back in Dequeue, not here.
void CDS_Queue::Enqueue(const ScriptValue* value)
{
    if (m_tail >= m_capacity) {
        DS_GrowValues(&m_items, int64_t(m_tail) + 16);
        m_capacity = m_tail + 16;
    }
    Op_AssignValue(&m_items[m_tail++], value);
}

// Returns the slot just consumed, or null when the queue is empty. The value stays in place until
// a later Enqueue or Clear reaches it.
ScriptValue* CDS_Queue::Dequeue()
{
    if (m_head == m_tail) return nullptr;
    int32_t h = m_head++;
    // Compacts once more than 16 slots are consumed and they exceed half the tail. With head 17
    // and tail 20, items 17 to 19 move to 0 to 2 and the tail becomes 3. Since fewer slots are
    // refilled than were consumed, the result in slot 16 is not overwritten.
    if (m_head > 16 && m_head > m_tail / 2) {
        for (int32_t i = 0; i < m_tail - m_head; i++) Op_AssignValue(&m_items[i], &m_items[m_head + i]);
        m_tail -= m_head;
        m_head = 0;
    }
    return &m_items[h];
}

ScriptValue* CDS_Queue::Head() { return m_head == m_tail ? nullptr : &m_items[m_head]; }
ScriptValue* CDS_Queue::Tail() { return m_head == m_tail ? nullptr : &m_items[m_tail - 1]; }

void CDS_Queue::Clear()
{
    DS_ReleaseValues(m_items, 0, m_capacity);
    m_head = m_tail = 0;
    // The block is kept for the next growth to resize, or for the destructor to free; the zero
    // capacity sends the next Enqueue through DS_GrowValues.
    m_capacity = 0;
}

void CDS_Queue::Assign(const CDS_Queue* source)
{
    if (source == this) return;
    Clear();
    if (!source) return;
    if (source->m_capacity > 0) DS_GrowValues(&m_items, source->m_capacity);
    for (int32_t i = 0; i < source->m_capacity; i++) Op_AssignValue(&m_items[i], &source->m_items[i]);
    m_tail = source->m_tail;
    m_head = source->m_head;
    m_capacity = source->m_capacity;
}

void CDS_Queue::Swap(CDS_Queue* other)
{
    std::swap(m_tail, other->m_tail);
    std::swap(m_head, other->m_head);
    std::swap(m_capacity, other->m_capacity);
    std::swap(m_items, other->m_items);
}

void CDS_Queue::CollectObjectRoots(DS_ObjectVisitor visit, void* context)
{
    // The whole capacity is walked, because consumed slots before the head, and those left behind
    // by compaction, still hold values.
    DS_VisitObjects(m_items, m_capacity, visit, context);
}

// ---- CDS_Priority ----

CDS_Priority::~CDS_Priority() { Clear(); }

// Appends to two parallel arrays, where index i pairs a value with its priority. Nothing is kept
// sorted; the work is left to FindExtreme.
void CDS_Priority::Add(const ScriptValue* value, const ScriptValue* priority)
{
    if (m_count >= m_valueCapacity) {
        DS_GrowValues(&m_values, int64_t(m_count) + 16);
        DS_GrowValues(&m_priorities, int64_t(m_count) + 16);
        m_valueCapacity = m_priorityCapacity = m_count + 16;
    }
    Op_AssignValue(&m_values[m_count], value);
    Op_AssignValue(&m_priorities[m_count], priority);
    m_count++;
}

// A sign of 1 seeks the largest priority and -1 the smallest. The strict test keeps the earliest
// of equal priorities. Callers must rule out an empty queue, for which it would return 0.
int32_t CDS_Priority::FindExtreme(int32_t sign) const
{
    int32_t k = 0;
    for (int32_t i = 1; i < m_count; i++)
        if (DS_CompareValues(&m_priorities[i], &m_priorities[k], DS_Precision) * sign > 0) k = i;
    return k;
}

// Fills the gap with the last pair instead of shifting, so stored order is not preserved: removing
// index 0 of A, B, C leaves C, B.
void CDS_Priority::RemoveAt(int32_t k)
{
    ScriptValue_Release(&m_values[k]);
    ScriptValue_Release(&m_priorities[k]);
    int32_t last = m_count - 1;
    m_values[k] = m_values[last];
    m_priorities[k] = m_priorities[last];
    // The last pair's ownership has moved to k, so its old slots are zeroed and not released. This
    // also holds when k is itself the last index.
    SetZero(&m_values[last]);
    SetZero(&m_priorities[last]);
    m_count--;
}

void CDS_Priority::DeleteMax(ScriptValue* out)
{
    if (m_count == 0) {
        ScriptValue_SetReal(out, 0);
        return;
    }
    int32_t k = FindExtreme(1);
    // The value is copied out before RemoveAt releases its slot.
    Op_AssignValue(out, &m_values[k]);
    RemoveAt(k);
}

void CDS_Priority::DeleteMin(ScriptValue* out)
{
    if (m_count == 0) {
        ScriptValue_SetReal(out, 0);
        return;
    }
    int32_t k = FindExtreme(-1);
    Op_AssignValue(out, &m_values[k]);
    RemoveAt(k);
}

ScriptValue* CDS_Priority::FindMax() { return m_count ? &m_values[FindExtreme(1)] : nullptr; }
ScriptValue* CDS_Priority::FindMin() { return m_count ? &m_values[FindExtreme(-1)] : nullptr; }

// Returns the slot of the first equal value, which ChangePriority then writes through; with
// duplicates only that first one is affected.
ScriptValue* CDS_Priority::FindPriority(const ScriptValue* value)
{
    for (int32_t i = 0; i < m_count; i++)
        if (DS_CompareValues(&m_values[i], value, DS_Precision) == 0) return &m_priorities[i];
    return nullptr;
}

void CDS_Priority::ChangePriority(const ScriptValue* value, const ScriptValue* priority)
{
    ScriptValue* slot = FindPriority(value);
    if (slot) Op_AssignValue(slot, priority);
}

void CDS_Priority::DeleteValue(const ScriptValue* value)
{
    for (int32_t i = 0; i < m_count; i++) {
        if (DS_CompareValues(&m_values[i], value, DS_Precision) == 0) {
            RemoveAt(i);
            return;
        }
    }
}

void CDS_Priority::Clear()
{
    DS_ReleaseValues(m_values, 0, m_valueCapacity);
    DS_ReleaseValues(m_priorities, 0, m_priorityCapacity);
    Memory_Free(m_values);
    Memory_Free(m_priorities);
    m_values = m_priorities = nullptr;
    m_count = m_valueCapacity = m_priorityCapacity = 0;
}

void CDS_Priority::Assign(const CDS_Priority* source)
{
    if (source == this) return;
    Clear();
    if (!source) return;
    if (source->m_valueCapacity > 0) DS_GrowValues(&m_values, source->m_valueCapacity);
    if (source->m_priorityCapacity > 0) DS_GrowValues(&m_priorities, source->m_priorityCapacity);
    for (int32_t i = 0; i < source->m_valueCapacity; i++) Op_AssignValue(&m_values[i], &source->m_values[i]);
    for (int32_t i = 0; i < source->m_priorityCapacity; i++)
        Op_AssignValue(&m_priorities[i], &source->m_priorities[i]);
    m_count = source->m_count;
    m_valueCapacity = source->m_valueCapacity;
    m_priorityCapacity = source->m_priorityCapacity;
}

void CDS_Priority::Swap(CDS_Priority* other)
{
    std::swap(m_count, other->m_count);
    std::swap(m_valueCapacity, other->m_valueCapacity);
    std::swap(m_values, other->m_values);
    std::swap(m_priorityCapacity, other->m_priorityCapacity);
    std::swap(m_priorities, other->m_priorities);
}

void CDS_Priority::CollectObjectRoots(DS_ObjectVisitor visit, void* context)
{
    DS_VisitObjects(m_values, m_valueCapacity, visit, context);
    DS_VisitObjects(m_priorities, m_priorityCapacity, visit, context);
}
