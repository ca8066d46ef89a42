// Object records, the object table, parents, event inheritance, collision-event
// expansion and the objects' instance lists.
#include "Files/Object/Object.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Instance.h"
#include "Files/Object/ObjectInternal.h"
#include "Platform/Hash/ChainedHashMap.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"
#include "Platform/RecordPool.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Keeps object records in a chained hash table, with this vector holding the table's answers for
// the indexes it covers. After a load has inserted the records, Object_LinkAndInherit joins
// parents and children, cuts loops, copies events down and widens collision events, in that order,
// since each stage reads what the one before left. Instances join and leave through AddInstance
// and RemoveInstance, which use one node per ancestor so that a parent's list also holds its
// descendants' instances. Event records belong to g_events and not to an object, so they outlive a
// deleted object whose descendants share them.
std::vector<CObjectLM*> g_ObjectByIndex;

namespace {
const char* const kSource = "Files\\Object\\Object_Class";

// The chained map with a walk in table order (buckets in order, nodes in bucket order).
class CObjectTable : public CChainedHashMap<CObjectLM> {
public:
    CObjectTable() : CChainedHashMap<CObjectLM>(512) {}
    void ForEach(void (*visit)(CObjectLM*, void*), void* context)
    {
        for (uint32_t b = 0; b <= m_mask; b++)
            for (Node* n = m_buckets[b].first; n;) {
                // The next node is read before the call, so a visitor may drop the record it was
                // handed, but not the one after it.
                Node* next = n->next;
                visit(static_cast<CObjectLM*>(n->value), context);
                n = next;
            }
    }
};

CObjectTable* g_table = nullptr;

// Copies what the table now answers instead of taking a record from the caller, so one call serves
// both insertion and removal. The unsigned compare also turns away negative indexes: -1 becomes
// 4294967295.
void ReadBackIndex(int32_t index)
{
    if (uint32_t(index) < g_ObjectByIndex.size()) g_ObjectByIndex[size_t(index)] = g_table->Find(index);
}
// An instance takes a node in each ancestor's list (its own two are in its record): rooms
// make and drop them by the thousand.
CRecordPool<sizeof(ObjectInstanceNode), alignof(ObjectInstanceNode)> g_nodePool;
// One past the last slot, empty slots included, and the index Object_Add hands out next. Deleting
// an object does not lower it.
int32_t g_objectCount = 0;
uint32_t g_deletions = 0;
int32_t g_listedInstances = 0;
// Whether any record may hold OBJECTLM_IN_COLLISION_TREE: set by every mark, and by every
// record that joins the table, whose flags are not looked at.
bool g_treeMarksSet = true;
// Every event record made by the reader; they are shared between event maps and freed
// only with the table.
std::vector<CEvent*> g_events;

char* CopyText(const char* text)
{
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(Memory_Alloc(uint32_t(n), kSource, __LINE__, false));
    memcpy(copy, text, n);
    return copy;
}

// The walk up a parent chain is bounded by the object count, in case of a loop.
int32_t ChainLimit() { return g_objectCount + 1; }
} // namespace

// ---- instance lists ----

void ObjectInstanceList::Append(ObjectInstanceNode* node, CInstance* instance)
{
    *node = ObjectInstanceNode{nullptr, last, instance, this, nullptr};
    // The assignment above resets `sibling` too, so a caller that reuses a node must read its old
    // chain first and link siblings afterwards.
    if (last) last->next = node;
    else first = node;
    last = node;
    count++;
}

// The node's own next, prev and list stay as they were, so nothing in it tells that it is out. A
// second Unlink would lower the count again and write through stale neighbours.
void ObjectInstanceList::Unlink(ObjectInstanceNode* node)
{
    if (node->prev) node->prev->next = node->next;
    else first = node->next;
    if (node->next) node->next->prev = node->prev;
    else last = node->prev;
    count--;
}

void ObjectInstanceList::Clear()
{
    while (first) {
        // In a with-children list the instance may belong to a descendant, so it is removed
        // through its own object. That also unlinks the first node here, which is what moves the
        // loop on.
        CInstance* instance = first->instance;
        instance->m_listedIn->RemoveInstance(instance);
    }
}

// ---- records ----

CObjectLM::CObjectLM(int32_t index) : m_children(new CHashMapInt(4)), m_index(index) {}

