// Objects: the templates instances are made from, their event records and event maps,
// the global object table, the OBJT chunk reader, and the per-event lists of objects
// and the collision pairs that the frame passes walk.
#pragma once

#include "Files/Object/EventMap.h"
#include "Files/Object/ObjectInstanceList.h"

#include <cstdint>
#include <vector>

class CCode;
class CInstance;
class CHashMapInt;

// Event types.
enum : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_TRIGGER = 11,
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_PRECREATE = 14,
    EVENT_TYPE_COUNT = 15,
    // Pseudo types of the current-event state; never in an event map.
    EVENT_ROOM_CREATION = -2,
    EVENT_TIMELINE = 100000,
};

// Object indexes are below this; everything from it up is an instance id.
constexpr int32_t OBJECT_INDEX_LIMIT = 100000;

// One event of the data file, shared by every object that inherits it.
class CEvent {
public:
    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Reads an event entry (subtype, then the action list) at a file offset; binds the
    // code of the first action. False when the entry does not lie inside the file.
    bool LoadFromChunk(uint32_t entryOffset, int32_t* subtype);
    void Execute(CInstance* self, CInstance* other);

    CCode* m_code = nullptr;
    int32_t m_owner = -1;
    // Its code only calls event_inherited (Code_OnlyInherits).
    bool m_onlyInherits = false;
};

// Object flags.
enum : uint32_t {
    OBJECTLM_SOLID = 0x1,
    OBJECTLM_VISIBLE = 0x2,
    OBJECTLM_PERSISTENT = 0x4,
    OBJECTLM_COLLISION_PAIRED = 0x8,     // takes part in collision events
    OBJECTLM_COLLISIONS_ENABLED = 0x10,  // object_set_collisions
    OBJECTLM_IN_COLLISION_TREE = 0x20,   // its instances are held in the collision tree
    OBJECTLM_COLLISIONS_EXPANDED = 0x40, // collision events copied to descendants
};

struct ObjectPhysicsPoint {
    float x, y;
};

class CObjectLM {
public:
    explicit CObjectLM(int32_t index);
    ~CObjectLM();
    CObjectLM(const CObjectLM&) = delete;
    CObjectLM& operator=(const CObjectLM&) = delete;

    CEvent* GetEvent(int32_t type, int32_t subtype) const { return m_events.FindEvent(type, subtype); }
    bool HasEvent(int32_t type, int32_t subtype) const { return GetEvent(type, subtype) != nullptr; }
    CEvent* GetOwnEvent(int32_t type, int32_t subtype) const;
    bool HasAncestor(int32_t index) const;
    // The parent index, and the link to its record when it exists (this object then
    // among its children); events are left to InheritEvents.
    void SetParent(int32_t index);

    // An instance is in the lists of one object at most: adding it where it already is
    // does nothing, adding it elsewhere moves it; removing it from an object whose lists
    // do not hold it does nothing.
    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    // Back to the pool: the chain of ancestor-list nodes from `node`, out of every list.
    static void ReleaseNodes(ObjectInstanceNode* node);

    void InheritEvents();
    void RemoveInheritedEvents();
    void ExpandCollisionEvents();
    // Itself and its descendants, through Object_MarkInCollisionTree.
    void MarkInCollisionTree();

    bool IsSolid() const { return (m_flags & OBJECTLM_SOLID) != 0; }
    bool IsVisible() const { return (m_flags & OBJECTLM_VISIBLE) != 0; }
    bool IsPersistent() const { return (m_flags & OBJECTLM_PERSISTENT) != 0; }

    char* m_name = nullptr;
    CObjectLM* m_parent = nullptr;
    CHashMapInt* m_children;
    CEventMap m_events;
    ObjectPhysicsPoint* m_physicsPoints = nullptr;
    bool m_usesPhysics = false;
    bool m_sensor = false;
    bool m_awake = true;
    bool m_kinematic = false;
    int32_t m_physicsShape = 0;
    int32_t m_collisionGroup = 0;
    float m_density = 0.0f;
    float m_restitution = 0.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    float m_friction = 0.2f;
    int32_t m_physicsPointCount = 0;
    ObjectInstanceList m_instances;             // instances of exactly this object
    ObjectInstanceList m_instancesWithChildren; // and of every descendant
    uint32_t m_flags = OBJECTLM_VISIBLE | OBJECTLM_COLLISIONS_ENABLED;
    int32_t m_spriteIndex = -1;
    int32_t m_depth = 0;
    int32_t m_parentIndex = -1;
    int32_t m_maskIndex = -1;
    int32_t m_index;
    // The table size its instances' variable maps have grown to (0 before any grew): a new
    // instance's map is made at it.
    int32_t m_instanceMapSize = 0;
};

