// The collision-event pass: candidate pairs from the tree's interest list, or every
// instance pair of the object pairs, then the events with solid instances moved back.
#include "Files/Object/Collision/CollisionInternal.h"

#include "Files/Debug/Profiler.h"
#include "Files/Object/Event.h"
#include "Files/Object/Object.h"
#include "Files/Sprite/Sprite.h"

#include <cstddef>
#include <vector>

namespace {
struct CandidatePair {
    CInstance* a;
    CInstance* b;
};

std::vector<CandidatePair> g_pairs;
int32_t g_passNumber = 0;

bool EventBetween(const CInstance* a, const CInstance* b)
{
    return (a->m_object && a->m_object->HasEvent(EVENT_COLLISION, b->m_objectIndex)) ||
           (b->m_object && b->m_object->HasEvent(EVENT_COLLISION, a->m_objectIndex));
}

void MoveBack(CInstance* instance)
{
    instance->SetPosition(instance->m_xprevious, instance->m_yprevious);
    if (instance->HasPathTimeline()) instance->SetPathPosition(instance->PathTimeline().pathPositionPrevious);
}

bool Solid(const CInstance* a, const CInstance* b)
{
    return ((a->m_instanceFlags | b->m_instanceFlags) & INSTANCE_SOLID) != 0;
}

// A colliding pair: solids back, both events, then solids moved on and back again if
// they still meet.
void Collide(CInstance* a, CInstance* b)
{
    if (Solid(a, b)) {
        MoveBack(a);
        MoveBack(b);
    }
    Instance_PerformOwnEvent(a, b, EVENT_COLLISION, b->m_objectIndex);
    Instance_PerformOwnEvent(b, a, EVENT_COLLISION, a->m_objectIndex);
    if (!Solid(a, b)) return;
    a->AdvanceOnPath();
    b->AdvanceOnPath();
    a->SetPosition(a->m_x + a->m_hspeed, a->m_y + a->m_vspeed);
    b->SetPosition(b->m_x + b->m_hspeed, b->m_y + b->m_vspeed);
    if (a->CollisionInstance(b, true)) {
        MoveBack(a);
        MoveBack(b);
    }
}

bool Deactivated(const CInstance* instance) { return (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0; }

struct Searcher {
    CInstance* self;
};

bool AddCandidate(CInstance* hit, void* context)
{
    CInstance* self = static_cast<Searcher*>(context)->self;
    if (hit != self && hit->m_collisionPass != g_passNumber && EventBetween(self, hit))
        g_pairs.push_back(CandidatePair{self, hit});
    return true;
}

bool MaskAnimated(const CInstance* instance)
{
    int32_t sprite = instance->m_maskIndex >= 0 ? instance->m_maskIndex : instance->m_spriteIndex;
    const CSprite* s = Sprite_Get(sprite);
    return s && s->m_frameCount > 1;
}

void TreePass()
{
    Collision_RefreshMoved();
    g_pairs.clear();
    if (g_pairs.capacity() < 32) g_pairs.reserve(32);
    for (InstanceLink* link = g_CollisionInterest.next; link != &g_CollisionInterest;) {
        InstanceLink* next = link->next;
        CInstance* self = link->instance;
        CollisionList_PrefetchAhead(link, &g_CollisionInterest);
        InstanceLink_Leave(link);
        if (self->IsActive()) {
            if (g_CollisionTree) {
                Searcher searcher{self};
                g_CollisionTree->Search(Collision_Rect(self), AddCandidate, &searcher);
            }
            // An animated precise mask can meet something while standing still.
            if ((self->m_instanceFlags & INSTANCE_PRECISE) && MaskAnimated(self))
                CollisionList_PushHead(&g_CollisionHolding, link);
            self->m_collisionPass = g_passNumber;
        }
        link = next;
    }
    g_passNumber++;
    while (g_CollisionHolding.next != &g_CollisionHolding)
        CollisionList_PushHead(&g_CollisionInterest, g_CollisionHolding.next);

    // Events can add pairs to nothing: the list is fixed for this pass.
    const std::size_t count = g_pairs.size();
    for (std::size_t i = 0; i < count; i++) {
        CInstance* a = g_pairs[i].a;
        CInstance* b = g_pairs[i].b;
        if (!a->CollisionInstance(b, true) || Deactivated(a) || Deactivated(b)) continue;
        b->AddToCollisionInterest();
        Collide(a, b);
    }
}

bool Skipped(const CInstance* instance, uint64_t stamp)
{
    return !instance->IsActive() || instance->m_creationStamp > stamp;
}

// Both objects of the pair are still there, after an event that may have deleted objects.
bool PairStands(const ObjectCollisionPair& pair, const CObjectLM* first, const CObjectLM* second,
                uint32_t* deletions)
{
    if (Object_DeletionCount() == *deletions) return true;
    *deletions = Object_DeletionCount();
    return Object_Get(pair.first) == first && Object_Get(pair.second) == second;
}

// The pairs are the ones the pass began with, whatever its events rebuild; a pair whose
// object an event deletes is left at once.
void PairListPass()
{
    int32_t count = 0;
    const ObjectCollisionPair* pairs = Object_GetCollisionPairs(&count);
    for (int32_t k = 0; k < count; k++) {
        const ObjectCollisionPair& pair = pairs[k];
        if (!pair.active) continue;
        CObjectLM* first = Object_Get(pair.first);
        CObjectLM* second = Object_Get(pair.second);
        if (!first || !second || !first->m_instances.first) continue;
        uint64_t stamp = Instance_BeginPass();
        uint32_t deletions = Object_DeletionCount();
        bool stands = true;
        for (ObjectInstanceNode* na = first->m_instances.first; na && stands;) {
            ObjectInstanceNode* nextA = na->next;
            CInstance* a = na->instance;
            for (ObjectInstanceNode* nb = second->m_instances.first; nb && stands && !Skipped(a, stamp);) {
                ObjectInstanceNode* nextB = nb->next;
                CInstance* b = nb->instance;
                if (!Skipped(b, stamp) && a->CollisionInstance(b, true)) {
                    Collide(a, b);
                    stands = PairStands(pair, first, second, &deletions);
                }
                nb = nextB;
            }
            na = nextA;
        }
    }
}
} // namespace

void Collision_EventPass()
{
    ProfileScope marker(PROFILE_PASS, PROFILE_HANDLE_COLLISION);
    if (Collision_TreeInUse()) TreePass();
    else PairListPass();
}
