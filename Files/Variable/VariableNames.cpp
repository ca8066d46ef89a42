// The registry of variable names: global, instance and script-local names and the map
// from names to slot ids that the object runtime, the bytecode and the debugger use.
#include "Files/Variable/Variable.h"

#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Object/Instance.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <atomic>
#include <cstring>

bool g_VariableOldFormat = false;

namespace {
const char* const kSource = "Files\\Variable\\Variable_Names";
const char* const kUnknown = "<unknown variable>";

struct NameList {
    int32_t capacity = 0;
    int32_t used = 0;
    char** items = nullptr;
};

struct LocalNames {
    char* scriptName;
    int32_t count;
    char** names;
};

NameList g_globalNames;
// Instance names point at the copies that g_mapKeys owns: every one of them is a key
// of the name map as well.
NameList g_instanceNames;
NameList g_mapKeys;
NameList g_oldFormatNames;
CHashMapStr* g_nameMap = nullptr;
LocalNames* g_locals = nullptr;
int32_t g_localCount = 0;
// The highest local-variable count of the data file: every bytecode call's locals object
// is made with this many slots.
int32_t g_localSlotCount = 0;

// The last names the map answered, by the address of the text asked with: a name the code
// asks with again (a constant of the bytecode or the library) is found without hashing it.
// An entry holds only while the map has taken no name since (the generation, which every
// name taken and every new map changes), and while the text at that address is still the
// map's key.
struct CachedName {
    const char* asked;
    const char* key;
    int32_t id;
    uint32_t generation;
};
constexpr uint32_t kCachedNames = 64;
thread_local CachedName t_cachedNames[kCachedNames];
std::atomic<uint32_t> g_nameMapGeneration{1};

void ForgetCachedNames() { g_nameMapGeneration.fetch_add(1, std::memory_order_relaxed); }

// Out of line, so that a name found in the cache saves no registers for the map's search.
__attribute__((noinline)) int32_t FindAndRemember(const char* name, CachedName* cached, uint32_t generation)
{
    int position = g_nameMap->Find(name);
    if (position < 0) return -1;
    const CHashMapStr::Entry& entry = g_nameMap->At(position);
    *cached = CachedName{name, entry.key, int32_t(entry.value), generation};
    return cached->id;
}

char* Copy(const char* text)
{
    size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(uint32_t(size), kSource, __LINE__, false));
    std::memcpy(copy, text, size);
    return copy;
}

void Reserve(NameList& list, int32_t capacity)
{
    if (capacity <= list.capacity) return;
    list.items = static_cast<char**>(
        Memory_Realloc(list.items, uint32_t(capacity) * uint32_t(sizeof(char*)), kSource, __LINE__));
    list.capacity = capacity;
}

void Append(NameList& list, char* item)
{
    if (list.used >= list.capacity) Reserve(list, list.capacity ? list.capacity * 2 : 64);
    list.items[list.used++] = item;
}

// Frees the items when the list owns them, then makes it `capacity` empty entries.
void Reset(NameList& list, int32_t capacity, bool owned)
{
    if (owned)
        for (int32_t i = 0; i < list.capacity; i++) Memory_Free(list.items[i]);
    Memory_Free(list.items);
    list = NameList{};
    if (capacity > 0) Reserve(list, capacity);
}

int32_t FirstFree(NameList& list)
{
    for (int32_t i = 0; i < list.capacity; i++)
        if (!list.items[i]) return i;
    int32_t position = list.capacity;
    Reserve(list, list.capacity ? list.capacity * 2 : 64);
    return position;
}

void Store(NameList& list, int32_t position, char* item)
{
    list.items[position] = item;
    if (list.used < position + 1) list.used = position + 1;
}

int32_t Position(const NameList& list, const char* name)
{
    for (int32_t i = 0; i < list.capacity; i++)
        if (list.items[i] && std::strcmp(list.items[i], name) == 0) return i;
    return -1;
}

CHashMapStr& NameMap()
{
    if (!g_nameMap) g_nameMap = new CHashMapStr(128);
    return *g_nameMap;
}

// A copy that the name map owns, inserted under the id.
char* InsertMapName(const char* name, int32_t id)
{
    char* copy = Copy(name);
    Append(g_mapKeys, copy);
    NameMap().Insert(copy, id);
    ForgetCachedNames();
    return copy;
}