CObjectLM::~CObjectLM()
{
    Memory_Free(m_name);
    Memory_Free(m_physicsPoints);
    delete m_children;
    // Emptied while the record still exists: instances of descendants still listed here leave as
    // well, so no linked node is left pointing into a freed list.
    m_instances.Clear();
    m_instancesWithChildren.Clear();
}

// An inherited entry is the ancestor's own CEvent, so the owner tells them apart. If object 7
// takes its create event from object 3, GetEvent finds it with m_owner 3 and this answers null.
CEvent* CObjectLM::GetOwnEvent(int32_t type, int32_t subtype) const
{
    CEvent* event = GetEvent(type, subtype);
    return event && event->m_owner == m_index ? event : nullptr;
}

bool CObjectLM::HasAncestor(int32_t index) const
{
    const CObjectLM* at = this;
    for (int32_t guard = ChainLimit(); guard > 0; guard--) {
        int32_t parent = at->m_parentIndex;
        if (parent < 0) return false;
        // Compared before the parent's record is looked up, so a parent index counts even when no
        // record has it. The object itself does not count; Object_IsA adds that case.
        if (parent == index) return true;
        at = Object_Get(parent);
        if (!at) return false;
    }
    return false;
}

void CObjectLM::SetParent(int32_t index)
{
    // The old link goes first, so setting the same parent again leaves a single entry among its
    // children. Instance lists are not touched: an instance stays listed under the chain it had
    // when it was added.
    if (m_parent) m_parent->m_children->EraseAt(m_parent->m_children->Find(m_index));
    m_parentIndex = index;
    m_parent = index >= 0 ? Object_Get(index) : nullptr;
    if (m_parent) m_parent->m_children->Insert(m_index, this);
}

// For object C under B under A, the instance ends up chained as its two own nodes, then B's node,
// then A's. Moved to an object with one ancestor, it reuses B's node there and A's goes back to
// the pool.
void CObjectLM::AddInstance(CInstance* instance)
{
    if (instance->m_listedIn == this) return;
    if (instance->m_listedIn) instance->m_listedIn->RemoveInstance(instance);
    // The nodes it had in its ancestors' lists are used again, before any from the pool.
    ObjectInstanceNode* spare = instance->m_objectWithChildrenNode.sibling;
    m_instances.Append(&instance->m_objectNode, instance);
    m_instancesWithChildren.Append(&instance->m_objectWithChildrenNode, instance);
    instance->m_objectNode.sibling = &instance->m_objectWithChildrenNode;
    ObjectInstanceNode* tail = &instance->m_objectWithChildrenNode;
    for (CObjectLM* o = m_parent; o; o = o->m_parent) {
        ObjectInstanceNode* node = spare;
        // `spare` steps on before Append clears the node's sibling; afterwards the rest of the old
        // chain would be lost.
        if (node) spare = node->sibling;
        else node = new (g_nodePool.Take()) ObjectInstanceNode{};
        o->m_instancesWithChildren.Append(node, instance);
        tail->sibling = node;
        tail = node;
    }
    ReleaseNodes(spare);
    instance->m_listedIn = this;
    g_listedInstances++;
}

void CObjectLM::RemoveInstance(CInstance* instance)
{
    if (instance->m_listedIn != this) return;
    m_instances.Unlink(&instance->m_objectNode);
    m_instancesWithChildren.Unlink(&instance->m_objectWithChildrenNode);
    // The ancestors' nodes stay chained to the instance: activated again, or given another
    // object, it mostly needs as many, and taking them from the pool would chase its free
    // list through memory a node at a time.
    for (ObjectInstanceNode* node = instance->m_objectWithChildrenNode.sibling; node; node = node->sibling)
        node->list->Unlink(node);
    // This pointer alone tells whether the instance's nodes are linked, since the kept ones still
    // name their old lists.
    instance->m_listedIn = nullptr;
    g_listedInstances--;
}

// Takes only nodes that came from the pool. The two inside the instance record must not be passed,
// so callers start after m_objectWithChildrenNode.
void CObjectLM::ReleaseNodes(ObjectInstanceNode* node)
{
    while (node) {
        ObjectInstanceNode* sibling = node->sibling;
        g_nodePool.Give(node);
        node = sibling;
    }
}

