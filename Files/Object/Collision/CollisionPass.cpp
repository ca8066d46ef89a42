// The collision-event pass: candidate pairs from the tree's interest list, or every
// instance pair of the object pairs, then the events with solid instances moved back.
#include "Files/Object/Collision/CollisionInternal.h"

#include "Files/Debug/Profiler.h"
#include "Files/Object/Event.h"
#include "Files/Object/Object.h"
#include "Files/Sprite/Sprite.h"
#include "Platform/RadixSort.h"

#include <cstddef>
#include <vector>

namespace {
struct CandidatePair {
    CInstance* a;
    CInstance* b;
};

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

// An instance of the interest list that searches the tree in this pass, with its rank in
// the list (kept in its record as well, beside the pass number).
struct Searcher {
    int32_t rank;
    CInstance* self;
};
struct FoundPair {
    int32_t rank; // the searcher's
    CandidatePair pair;
};

std::vector<Searcher> g_searchers;
std::vector<FoundPair> g_found, g_foundScratch;

bool AddCandidate(CInstance* hit, void* context)
{
    const Searcher& s = *static_cast<const Searcher*>(context);
    // A searcher ranked before this one has already met the hit.
    const bool met = hit->m_collisionPass == g_passNumber && hit->m_collisionRank < s.rank;
    if (hit != s.self && !met && EventBetween(s.self, hit)) g_found.push_back(FoundPair{s.rank, {s.self, hit}});
    return true;
}

bool MaskAnimated(const CInstance* instance)
{
    int32_t sprite = instance->m_maskIndex >= 0 ? instance->m_maskIndex : instance->m_spriteIndex;
    const CSprite* s = Sprite_Get(sprite);
    return s && s->m_frameCount > 1;
}

void Search(Searcher searcher) { g_CollisionTree->Search(Collision_Rect(searcher.self), AddCandidate, &searcher); }

// Every entry of the tree whose box overlaps another's, with the other: gathered first and
// sifted after, so that the sifting can ask for the records it reads ahead of their turn.
std::vector<CandidatePair> g_overlaps;

// Every searcher's candidates, in the order the searchers hold in the interest list and,
// for each, in the order the tree gives. Where the searchers are most of the tree, the
// searches of those the tree holds under their boxes as they stand are made at once, the
// tree against itself, and their pairs put back in the order of the ranks.
void FindPairs()
{
    g_found.clear();
    if (g_found.capacity() < 32) g_found.reserve(32);
    if (!g_CollisionTree) return;
    const size_t count = g_searchers.size();
    if (count * 2 < size_t(g_CollisionTree->Count())) {
        for (const Searcher& searcher : g_searchers) Search(searcher);
        return;
    }
    for (const Searcher& searcher : g_searchers)
        if (!Collision_HeldAsItStands(searcher.self)) Search(searcher);
    g_overlaps.clear();
    g_CollisionTree->SearchEach([](CInstance* self, CInstance* hit) { g_overlaps.push_back({self, hit}); });
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < g_overlaps.size(); i++) {
        if (i + kAhead < g_overlaps.size()) {
            const CandidatePair& ahead = g_overlaps[i + kAhead];
            __builtin_prefetch(&ahead.a->m_bboxLeft);
            __builtin_prefetch(&ahead.a->m_collisionPass);
            __builtin_prefetch(&ahead.b->m_collisionPass);
        }
        CInstance* self = g_overlaps[i].a;
        if (self->m_collisionPass != g_passNumber || !Collision_HeldAsItStands(self)) continue;
        Searcher searcher{self->m_collisionRank, self};
        AddCandidate(g_overlaps[i].b, &searcher);
    }
    g_foundScratch.resize(g_found.size());
    if (RadixSort(g_found.data(), g_foundScratch.data(), g_found.size(),
                  [](const FoundPair& f) { return uint32_t(f.rank); }) != g_found.data())
        g_found.swap(g_foundScratch);
}

void TreePass()
{
    Collision_RefreshMoved();
    g_searchers.clear();
    for (InstanceLink* link = g_CollisionInterest.next; link != &g_CollisionInterest;) {
        InstanceLink* next = link->next;
        CInstance* self = link->instance;
        CollisionList_PrefetchAhead(link, &g_CollisionInterest);
        InstanceLink_Leave(link);
        if (self->IsActive()) {
            // An animated precise mask can meet something while standing still.
            if ((self->m_instanceFlags & INSTANCE_PRECISE) && MaskAnimated(self))
                CollisionList_PushHead(&g_CollisionHolding, link);
            const int32_t rank = int32_t(g_searchers.size());
            self->m_collisionPass = g_passNumber;
            self->m_collisionRank = rank;
            g_searchers.push_back(Searcher{rank, self});
        }
        link = next;
    }
    FindPairs();
    g_passNumber++;
    while (g_CollisionHolding.next != &g_CollisionHolding)
        CollisionList_PushHead(&g_CollisionInterest, g_CollisionHolding.next);

    // Events can add pairs to nothing: the list is fixed for this pass.
    const std::size_t count = g_found.size();
    for (std::size_t i = 0; i < count; i++) {
        CInstance* a = g_found[i].pair.a;
        CInstance* b = g_found[i].pair.b;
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