bool IsGlobalObject(ZBObjectBase* object)
{
    return g_pGlobal && object == static_cast<ZBObjectBase*>(g_pGlobal);
}

void FreeLocals()
{
    for (int32_t i = 0; i < g_localCount; i++) {
        for (int32_t n = 0; n < g_locals[i].count; n++) Memory_Free(g_locals[i].names[n]);
        Memory_Free(g_locals[i].names);
        Memory_Free(g_locals[i].scriptName);
    }
    Memory_Free(g_locals);
    g_locals = nullptr;
    g_localCount = 0;
}
} // namespace

uint32_t Variable_NameTablesGeneration() { return g_nameMapGeneration.load(std::memory_order_relaxed); }

void Variable_InitNameTables(int32_t globalCount, int32_t instanceCount, int32_t localCount)
{
    g_localSlotCount = localCount > 0 ? localCount : 0;
    Reset(g_globalNames, globalCount, true);
    Reset(g_instanceNames, instanceCount, false);
    delete g_nameMap;
    g_nameMap = new CHashMapStr(128);
    ForgetCachedNames();
    Reset(g_mapKeys, 0, true);
    Reset(g_oldFormatNames, 0, true);
    FreeLocals();
}

int32_t Variable_LocalSlotCount() { return g_localSlotCount; }

int32_t Variable_LookupNameMap(const char* name)
{
    if (!name || !g_nameMap) return -1;
    const uint32_t generation = g_nameMapGeneration.load(std::memory_order_relaxed);
    CachedName& cached = t_cachedNames[(reinterpret_cast<uintptr_t>(name) >> 3) % kCachedNames];
    if (cached.asked == name && cached.generation == generation && std::strcmp(cached.key, name) == 0)
        return cached.id;
    return FindAndRemember(name, &cached, generation);
}

// Out of line: the object runtime's lookups by name, which come here only for the global
// object, save no registers for the walk.
__attribute__((noinline)) int32_t Variable_FindGlobalName(const char* name)
{
    return name ? Position(g_globalNames, name) : -1;
}

int32_t Variable_RegisterName(const char* name, int32_t scope, int32_t slotId)
{
    switch (scope) {
    case TARGET_LOOKUP: {
        int32_t id = Variable_FindGlobalName(name);
        if (id < 0) id = Variable_LookupNameMap(name);
        return id >= 0 ? id + VARIABLE_SLOT_BASE : Variable_BuiltIn_Find(name);
    }
    case TARGET_GLOBAL:
        // The id comes from the data file: one outside the list is not stored.
        if (slotId >= 0 && slotId < g_globalNames.capacity) {
            Memory_Free(g_globalNames.items[slotId]);
            Store(g_globalNames, slotId, Copy(name));
        }
        return slotId + VARIABLE_SLOT_BASE;
    case TARGET_SELF: {
        char* copy = InsertMapName(name, slotId);
        if (slotId >= 0 && slotId < g_instanceNames.capacity) Store(g_instanceNames, slotId, copy);
        return slotId + VARIABLE_SLOT_BASE;
    }
    default: return slotId + VARIABLE_SLOT_BASE;
    }
}

int32_t Variable_FindSlotIdForName(ZBObjectBase* object, const char* name)
{
    if (!name) return -1;
    if (IsGlobalObject(object) && !g_GCEnabled) return Variable_FindGlobalName(name);
    return Variable_LookupNameMap(name);
}

int32_t Variable_GetSlotIdForName(ZBObjectBase* object, const char* name)
{
    int32_t id = Variable_FindSlotIdForName(object, name);
    if (id >= 0) return id;
    if (IsGlobalObject(object) && !g_GCEnabled) {
        int32_t position = FirstFree(g_globalNames);
        Store(g_globalNames, position, Copy(name));
        return position;
    }
    int32_t position = FirstFree(g_instanceNames);
    Store(g_instanceNames, position, InsertMapName(name, position));
    return position;
}