// Walks from the nearest ancestor up and fills only free keys, so the closest definition wins.
// Because the whole chain is walked, the result does not depend on whether the parent has already
// inherited.
void CObjectLM::InheritEvents()
{
    const CObjectLM* ancestor = this;
    for (int32_t guard = ChainLimit(); guard > 0; guard--) {
        if (ancestor->m_parentIndex < 0 || ancestor->m_parentIndex >= OBJECT_INDEX_LIMIT) return;
        ancestor = Object_Get(ancestor->m_parentIndex);
        if (!ancestor || ancestor == this) return;
        int cursor = 0;
        // The ancestor's map is walked while this map grows: they are different maps.
        while (const CEventMap::Entry* e = ancestor->m_events.Next(cursor))
            if (!m_events.Find(e->key)) m_events.Insert(e->key, e->value);
    }
}

void CObjectLM::RemoveInheritedEvents()
{
    // Keys are gathered first because erasing would change the map under the cursor. Collision
    // entries that expansion copied from the object's own events carry its index as owner and
    // stay.
    std::vector<int64_t> inherited;
    int cursor = 0;
    while (const CEventMap::Entry* e = m_events.Next(cursor))
        if (!e->value || e->value->m_owner != m_index) inherited.push_back(e->key);
    for (int64_t key : inherited) m_events.Erase(key);
}

namespace {
// Gives `record` the event against each descendant of `of`, stopping at a child that already has
// an entry. Say 12 is under 11 under 10, and the record has events against 10 and 11: the event
// for 10 stops at 11, and 12 gets the one for 11, whichever is expanded first.
void AddToChildren(CObjectLM* record, CObjectLM* of, CEvent* event, int32_t depth)
{
    // Parents are acyclic after linking; the depth bound only guards the recursion.
    if (depth > ChainLimit()) return;
    int cursor = 0;
    int32_t child;
    while (CHashMapInt::Entry* e = of->m_children->Next(cursor, &child)) {
        int64_t key = Event_Key(EVENT_COLLISION, child);
        if (record->m_events.Find(key)) continue;
        record->m_events.Insert(key, event);
        AddToChildren(record, static_cast<CObjectLM*>(e->value), event, depth + 1);
    }
}
} // namespace

void CObjectLM::ExpandCollisionEvents()
{
    if (m_flags & OBJECTLM_COLLISIONS_EXPANDED) return;
    // Set first: with the guard, a parent loop cannot recurse for ever.
    m_flags |= OBJECTLM_COLLISIONS_EXPANDED;
    // The parent goes first, because its finished map is read at the end of this method.
    if (m_parent) m_parent->ExpandCollisionEvents();

    // Targets are collected before anything is added, since AddToChildren inserts into the very
    // map this loop walks.
    std::vector<CObjectLM*> targets;
    std::vector<CEvent*> events;
    targets.reserve(256);
    events.reserve(256);
    int cursor = 0;
    while (const CEventMap::Entry* e = m_events.Next(cursor)) {
        if (Event_KeyType(e->key) != EVENT_COLLISION) continue;
        CObjectLM* target = Object_Get(Event_KeySubtype(e->key));
        if (target && target->m_children->Count() > 0) {
            targets.push_back(target);
            events.push_back(e->value);
        }
    }
    for (size_t i = 0; i < targets.size(); i++) AddToChildren(this, targets[i], events[i], 0);

    // Entries the parent gained by expansion came after InheritEvents had run, so they are offered
    // here. A key already present keeps its event.
    if (m_parent) {
        cursor = 0;
        while (const CEventMap::Entry* e = m_parent->m_events.Next(cursor)) {
            if (Event_KeyType(e->key) != EVENT_COLLISION) continue;
            if (!Object_Exists(Event_KeySubtype(e->key)) || m_events.Find(e->key)) continue;
            m_events.Insert(e->key, e->value);
        }
    }
}

void CObjectLM::MarkInCollisionTree()
{
    // A paired or already marked object ends the descent, so its descendants are not looked at
    // from here.
    if (m_flags & (OBJECTLM_COLLISION_PAIRED | OBJECTLM_IN_COLLISION_TREE)) return;
    Object_MarkInCollisionTree(this);
    int cursor = 0;
    while (CHashMapInt::Entry* e = m_children->Next(cursor))
        static_cast<CObjectLM*>(e->value)->MarkInCollisionTree();
}

// ---- the table ----

void Object_InitTable()
{
    Object_FreeTable();
    g_table = new CObjectTable();
    g_objectCount = 0;
    g_nodePool.Reserve();
    Instance_ReservePool();
}

