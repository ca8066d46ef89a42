// The data-structure builtins: ds_exists and the precision, stacks, queues, lists, maps and
// priority queues, the services built on them, and the family's registrar.
#include "Files/Function/Function_Data_Structures.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures_Grid.h"
#include "Files/Support/DS_Runtime.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"

#include <cstring>

// Script calls name a structure by number: a builtin reads the id, finds the structure in the slot
// table of its kind, calls one method on it and copies the answer into result. An id that finds
// nothing is normally reported with this text and the work is skipped, which leaves result as it
// arrived unless the builtin set it beforehand. Map builtins hold the ds lock for their whole run,
// while the stack, queue, list and priority builtins here take none. The DS_ functions give C++
// code the same operations, many by building script arguments and calling the builtin. One table
// of names serves both registration and lookup.
const char* const DS_MISSING = "Data structure with index does not exist.";

namespace {
// The cast is unchecked, so T must be the class stored under that kind. Nothing is reported for an
// empty slot; the caller gets null.
template <typename T> T* At(int32_t kind, int32_t id) { return static_cast<T*>(DS_SlotGet(DS_GetTable(kind), id)); }

// Reports and then still returns null, so callers need just a null test and must not report again.
template <typename T> T* Checked(int32_t kind, int32_t id)
{
    T* structure = At<T>(kind, id);
    if (!structure) DS_ReportError(DS_MISSING);
    return structure;
}

// These five pair each class with its table kind in one place, which keeps a mismatched cast out
// of the builtins.
CDS_List* ListArg(int32_t id) { return Checked<CDS_List>(DS_TYPE_LIST, id); }
CDS_Map* MapArg(int32_t id) { return Checked<CDS_Map>(DS_TYPE_MAP, id); }
CDS_Stack* StackArg(int32_t id) { return Checked<CDS_Stack>(DS_TYPE_STACK, id); }
CDS_Queue* QueueArg(int32_t id) { return Checked<CDS_Queue>(DS_TYPE_QUEUE, id); }
CDS_Priority* PriorityArg(int32_t id) { return Checked<CDS_Priority>(DS_TYPE_PRIORITY, id); }

// A stored value copied out for a script, without the nested-structure marks.
void CopyPlain(ScriptValue* result, const ScriptValue* stored)
{
    Op_AssignValue(result, stored);
    // The marks sit in the top byte of the kind word, which this mask clears. Without it the
    // script would get a value that is_real and the other whole-word kind tests turn down.
    result->kind &= 0x00FFFFFF;
}

// Takes ownership of the text a Write method returned: the result gets its own string and the
// buffer is freed here, so callers must not use or free it afterwards.
void SetText(ScriptValue* result, char* text)
{
    ScriptValue_AssignString(result, text);
    Memory_Free(text);
}

// The flag is an optional third argument. The count is tested first, so args[2] is not read when
// the script left it out.
bool LegacyFlag(int32_t argc, ScriptValue* args) { return argc == 3 && DS_ArgInt32(args, 2) > 0; }

// Holds "DsMutex" for a map builtin's whole run.
struct DsLockScope {
    // The scopes nest: F_DsMapCreate, CreateMap and DS_NewMapSlot each take the lock on one
    // thread, so it has to allow re-entry. The destructor lets go on every early return.
    DsLockScope() { DS_Lock(); }
    ~DsLockScope() { DS_Unlock(); }
    // A copied scope would unlock a second time for a single lock.
    DsLockScope(const DsLockScope&) = delete;
    DsLockScope& operator=(const DsLockScope&) = delete;
};

// List and map destroy ignore a free slot inside the table; only an id outside it is reported.
void DestroyLenient(int32_t kind, int32_t id)
{
    DS_SlotTable* table = DS_GetTable(kind);
    // With a table of 4 slots, id 4 is reported, while id 2 is passed on even if it was destroyed
    // before.
    if (id < 0 || id >= table->count) {
        DS_ReportError(DS_MISSING);
        return;
    }
    DS_DestroySlot(kind, id);
}

template <typename T> int32_t CreateIn(int32_t kind)
{
    DS_SlotTable* table = DS_GetTable(kind);
    int32_t id = DS_TakeSlot(table);
    // The entries pointer is read after the slot is taken, so if taking it grew the table, the new
    // storage is written.
    table->entries[id] = new T();
    return id;
}
} // namespace

// ---- shared ----

void F_DsSetPrecision(DS_BUILTIN_ARGS) { DS_SetPrecision(DS_ArgReal(args, 0)); }

void F_DsExists(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), kind = DS_ArgInt32(args, 1);
    // The lock covers both the table lookup and the slot test. It is released by hand, so no
    // return may be added between the two calls.
    DS_Lock();
    DS_SlotTable* table = DS_GetTable(kind);
    // A kind with no table answers 0 like a missing structure and raises no error.
    bool exists = table && DS_SlotGet(table, id);
    DS_Unlock();
    ScriptValue_SetReal(result, exists ? 1.0 : 0.0);
}

// ---- stacks ----

int32_t DS_CreateStack() { return CreateIn<CDS_Stack>(DS_TYPE_STACK); }

void F_DsStackCreate(DS_BUILTIN_ARGS) { ScriptValue_SetReal(result, DS_CreateStack()); }

void F_DsStackDestroy(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    // Unlike list and map destroy, destroying the same stack twice is reported, because StackArg
    // finds the slot empty.
    if (StackArg(id)) DS_DestroySlot(DS_TYPE_STACK, id);
}

void F_DsStackClear(DS_BUILTIN_ARGS)
{
    if (CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0))) stack->Clear();
}

