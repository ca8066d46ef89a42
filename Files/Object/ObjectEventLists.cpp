// Per-event lists of objects for the frame passes, and the collision pairs.
#include "Files/Object/Object.h"

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {
const char* const kSource = "Files\\Object\\Object_Lists";

// Key codes run to 255, so the keyboard types need a list for each.
constexpr int32_t kMaxSubtypes = 256;

struct EventList {
    int32_t count;
    int32_t* items;
};
EventList g_lists[EVENT_TYPE_COUNT][kMaxSubtypes];

ObjectCollisionPair* g_pairs = nullptr;
int32_t g_pairCount = 0;

// A rebuild can come from an event in the middle of a pass that walks these arrays: a
// list that changes gets a new array, and the one it replaces lives on until no pass
// can hold it any more (Object_ReleaseRetiredLists).
std::vector<void*> g_retired;
std::vector<int32_t> g_partners;
std::vector<ObjectCollisionPair> g_builtPairs;

uint64_t g_featureMask = 0;
bool g_collisionTree = false;

// The subtypes each type's passes raise; 0 for the types without lists.
int32_t SubtypeCount(int32_t type)
{
    switch (type) {
    case EVENT_CREATE:
    case EVENT_DESTROY:
    case EVENT_PRECREATE: return 1;
    case EVENT_ALARM: return 13;
    case EVENT_STEP: return 17;
    case EVENT_KEYBOARD:
    case EVENT_KEYPRESS:
    case EVENT_KEYRELEASE: return 256;
    case EVENT_MOUSE:
    case EVENT_OTHER:
    case EVENT_GESTURE: return 129;
    case EVENT_DRAW: return 78;
    default: return 0;
    }
}

bool SamePair(const ObjectCollisionPair& a, const ObjectCollisionPair& b)
{
    return a.first == b.first && a.second == b.second;
}

// Puts the built entries in place of the array unless they are the same.
template <typename T, typename Same>
void Replace(T** items, int32_t* count, const std::vector<T>& built, Same same)
{
    if (*count == int32_t(built.size()) && std::equal(built.begin(), built.end(), *items, same)) return;
    if (*items) g_retired.push_back(*items);
    *items = nullptr;
    *count = int32_t(built.size());
    if (built.empty()) return;
    const auto bytes = uint32_t(built.size() * sizeof(T));
    *items = static_cast<T*>(Memory_Alloc(bytes, kSource, __LINE__, false));
    std::memcpy(*items, built.data(), bytes);
}

// Calls `visit(type, subtype)` for each event an object has (its own and inherited ones).
template <typename Visit>
void ForEachEvent(const CObjectLM& o, Visit visit)
{
    for (int cursor = 0; const CEventMap::Entry* e = o.m_events.Next(cursor);)
        if (e->value) visit(Event_KeyType(e->key), Event_KeySubtype(e->key));
}
} // namespace

void Object_SetFeatureMask(uint64_t mask) { g_featureMask = mask; }
void Object_SetCollisionTreeOption(bool on) { g_collisionTree = on; }
bool Object_CollisionTreeOption() { return g_collisionTree; }

void Object_BuildEventLists()
{
    // Each object's events are taken from its map, not asked for (type, subtype) by
    // (type, subtype): a key type alone has 256 subtypes. Objects come in index order.
    static std::vector<int32_t> built[EVENT_TYPE_COUNT][kMaxSubtypes];
    for (auto& row : built)
        for (std::vector<int32_t>& list : row) list.clear();
    int32_t count = Object_Count();
    for (int32_t i = 0; i < count; i++) {
        CObjectLM* o = Object_Get(i);
        if (!o) continue;
        ForEachEvent(*o, [&](int32_t type, int32_t sub) {
            if (type >= 0 && type < EVENT_TYPE_COUNT && sub >= 0 && sub < SubtypeCount(type)) built[type][sub].push_back(i);
        });
    }
    for (int32_t type = 0; type < EVENT_TYPE_COUNT; type++)
        for (int32_t sub = 0; sub < kMaxSubtypes; sub++)
            Replace(&g_lists[type][sub].items, &g_lists[type][sub].count, built[type][sub], std::equal_to<int32_t>());
    Object_BuildCollisionPairs();
}

void Object_BuildCollisionPairs()
{
    int32_t count = Object_Count();
    bool physics = false;
    for (int32_t i = 0; i < count && !physics; i++) {
        CObjectLM* o = Object_Get(i);
        physics = o && o->m_usesPhysics;
    }
    bool listPairs = (g_featureMask & (1ull << 57)) != 0 || physics || !g_collisionTree;
    g_builtPairs.clear();
    for (int32_t i = 0; i < count; i++) {
        CObjectLM* a = Object_Get(i);
        if (!a) continue;
        g_partners.clear();
        ForEachEvent(*a, [&](int32_t type, int32_t j) {
            if (type == EVENT_COLLISION && j >= 0 && j < count) g_partners.push_back(j);
        });
        std::sort(g_partners.begin(), g_partners.end());
        for (int32_t j : g_partners) {
            // An event against a deleted object has nobody to meet.
            CObjectLM* b = Object_Get(j);
            if (!b) continue;
            // The pair was listed when j came first, with its event against i.
            if (listPairs && j < i && b->HasEvent(EVENT_COLLISION, i)) continue;
            a->m_flags |= OBJECTLM_COLLISION_PAIRED;
            b->m_flags |= OBJECTLM_COLLISION_PAIRED;
            if (listPairs) g_builtPairs.push_back(ObjectCollisionPair{i, j, a, b, 1});
        }
    }
    Replace(&g_pairs, &g_pairCount, g_builtPairs, SamePair);
}

void Object_ReleaseRetiredLists()
{
    for (void* items : g_retired) Memory_Free(items);
    g_retired.clear();
}

void Object_FreeEventLists()
{
    for (auto& row : g_lists)
        for (EventList& list : row) {
            Memory_Free(list.items);
            list = EventList{};
        }
    Memory_Free(g_pairs);
    g_pairs = nullptr;
    g_pairCount = 0;
    Object_ReleaseRetiredLists();
}

const int32_t* Object_GetEventList(int32_t type, int32_t subtype, int32_t* count)
{
    if (type < 0 || type >= EVENT_TYPE_COUNT || subtype < 0 || subtype >= kMaxSubtypes) {
        *count = 0;
        return nullptr;
    }
    *count = g_lists[type][subtype].count;
    return g_lists[type][subtype].items;
}

const ObjectCollisionPair* Object_GetCollisionPairs(int32_t* count)
{
    *count = g_pairCount;
    return g_pairs;
}