void Object_FreeTable()
{
    // From here Object_Get falls through to the table, and answers null once that is gone.
    g_ObjectByIndex.clear();
    if (g_table) {
        g_table->Clear(1);
        delete g_table;
        g_table = nullptr;
    }
    // Events go after the records whose maps point at them. Each was kept once when read, however
    // many maps share it, so it is deleted once.
    for (CEvent* event : g_events) {
        delete event->m_code;
        delete event;
    }
    g_events.clear();
    g_objectCount = 0;
}

void Object_KeepEvent(CEvent* event) { g_events.push_back(event); }

void Object_Insert(CObjectLM* record)
{
    g_treeMarksSet = true;
    if (!g_table) g_table = new CObjectTable();
    g_table->Insert(record->m_index, record);
    const int32_t index = record->m_index;
    // A record outside this range lives in the table alone and is reached through
    // Object_FindInTable.
    if (index < 0 || index >= OBJECT_INDEX_LIMIT) return;
    // Gaps are filled with null, so a covered index with no record reads as absent. Inserting 5
    // into an empty list gives six entries, 0 to 4 null.
    if (size_t(index) >= g_ObjectByIndex.size()) g_ObjectByIndex.resize(size_t(index) + 1, nullptr);
    ReadBackIndex(index);
}

void Object_SetCount(int32_t count) { g_objectCount = count; }
int32_t Object_Count() { return g_objectCount; }

CObjectLM* Object_FindInTable(int32_t index) { return g_table ? g_table->Find(index) : nullptr; }
bool Object_Exists(int32_t index) { return Object_Get(index) != nullptr; }

const char* Object_GetName(int32_t index)
{
    CObjectLM* record = Object_Get(index);
    return record && record->m_name ? record->m_name : "<undefined>";
}

void Object_ForEach(void (*visit)(CObjectLM*, void*), void* context)
{
    if (g_table) g_table->ForEach(visit, context);
}

void Object_MarkInCollisionTree(CObjectLM* object)
{
    object->m_flags |= OBJECTLM_IN_COLLISION_TREE;
    g_treeMarksSet = true;
}

void Object_ClearCollisionTreeMarks()
{
    if (!g_treeMarksSet) return;
    Object_ForEach([](CObjectLM* object, void*) { object->m_flags &= ~OBJECTLM_IN_COLLISION_TREE; }, nullptr);
    g_treeMarksSet = false;
}

int32_t Object_FindByName(const char* name)
{
    struct Search {
        const char* name;
        int32_t found;
    } search{name, -1};
    if (!name) return -1;
    Object_ForEach(
        [](CObjectLM* o, void* c) {
            auto* s = static_cast<Search*>(c);
            // The walk cannot be stopped early, so later matches are ignored instead. With
            // duplicate names the first in table order wins, which need not be the lowest index.
            // The comparison is case-sensitive.
            if (s->found < 0 && o->m_name && strcmp(o->m_name, s->name) == 0) s->found = o->m_index;
        },
        &search);
    return search.found;
}

int32_t Object_Add()
{
    // Indexes are not reused: with objects 0 to 9 and 9 deleted, the next one is still 10, named
    // "__newobject10".
    int32_t index = g_objectCount;
    auto* record = new CObjectLM(index);
    // The prefix takes 11 characters, a 32-bit number at most 11 and the terminator 1, so 23 bytes
    // are enough.
    char name[32];
    snprintf(name, sizeof name, "__newobject%d", index);
    record->m_name = CopyText(name);
    Object_Insert(record);
    g_objectCount++;
    return index;
}

namespace {
// Instances of the record's descendants leave its with-children list and those of its
// ancestors, which are no longer theirs; their own lists stay as they were.
void ReleaseDescendantInstances(CObjectLM* record)
{
    // Each turn unlinks the first node, so the loop ends when the list is empty. The record's own
    // instances leave every list they are in.
    while (ObjectInstanceNode* node = record->m_instancesWithChildren.first) {
        CInstance* instance = node->instance;
        if (instance->m_listedIn == record) {
            record->RemoveInstance(instance);
            continue;
        }
        // Finds the link in the instance's chain that leads to this record's node. With B deleted
        // from A over B over C, an instance of C is cut after its own two nodes, and the nodes for
        // B and A are given back.
        ObjectInstanceNode* before = &instance->m_objectWithChildrenNode;
        while (before->sibling != node) before = before->sibling;
        // Cut before the nodes are given back, or the next AddInstance would reuse nodes the pool
        // already owns.
        before->sibling = nullptr;
        for (ObjectInstanceNode* at = node; at;) {
            ObjectInstanceNode* sibling = at->sibling;
            at->list->Unlink(at);
            g_nodePool.Give(at);
            at = sibling;
        }
    }
}
} // namespace

