// The collision tree: which instances it holds, the moved and interest lists that keep
// it current, clearing and rebuilding it, and preparing a query over a target.
#include "Files/Object/Collision/CollisionInternal.h"

#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Sprite/Sprite.h"

#include <utility>

CollisionTree* g_CollisionTree = nullptr;
InstanceLink g_CollisionMoved = {&g_CollisionMoved, &g_CollisionMoved, nullptr, nullptr};
InstanceLink g_CollisionInterest = {&g_CollisionInterest, &g_CollisionInterest, nullptr, nullptr};
InstanceLink g_CollisionHolding = {&g_CollisionHolding, &g_CollisionHolding, nullptr, nullptr};

namespace {
bool g_allObjects = false;

constexpr uint32_t kTreeFlags = OBJECTLM_COLLISION_PAIRED | OBJECTLM_IN_COLLISION_TREE;

bool Qualifies(const CInstance* instance)
{
    const CObjectLM* object = instance->m_object;
    return object && (object->m_flags & OBJECTLM_COLLISIONS_ENABLED) &&
           (g_allObjects || (object->m_flags & kTreeFlags) || (instance->m_instanceFlags & INSTANCE_SOLID));
}

void RemoveEntry(CInstance* instance, const CollisionTree::Rect& rect)
{
    if (!g_CollisionTree->Remove(rect, instance)) g_CollisionTree->Remove(g_CollisionTree->Cover(), instance);
}

void EmptyList(InstanceLink* list)
{
    while (list->next != list) InstanceLink_Leave(list->next);
}

// Held under its current box, brought up to date first when it is stale.
void InsertNow(CInstance* instance)
{
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(false);
    Collision_EnsureTree()->Insert(Collision_Rect(instance), instance);
    instance->m_instanceFlags |= INSTANCE_IN_TREE;
}

// Its moves reach the tree through the moved list.
bool TracksMoves(const CInstance* instance)
{
    const CObjectLM* object = instance->m_object;
    return Collision_TreeInUse() && object &&
           ((object->m_flags & kTreeFlags) || (instance->m_instanceFlags & INSTANCE_SOLID));
}

bool HasMaskSprite(const CInstance* instance)
{
    int32_t sprite = instance->m_maskIndex >= 0 ? instance->m_maskIndex : instance->m_spriteIndex;
    return Sprite_Exists(sprite);
}
} // namespace

// ---- lists ----

void CollisionList_PushHead(InstanceLink* list, InstanceLink* link)
{
    // Already at the head (an instance marked again, y after x): nothing moves.
    if (list->next == link) return;
    InstanceLink_Leave(link);
    link->next = list->next;
    link->prev = list;
    list->next->prev = link;
    list->next = link;
    link->owner = list;
    link->instance->m_tied = true;
}

CollisionTree::Rect Collision_Rect(const CInstance* instance)
{
    return Collision_Rect(instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom);
}

CollisionTree::Rect Collision_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return CollisionTree::Rect{left, top, right, bottom};
}

namespace {
// The last tree deleted, emptied: a room change deletes the tree and makes one again, and
// a new tree's block would fault in its pages again in the room's first frames.
CollisionTree* g_spareTree = nullptr;
} // namespace

CollisionTree* Collision_EnsureTree()
{
    if (!g_CollisionTree) g_CollisionTree = std::exchange(g_spareTree, nullptr);
    if (!g_CollisionTree) g_CollisionTree = new CollisionTree(1024);
    return g_CollisionTree;
}

// ---- the instance's side ----

bool Collision_TreeInUse() { return Object_CollisionTreeOption(); }
bool Collision_AllObjectsInTree() { return g_allObjects; }

void CInstance::AddToCollisionTree()
{
    if (!Collision_TreeInUse()) return;
    Collision_EnsureTree();
    ComputeBoundingBox(true);
    AddToCollisionInterest();
}

void CInstance::MarkCollisionDirty()
{
    if (!TracksMoves(this)) return;
    CollisionList_PushHead(&g_CollisionMoved, &m_movedLink);
    if (m_object->m_flags & OBJECTLM_COLLISION_PAIRED) CollisionList_PushHead(&g_CollisionInterest, &m_collisionLink);
}