void F_DsStackCopy(DS_BUILTIN_ARGS)
{
    int32_t to = DS_ArgInt32(args, 0), from = DS_ArgInt32(args, 1);
    CDS_Stack* destination = StackArg(to);
    // The source is looked up once the destination is known to exist, so a call with two bad ids
    // reports one error.
    CDS_Stack* source = destination ? StackArg(from) : nullptr;
    if (source) destination->Assign(source);
}

void F_DsStackSize(DS_BUILTIN_ARGS)
{
    // When the stack is missing, result keeps what the caller put there; it is not set to 0.
    if (CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, stack->GetCount());
}

void F_DsStackEmpty(DS_BUILTIN_ARGS)
{
    if (CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, stack->IsEmpty() ? 1 : 0);
}

void F_DsStackPush(DS_BUILTIN_ARGS)
{
    if (argc < 2) {
        DS_ReportError(DS_MISSING);
        return;
    }
    // The values go in from left to right: a call with 1, 2 and 3 pushes 1 first, so 3 ends on
    // top.
    if (CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0)))
        for (int32_t i = 1; i < argc; i++) stack->Push(&args[i]);
}

void F_DsStackPop(DS_BUILTIN_ARGS)
{
    CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0));
    // An empty stack gives null and result is left alone, the same as for a missing stack, though
    // only the missing one is reported.
    if (ScriptValue* top = stack ? stack->Pop() : nullptr) Op_AssignValue(result, top);
}

void F_DsStackTop(DS_BUILTIN_ARGS)
{
    CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0));
    if (ScriptValue* top = stack ? stack->Top() : nullptr) Op_AssignValue(result, top);
}

// The returned text is a fresh buffer that SetText frees once the result has its copy.
void F_DsStackWrite(DS_BUILTIN_ARGS)
{
    if (CDS_Stack* stack = StackArg(DS_ArgInt32(args, 0))) SetText(result, stack->Write());
}

void F_DsStackRead(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    const char* text = DS_ArgString(args, 1);
    bool legacy = LegacyFlag(argc, args);
    if (CDS_Stack* stack = StackArg(id)) stack->Read(text, legacy);
}

// ---- queues ----

void F_DsQueueCreate(DS_BUILTIN_ARGS) { ScriptValue_SetReal(result, CreateIn<CDS_Queue>(DS_TYPE_QUEUE)); }

void F_DsQueueDestroy(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    if (QueueArg(id)) DS_DestroySlot(DS_TYPE_QUEUE, id);
}

void F_DsQueueClear(DS_BUILTIN_ARGS)
{
    if (CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0))) queue->Clear();
}

void F_DsQueueCopy(DS_BUILTIN_ARGS)
{
    int32_t to = DS_ArgInt32(args, 0), from = DS_ArgInt32(args, 1);
    CDS_Queue* destination = QueueArg(to);
    CDS_Queue* source = destination ? QueueArg(from) : nullptr;
    if (source) destination->Assign(source);
}

void F_DsQueueSize(DS_BUILTIN_ARGS)
{
    if (CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, queue->GetSize());
}

void F_DsQueueEmpty(DS_BUILTIN_ARGS)
{
    if (CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, queue->IsEmpty() ? 1 : 0);
}

void F_DsQueueEnqueue(DS_BUILTIN_ARGS)
{
    // A call without values returns quietly and doesn't look at the id, while ds_stack_push
    // reports an error in that case.
    if (argc < 2) return;
    if (CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0)))
        for (int32_t i = 1; i < argc; i++) queue->Enqueue(&args[i]);
}

// Dequeue takes the item out of the queue; head and tail below hand out a copy and leave the item
// in place. All three leave result untouched on an empty queue.
void F_DsQueueDequeue(DS_BUILTIN_ARGS)
{
    CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0));
    if (ScriptValue* oldest = queue ? queue->Dequeue() : nullptr) Op_AssignValue(result, oldest);
}

void F_DsQueueHead(DS_BUILTIN_ARGS)
{
    CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0));
    if (ScriptValue* head = queue ? queue->Head() : nullptr) Op_AssignValue(result, head);
}

void F_DsQueueTail(DS_BUILTIN_ARGS)
{
    CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0));
    if (ScriptValue* tail = queue ? queue->Tail() : nullptr) Op_AssignValue(result, tail);
}

void F_DsQueueWrite(DS_BUILTIN_ARGS)
{
    if (CDS_Queue* queue = QueueArg(DS_ArgInt32(args, 0))) SetText(result, queue->Write());
}

void F_DsQueueRead(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    const char* text = DS_ArgString(args, 1);
    bool legacy = LegacyFlag(argc, args);
    if (CDS_Queue* queue = QueueArg(id)) queue->Read(text, legacy);
}

// For C++ callers. A negative id is taken as no queue and ignored without an error. When nothing
// is dequeued, out is left as it was, so the caller should initialise it first.
void DS_QueueDequeue(int32_t id, ScriptValue* out)
{
    if (id < 0) return;
    // A zeroed value reads as a real, so filling in the number is enough to make an id argument.
    ScriptValue arg{};
    arg.real = id;
    F_DsQueueDequeue(out, nullptr, nullptr, 1, &arg);
}

int32_t DS_QueueSize(int32_t id)
{
    if (id < 0) return 0;
    ScriptValue arg{}, size{};
    arg.real = id;
    // Undefined is the sign that nothing was answered: F_DsQueueSize writes a real just when the
    // queue exists, so a kind that is still undefined gives 0 below.
    size.kind = VALUE_UNDEFINED;
    F_DsQueueSize(&size, nullptr, nullptr, 1, &arg);
    int32_t n = ScriptValue_Kind(&size) == VALUE_REAL ? int32_t(size.real) : 0;
    ScriptValue_Release(&size);
    return n;
}

