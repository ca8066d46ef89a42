// The room's physics world: creation from a scale or a template, gravity, the frame step
// (paths, sub-steps, the copy back into instances, the collision events), binding
// fixtures into bodies with the collision categories of their objects, and body removal.
#include "Files/Physics/PhysicsWorld_Class.h"

#include "Files/Debug/Error.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsContact.h"
#include "Files/Physics/PhysicsDebugRender.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsObject.h"
#include "Files/Physics/PhysicsParticles.h"
#include "Files/Room/Room.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
constexpr float kPi = 3.1415927f;
constexpr int32_t OTHER_END_OF_PATH = 8;

// The body's user pointer is the instance MakeBody stored there. It can be null, so callers check
// it before use.
CInstance* InstanceOf(b2Body* body) { return reinterpret_cast<CInstance*>(body->GetUserData().pointer); }

// How many collision pairs name the object.
int32_t PairsWith(const ObjectCollisionPair* pairs, int32_t count, int32_t object)
{
    // A pair of the object with itself counts once. With pairs (3,5), (3,3) and (7,5), object 3
    // has 2.
    int32_t n = 0;
    for (int32_t i = 0; i < count; i++) n += pairs[i].first == object || pairs[i].second == object;
    return n;
}
} // namespace

// ---- life ----

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed) : m_updateSpeed(updateSpeed), m_scale(scale)
{
    m_world = new b2World(b2Vec2(0, 10));
    Initialise();
}

CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld* source)
    : m_updateSpeed(source->m_updateSpeed), m_iterations(source->m_iterations), m_scale(source->m_scale)
{
    m_world = new b2World(source->m_world->GetGravity());
    Initialise();
}

// Both constructors call this after creating m_world, because the listener, filter and debug
// drawing are installed on it. The library stores plain pointers to them and does not take
// ownership, so the destructor deletes all three.
void CPhysicsWorld::Initialise()
{
    m_paused = false;
    m_currentContact = nullptr;
    m_particles = new CPhysicsParticles(this);
    m_contactListener = new CRunnerContactListener(this);
    m_world->SetContactListener(m_contactListener);
    m_contactFilter = new CRunnerContactFilter();
    m_world->SetContactFilter(m_contactFilter);
    for (int32_t i = 0; i < PHYSICS_CATEGORY_COUNT; i++) m_categories[i] = PhysicsCategory{};
    m_debugRender = new CPhysicsDebugRender(this);
    m_world->SetDebugDraw(m_debugRender);
}

CPhysicsWorld::~CPhysicsWorld()
{
    delete m_particles;
    // Detached first, so that the library world never holds a pointer to a deleted listener.
    m_world->SetContactListener(nullptr);
    delete m_contactListener;
    // Whatever room the world belongs to, no instance may keep a body of it.
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = InstanceOf(body);
        // An instance may by now hold an object with a different body; only an object that wraps
        // this very body is deleted.
        if (instance && instance->m_physicsObject && instance->m_physicsObject->m_body == body) {
            delete instance->m_physicsObject;
            instance->m_physicsObject = nullptr;
        }
    }
    // The joint list lives in the library world, so it has to be walked before m_world is deleted.
    for (b2Joint* joint = m_world->GetJointList(); joint; joint = joint->GetNext()) PhysicsJoint_Forget(joint);
    delete m_world;
    delete m_debugRender;
    delete m_contactFilter;
}

// ---- settings ----

void CPhysicsWorld::SetGravity(float x, float y)
{
    m_world->SetGravity(b2Vec2(x, y));
    // The library does not integrate sleeping bodies, so without the loop below they would stay
    // where they rest under the new gravity.
    if (x == 0 && y == 0) return;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
}

// ---- the frame ----

void CPhysicsWorld::Update(int32_t fps, bool anyPath)
{
    // Also guards the division by fps below.
    if (fps <= 0) return;
    // Comes before the pause test, so instances keep moving along their paths while the physics is
    // paused.
    if (anyPath) AdvancePaths();
    if (m_paused) return;
    ReleaseDestroyedBodies();

    // Whole steps and a last part step, counted in an integer: a float count stops going
    // down above 2^24.
    const float dt = 1.0f / float(m_updateSpeed);
    const float perFrame = float(m_updateSpeed) / float(fps);
    // At 60 steps per second and 45 frames per second perFrame is about 1.33: one whole step, then
    // one of about a third of dt. The cap is applied before the conversion to an integer, and time
    // beyond it is dropped. An update speed of 0 gives no steps, so the infinite dt is never used.
    const int32_t steps = perFrame > 0 ? int32_t(std::min(std::ceil(perFrame), float(kPhysicsMaxStepsPerFrame))) : 0;
    for (int32_t k = 0; k < steps; k++) {
        const float remaining = perFrame - float(k);
        const float step = remaining > 1 ? dt : remaining * dt;
        m_world->Step(step, m_iterations, m_iterations);
        m_particles->Step(step);
    }
    // Runs even when steps is 0, so forces applied before this frame do not build up into the
    // next.
    m_world->ClearForces();
    // Instances take their new positions before the collision events run, so event code sees where
    // the bodies ended up.
    CopyBack();
    DispatchCollisions();
}

