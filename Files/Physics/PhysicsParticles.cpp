// The world's own particle store: creation one by one and by filling a group's shape,
// removal at the next step with groups kept as runs of indexes, each sub-step's gravity
// and motion, and the push out of fixtures with the contact damping.
#include "Files/Physics/PhysicsParticles.h"

#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace {
// The fixtures near a particle, gathered into storage that lives across queries.
class NearbyFixtures : public b2QueryCallback {
public:
    // The clear empties the caller's vector but keeps its capacity, so later queries seldom
    // allocate.
    explicit NearbyFixtures(std::vector<b2Fixture*>* found) : found(*found) { this->found.clear(); }
    bool ReportFixture(b2Fixture* fixture) override
    {
        // Sensors detect without blocking, so they never push a particle.
        if (!fixture->IsSensor()) found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*>& found;
};

// The shortest way out of a shape's child for a circle of radius `r` at `p`: the unit
// direction and the depth, false when the circle does not reach into it.
bool WayOut(const b2Fixture* fixture, int32_t child, b2Vec2 p, float r, b2Vec2* normal, float* depth)
{
    // Asks b2Distance for the gap between the particle's centre and the shape. When the two touch
    // there is no gap to take a direction from, and each shape type gets its own way out.
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    b2CircleShape point;
    // The particle goes in as a bare point and its radius is compared afterwards. With r 0.2 and a
    // gap of 0.15, the depth is 0.05, away from the shape.
    point.m_radius = 0;
    b2DistanceInput input;
    input.proxyA.Set(&point, 0);
    input.proxyB.Set(fixture->GetShape(), child);
    input.transformA = b2Transform(p, b2Rot(0));
    input.transformB = xf;
    input.useRadii = true;
    b2SimplexCache cache;
    // Zero tells b2Distance that there is no earlier simplex to start from; unset, it would read
    // garbage.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (output.distance >= r) return false;
    if (output.distance > 10.0f * b2_epsilon) {
        *normal = output.pointA - output.pointB;
        normal->Normalize();
        *depth = r - output.distance;
        return true;
    }
    // Inside the shape's core: out through the nearest face.
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        // Normalize returns the length it had, or 0 for a particle on the centre, which then gets
        // a fixed direction. With radius 1, r 0.1 and length 0.3 the depth is 0.8, which puts the
        // particle 1.1 from the centre.
        b2Vec2 d = p - b2Mul(xf, circle->m_p);
        const float length = d.Normalize();
        *normal = length > 0 ? d : b2Vec2(0, -1);
        *depth = circle->m_radius + r - length;
        return true;
    }
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        // Taken into the body's frame, so that the stored normals and vertices serve as they are;
        // only the chosen normal is turned back.
        const b2Vec2 local = b2MulT(xf, p);
        int32_t best = 0;
        float separation = -b2_maxFloat;
        for (int32_t i = 0; i < polygon->m_count; i++) {
            // Negative inside the face, so the largest value is the nearest face. In a box of half
            // size 1 with the point at (0.7, 0), the right face gives -0.3 and the left -1.7: out
            // to the right, 0.3 deep before the radii are added.
            const float s = b2Dot(polygon->m_normals[i], local - polygon->m_vertices[i]);
            if (s > separation) {
                separation = s;
                best = i;
            }
        }
        *normal = b2Mul(xf.q, polygon->m_normals[best]);
        *depth = polygon->m_radius + r - separation;
        return true;
    }
    // On an edge's line: out to the side it came from is unknown, so up its normal.
    b2EdgeShape edge;
    if (shape->GetType() == b2Shape::e_chain) static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
    else edge = *static_cast<const b2EdgeShape*>(shape);
    // The edge turned a quarter: from (0, 0) to (1, 0) it gives (0, -1). Swapping the two vertices
    // would swap the side.
    b2Vec2 n = b2Cross(edge.m_vertex2 - edge.m_vertex1, 1.0f);
    n.Normalize();
    *normal = b2Mul(xf.q, n);
    *depth = edge.m_radius + r;
    return true;
}
} // namespace

CPhysicsParticles::~CPhysicsParticles()
{
    // The slots own their groups; a free slot is null, which delete accepts.
    for (PhysicsParticleGroup* group : m_slots) delete group;
}

// ---- particles ----

void CPhysicsParticles::Append(uint32_t flags, b2Vec2 position, b2Vec2 velocity, PhysicsParticleColour colour,
                               int32_t category, int32_t group)
{
    // The six arrays are parallel: one index is one particle in all of them. Whatever adds, moves
    // or removes must treat all six alike, as Join and RemoveZombies do.
    m_positions.push_back(position);
    m_velocities.push_back(velocity);
    m_colours.push_back(colour);
    m_flags.push_back(flags);
    m_categories.push_back(category);
    m_groupOf.push_back(group);
}