// ---- the object table ----

void Object_InitTable();
// The OBJT chunk. A damaged chunk fails the load with a message on the debug console.
bool Object_Load(const uint8_t* body, uint32_t length);
bool Object_Prepare();
// What the table's lookup answers for each index below OBJECT_INDEX_LIMIT, kept beside
// it: events, creation and queries look objects up by the thousand a step, and a list
// read is one load where the table's chain is three. Only the table's own code writes it.
extern std::vector<CObjectLM*> g_ObjectByIndex;
// The table's lookup for an index the list does not cover.
CObjectLM* Object_FindInTable(int32_t index);
// Whether the list covers the index: Object_Get's answer is then the list's entry.
inline bool Object_InList(int32_t index) { return uint32_t(index) < g_ObjectByIndex.size(); }
inline CObjectLM* Object_Get(int32_t index) // null when absent
{
    if (Object_InList(index)) return g_ObjectByIndex[uint32_t(index)];
    return Object_FindInTable(index);
}
bool Object_Exists(int32_t index);
const char* Object_GetName(int32_t index); // "<undefined>" when absent
// The object is the ancestor or one of its descendants.
bool Object_IsA(int32_t index, int32_t ancestor);
int32_t Object_FindByName(const char* name);
int32_t Object_Add();
// The record goes, and nothing keeps pointing at it: its instances, wherever they are,
// are left without an object, and its descendants' instances leave its lists.
void Object_Delete(int32_t index);
// Counts deletions, so that a walk over an object's instances can tell that the object
// it holds may be gone.
uint32_t Object_DeletionCount();
void Object_ClearAllInstanceLists();
// How many instances the objects' lists hold (each is in its own object's list).
int32_t Object_ListedInstanceCount();
// Every list empties at once, for a caller that has cleared `m_listedIn` of every
// instance they hold: no neighbour is visited, and the nodes the instances keep are
// written afresh when they join again.
void Object_EmptyAllInstanceLists();
void Object_FreeTable();
int32_t Object_Count();
// Visits every record in table order.
void Object_ForEach(void (*visit)(CObjectLM* object, void* context), void* context);
// OBJECTLM_IN_COLLISION_TREE is set only through the first and cleared on every record by
// the second, which visits none while no mark was set since it last ran: a room's change
// clears them several times over a table of cold records.
void Object_MarkInCollisionTree(CObjectLM* object);
void Object_ClearCollisionTreeMarks();
// Parents, inheritance and collision-event expansion over the whole table.
void Object_LinkAndInherit();

// What the reader and the pair build take from the data-file header and the options.
void Object_SetFormatVersion(int32_t version);
void Object_SetFeatureMask(uint64_t mask);
void Object_SetCollisionTreeOption(bool on);
bool Object_CollisionTreeOption();
// Bit 31 of sprite words, shown by the debug overlay.
uint32_t Object_SpriteMarker();

// ---- event lists and collision pairs ----

// A rebuild leaves the arrays that callers hold as they were: a pass that an event
// rebuilds the lists under walks the lists it began with to the end.
void Object_BuildEventLists();
void Object_BuildCollisionPairs();
// Frees the arrays that rebuilds replaced; only where no pass runs (the start of a step).
void Object_ReleaseRetiredLists();
void Object_FreeEventLists();
// The objects that have (type, subtype), in ascending index; null with count 0 for a
// (type, subtype) that has no list.
const int32_t* Object_GetEventList(int32_t type, int32_t subtype, int32_t* count);

struct ObjectCollisionPair {
    int32_t first;
    int32_t second;
    CObjectLM* firstObject;
    CObjectLM* secondObject;
    int32_t active;
};
const ObjectCollisionPair* Object_GetCollisionPairs(int32_t* count);