// ---- lists ----

int32_t DS_NewListSlot() { return DS_TakeSlot(DS_GetTable(DS_TYPE_LIST)); }

// The slot is reserved first and filled afterwards. Code that calls DS_NewListSlot directly has to
// store a list in the slot itself.
int32_t DS_CreateList()
{
    int32_t id = DS_NewListSlot();
    DS_GetTable(DS_TYPE_LIST)->entries[id] = new CDS_List();
    return id;
}

// Reports an error for an unknown id as well as returning null, so it is not a quiet way to test
// whether a list exists.
CDS_List* DS_GetList(int32_t id) { return ListArg(id); }

void F_DsListCreate(DS_BUILTIN_ARGS) { ScriptValue_SetReal(result, DS_CreateList()); }

void F_DsListDestroy(DS_BUILTIN_ARGS) { DestroyLenient(DS_TYPE_LIST, DS_ArgInt32(args, 0)); }

void F_DsListClear(DS_BUILTIN_ARGS)
{
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0))) list->Clear();
}

void F_DsListCopy(DS_BUILTIN_ARGS)
{
    int32_t to = DS_ArgInt32(args, 0), from = DS_ArgInt32(args, 1);
    CDS_List* destination = ListArg(to);
    CDS_List* source = destination ? ListArg(from) : nullptr;
    if (source) destination->Assign(source);
}

void F_DsListSize(DS_BUILTIN_ARGS)
{
    // A missing list answers 0 here, in contrast to the stack and queue sizes, which leave result
    // alone.
    ScriptValue_SetReal(result, 0);
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, list->GetCount());
}

void F_DsListEmpty(DS_BUILTIN_ARGS)
{
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, list->IsEmpty() ? 1 : 0);
}

void F_DsListAdd(DS_BUILTIN_ARGS)
{
    if (argc < 2) {
        DS_ReportError(DS_MISSING);
        return;
    }
    // Values are appended in argument order, so one call with several values matches the same
    // number of single calls.
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0)))
        for (int32_t i = 1; i < argc; i++) list->Add(&args[i]);
}

void F_DsListInsert(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    if (CDS_List* list = ListArg(id)) list->Insert(position, &args[2]);
}

void F_DsListReplace(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    if (CDS_List* list = ListArg(id)) list->Replace(position, &args[2]);
}

void F_DsListDelete(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    if (CDS_List* list = ListArg(id)) list->Delete(position);
}

void F_DsListFindIndex(DS_BUILTIN_ARGS)
{
    // The value to search for is passed by address and compared inside the list; the answer is
    // whatever FindIndex returns.
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, list->FindIndex(&args[1]));
}

void F_DsListFindValue(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    CDS_List* list = ListArg(id);
    // A position without an item leaves result untouched. Nested ids come back as plain numbers
    // because CopyPlain drops their marks.
    if (ScriptValue* item = list ? list->GetItem(position) : nullptr) CopyPlain(result, item);
}

namespace {
// Marks a stored number as the id of a nested list or map. The item in the list is changed in
// place, while the script gets a copy without the mark, or -1 if the list or the item is missing.
void MarkItem(ScriptValue* result, ScriptValue* args, uint32_t mark)
{
    ScriptValue_SetReal(result, -1);
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    CDS_List* list = ListArg(id);
    ScriptValue* item = list ? list->GetItem(position) : nullptr;
    if (!item) return;
    item->kind |= mark;
    CopyPlain(result, item);
}
} // namespace

void F_DsListMarkAsList(DS_BUILTIN_ARGS) { MarkItem(result, args, VALUE_MARK_LIST); }
void F_DsListMarkAsMap(DS_BUILTIN_ARGS) { MarkItem(result, args, VALUE_MARK_MAP); }

void F_DsListSort(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    bool ascending = DS_ArgBool(args, 1);
    if (CDS_List* list = ListArg(id)) list->Sort(ascending);
}

void F_DsListShuffle(DS_BUILTIN_ARGS)
{
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0))) list->Shuffle();
}

void F_DsListWrite(DS_BUILTIN_ARGS)
{
    if (CDS_List* list = ListArg(DS_ArgInt32(args, 0))) SetText(result, list->Write());
}

void F_DsListRead(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    const char* text = DS_ArgString(args, 1);
    bool legacy = LegacyFlag(argc, args);
    CDS_List* list = ListArg(id);
    // Without a text the list keeps its contents.
    if (list && text) list->Read(text, legacy);
}

void F_DsListSet(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    CDS_List* list = ListArg(id);
    if (!list) return;
    // A negative position goes to the debug console and not through DS_ReportError, and the list
    // is left unchanged.
    if (position < 0) {
        DebugConsole->Output("LIST %d index is negative (%d)\n", id, position);
        return;
    }
    list->Set(position, &args[2]);
}

void F_DsListSetPost(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    // The result is handed to Set itself, because the earlier value has to be fetched before the
    // store replaces it.
    if (CDS_List* list = ListArg(id)) list->Set(position, &args[2], result);
}

void F_DsListSetPre(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), position = DS_ArgInt32(args, 1);
    CDS_List* list = ListArg(id);
    if (!list) return;
    list->Set(position, &args[2]);
    // Read back from the list after the store, so the script sees what the list now holds. If
    // there is no item at that position, result stays as it was.
    if (ScriptValue* item = list->GetItem(position)) Op_AssignValue(result, item);
}

