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

// A pair for every hit that is not the searcher itself, has not searched in this pass
// and has an event with it.
void AddCandidates(CInstance* self, CInstance* const* hits, CInstance* const* end)
{
    for (; hits != end; hits++) {
        CInstance* hit = *hits;
        if (hit != self && hit->m_collisionPass != g_passNumber && EventBetween(self, hit))
            g_pairs.push_back(CandidatePair{self, hit});
    }
}

bool MaskAnimated(const CInstance* instance)
{
    int32_t sprite = instance->m_maskIndex >= 0 ? instance->m_maskIndex : instance->m_spriteIndex;
    const CSprite* s = Sprite_Get(sprite);
    return s && s->m_frameCount > 1;
}

// The interest list is read in blocks whose searches run together: searching changes
// nothing, so each instance's hits are then taken in list order as if it had searched in
// its turn, the earlier searchers' pass numbers already set.
constexpr int32_t kSearchBlock = 32;
CollisionTree::Batch g_batch;

void TreePass()
{
    Collision_RefreshMoved();
    g_pairs.clear();
    if (g_pairs.capacity() < 32) g_pairs.reserve(32);
    for (InstanceLink* link = g_CollisionInterest.next; link != &g_CollisionInterest;) {
        InstanceLink* block[kSearchBlock];
        const CInstance* searchers[kSearchBlock];
        CollisionTree::Rect rects[kSearchBlock];
        int32_t count = 0, searching = 0;
        for (; count < kSearchBlock && link != &g_CollisionInterest; link = link->next) {
            block[count++] = link;
            CInstance* self = link->instance;
            if (!self->IsActive()) continue;
            __builtin_prefetch(&self->m_collisionPass, 1);
            searchers[searching] = self;
            rects[searching++] = Collision_Rect(self);
        }
        if (g_CollisionTree) {
            g_CollisionTree->SearchBatch(rects, searching, &g_batch);
            // What the pairs' filter reads of each hit: nearly every searcher finds itself.
            for (int32_t query = 0; query < searching; query++) {
                for (int32_t h = g_batch.start[size_t(query)]; h < g_batch.start[size_t(query) + 1]; h++) {
                    const CInstance* hit = g_batch.hits[size_t(h)];
                    if (hit == searchers[query]) continue;
                    __builtin_prefetch(&hit->m_collisionPass);
                    __builtin_prefetch(&hit->m_object);
                    __builtin_prefetch(&hit->m_objectIndex);
                }
            }
        }
        for (int32_t k = 0, query = 0; k < count; k++) {
            CInstance* self = block[k]->instance;
            InstanceLink_Leave(block[k]);
            if (!self->IsActive()) continue;
            if (g_CollisionTree) {
                CInstance* const* hits = g_batch.hits.data();
                AddCandidates(self, hits + g_batch.start[size_t(query)], hits + g_batch.start[size_t(query) + 1]);
                query++;
            }
            // An animated precise mask can meet something while standing still.
            if ((self->m_instanceFlags & INSTANCE_PRECISE) && MaskAnimated(self))
                CollisionList_PushHead(&g_CollisionHolding, block[k]);
            self->m_collisionPass = g_passNumber;
        }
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