void CPhysicsWorld::AdvancePaths()
{
    CInstanceList* list = Run_Room ? &Run_Room->m_active : nullptr;
    for (CInstance* at = list ? list->head : nullptr; at;) {
        // Read before the event below, so the walk does not depend on this instance's link after
        // event code has run.
        CInstance* next = at->m_roomNext;
        if (at->HasPathTimeline()) {
            if (at->AdvanceOnPath()) Instance_PerformOwnEvent(at, at, EVENT_OTHER, OTHER_END_OF_PATH);
            // Fetched after the event, whose code may have bound or released a body.
            CPhysicsObject* object = at->m_physicsObject;
            // Dynamic bodies are left to the solver, and CopyBack later writes their position over
            // the path's when the frame is stepped. Other bodies are placed straight at the path
            // position: x 320 at scale 0.1 becomes 32 metres.
            if (object && object->m_body->GetType() != b2_dynamicBody) {
                b2Body* body = object->m_body;
                body->SetTransform(b2Vec2(at->m_x * m_scale, at->m_y * m_scale), body->GetAngle());
                // Changing the transform does not wake a body by itself.
                body->SetAwake(true);
            }
        }
        at = next;
    }
}

void CPhysicsWorld::ReleaseDestroyedBodies()
{
    for (b2Body* body = m_world->GetBodyList(); body;) {
        // Taken first, because releasing the instance's body may remove it from this list.
        b2Body* next = body->GetNext();
        CInstance* instance = InstanceOf(body);
        CPhysicsObject* object = instance ? instance->m_physicsObject : nullptr;
        if (object && (instance->m_instanceFlags & INSTANCE_DESTROYED)) {
            Physics_ReleaseBody(instance);
        } else if (object) {
            // The position before the frame's steps, in metres. A paused frame does not get here,
            // so the values then stay as they were.
            object->m_previousX = body->GetPosition().x;
            object->m_previousY = body->GetPosition().y;
        }
        body = next;
    }
}

void CPhysicsWorld::CopyBack()
{
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = InstanceOf(body);
        CPhysicsObject* object = instance ? instance->m_physicsObject : nullptr;
        if (!object) continue;
        const float a = body->GetAngle();
        float tx = 0, ty = 0;
        // Reverses the placement in MakeBody: the offset is in pixels and turns with the body.
        // With offset (10, 0), angle pi/2, scale 0.1 and the body at (3, 4), the instance lands at
        // (30, 50).
        if (object->m_xOffset != 0 || object->m_yOffset != 0) {
            const float c = std::cos(a), s = std::sin(a);
            tx = object->m_xOffset * c - object->m_yOffset * s;
            ty = object->m_xOffset * s + object->m_yOffset * c;
        }
        instance->m_x = body->GetPosition().x / m_scale + tx;
        instance->m_y = body->GetPosition().y / m_scale + ty;
        // Radians to degrees with the sign turned: pi/2 becomes -90. MakeBody applies the opposite
        // conversion.
        instance->SetImageAngle(a * -180.0f / kPi);
        // m_x and m_y are written directly above, so the bounding box and collision state must be
        // marked out of date here.
        instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        instance->MarkCollisionDirty();
    }
}

// ---- categories ----