// Sets the kind explicitly, since a zeroed value would count as a real and the integer bits would
// be read as a double.
void DS_ListAddInt64(int32_t id, int64_t value)
{
    ScriptValue item{};
    item.i64 = value;
    item.kind = VALUE_INT64;
    if (CDS_List* list = ListArg(id)) list->Add(&item);
}

void F_DsMapAdd(DS_BUILTIN_ARGS);

// Appends the map id as a plain number, then marks that last item as a map through the builtin.
// With 2 items before the call the count becomes 3, and position 2 gets the mark. The map id is
// not checked here.
void DS_ListAddMap(int32_t listId, int32_t mapId)
{
    ScriptValue item{};
    item.real = mapId;
    CDS_List* list = ListArg(listId);
    if (!list) return;
    list->Add(&item);
    ScriptValue args[2]{};
    args[0].real = listId;
    // The item just added is the last one. Any change to the list between the add and this line
    // would put the mark on the wrong item.
    args[1].real = list->GetCount() - 1;
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    F_DsListMarkAsMap(&result, nullptr, nullptr, 2, args);
    ScriptValue_Release(&result);
}

void DS_ListClearByIndex(int32_t id)
{
    if (CDS_List* list = ListArg(id)) list->Clear();
}

// ---- maps ----

int32_t DS_NewMapSlot()
{
    // The lock ends when this returns, so a caller that goes on to fill the slot should already
    // hold it, as CreateMap does.
    DsLockScope lock;
    return DS_TakeSlot(DS_GetTable(DS_TYPE_MAP));
}

namespace {
int32_t CreateMap(int32_t buckets)
{
    // Held from taking the slot until the map is stored in it, so other users of the lock never
    // see the slot taken but empty.
    DsLockScope lock;
    int32_t id = DS_NewMapSlot();
    // A count of 0 picks the map's own default size. Other counts must already be powers of two,
    // which BucketCount takes care of.
    DS_GetTable(DS_TYPE_MAP)->entries[id] = buckets > 0 ? new CDS_Map(buckets) : new CDS_Map();
    return id;
}

// The bucket mask needs a power of two: other counts round up; none below 1 or above 2^20.
int32_t BucketCount(int32_t asked)
{
    // Zero and negative requests are treated as a wish for the default of 256.
    if (asked <= 0) return 256;
    int32_t n = 1;
    while (n < asked && n < (1 << 20)) n <<= 1;
    // 100 gives 128, 64 stays 64 and 1 stays 1. A request for 2000000 stops at 1048576, which also
    // keeps the shift from overflowing.
    return n;
}
} // namespace

double DS_CreateMap() { return CreateMap(0); }

void F_DsMapCreate(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    // Exactly one argument is taken as the wanted bucket count. Any other argument count passes 0
    // and gets the default map.
    int32_t buckets = argc == 1 ? BucketCount(DS_ArgInt32(args, 0)) : 0;
    ScriptValue_SetReal(result, CreateMap(buckets));
}

void F_DsMapDestroy(DS_BUILTIN_ARGS)
{
    // Lookup and removal happen under one lock, so another thread using the lock can't find the
    // map halfway through its destruction.
    DsLockScope lock;
    DestroyLenient(DS_TYPE_MAP, DS_ArgInt32(args, 0));
}

void F_DsMapClear(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) map->Clear();
}

void F_DsMapCopy(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    int32_t to = DS_ArgInt32(args, 0), from = DS_ArgInt32(args, 1);
    CDS_Map* destination = MapArg(to);
    CDS_Map* source = destination ? MapArg(from) : nullptr;
    if (source) destination->Assign(source);
}

void F_DsMapSize(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, map->GetCount());
}

void F_DsMapEmpty(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, map->IsEmpty() ? 1 : 0);
}

void F_DsMapAdd(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    // The answer is 0 for a missing map as well as for an add that the map refused; 1 means the
    // pair was stored.
    ScriptValue_SetReal(result, 0);
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, map->Add(&args[1], &args[2]) ? 1 : 0);
}

namespace {
// ds_map_add_list and ds_map_add_map: the value must be a plain unmarked real naming a live
// structure of the kind; it is stored as a real carrying the mark.
void AddNested(ScriptValue* result, ScriptValue* args, int32_t kind, uint32_t mark, const char* invalid)
{
    DsLockScope lock;
    ScriptValue_SetReal(result, 0);
    CDS_Map* map = MapArg(DS_ArgInt32(args, 0));
    if (!map) return;
    const ScriptValue* value = &args[2];
    // The kind is tested before the number is read, and the range before the cast, as casting a
    // double outside int32 is undefined. The bounds allow fractions that truncate into range:
    // 2147483647.5 becomes 2147483647, while 2147483648 fails. NaN fails both comparisons.
    bool valid = value->kind == VALUE_REAL && value->real > -2147483649.0 && value->real < 2147483648.0 &&
                 DS_SlotGet(DS_GetTable(kind), int32_t(value->real));
    if (!valid) {
        DS_ReportError(invalid);
        return;
    }
    ScriptValue marked = *value;
    // The mark replaces the whole kind word. That works because the value is known to be a real,
    // whose kind number is 0. A real owns no memory, so the copy needs no release.
    marked.kind = mark;
    ScriptValue_SetReal(result, map->Add(&args[1], &marked) ? 1 : 0);
}

void ReplaceNested(ScriptValue* result, ScriptValue* args, int32_t kind, uint32_t mark, const char* invalid)
{
    DsLockScope lock;
    ScriptValue_SetReal(result, 0);
    int32_t id = DS_ArgInt32(args, 0);
    CDS_Map* map = MapArg(id);
    if (!map) return;
    int32_t nested = DS_ArgInt32(args, 2);
    // Stops a map from being stored as its own nested map, which would make a structure that
    // contains itself. Lists have ids of their own, so an equal number there means nothing.
    if (kind == DS_TYPE_MAP && nested == id) {
        DS_ReportError("Unable to use same map for replace");
        return;
    }
    if (!DS_SlotGet(DS_GetTable(kind), nested)) {
        DS_ReportError(invalid);
        return;
    }
    ScriptValue marked;
    Op_CopyValue(&marked, &args[2]);
    // The top four bits are cleared before the mark is added, so a mark the argument already had
    // doesn't mix with the new one. The lower kind bits stay, unlike in AddNested.
    marked.kind = (marked.kind & 0x0FFFFFFF) | mark;
    ScriptValue_SetReal(result, map->Replace(&args[1], &marked) ? 1 : 0);
    // The local copy is released after the replace, so the map must not depend on it staying
    // alive.
    ScriptValue_Release(&marked);
}
} // namespace