int32_t CPhysicsParticles::Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, PhysicsParticleColour colour,
                                  int32_t category)
{
    // A maximum of 0 means no limit. Particles marked for removal still count until the next step
    // takes them out.
    if (m_maxCount > 0 && Count() >= m_maxCount) return -1;
    Append(flags, position, velocity, colour, category, -1);
    // The index holds only until particles are moved by RemoveZombies or Join.
    return Count() - 1;
}

void CPhysicsParticles::Destroy(int32_t index)
{
    // Only marked here, so that indexes do not shift before the next Step.
    if (index >= 0 && index < Count()) m_flags[size_t(index)] |= PHYSICS_PARTICLE_ZOMBIE;
}

void CPhysicsParticles::DestroyInside(const b2Shape& shape)
{
    b2Transform identity;
    // Positions are in the world, so with the identity the shape must be given in world
    // coordinates too. Only a particle's centre is tested, not its radius.
    identity.SetIdentity();
    for (int32_t i = 0; i < Count(); i++)
        if (shape.TestPoint(identity, m_positions[size_t(i)])) m_flags[size_t(i)] |= PHYSICS_PARTICLE_ZOMBIE;
}

// ---- groups ----

PhysicsParticleGroup* CPhysicsParticles::Group(int32_t slot)
{
    // An ungrouped particle's -1 gives null here, as does a freed slot.
    return slot >= 0 && slot < int32_t(m_slots.size()) ? m_slots[size_t(slot)] : nullptr;
}

int32_t CPhysicsParticles::EndGroup(double* cells)
{
    const PhysicsParticleGroupDef& def = m_groupDef;
    b2CircleShape circle;
    b2PolygonShape polygon;
    // Stays null for a definition without a shape, which makes an empty group.
    const b2Shape* shape = nullptr;
    switch (def.shape) {
    case PhysicsParticleGroupDef::Shape::Circle:
        circle.m_radius = def.radius;
        shape = &circle;
        break;
    case PhysicsParticleGroupDef::Shape::Box:
        polygon.SetAsBox(def.halfExtents.x, def.halfExtents.y);
        shape = &polygon;
        break;
    case PhysicsParticleGroupDef::Shape::Polygon:
        // Checked first, because the library asserts on points that make no polygon. Both refusals
        // with -1 come before a group is allocated.
        if (!Physics_PolygonUsable(def.points.data(), int32_t(def.points.size()))) return -1;
        polygon.Set(def.points.data(), int32_t(def.points.size()));
        shape = &polygon;
        break;
    case PhysicsParticleGroupDef::Shape::None: break;
    }

    // The shape is filled on a grid of the particle stride, in the group's own frame.
    b2AABB box;
    const float stride = Stride();
    int64_t columns = 0, rows = 0;
    if (shape) {
        b2Transform identity;
        identity.SetIdentity();
        shape->ComputeAABB(&box, identity, 0);
        // Counts grid steps from the line at or before the low edge to the one at or after the
        // high edge. With a stride of 0.5 and a box from -1.2 to 1.2 that is 3 - (-3) = 6 columns,
        // and the loop may take 7.
        const double across = std::ceil(double(box.upperBound.x) / stride) - std::floor(box.lowerBound.x / stride);
        const double down = std::ceil(double(box.upperBound.y) / stride) - std::floor(box.lowerBound.y / stride);
        *cells = across * down;
        // Compared as a double before the casts, since casting NaN or a value out of range to an
        // integer is undefined.
        if (!(*cells <= double(kPhysicsMaxGroupCells))) return -1; // NaN too
        // One more each for a float sum that lands just short of an edge.
        columns = int64_t(across) + 1;
        rows = int64_t(down) + 1;
    }

    // The lowest free slot is used again. When all are taken the table grows from 0 to 1, 3, 6,
    // then 10 slots, and the first new one is used.
    int32_t slot = 0;
    while (slot < int32_t(m_slots.size()) && m_slots[size_t(slot)]) slot++;
    if (slot == int32_t(m_slots.size())) m_slots.resize((m_slots.size() + 1) * 3 / 2, nullptr);
    auto* group = new PhysicsParticleGroup();
    // New particles are appended at the end, so the group's run starts at the present count and
    // stays unbroken.
    group->first = Count();
    group->flags = def.groupFlags;
    group->position = def.position;
    group->angle = def.angle;
    group->strength = def.strength;
    group->destroyAutomatically = def.destroyAutomatically;
    group->userData = def.userData;
    m_slots[size_t(slot)] = group;

    if (shape) {
        const b2Transform xf(def.position, b2Rot(def.angle));
        b2Transform identity;
        identity.SetIdentity();
        const bool capped = m_maxCount > 0;
        // Counted in cells too: far from the origin a step of the stride may not move a float.
        int64_t row = 0;
        for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y && row < rows;
             y += stride, row++) {
            int64_t column = 0;
            for (float x = std::floor(box.lowerBound.x / stride) * stride; x < box.upperBound.x && column < columns;
                 x += stride, column++) {
                const b2Vec2 local(x, y);
                if (!shape->TestPoint(identity, local)) continue;
                // At the limit both loops stop, and the group is kept with the particles made so
                // far.
                if (capped && Count() >= m_maxCount) break;
                const b2Vec2 p = b2Mul(xf, local);
                // The group starts as one rigid body turning about its position: at angular
                // velocity 2, a particle 1 to the right gets (0, 2) on top of the linear velocity.
                const b2Vec2 v = def.linearVelocity + b2Cross(def.angularVelocity, p - def.position);
                // The group's user data goes in as the particle's category, and the slot is what
                // RegroupRuns rebuilds the runs from.
                Append(def.flags, p, v, def.colour, def.userData, slot);
            }
            if (capped && Count() >= m_maxCount) break;
        }
    }
    group->count = Count() - group->first;
    return slot;
}