int32_t CPhysicsWorld::GetCollisionCategory(int32_t objectIndex)
{
    int32_t pairCount = 0;
    const ObjectCollisionPair* pairs = Object_GetCollisionPairs(&pairCount);
    // The partner of a pair that names the object (itself for a pair with itself).
    auto partnerIn = [objectIndex](const ObjectCollisionPair& p) {
        // For object 3, pair (3,5) gives 5, (3,3) gives 3 and (7,9) gives -1.
        if (p.first != objectIndex && p.second != objectIndex) return -1;
        return p.first == objectIndex ? p.second : p.first;
    };
    int32_t partners = 0;
    for (int32_t i = 0; i < pairCount; i++) partners += partnerIn(pairs[i]) != -1;
    if (partners == 0) return -1;

    // Children that inherit every collision event of their parent share its entry.
    int32_t owner = objectIndex;
    // Climbs while the parent is named by as many pairs as the starting object; the count does not
    // change on the way up. If an object and its parent have 2 pairs and the grandparent has 1,
    // the parent owns the entry.
    for (CObjectLM* at = Object_Get(owner); at && at->m_parentIndex >= 0 && Object_Get(at->m_parentIndex);) {
        if (PairsWith(pairs, pairCount, at->m_parentIndex) != partners) break;
        owner = at->m_parentIndex;
        at = Object_Get(owner);
    }

    int32_t entry = -1;
    // An entry the owner already has wins; only without one does the next loop claim the first
    // free slot. Slot 3 gets bit 8, so no two entries share a bit.
    for (int32_t i = 0; i < PHYSICS_CATEGORY_COUNT && entry < 0; i++)
        if (m_categories[i].owner == owner) entry = i;
    for (int32_t i = 0; i < PHYSICS_CATEGORY_COUNT && entry < 0; i++) {
        if (m_categories[i].owner != -1) continue;
        m_categories[i] = PhysicsCategory{owner, 1u << i, 0};
        entry = i;
    }
    // With all slots owned by other objects the caller gets -1, which CreateFixture turns into
    // zero category and mask bits.
    if (entry < 0) {
        char message[1024];
        snprintf(message, sizeof message,
                 "Unable to assign a collision category for object %s.\nConsider using parenting to reduce collision "
                 "overheads where possible.",
                 Object_GetName(owner));
        Error_ReportWithCallStack(message, false);
        return -1;
    }

    PhysicsCategory& self = m_categories[entry];
    for (int32_t i = 0; i < pairCount; i++) {
        const int32_t partner = partnerIn(pairs[i]);
        if (partner == -1) continue;
        for (PhysicsCategory& other : m_categories) {
            if (other.owner != partner) continue;
            // Links are made on both sides, so slots 0 and 2 gain masks 4 and 1 from each other. A
            // partner that owns no entry at this point is skipped. For a pair of the owner with
            // itself, self and other are the same entry, which gains its own bit.
            const uint32_t selfMask = self.mask | other.bit, otherMask = other.mask | self.bit;
            // Fixtures made earlier still carry the old mask; the flag tells RefreshFilters to
            // rewrite them.
            m_filtersStale |= selfMask != self.mask || otherMask != other.mask;
            self.mask = selfMask;
            other.mask = otherMask;
        }
    }
    return entry;
}

// Masks only ever gain bits, and only when a category is linked: the walk over every
// fixture happens only after such a change, and touches only fixtures it changes.
void CPhysicsWorld::RefreshFilters()
{
    if (!m_filtersStale) return;
    m_filtersStale = false;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = InstanceOf(body);
        CPhysicsObject* object = instance ? instance->m_physicsObject : nullptr;
        if (!object || object->m_category < 0) continue;
        const PhysicsCategory& c = m_categories[object->m_category];
        const uintptr_t bits = PhysicsFilter_Pack(c.bit, c.mask);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // The fixture's user pointer holds the packed bits and mask, not an address.
            if (f->GetUserData().pointer == bits) continue;
            f->GetUserData().pointer = bits;
            // Contacts that already exist were accepted under the old bits; this makes the library
            // filter them again.
            f->Refilter();
        }
    }
}

// ---- bodies ----