void F_DsMapAddList(DS_BUILTIN_ARGS)
{
    AddNested(result, args, DS_TYPE_LIST, VALUE_MARK_LIST, "Invalid list index for value");
}

void F_DsMapAddMap(DS_BUILTIN_ARGS) { AddNested(result, args, DS_TYPE_MAP, VALUE_MARK_MAP, "Invalid map index for value"); }

void F_DsMapReplace(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    ScriptValue_SetReal(result, 0);
    // Answers 1 when the map reports a replacement and 0 otherwise, including when the map doesn't
    // exist.
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0)))
        ScriptValue_SetReal(result, map->Replace(&args[1], &args[2]) ? 1 : 0);
}

void F_DsMapReplaceList(DS_BUILTIN_ARGS)
{
    ReplaceNested(result, args, DS_TYPE_LIST, VALUE_MARK_LIST, "Invalid list index for value");
}

void F_DsMapReplaceMap(DS_BUILTIN_ARGS)
{
    ReplaceNested(result, args, DS_TYPE_MAP, VALUE_MARK_MAP, "Invalid map index for value");
}

void F_DsMapSet(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    // Writes no result: unlike add and replace, set gives the script no sign of success.
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) map->Set(&args[1], &args[2]);
}

void F_DsMapSetPost(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    // The map gets result to fill while it stores, so the lookup of the old value and the store
    // fall under the same lock.
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) map->Set(&args[1], &args[2], result);
}

void F_DsMapSetPre(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    // The result is the new value even if the map turns out to be missing, because it is assigned
    // before the lookup.
    Op_AssignValue(result, &args[2]);
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) map->Set(&args[1], &args[2]);
}

void F_DsMapDelete(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) map->Delete(&args[1]);
}

void F_DsMapExists(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, map->Exists(&args[1]) ? 1 : 0);
}

void F_DsMapFindValue(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    CDS_Map* map = MapArg(DS_ArgInt32(args, 0));
    // The entry belongs to the map, so its value is copied out while the lock is still held. An
    // unknown key leaves result untouched, which lets a script tell it apart from a stored value.
    if (DSMapEntry* entry = map ? map->Find(&args[1]) : nullptr) CopyPlain(result, &entry->value);
}

void F_DsMapFindPrevious(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    CDS_Map* map = MapArg(DS_ArgInt32(args, 0));
    // Answers with a key, not a value. At the start of the map there is no entry and result stays
    // as it came.
    if (DSMapEntry* entry = map ? map->FindPrevious(&args[1]) : nullptr) CopyPlain(result, &entry->key);
}

void F_DsMapFindNext(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    CDS_Map* map = MapArg(DS_ArgInt32(args, 0));
    // Together with find_first this walks the map: each key returned is passed back in to get the
    // next, until no entry is found and result is left alone.
    if (DSMapEntry* entry = map ? map->FindNext(&args[1]) : nullptr) CopyPlain(result, &entry->key);
}

void F_DsMapFindFirst(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    CDS_Map* map = MapArg(DS_ArgInt32(args, 0));
    if (DSMapEntry* entry = map ? map->FindFirst() : nullptr) CopyPlain(result, &entry->key);
}

void F_DsMapFindLast(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    CDS_Map* map = MapArg(DS_ArgInt32(args, 0));
    if (DSMapEntry* entry = map ? map->FindLast() : nullptr) CopyPlain(result, &entry->key);
}

void F_DsMapWrite(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    // The text is built and copied under the lock, so it shows the map at one moment.
    if (CDS_Map* map = MapArg(DS_ArgInt32(args, 0))) SetText(result, map->Write());
}

void F_DsMapRead(DS_BUILTIN_ARGS)
{
    DsLockScope lock;
    int32_t id = DS_ArgInt32(args, 0);
    const char* text = DS_ArgString(args, 1);
    bool legacy = LegacyFlag(argc, args);
    if (CDS_Map* map = MapArg(id)) map->Read(text, legacy);
}

namespace {
// Runs the ds_map_add builtin for C++ callers. The key string is made and released here. The value
// is a plain struct copy that still belongs to the caller, so it isn't released here.
void CallMapAdd(int32_t id, const char* key, const ScriptValue* value)
{
    ScriptValue args[3]{};
    args[0].real = id;
    ScriptValue_InitString(&args[1], key);
    args[2] = *value;
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    F_DsMapAdd(&result, nullptr, nullptr, 3, args);
    ScriptValue_Release(&args[1]);
}
} // namespace

// No kind is set because a zeroed value is already a real.
void DS_MapAddReal(int32_t id, const char* key, double value)
{
    ScriptValue v{};
    v.real = value;
    CallMapAdd(id, key, &v);
}

