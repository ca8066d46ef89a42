// Per-event lists of objects for the frame passes, and the collision pairs.
#include "Files/Object/Object.h"

#include "Platform/MemoryManager.h"

namespace {
const char* const kSource = "Files\\Object\\Object_Lists";

// Key codes run to 255, so the keyboard types need a list for each.
constexpr int32_t kMaxSubtypes = 256;

struct EventList {
    int32_t count;
    int32_t capacity;
    int32_t* items;
};
EventList g_lists[EVENT_TYPE_COUNT][kMaxSubtypes];

ObjectCollisionPair* g_pairs = nullptr;
int32_t g_pairCount = 0;
int32_t g_pairCapacity = 0;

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

void Append(EventList& list, int32_t index)
{
    if (list.count >= list.capacity) {
        list.capacity += 5;
        list.items = static_cast<int32_t*>(
            Memory_Realloc(list.items, uint32_t(list.capacity) * uint32_t(sizeof(int32_t)), kSource, __LINE__));
    }
    list.items[list.count++] = index;
}

bool Listed(int32_t a, int32_t b)
{
    for (int32_t i = 0; i < g_pairCount; i++)
        if ((g_pairs[i].first == a && g_pairs[i].second == b) || (g_pairs[i].first == b && g_pairs[i].second == a))
            return true;
    return false;
}
} // namespace

void Object_SetFeatureMask(uint64_t mask) { g_featureMask = mask; }
void Object_SetCollisionTreeOption(bool on) { g_collisionTree = on; }
bool Object_CollisionTreeOption() { return g_collisionTree; }

void Object_BuildEventLists()
{
    int32_t count = Object_Count();
    for (int32_t type = 0; type < EVENT_TYPE_COUNT; type++) {
        for (int32_t sub = 0; sub < kMaxSubtypes; sub++) g_lists[type][sub].count = 0;
        int32_t subtypes = SubtypeCount(type);
        for (int32_t sub = 0; sub < subtypes; sub++)
            for (int32_t i = 0; i < count; i++) {
                CObjectLM* o = Object_Get(i);
                if (o && o->HasEvent(type, sub)) Append(g_lists[type][sub], i);
            }
    }
    Object_BuildCollisionPairs();
}

void Object_BuildCollisionPairs()
{
    int32_t count = Object_Count();
    g_pairCount = 0;
    bool physics = false;
    for (int32_t i = 0; i < count && !physics; i++) {
        CObjectLM* o = Object_Get(i);
        physics = o && o->m_usesPhysics;
    }
    bool listPairs = (g_featureMask & (1ull << 57)) != 0 || physics || !g_collisionTree;
    for (int32_t i = 0; i < count; i++) {
        CObjectLM* a = Object_Get(i);
        if (!a) continue;
        for (int32_t j = 0; j < count; j++) {
            if (!a->HasEvent(EVENT_COLLISION, j)) continue;
            // An event against a deleted object has nobody to meet.
            CObjectLM* b = Object_Get(j);
            if (!b) continue;
            if (listPairs && Listed(i, j)) continue;
            a->m_flags |= OBJECTLM_COLLISION_PAIRED;
            b->m_flags |= OBJECTLM_COLLISION_PAIRED;
            if (!listPairs) continue;
            if (g_pairCount >= g_pairCapacity) {
                g_pairCapacity += 5;
                g_pairs = static_cast<ObjectCollisionPair*>(Memory_Realloc(
                    g_pairs, uint32_t(g_pairCapacity) * uint32_t(sizeof(ObjectCollisionPair)), kSource, __LINE__));
            }
            g_pairs[g_pairCount++] = ObjectCollisionPair{i, j, a, b, 1};
        }
    }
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
    g_pairCount = g_pairCapacity = 0;
}

const int32_t* Object_GetEventList(int32_t type, int32_t subtype, int32_t* count)
{
    if (type < 0 || type >= EVENT_TYPE_COUNT || subtype < 0 || subtype >= kMaxSubtypes || !g_lists[type][subtype].count) {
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