int32_t CPhysicsWorld::CreateFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY)
{
    if (!fixture->Finalise(instance)) return -1;
    if (!fixture->Shape()) {
        char message[1024];
        snprintf(message, sizeof message, "No fixture shape data present for %s\n",
                 Object_GetName(instance->m_objectIndex));
        Error_Show(message, true);
        return -1;
    }
    const int32_t category = GetCollisionCategory(instance->m_objectIndex);
    fixture->m_categoryBits = category >= 0 ? m_categories[category].bit : 0;
    fixture->m_maskBits = category >= 0 ? m_categories[category].mask : 0;
    // A copy, so the user data and the reversed shape set below do not leak into the fixture
    // definition, which can be bound again.
    b2FixtureDef definition = fixture->m_definition;
    definition.userData.pointer = PhysicsFilter_Pack(fixture->m_categoryBits, fixture->m_maskBits);
    // Density decides first: a positive one makes the body dynamic even if the fixture is marked
    // kinematic.
    const b2BodyType type = definition.density > 0 ? b2_dynamicBody
                            : fixture->m_kinematic  ? b2_kinematicBody
                                                    : b2_staticBody;
    // The library clones a shape when it creates a fixture, so a local is enough here.
    b2ChainShape reversed;
    const bool chain = fixture->Kind() == PhysicsShapeKind::Chain;
    if (chain) fixture->MakeReversedChain(&reversed);
    auto bindTo = [&](b2Body* body) -> std::pair<b2Fixture*, b2Fixture*> {
        b2Fixture* made = body->CreateFixture(&definition);
        if (!chain) return {made, nullptr};
        // Changes the shared definition, so the mass checks, which read definition.shape, have to
        // run before bindTo.
        definition.shape = &reversed;
        return {made, body->CreateFixture(&definition)};
    };

    if (CPhysicsObject* object = instance->m_physicsObject) {
        b2Body* body = object->m_body;
        // The first fixture sets the body's type and later ones leave it. If the first has density
        // 0 and is not kinematic, the body stays static even when a second has density 1.
        const bool first = body->GetFixtureList() == nullptr;
        // Tested before SetType and bindTo, so a refusal leaves the body as it was.
        if ((first ? type : body->GetType()) == b2_dynamicBody &&
            !Physics_MassUsable(body, definition.shape, definition.density, body->IsFixedRotation()))
            return -1;
        if (first) body->SetType(type);
        const auto [made, twin] = bindTo(body);
        return object->AddFixture(made, twin);
    }

    // Tested before MakeBody, so a refused mass leaves no body without fixtures in the world.
    if (type == b2_dynamicBody && !Physics_MassUsable(nullptr, definition.shape, definition.density, false))
        return -1;
    b2Body* body = MakeBody(fixture, instance, type, offsetX, offsetY);
    if (!body) return -1;
    const auto [made, twin] = bindTo(body);
    auto* object = new CPhysicsObject(this, body, category, offsetX, offsetY);
    instance->m_physicsObject = object;
    instance->m_tied = true;
    const int32_t index = object->AddFixture(made, twin);
    // Has to follow the assignment of m_physicsObject, through which the walk finds a body's
    // category. Partners bound earlier receive the new bit here.
    RefreshFilters();
    return index;
}

b2Body* CPhysicsWorld::MakeBody(CPhysicsFixture* fixture, CInstance* instance, int type, float ox, float oy)
{
    b2BodyDef def;
    def.type = b2BodyType(type);
    def.angle = instance->m_imageAngle * -kPi / 180.0f;
    float dx = 0, dy = 0;
    // Moves the body's origin back by the turned offset. With offset (10, 0), image angle 90,
    // scale 0.1 and the instance at (100, 100), dy is -10 and the body goes to (10, 11); CopyBack
    // leads back to (100, 100).
    if (ox != 0 || oy != 0) {
        const float c = std::cos(def.angle), s = std::sin(def.angle);
        dx = ox * c - oy * s;
        dy = ox * s + oy * c;
    }
    def.position.Set((instance->m_x - dx) * m_scale, (instance->m_y - dy) * m_scale);
    def.linearDamping = fixture->m_linearDamping;
    def.angularDamping = fixture->m_angularDamping;
    def.awake = fixture->m_awake;
    def.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    // The library asserts these conditions when it creates a body, so they are tested first; the
    // first one to fail ends the chain and CreateFixture returns -1.
    if (!Physics_Check(def.position.IsValid(), L"bd->position.IsValid()") ||
        !Physics_Check(b2IsValid(def.angle), L"b2IsValid(bd->angle)") ||
        !Physics_Check(b2IsValid(def.angularDamping) && def.angularDamping >= 0.0f,
                       L"b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f") ||
        !Physics_Check(b2IsValid(def.linearDamping) && def.linearDamping >= 0.0f,
                       L"b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f"))
        return nullptr;
    return m_world->CreateBody(&def);
}

void CPhysicsWorld::DestroyBody(CPhysicsObject* object)
{
    // Joints go first, through the runner's own joint code, because the library would otherwise
    // destroy them along with the body. Contact records are cleared while the fixtures still
    // exist, since they hold pointers to them. The object itself remains, with a null body.
    b2Body* body = object->m_body;
    while (b2JointEdge* edge = body->GetJointList()) PhysicsJoint_DeleteLibraryJoint(this, edge->joint);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) m_contacts.ClearFixture(f);
    m_world->DestroyBody(body);
    object->m_body = nullptr;
}

bool CPhysicsWorld::TestOverlap(CInstance* self, CInstance* other, float x, float y, float angle)
{
    const CPhysicsObject* a = self->m_physicsObject;
    const CPhysicsObject* b = other->m_physicsObject;
    if (!a || !b || !a->m_body->GetFixtureList() || !b->m_body->GetFixtureList()) return false;
    // Self is tested as if it stood here; its body is not moved. The other keeps its current
    // transform.
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    for (const b2Fixture* fa = a->m_body->GetFixtureList(); fa; fa = fa->GetNext())
        for (const b2Fixture* fb = b->m_body->GetFixtureList(); fb; fb = fb->GetNext())
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, placed, b->m_body->GetTransform())) return true;
    return false;
}