// Each int32 fits exactly in a double, so nothing is lost by storing it as a real.
void DS_MapAddInt(int32_t id, const char* key, int32_t value) { DS_MapAddReal(id, key, double(value)); }

// Keeps the integer kind, because a double can't hold every int64: 9007199254740993 would turn
// into 9007199254740992.
void DS_MapAddInt64(int32_t id, const char* key, int64_t value)
{
    ScriptValue v{};
    v.i64 = value;
    v.kind = VALUE_INT64;
    CallMapAdd(id, key, &v);
}

void DS_MapAddString(int32_t id, const char* key, const char* text)
{
    ScriptValue v{};
    ScriptValue_InitString(&v, text);
    CallMapAdd(id, key, &v);
    // The caller's side of the agreement with CallMapAdd, which leaves the value alone: the string
    // made here is released here.
    ScriptValue_Release(&v);
}

// Goes through ds_map_add_list, so the list must already exist, and the entry is marked as a
// nested list. With a plain DS_MapAddInt the id would be stored as an ordinary number.
void DS_MapAddList(int32_t id, const char* key, int32_t listId)
{
    ScriptValue args[3]{};
    args[0].real = id;
    ScriptValue_InitString(&args[1], key);
    args[2].real = listId;
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    F_DsMapAddList(&result, nullptr, nullptr, 3, args);
    ScriptValue_Release(&args[1]);
}

void DS_MapClearByIndex(int32_t id)
{
    ScriptValue arg{}, result{};
    arg.real = id;
    result.kind = VALUE_UNDEFINED;
    F_DsMapClear(&result, nullptr, nullptr, 1, &arg);
}

// Has the leniency of ds_map_destroy: calling it again for a slot that is already free is ignored.
void DS_MapDestroyByIndex(int32_t id)
{
    ScriptValue arg{}, result{};
    arg.real = id;
    result.kind = VALUE_UNDEFINED;
    F_DsMapDestroy(&result, nullptr, nullptr, 1, &arg);
}

// Returns success to the caller and reports no script error: At is used in place of MapArg, so a
// missing map just gives false.
bool DS_MapAddStringLocked(int32_t id, const char* key, const char* text)
{
    DsLockScope lock;
    CDS_Map* map = At<CDS_Map>(DS_TYPE_MAP, id);
    // The text must not reach AddRealOrString as null, since a null text is how the function below
    // asks for a number to be stored.
    return map && map->AddRealOrString(key, 0, text ? text : "");
}

bool DS_MapAddRealLocked(int32_t id, const char* key, double value)
{
    DsLockScope lock;
    CDS_Map* map = At<CDS_Map>(DS_TYPE_MAP, id);
    return map && map->AddRealOrString(key, value, nullptr);
}

// ---- priority queues ----

void F_DsPriorityCreate(DS_BUILTIN_ARGS) { ScriptValue_SetReal(result, CreateIn<CDS_Priority>(DS_TYPE_PRIORITY)); }

void F_DsPriorityDestroy(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    // As with stacks, a second destroy of the same id is reported.
    if (PriorityArg(id)) DS_DestroySlot(DS_TYPE_PRIORITY, id);
}

void F_DsPriorityClear(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) queue->Clear();
}

void F_DsPriorityCopy(DS_BUILTIN_ARGS)
{
    int32_t to = DS_ArgInt32(args, 0), from = DS_ArgInt32(args, 1);
    CDS_Priority* destination = PriorityArg(to);
    CDS_Priority* source = destination ? PriorityArg(from) : nullptr;
    if (source) destination->Assign(source);
}

void F_DsPrioritySize(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, queue->GetCount());
}

void F_DsPriorityEmpty(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0)))
        ScriptValue_SetReal(result, queue->IsEmpty() ? 1 : 0);
}

void F_DsPriorityAdd(DS_BUILTIN_ARGS)
{
    // The value comes first and its priority second; changing a priority uses the same order.
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) queue->Add(&args[1], &args[2]);
}

void F_DsPriorityChangePriority(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) queue->ChangePriority(&args[1], &args[2]);
}

void F_DsPriorityFindPriority(DS_BUILTIN_ARGS)
{
    CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0));
    // A value that is not in the queue gives null and leaves result as it was.
    if (ScriptValue* priority = queue ? queue->FindPriority(&args[1]) : nullptr) Op_AssignValue(result, priority);
}

void F_DsPriorityDeleteValue(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) queue->DeleteValue(&args[1]);
}

void F_DsPriorityDeleteMin(DS_BUILTIN_ARGS)
{
    // Removal hands the value over through result, because the entry is gone afterwards. FindMin
    // and FindMax can return a pointer, as their entry stays in the queue.
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) queue->DeleteMin(result);
}

void F_DsPriorityFindMin(DS_BUILTIN_ARGS)
{
    CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0));
    if (ScriptValue* value = queue ? queue->FindMin() : nullptr) Op_AssignValue(result, value);
}

void F_DsPriorityDeleteMax(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) queue->DeleteMax(result);
}

void F_DsPriorityFindMax(DS_BUILTIN_ARGS)
{
    CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0));
    if (ScriptValue* value = queue ? queue->FindMax() : nullptr) Op_AssignValue(result, value);
}

void F_DsPriorityWrite(DS_BUILTIN_ARGS)
{
    if (CDS_Priority* queue = PriorityArg(DS_ArgInt32(args, 0))) SetText(result, queue->Write());
}

void F_DsPriorityRead(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    const char* text = DS_ArgString(args, 1);
    // Here the third argument is read as a bool, where the other read builtins use LegacyFlag and
    // ask for a number above 0.
    bool legacy = argc == 3 && DS_ArgBool(args, 2);
    if (CDS_Priority* queue = PriorityArg(id)) queue->Read(text, legacy);
}