void Collision_MarkProbe(CInstance* instance)
{
    if (!TracksMoves(instance)) return;
    // Of the moved list's push and leave, only the tie stays.
    instance->m_tied = true;
    if (instance->m_object->m_flags & OBJECTLM_COLLISION_PAIRED)
        CollisionList_PushHead(&g_CollisionInterest, &instance->m_collisionLink);
}

void CInstance::AddToCollisionInterest()
{
    if (!Collision_TreeInUse() || !m_object || !(m_object->m_flags & OBJECTLM_COLLISION_PAIRED)) return;
    CollisionList_PushHead(&g_CollisionInterest, &m_collisionLink);
}

void CInstance::UpdateInCollisionTree(const int32_t oldBox[4])
{
    if (!Collision_TreeInUse()) return;
    bool held = (m_instanceFlags & INSTANCE_IN_TREE) != 0;
    if ((!held && !IsActive()) || !Qualifies(this)) return;
    Collision_EnsureTree();
    CollisionTree::Rect now = Collision_Rect(this);
    if (held) {
        CollisionTree::Rect was = Collision_Rect(oldBox[0], oldBox[1], oldBox[2], oldBox[3]);
        if (was.left == now.left && was.top == now.top && was.right == now.right && was.bottom == now.bottom) return;
        RemoveEntry(this, was);
    }
    g_CollisionTree->Insert(now, this);
    m_instanceFlags |= INSTANCE_IN_TREE;
}

void CInstance::RemoveFromCollisionTree()
{
    if (!Collision_TreeInUse()) return;
    if (m_instanceFlags & INSTANCE_IN_TREE) {
        if (g_CollisionTree) RemoveEntry(this, Collision_Rect(this));
        m_instanceFlags &= ~INSTANCE_IN_TREE;
    }
    // Never tied, it has never been in the moved or interest list: their lines are left
    // alone, as a sweep of many such instances would wait for each.
    if (!m_tied) return;
    InstanceLink_Leave(&m_movedLink);
    InstanceLink_Leave(&m_collisionLink);
}

// ---- the whole tree ----

namespace {
// A link some way down the moved list, one link further each step. It stops at the end,
// and only the instance in hand leaves the list during a refresh: nothing there runs a
// script.
struct MovedAhead {
    const InstanceLink* link = g_CollisionMoved.next;

    explicit MovedAhead(int32_t distance)
    {
        for (int32_t i = 0; i < distance; i++) Step();
    }
    void Step()
    {
        if (link != &g_CollisionMoved) link = link->next;
    }
};

// What the refresh reads of an instance: flags, scale, place, box, link and leaf.
void PrefetchRefreshed(const CInstance* instance)
{
    __builtin_prefetch(&instance->m_instanceFlags);
    __builtin_prefetch(&instance->m_imageXScale);
    __builtin_prefetch(&instance->m_x);
    __builtin_prefetch(&instance->m_bboxLeft);
    __builtin_prefetch(&instance->m_movedLink);
    __builtin_prefetch(&instance->m_treeSlot);
}

// Apart from the entry's test: most queries find the list empty, and then no registers
// are saved for the loop.
__attribute__((noinline)) void RefreshMovedList()
{
    // Instances lie far apart, and their leaves and the nodes above far from them: each
    // line is asked for some steps before it is read. An instance eight links on; the
    // leaf of one four on, whose slot is in by then; a level up a link nearer, whose child
    // came in a step before.
    MovedAhead fields(8);
    MovedAhead levels[] = {MovedAhead(4), MovedAhead(3), MovedAhead(2), MovedAhead(1)};
    while (g_CollisionMoved.next != &g_CollisionMoved) {
        InstanceLink* link = g_CollisionMoved.next;
        CInstance* instance = link->instance;
        if (const CInstance* ahead = fields.link->instance) PrefetchRefreshed(ahead);
        if (const CollisionTree* tree = g_CollisionTree)
            for (int32_t level = 0; level < 4; level++)
                if (CInstance* ahead = levels[level].link->instance) tree->PrefetchAbove(ahead, level);
        if (instance->IsActive()) {
            if (instance->m_skeleton) {
                const int32_t old[4] = {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
                                        instance->m_bboxBottom};
                instance->ComputeSkeletonBox();
                instance->UpdateInCollisionTree(old);
            } else {
                instance->ComputeBoundingBox(true);
            }
        }
        InstanceLink_Leave(link);
        fields.Step();
        for (MovedAhead& ahead : levels) ahead.Step();
    }
}
} // namespace

