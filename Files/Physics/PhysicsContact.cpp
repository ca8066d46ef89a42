// The frame's contacts: recording during the library steps, one record per fixture pair
// with up to eight manifolds, the collision events raised from them once per frame, and
// the current contact that the phy_collision variables read.
#include "Files/Physics/PhysicsContact.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Platform/MemoryManager.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <cstring>
#include <utility>

namespace {
// Collects what touched during the physics steps and turns it into collision events afterwards.
// The listener hands contacts to Push, which gathers those of one fixture pair in a single record,
// found through a hash index. DispatchCollisions then pops the records, last one first, and raises
// the event for both instances. While these events run, m_currentContact points at the record, and
// the point and normal queries answer from it; at other times they find nothing. ClearFixture
// takes a fixture out of waiting records, so that dispatch does not follow a pointer to it.
constexpr const char* kSource = "PhysicsContact.cpp";
constexpr int32_t kStackStep = 10;

// The body's user data holds the instance; the result can be null, which the dispatch checks.
CInstance* InstanceOf(const b2Fixture* fixture)
{
    return reinterpret_cast<CInstance*>(const_cast<b2Fixture*>(fixture)->GetBody()->GetUserData().pointer);
}

// Drops the low four bits of the addresses and folds the high bits down, because FindPair uses
// only the low bits of the hash. The result depends on the order of a and b, which FindPair
// settles first.
uint32_t PairHash(const b2Fixture* a, const b2Fixture* b)
{
    const uint64_t v = (reinterpret_cast<uintptr_t>(a) >> 4) * 0x9E3779B97F4A7C15ull ^ (reinterpret_cast<uintptr_t>(b) >> 4);
    return uint32_t(v ^ (v >> 29));
}

// The manifold of the record that holds point `index`, and the point's place in it.
const PhysicsContactRecord* Holding(const PhysicsContactRecord* record, const CInstance* instance, int32_t index,
                                    int32_t* manifold, int32_t* point)
{
    // Only the two instances of the contact get an answer; this also covers a call outside a
    // collision event.
    if (!record || (instance != record->instanceA && instance != record->instanceB)) return nullptr;
    // A variable read without an index means the first point.
    if (index == ARRAY_NO_INDEX) index = 0;
    if (index < 0) return nullptr;
    int32_t before = 0;
    for (int32_t m = 0; m < record->manifoldCount; m++) {
        const int32_t points = record->manifolds[m].pointCount;
        // Points are numbered through all manifolds. With 2, 1 and 2 points, index 3 skips the
        // first two manifolds and is point 0 of the third.
        if (index < before + points) {
            *manifold = m;
            *point = index - before;
            return record;
        }
        before += points;
    }
    return nullptr;
}
} // namespace

// ---- the filter ----

uintptr_t PhysicsFilter_Pack(uint32_t category, uint32_t mask) { return uintptr_t(category) << 32 | mask; }

// Reverses PhysicsFilter_Pack: the category is in the upper 32 bits, the mask in the lower.
void PhysicsFilter_Get(const b2Fixture* fixture, uint32_t* category, uint32_t* mask)
{
    const uintptr_t bits = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
    *category = uint32_t(bits >> 32);
    *mask = uint32_t(bits);
}

bool CRunnerContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    // A shared group other than 0 decides alone: positive always collides, negative never does.
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) return fa.groupIndex > 0;
    uint32_t categoryA, maskA, categoryB, maskB;
    PhysicsFilter_Get(a, &categoryA, &maskA);
    PhysicsFilter_Get(b, &categoryB, &maskB);
    // Both sides have to accept each other. Category 1 with mask 2 meets category 2 with mask 1;
    // if either mask were 0, they would pass through.
    return (categoryA & maskB) != 0 && (categoryB & maskA) != 0;
}

// ---- the listener ----

void CRunnerContactListener::BeginContact(b2Contact* contact)
{
    // Box2D does not solve contacts with sensors, so PostSolve never comes for them and they are
    // recorded when they begin to touch. Solid pairs wait for PostSolve.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) m_world->m_contacts.Push(contact);
}

// Runs for each solved contact in every step, so a pair can add several manifolds to its record in
// one frame.
void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*)
{
    m_world->m_contacts.Push(contact);
}

// ---- the stack ----

PhysicsContactStack::PhysicsContactStack()
{
    capacity = kStackStep;
    records = static_cast<PhysicsContactRecord*>(
        Memory_Alloc(uint32_t(capacity) * uint32_t(sizeof(PhysicsContactRecord)), kSource, __LINE__, false));
    // The size has to stay a power of two, since FindPair masks the hash with size - 1; GrowPairs
    // doubles it.
    pairs.resize(32, PairSlot{nullptr, nullptr, 0, 0});
}

PhysicsContactStack::~PhysicsContactStack() { Memory_Free(records); }

// Returns the slot of the pair in either order, claiming a free one with record -1 when the pair
// is new. The pointer holds only until GrowPairs replaces the table.
PhysicsContactStack::PairSlot* PhysicsContactStack::FindPair(const b2Fixture* a, const b2Fixture* b)
{
    if (a > b) std::swap(a, b);
    const uint32_t mask = uint32_t(pairs.size()) - 1;
    for (uint32_t at = PairHash(a, b) & mask;; at = (at + 1) & mask) {
        PairSlot& slot = pairs[at];
        // A slot with another stamp is left from an earlier round and counts as free, so the table
        // need not be wiped between rounds.
        if (slot.stamp != stamp) {
            slot = PairSlot{a, b, -1, stamp};
            return &slot;
        }
        if (slot.a == a && slot.b == b) return &slot;
    }
}