// ---- tables for the collector ----

namespace {
// Gives out the table's own array and not a copy, without taking the lock. Pointer and count fit
// together only until the table next changes, so callers should use them at once and never free
// the array.
void** TableOf(int32_t kind, int32_t* count)
{
    DS_SlotTable* table = DS_GetTable(kind);
    *count = table->count;
    return table->entries;
}
} // namespace

void** DS_GetGridTable(int32_t* count) { return TableOf(DS_TYPE_GRID, count); }
void** DS_GetPriorityTable(int32_t* count) { return TableOf(DS_TYPE_PRIORITY, count); }
void** DS_GetQueueTable(int32_t* count) { return TableOf(DS_TYPE_QUEUE, count); }
void** DS_GetStackTable(int32_t* count) { return TableOf(DS_TYPE_STACK, count); }

// ---- registration ----

namespace {
// A new builtin needs one row here and is then both registered and found by name. A count of -1
// marks the calls that take any number of values; those implementations check argc themselves.
const DS_BuiltinEntry kBuiltins[] = {
    {"ds_set_precision", F_DsSetPrecision, 1},
    {"ds_exists", F_DsExists, 2},
    {"ds_stack_create", F_DsStackCreate, 0},
    {"ds_stack_destroy", F_DsStackDestroy, 1},
    {"ds_stack_clear", F_DsStackClear, 1},
    {"ds_stack_copy", F_DsStackCopy, 2},
    {"ds_stack_size", F_DsStackSize, 1},
    {"ds_stack_empty", F_DsStackEmpty, 1},
    {"ds_stack_push", F_DsStackPush, -1},
    {"ds_stack_pop", F_DsStackPop, 1},
    {"ds_stack_top", F_DsStackTop, 1},
    {"ds_stack_write", F_DsStackWrite, 1},
    {"ds_stack_read", F_DsStackRead, 2},
    {"ds_queue_create", F_DsQueueCreate, 0},
    {"ds_queue_destroy", F_DsQueueDestroy, 1},
    {"ds_queue_clear", F_DsQueueClear, 1},
    {"ds_queue_copy", F_DsQueueCopy, 2},
    {"ds_queue_size", F_DsQueueSize, 1},
    {"ds_queue_empty", F_DsQueueEmpty, 1},
    {"ds_queue_enqueue", F_DsQueueEnqueue, -1},
    {"ds_queue_dequeue", F_DsQueueDequeue, 1},
    {"ds_queue_head", F_DsQueueHead, 1},
    {"ds_queue_tail", F_DsQueueTail, 1},
    {"ds_queue_write", F_DsQueueWrite, 1},
    {"ds_queue_read", F_DsQueueRead, 2},
    {"ds_list_create", F_DsListCreate, 0},
    {"ds_list_destroy", F_DsListDestroy, 1},
    {"ds_list_clear", F_DsListClear, 1},
    {"ds_list_copy", F_DsListCopy, 2},
    {"ds_list_size", F_DsListSize, 1},
    {"ds_list_empty", F_DsListEmpty, 1},
    {"ds_list_add", F_DsListAdd, -1},
    {"ds_list_insert", F_DsListInsert, 3},
    {"ds_list_replace", F_DsListReplace, 3},
    {"ds_list_delete", F_DsListDelete, 2},
    {"ds_list_find_index", F_DsListFindIndex, 2},
    {"ds_list_find_value", F_DsListFindValue, 2},
    {"ds_list_mark_as_list", F_DsListMarkAsList, 2},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2},
    {"ds_list_sort", F_DsListSort, 2},
    {"ds_list_shuffle", F_DsListShuffle, 1},
    {"ds_list_write", F_DsListWrite, 1},
    {"ds_list_read", F_DsListRead, 2},
    {"ds_list_set", F_DsListSet, 3},
    {"ds_list_set_post", F_DsListSetPost, 3},
    {"ds_list_set_pre", F_DsListSetPre, 3},
    {"ds_map_create", F_DsMapCreate, 0},
    {"ds_map_destroy", F_DsMapDestroy, 1},
    {"ds_map_clear", F_DsMapClear, 1},
    {"ds_map_copy", F_DsMapCopy, 2},
    {"ds_map_size", F_DsMapSize, 1},
    {"ds_map_empty", F_DsMapEmpty, 1},
    {"ds_map_add", F_DsMapAdd, 3},
    {"ds_map_set", F_DsMapSet, 3},
    {"ds_map_set_pre", F_DsMapSetPre, 3},
    {"ds_map_set_post", F_DsMapSetPost, 3},
    {"ds_map_add_list", F_DsMapAddList, 3},
    {"ds_map_add_map", F_DsMapAddMap, 3},
    {"ds_map_replace", F_DsMapReplace, 3},
    {"ds_map_replace_list", F_DsMapReplaceList, 3},
    {"ds_map_replace_map", F_DsMapReplaceMap, 3},
    {"ds_map_delete", F_DsMapDelete, 2},
    {"ds_map_exists", F_DsMapExists, 2},
    {"ds_map_find_value", F_DsMapFindValue, 2},
    {"ds_map_find_previous", F_DsMapFindPrevious, 2},
    {"ds_map_find_next", F_DsMapFindNext, 2},
    {"ds_map_find_first", F_DsMapFindFirst, 1},
    {"ds_map_find_last", F_DsMapFindLast, 1},
    {"ds_map_write", F_DsMapWrite, 1},
    {"ds_map_read", F_DsMapRead, 2},
    {"ds_map_secure_save", F_DsMapSecureSave, 2},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2},
    {"ds_priority_create", F_DsPriorityCreate, 0},
    {"ds_priority_destroy", F_DsPriorityDestroy, 1},
    {"ds_priority_clear", F_DsPriorityClear, 1},
    {"ds_priority_copy", F_DsPriorityCopy, 2},
    {"ds_priority_size", F_DsPrioritySize, 1},
    {"ds_priority_empty", F_DsPriorityEmpty, 1},
    {"ds_priority_add", F_DsPriorityAdd, 3},
    {"ds_priority_change_priority", F_DsPriorityChangePriority, 3},
    {"ds_priority_find_priority", F_DsPriorityFindPriority, 2},
    {"ds_priority_delete_value", F_DsPriorityDeleteValue, 2},
    {"ds_priority_delete_min", F_DsPriorityDeleteMin, 1},
    {"ds_priority_find_min", F_DsPriorityFindMin, 1},
    {"ds_priority_delete_max", F_DsPriorityDeleteMax, 1},
    {"ds_priority_find_max", F_DsPriorityFindMax, 1},
    {"ds_priority_write", F_DsPriorityWrite, 1},
    {"ds_priority_read", F_DsPriorityRead, 2},
    {"ds_grid_create", F_DsGridCreate, 2},
    {"ds_grid_destroy", F_DsGridDestroy, 1},
    {"ds_grid_copy", F_DsGridCopy, 2},
    {"ds_grid_resize", F_DsGridResize, 3},
    {"ds_grid_width", F_DsGridWidth, 1},
    {"ds_grid_height", F_DsGridHeight, 1},
    {"ds_grid_clear", F_DsGridClear, 2},
    {"ds_grid_set", F_DsGridSet, 4},
    {"ds_grid_set_pre", F_DsGridSetPre, 4},
    {"ds_grid_set_post", F_DsGridSetPost, 4},
    {"ds_grid_add", F_DsGridAdd, 4},
    {"ds_grid_multiply", F_DsGridMultiply, 4},
    {"ds_grid_set_region", F_DsGridSetRegion, 6},
    {"ds_grid_add_region", F_DsGridAddRegion, 6},
    {"ds_grid_multiply_region", F_DsGridMultiplyRegion, 6},
    {"ds_grid_set_disk", F_DsGridSetDisk, 5},
    {"ds_grid_add_disk", F_DsGridAddDisk, 5},
    {"ds_grid_multiply_disk", F_DsGridMultiplyDisk, 5},
    {"ds_grid_set_grid_region", F_DsGridSetGridRegion, 8},
    {"ds_grid_add_grid_region", F_DsGridAddGridRegion, 8},
    {"ds_grid_multiply_grid_region", F_DsGridMultiplyGridRegion, 8},
    {"ds_grid_get", F_DsGridGet, 3},
    {"ds_grid_get_sum", F_DsGridGetSum, 5},
    {"ds_grid_get_max", F_DsGridGetMax, 5},
    {"ds_grid_get_min", F_DsGridGetMin, 5},
    {"ds_grid_get_mean", F_DsGridGetMean, 5},
    {"ds_grid_get_disk_sum", F_DsGridGetDiskSum, 4},
    {"ds_grid_get_disk_max", F_DsGridGetDiskMax, 4},
    {"ds_grid_get_disk_min", F_DsGridGetDiskMin, 4},
    {"ds_grid_get_disk_mean", F_DsGridGetDiskMean, 4},
    {"ds_grid_value_exists", F_DsGridValueExists, 6},
    {"ds_grid_value_x", F_DsGridValueX, 6},
    {"ds_grid_value_y", F_DsGridValueY, 6},
    {"ds_grid_value_disk_exists", F_DsGridValueDiskExists, 5},
    {"ds_grid_value_disk_x", F_DsGridValueDiskX, 5},
    {"ds_grid_value_disk_y", F_DsGridValueDiskY, 5},
    {"ds_grid_shuffle", F_DsGridShuffle, 1},
    {"ds_grid_write", F_DsGridWrite, 1},
    {"ds_grid_read", F_DsGridRead, 2},
    {"ds_grid_sort", F_DsGridSort, 3},
};
} // namespace