void Collision_RefreshMoved()
{
    if (g_CollisionMoved.next != &g_CollisionMoved) RefreshMovedList();
}

void Collision_DeleteTree()
{
    if (!g_CollisionTree) return;
    g_CollisionTree->Clear();
    delete g_spareTree;
    g_spareTree = std::exchange(g_CollisionTree, nullptr);
}

void Collision_ClearTree()
{
    Collision_DeleteTree();
    Collision_EnsureTree();
    EmptyList(&g_CollisionMoved);
    EmptyList(&g_CollisionInterest);
    EmptyList(&g_CollisionHolding);
}

void Collision_ForgetQueries() { g_allObjects = false; }

void Instance_RebuildCollisionTree(bool clearQueryMarks)
{
    Collision_DeleteTree();
    if (!Collision_TreeInUse()) return;
    Collision_EnsureTree();
    if (!Run_Room) return;
    if (clearQueryMarks) Object_ClearCollisionTreeMarks();
    for (CInstance* at = Run_Room->m_active.head; at; at = at->m_roomNext) {
        at->m_instanceFlags &= ~INSTANCE_IN_TREE;
        at->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        at->MarkCollisionDirty();
        if (at->IsActive() && at->m_object && (at->m_object->m_flags & OBJECTLM_COLLISIONS_ENABLED))
            at->ComputeBoundingBox(true);
    }
    for (CInstance* at = Run_Room->m_deactivated.head; at; at = at->m_roomNext)
        at->m_instanceFlags &= ~INSTANCE_IN_TREE;
}

int32_t Collision_TreeLevel() { return g_CollisionTree ? g_CollisionTree->Level() : 0; }

int32_t Collision_SearchTree(const int32_t box[4], CollisionVisitor visit, void* context)
{
    if (!g_CollisionTree) return 0;
    return g_CollisionTree->Search(Collision_Rect(box[0], box[1], box[2], box[3]), visit, context);
}

int32_t Collision_SearchTreeLine(float x1, float y1, float x2, float y2, CollisionVisitor visit, void* context)
{
    return g_CollisionTree ? g_CollisionTree->SearchLine(x1, y1, x2, y2, visit, context) : 0;
}

// ---- queries ----

namespace {
// A target's first query through the tree brings its instances in. Out of line, as are
// all objects' below: every later query is answered without saving registers for them.
__attribute__((noinline)) void BringObjectIn(CObjectLM* o)
{
    o->MarkInCollisionTree();
    for (ObjectInstanceNode* n = o->m_instancesWithChildren.first; n; n = n->next) {
        CInstance* i = n->instance;
        if (!(i->m_instanceFlags & INSTANCE_IN_TREE) && i->IsActive()) InsertNow(i);
    }
}

__attribute__((noinline)) void BringAllObjectsIn()
{
    g_allObjects = true;
    Object_ForEach(
        [](CObjectLM* o, void*) {
            if (o->m_flags & kTreeFlags) return;
            Object_MarkInCollisionTree(o);
            for (ObjectInstanceNode* n = o->m_instances.first; n; n = n->next) {
                CInstance* i = n->instance;
                if (!(i->m_instanceFlags & INSTANCE_IN_TREE) && i->IsActive() && HasMaskSprite(i)) InsertNow(i);
            }
        },
        nullptr);
}

// A target of fewer instances than the tree has levels is walked rather than searched.
bool TreeTallerThan(int32_t count) { return count < Collision_TreeLevel(); }
} // namespace

int32_t Collision_PrepareQuery(int32_t target, CObjectLM** object)
{
    *object = nullptr;
    if (target >= OBJECT_INDEX_LIMIT || !Collision_TreeInUse()) return 2;
    if (target == -3) {
        if (!g_allObjects) BringAllObjectsIn();
        return 1;
    }
    CObjectLM* o = target >= 0 ? Object_Get(target) : nullptr;
    if (!o) return -1;
    *object = o;
    int32_t count = o->m_instancesWithChildren.count;
    if (count == 0) return -1;
    if (TreeTallerThan(count)) return 2;
    if (!(o->m_flags & kTreeFlags) && !g_allObjects) BringObjectIn(o);
    return 1;
}

int32_t Collision_PrepareQueryAgain(const CObjectLM* object)
{
    return object && TreeTallerThan(object->m_instancesWithChildren.count) ? 2 : 1;
}