int32_t Variable_FindOrAddByName(const char* name)
{
    int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0) return builtin;
    int32_t position = Position(g_oldFormatNames, name);
    if (position < 0) {
        position = g_oldFormatNames.used;
        Append(g_oldFormatNames, Copy(name));
    }
    return position + VARIABLE_SLOT_BASE;
}

void Variable_LoadLocalNames(const VariableLocalNames* records, int32_t count)
{
    FreeLocals();
    if (count <= 0) return;
    g_locals = static_cast<LocalNames*>(
        Memory_Alloc(uint32_t(count) * uint32_t(sizeof(LocalNames)), kSource, __LINE__, true));
    g_localCount = count;
    for (int32_t i = 0; i < count; i++) {
        const VariableLocalNames& from = records[i];
        LocalNames& to = g_locals[i];
        to.scriptName = Copy(from.scriptName ? from.scriptName : "");
        to.count = from.count > 0 ? from.count : 0;
        to.names = to.count ? static_cast<char**>(Memory_Alloc(uint32_t(to.count) * uint32_t(sizeof(char*)),
                                                                kSource, __LINE__, true))
                            : nullptr;
        for (int32_t n = 0; n < to.count; n++) to.names[n] = Copy(from.names[n] ? from.names[n] : "");
    }
}

int32_t Variable_LocalNameScriptCount() { return g_localCount; }

VariableLocalNames Variable_LocalNamesAt(int32_t index)
{
    if (index < 0 || index >= g_localCount) return {"", 0, nullptr};
    const LocalNames& at = g_locals[index];
    return {at.scriptName, at.count, at.names};
}

int32_t Variable_FindIdForName(const char* name, int32_t kind)
{
    if (!name) return -1;
    int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0) return builtin;
    if (kind == 1 || kind == 3) {
        int32_t id = Variable_LookupNameMap(name);
        if (id >= 0) return id + VARIABLE_SLOT_BASE;
    }
    if (kind == 0 || kind == 3) {
        int32_t id = Variable_FindGlobalName(name);
        if (id >= 0) return id + VARIABLE_SLOT_BASE;
    }
    // Local names are those of the script that bytecode is running.
    const char* running = g_VMCurrentFrame ? g_VMCurrentFrame->name : nullptr;
    if ((kind == 2 || kind == 3) && running) {
        for (int32_t i = 0; i < g_localCount; i++) {
            if (std::strcmp(g_locals[i].scriptName, running) != 0) continue;
            for (int32_t n = 0; n < g_locals[i].count; n++)
                if (g_locals[i].names[n] && std::strcmp(g_locals[i].names[n], name) == 0) return n + VARIABLE_SLOT_BASE;
        }
    }
    return -1;
}

const char* Variable_GetName(const char* contextName, int32_t scope, int32_t id)
{
    if (id < VARIABLE_SLOT_BASE) return Variable_BuiltIn_GetName(id);
    int32_t index = id - VARIABLE_SLOT_BASE;
    if (g_VariableOldFormat)
        return index < g_oldFormatNames.used ? g_oldFormatNames.items[index] : kUnknown;
    if (scope == TARGET_GLOBAL) {
        const char* name = index < g_globalNames.used ? g_globalNames.items[index] : nullptr;
        return name ? name : kUnknown;
    }
    if (scope == TARGET_LOCAL || scope == -12) {
        for (int32_t i = 0; contextName && i < g_localCount; i++)
            if (std::strcmp(g_locals[i].scriptName, contextName) == 0 && index < g_locals[i].count)
                return g_locals[i].names[index];
        return kUnknown;
    }
    if (scope == TARGET_SELF || scope == -9 || scope == -11 || scope > VARIABLE_SLOT_BASE) {
        if (index < g_instanceNames.used && g_instanceNames.items[index]) return g_instanceNames.items[index];
        if (g_nameMap)
            for (int32_t n = g_nameMap->Count() - 1; n >= 0; n--) {
                const char* key = nullptr;
                CHashMapStr::Entry* entry = g_nameMap->EntryAt(n, &key);
                if (entry && entry->value == index) return key;
            }
    }
    return kUnknown;
}

int32_t Variable_InstanceNameCount() { return g_instanceNames.capacity; }

int32_t Variable_GlobalCount() { return g_pGlobal ? int32_t(g_pGlobal->m_slotCount) : 0; }