const DS_BuiltinEntry* DS_GetBuiltins(int32_t* count)
{
    *count = int32_t(sizeof kBuiltins / sizeof kBuiltins[0]);
    // The table is static, so the pointer stays valid for the whole run and must not be freed.
    return kBuiltins;
}

// A linear search with an exact, case-sensitive comparison, so keep the pointer if it is needed
// often. Unknown names give null, and name itself must not be null.
BuiltinFunction DS_FindBuiltin(const char* name)
{
    for (const DS_BuiltinEntry& entry : kBuiltins)
        if (std::strcmp(entry.name, name) == 0) return entry.implementation;
    return nullptr;
}

void Function_RegisterDS()
{
    for (const DS_BuiltinEntry& entry : kBuiltins) Function_Add(entry.name, entry.implementation, entry.argumentCount, true);
}

// Switches the two grid accessors between their checked and unchecked versions, together with the
// flag. Call it after Function_RegisterDS, which registers the checked pair from the table.
// DS_FindBuiltin still answers with the checked pair, as the table itself doesn't change.
void Function_SwapGridAccessors(bool checks)
{
    g_DsRuntimeChecks = checks;
    Function_ReplaceImpl("ds_grid_set", checks ? F_DsGridSet : F_DsGridSetUnchecked);
    Function_ReplaceImpl("ds_grid_get", checks ? F_DsGridGet : F_DsGridGetUnchecked);
}