// The slot positions depend on the table size, so the current pairs are entered again; stale ones
// are dropped.
void PhysicsContactStack::GrowPairs()
{
    std::vector<PairSlot> old;
    old.swap(pairs);
    pairs.assign(old.size() * 2, PairSlot{nullptr, nullptr, 0, 0});
    for (const PairSlot& slot : old)
        if (slot.stamp == stamp && slot.record >= 0) FindPair(slot.a, slot.b)->record = slot.record;
}

void PhysicsContactStack::Push(b2Contact* contact)
{
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2WorldManifold world;
    // Taken now, while the bodies are where they touched; they may have moved on by the time the
    // events run.
    contact->GetWorldManifold(&world);
    const b2Manifold* manifold = contact->GetManifold();

    // Keeps the table at most half full, so that probing always meets a free slot: 32 slots grow
    // before the 17th record. It has to come before FindPair, whose slot it would invalidate.
    if (size_t(count + 1) * 2 > pairs.size()) GrowPairs();
    PairSlot* slot = FindPair(a, b);
    PhysicsContactRecord* record;
    if (slot->record >= 0) {
        record = &records[slot->record];
        if (record->manifoldCount == PHYSICS_CONTACT_MANIFOLDS) {
            DebugConsole->Output("WARNING: Too many manifolds in collision\n");
            return;
        }
    } else {
        if (count == capacity) {
            const int32_t grown = capacity + kStackStep;
            auto* larger = static_cast<PhysicsContactRecord*>(
                Memory_Alloc(uint32_t(grown) * uint32_t(sizeof(PhysicsContactRecord)), kSource, __LINE__, false));
            std::memcpy(static_cast<void*>(larger), records, size_t(count) * sizeof(PhysicsContactRecord));
            Memory_Free(records);
            records = larger;
            capacity = grown;
        }
        // The slot stores an index, not a pointer, because the record array moves when it grows.
        slot->record = count;
        record = &records[count++];
        record->manifoldCount = 0;
        record->fixtureA = a;
        record->fixtureB = b;
        record->instanceA = record->instanceB = nullptr;
    }
    const int32_t m = record->manifoldCount++;
    record->manifolds[m] = *manifold;
    record->world[m].normal = world.normal;
    // Both places are copied whatever the manifold holds; its pointCount tells how many count.
    record->world[m].points[0] = world.points[0];
    record->world[m].points[1] = world.points[1];
}

// The record returned stays in the array and is valid until a later Push takes its place.
PhysicsContactRecord* PhysicsContactStack::Pop()
{
    if (count == 0) {
        // The frame's records are all handled: the pair index starts over.
        if (++stamp == 0) {
            for (PairSlot& slot : pairs) slot.stamp = 0;
            stamp = 1;
        }
        return nullptr;
    }
    return &records[--count];
}

void PhysicsContactStack::ClearFixture(const b2Fixture* fixture)
{
    for (int32_t i = 0; i < count; i++) {
        if (records[i].fixtureA == fixture) records[i].fixtureA = nullptr;
        if (records[i].fixtureB == fixture) records[i].fixtureB = nullptr;
    }
}

// ---- the events ----

void CPhysicsWorld::DispatchCollisions()
{
    while (PhysicsContactRecord* record = m_contacts.Pop()) {
        // ClearFixture leaves a null here when a fixture went away after the contact was recorded.
        if (!record->fixtureA || !record->fixtureB) continue;
        CInstance* a = InstanceOf(record->fixtureA);
        CInstance* b = InstanceOf(record->fixtureB);
        record->instanceA = a;
        record->instanceB = b;
        // Set before the events and cleared after them, since the collision variables read it from
        // inside the event code.
        m_currentContact = record;
        if (a && b && !(a->m_instanceFlags & INSTANCE_DESTROYED) && !(b->m_instanceFlags & INSTANCE_DESTROYED)) {
            // Each instance gets the event under the object index of the other one.
            Instance_PerformOwnEvent(a, b, EVENT_COLLISION, b->m_objectIndex);
            Instance_PerformOwnEvent(b, a, EVENT_COLLISION, a->m_objectIndex);
        }
        m_currentContact = nullptr;
    }
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const
{
    const PhysicsContactRecord* record = m_currentContact;
    if (!record || (instance != record->instanceA && instance != record->instanceB)) return 0;
    int32_t points = 0;
    for (int32_t m = 0; m < record->manifoldCount; m++) points += record->manifolds[m].pointCount;
    return points;
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t index, float* x, float* y) const
{
    int32_t manifold, point;
    const PhysicsContactRecord* record = Holding(m_currentContact, instance, index, &manifold, &point);
    if (!record) return false;
    *x = record->world[manifold].points[point].x / m_scale;
    *y = record->world[manifold].points[point].y / m_scale;
    return true;
}

// The normal is a direction, so it is not scaled. It belongs to the manifold: both points of one
// manifold give the same normal, and it is not turned round for the second instance.
bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t index, float* x, float* y) const
{
    int32_t manifold, point;
    const PhysicsContactRecord* record = Holding(m_currentContact, instance, index, &manifold, &point);
    if (!record) return false;
    *x = record->world[manifold].normal.x;
    *y = record->world[manifold].normal.y;
    return true;
}