void CPhysicsParticles::Join(int32_t a, int32_t b)
{
    PhysicsParticleGroup* ga = Group(a);
    PhysicsParticleGroup* gb = Group(b);
    if (!ga || !gb || ga == gb) return;
    // b's run moves next to a's, then belongs to a.
    auto move = [&](auto& array) {
        auto at = array.begin();
        // With a at 0-1 and b at 4-5, the order 0 1 2 3 4 5 becomes 0 1 4 5 2 3. When b lies
        // before a, it is b that moves up to a's front. Particles between them keep their order.
        if (gb->first >= ga->first + ga->count)
            std::rotate(at + ga->first + ga->count, at + gb->first, at + gb->first + gb->count);
        else
            std::rotate(at + gb->first, at + gb->first + gb->count, at + ga->first + ga->count);
    };
    move(m_positions);
    move(m_velocities);
    move(m_colours);
    move(m_flags);
    move(m_categories);
    move(m_groupOf);
    // Done after the moves, since the slots have travelled with their particles.
    for (int32_t& slot : m_groupOf)
        if (slot == b) slot = a;
    delete gb;
    m_slots[size_t(b)] = nullptr;
    // The moves shift the groups in between as well, so every run is counted again.
    RegroupRuns();
}

void CPhysicsParticles::DestroyGroup(int32_t slot)
{
    PhysicsParticleGroup* group = Group(slot);
    if (!group) return;
    for (int32_t i = group->first; i < group->first + group->count; i++) {
        m_flags[size_t(i)] |= PHYSICS_PARTICLE_ZOMBIE;
        // The slot can be taken by a new group before the next step, and a Join in that time
        // recounts the runs; with the old slot these particles would be counted in the new group.
        m_groupOf[size_t(i)] = -1;
    }
    delete group;
    m_slots[size_t(slot)] = nullptr;
}

float CPhysicsParticles::GroupMass(const PhysicsParticleGroup& group) const { return ParticleMass() * float(group.count); }

b2Vec2 CPhysicsParticles::GroupCentre(const PhysicsParticleGroup& group) const
{
    b2Vec2 sum(0, 0);
    for (int32_t i = group.first; i < group.first + group.count; i++) sum += m_positions[size_t(i)];
    // All particles weigh the same, so the centre is a plain mean. An empty group gives zero
    // instead of a division by zero.
    return group.count ? (1.0f / float(group.count)) * sum : sum;
}

b2Vec2 CPhysicsParticles::GroupVelocity(const PhysicsParticleGroup& group) const
{
    b2Vec2 sum(0, 0);
    for (int32_t i = group.first; i < group.first + group.count; i++) sum += m_velocities[size_t(i)];
    return group.count ? (1.0f / float(group.count)) * sum : sum;
}

float CPhysicsParticles::GroupInertia(const PhysicsParticleGroup& group) const
{
    const b2Vec2 c = GroupCentre(group);
    float sum = 0;
    // Each particle counts as a point mass: two of them, each 1 from the centre, give twice the
    // particle mass.
    for (int32_t i = group.first; i < group.first + group.count; i++) sum += b2DistanceSquared(m_positions[size_t(i)], c);
    return ParticleMass() * sum;
}

float CPhysicsParticles::GroupAngularVelocity(const PhysicsParticleGroup& group) const
{
    const float inertia = GroupInertia(group);
    // An empty group, or one particle alone, has no inertia to divide by.
    if (inertia <= 0) return 0;
    const b2Vec2 c = GroupCentre(group), v = GroupVelocity(group);
    float momentum = 0;
    // Positions and velocities are taken relative to the group's own, so its motion as a whole
    // adds no spin.
    for (int32_t i = group.first; i < group.first + group.count; i++)
        momentum += b2Cross(m_positions[size_t(i)] - c, m_velocities[size_t(i)] - v);
    return ParticleMass() * momentum / inertia;
}