uint32_t Object_DeletionCount() { return g_deletions; }

void Object_Delete(int32_t index)
{
    CObjectLM* record = Object_Get(index);
    if (!record) return;
    g_deletions++;
    // Nothing may keep pointing at the freed record.
    Instance_ForgetObject(record);
    ReleaseDescendantInstances(record);
    if (record->m_parent) {
        int position = record->m_parent->m_children->Find(index);
        record->m_parent->m_children->EraseAt(position);
    }
    int cursor = 0;
    // The children keep m_parentIndex, but with m_parent null their new instances get no ancestor
    // nodes, which matches the chains cut above.
    while (CHashMapInt::Entry* e = record->m_children->Next(cursor))
        static_cast<CObjectLM*>(e->value)->m_parent = nullptr;
    g_table->Remove(index);
    // Must follow the removal, so that the list takes over the table's new answer before the
    // record is freed.
    ReadBackIndex(index);
    delete record;
}

bool Object_IsA(int32_t index, int32_t ancestor)
{
    // True even when no object has this index.
    if (index == ancestor) return true;
    CObjectLM* object = Object_Get(index);
    return object && object->HasAncestor(ancestor);
}

void Object_ClearAllInstanceLists()
{
    Object_ForEach(
        [](CObjectLM* o, void*) {
            o->m_instances.Clear();
            o->m_instancesWithChildren.Clear();
        },
        nullptr);
}

int32_t Object_ListedInstanceCount() { return g_listedInstances; }

void Object_EmptyAllInstanceLists()
{
    Object_ForEach(
        [](CObjectLM* o, void*) {
            o->m_instances = ObjectInstanceList{};
            o->m_instancesWithChildren = ObjectInstanceList{};
        },
        nullptr);
    // Set by hand, since no RemoveInstance ran to lower it.
    g_listedInstances = 0;
}

void Object_LinkAndInherit()
{
    Object_ForEach(
        [](CObjectLM* o, void*) {
            // A parent index outside the range, or one without a record, leaves m_parent null and
            // the object a root.
            if (o->m_parentIndex < 0 || o->m_parentIndex >= OBJECT_INDEX_LIMIT) return;
            CObjectLM* parent = Object_Get(o->m_parentIndex);
            if (!parent) return;
            o->m_parent = parent;
            parent->m_children->Insert(o->m_index, o);
        },
        nullptr);
    // A parent chain that comes back to its start would make every walk up it endless:
    // such a link is cut.
    Object_ForEach(
        [](CObjectLM* o, void*) {
            // Only an object that meets itself is cut. If 3 and 4 are each other's parent and 3 is
            // visited first, 3 loses its parent and 4 stays under 3. An object merely hanging
            // below a loop runs out the guard and keeps its link.
            CObjectLM* at = o->m_parent;
            for (int32_t guard = ChainLimit(); at && guard > 0; guard--, at = at->m_parent) {
                if (at != o) continue;
                DebugConsole->Output("Object %d is its own ancestor: parent ignored\n", o->m_index);
                o->m_parent->m_children->EraseAt(o->m_parent->m_children->Find(o->m_index));
                o->m_parent = nullptr;
                o->m_parentIndex = -1;
                return;
            }
        },
        nullptr);
    int64_t start = Clock_GetMicroseconds();
    // Inheritance covers the whole table before expansion starts, so inherited collision events
    // are widened as well.
    Object_ForEach([](CObjectLM* o, void*) { o->InheritEvents(); }, nullptr);
    Object_ForEach([](CObjectLM* o, void*) { o->ExpandCollisionEvents(); }, nullptr);
    OutputConsole->Output("Collision Event time(microsecs)=%ld\n", long(Clock_GetMicroseconds() - start));
}

bool Object_Prepare()
{
    StartupConsole->Output("Preparing %d objects:\n", g_objectCount);
    return true;
}