// ---- the step ----

void CPhysicsParticles::RegroupRuns()
{
    for (PhysicsParticleGroup* group : m_slots)
        if (group) group->count = 0;
    // Going backwards, the last write to `first` is the run's lowest index. For slots -1, 2, 2
    // group 2 gets first 2, then 1, and a count of 2. This holds only while a group's particles
    // lie side by side.
    for (int32_t i = Count() - 1; i >= 0; i--) {
        PhysicsParticleGroup* group = Group(m_groupOf[size_t(i)]);
        if (!group) continue;
        group->first = i;
        group->count++;
    }
}

void CPhysicsParticles::RemoveZombies()
{
    size_t kept = 0;
    bool any = false;
    for (size_t i = 0; i < m_positions.size(); i++) {
        if (m_flags[i] & PHYSICS_PARTICLE_ZOMBIE) {
            any = true;
            continue;
        }
        // Survivors slide down in order, so runs stay unbroken; `kept` never passes `i`, so
        // nothing unread is overwritten.
        m_positions[kept] = m_positions[i];
        m_velocities[kept] = m_velocities[i];
        m_colours[kept] = m_colours[i];
        m_flags[kept] = m_flags[i];
        m_categories[kept] = m_categories[i];
        m_groupOf[kept] = m_groupOf[i];
        kept++;
    }
    // With nothing removed, the runs still stand.
    if (!any) return;
    m_positions.resize(kept);
    m_velocities.resize(kept);
    m_colours.resize(kept);
    m_flags.resize(kept);
    m_categories.resize(kept);
    m_groupOf.resize(kept);
    RegroupRuns();
}

void CPhysicsParticles::DropEmptyGroups()
{
    for (PhysicsParticleGroup*& group : m_slots) {
        // The can-be-empty flag wins over automatic destruction. Counts drop only when zombies are
        // removed, so this must follow RemoveZombies.
        if (group && group->count == 0 && group->destroyAutomatically && !(group->flags & PHYSICS_GROUP_CAN_BE_EMPTY)) {
            delete group;
            group = nullptr;
        }
    }
}

void CPhysicsParticles::Step(float dt)
{
    RemoveZombies();
    // A group left empty (made from no shape, or emptied by a deletion) goes.
    DropEmptyGroups();
    // Removal is already done by now, so even a step of no time clears what was marked.
    if (m_positions.empty() || dt <= 0) return;
    const b2Vec2 gravity = m_gravityScale * m_world->m_world->GetGravity();
    for (int32_t i = 0; i < Count(); i++) {
        // A wall particle stays where it is, and any velocity given to it is wiped.
        if (m_flags[size_t(i)] & PHYSICS_PARTICLE_WALL) {
            m_velocities[size_t(i)].SetZero();
            continue;
        }
        // Velocity first, then position with the new velocity: from rest, gravity 10 and dt 0.1
        // give speed 1 and a move of 0.1 in the same step.
        m_velocities[size_t(i)] += dt * gravity;
        m_positions[size_t(i)] += dt * m_velocities[size_t(i)];
        Collide(i);
    }
}

void CPhysicsParticles::Collide(int32_t index)
{
    b2Vec2& p = m_positions[size_t(index)];
    b2Vec2& v = m_velocities[size_t(index)];
    const float r = m_radius;
    NearbyFixtures nearby(&m_nearby);
    b2AABB box;
    box.lowerBound = p - b2Vec2(r, r);
    box.upperBound = p + b2Vec2(r, r);
    m_world->m_world->QueryAABB(&nearby, box);
    // 0 leaves the velocity alone and 1 takes away all speed into the surface; above 1 the
    // particle would bounce.
    const float damping = std::min(std::max(m_damping, 0.0f), 1.0f);
    for (b2Fixture* fixture : nearby.found) {
        for (int32_t child = 0; child < fixture->GetShape()->GetChildCount(); child++) {
            // A long chain has many children; this skips the distant ones before the costlier
            // distance query. The box stays the one from before any push.
            if (!b2TestOverlap(fixture->GetAABB(child), box)) continue;
            b2Vec2 normal;
            float depth;
            if (!WayOut(fixture, child, p, r, &normal, &depth)) continue;
            // Moves the particle at once, so the next fixture or child is tested from the new
            // place.
            p += depth * normal;
            const float vn = b2Dot(v, normal);
            // Only speed into the surface is damped; sliding and leaving are untouched. With
            // normal (0, -1), velocity (3, 2) and damping 0.5, vn is -2 and the velocity becomes
            // (3, 1).
            if (vn < 0) v -= damping * vn * normal;
        }
    }
}
