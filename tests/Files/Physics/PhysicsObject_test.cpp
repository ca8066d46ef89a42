// Instance bodies: collision categories from the objects' collision events, binding
// with and without offsets, fixture indexes, forces and materials of bound fixtures.
#include "Files/Physics/PhysicsFixture_Class.h"

#include "tests/Files/Physics/PhysicsRoom.h"

#include <box2d/b2_fixture.h>

#include <cmath>

namespace {

// Box2D gives a fixture one pointer-sized integer of user data; the mask is its low 32 bits and
// the category bit its high 32. The cast drops the high half. An instance without a body or
// fixture must not be passed in, for both pointers are followed unchecked.
uint32_t MaskOf(const CInstance* instance)
{
    uintptr_t bits = instance->m_physicsObject->m_body->GetFixtureList()->GetUserData().pointer;
    return uint32_t(bits);
}
uint32_t CategoryOf(const CInstance* instance)
{
    uintptr_t bits = instance->m_physicsObject->m_body->GetFixtureList()->GetUserData().pointer;
    // The shift needs a 64-bit uintptr_t; with 32 bits there would be no upper half to read.
    return uint32_t(bits >> 32);
}

// Two boxes dropped onto each other: whether the upper one stays above the lower.
bool Meet(PhysicsTest* test, ObjectWorld& world, int32_t upper, int32_t lower)
{
    // y grows downwards, so 50 is above 100. With half heights of 10 the upper box comes to rest
    // near y 80, and the limit of 85 leaves room for the library's slop. Unhindered, 120 frames at
    // 60 per second are 2 seconds of fall, about 20 metres or 200 pixels, far past the limit.
    CInstance* top = world.Create(upper, 100, 50);
    CInstance* bottom = world.Create(lower, 100, 100);
    const int32_t box = test->Box(10, 10, 1);
    // Density 0 makes the lower body static, so it holds its place whether or not it is hit.
    const int32_t ground = test->Box(10, 10, 0);
    test->Bind(bottom, ground);
    test->Bind(top, box);
    test->Frames(120);
    return top->m_y < 85;
}

TEST_F(PhysicsTest, BodiesMeetOnlyAlongCollisionEvents)
{
    // 0 and 1 have no event between them; 2 has one with 3; 4 has none at all.
    ASSERT_TRUE(Load({Obj("objA"), Obj("objB"), Obj("objC", {3}), Obj("objD"), Obj("objLoner")}));
    EXPECT_FALSE(Meet(this, world, 0, 1));
    EXPECT_TRUE(Meet(this, world, 2, 3));
    // Only objC declares the event, yet the pair also meets with the roles swapped: one
    // declaration links both sides.
    EXPECT_TRUE(Meet(this, world, 3, 2));
    CInstance* loner = world.Create(4, 0, 0);
    Bind(loner, Box(4, 4, 1));
    EXPECT_EQ(CategoryOf(loner), 0u);
    EXPECT_EQ(MaskOf(loner), 0u);
}

TEST_F(PhysicsTest, PositiveGroupsMeetWithoutEventsAndNegativeOnesNever)
{
    ASSERT_TRUE(Load({Obj("objA"), Obj("objB"), Obj("objC", {3}), Obj("objD")}));
    // The group belongs to the fixture definition and is set before binding. Returning the id lets
    // creation, grouping and binding nest in one expression.
    auto grouped = [this](int32_t id, int32_t group) {
        Call(nullptr, "physics_fixture_set_collision_group", {Real(id), Real(group)});
        return id;
    };
    CInstance* top = world.Create(0, 100, 50);
    CInstance* bottom = world.Create(1, 100, 100);
    Bind(bottom, grouped(Box(10, 10, 0), 2));
    Bind(top, grouped(Box(10, 10, 1), 2));
    // This pair has an event and would meet without its group. It stands 200 pixels away, so the
    // two pairs cannot touch each other.
    CInstance* top2 = world.Create(2, 300, 50);
    CInstance* bottom2 = world.Create(3, 300, 100);
    Bind(bottom2, grouped(Box(10, 10, 0), -2));
    Bind(top2, grouped(Box(10, 10, 1), -2));
    Frames(120);
    EXPECT_LT(top->m_y, 85);
    EXPECT_GT(top2->m_y, 85);
}

TEST_F(PhysicsTest, ChildrenThatInheritEveryEventShareTheParentsCategory)
{
    // objX meets objP; objC1 and objC2 inherit that event; objOwn adds one of its own.
    ASSERT_TRUE(Load({Obj("objX", {1}), Obj("objP", {0}), Obj("objC1", {}, 1), Obj("objC2", {}, 1),
                      Obj("objOwn", {0, 4}, 1)}));
    CPhysicsWorld* w = World();
    // The child is asked for first, yet the entry's owner is the parent, object 1: a lookup climbs
    // to the ancestor whose events it shares. The result is an index into m_categories, not a bit.
    const int32_t c1 = w->GetCollisionCategory(2);
    EXPECT_EQ(w->GetCollisionCategory(3), c1);
    EXPECT_EQ(w->GetCollisionCategory(1), c1);
    EXPECT_EQ(w->m_categories[c1].owner, 1);
    const int32_t own = w->GetCollisionCategory(4);
    EXPECT_NE(own, c1);
    EXPECT_EQ(w->m_categories[own].owner, 4);
    // The masks are read after all three entries exist, because a later entry can still add its
    // bit to an earlier mask.
    const int32_t x = w->GetCollisionCategory(0);
    // Linked both ways, and objOwn with itself.
    EXPECT_EQ(w->m_categories[x].mask, w->m_categories[c1].bit | w->m_categories[own].bit);
    EXPECT_EQ(w->m_categories[own].mask, w->m_categories[x].bit | w->m_categories[own].bit);
    // An index with no object yields -1, which must not be used to index m_categories.
    EXPECT_EQ(w->GetCollisionCategory(99), -1);
}

TEST_F(PhysicsTest, TheThirtyThirdOwnerGetsNoCategory)
{
    std::vector<std::optional<datafile::Object>> objects;
    // Each object has an event with itself alone, so none can share an entry. The mask has 32
    // bits, which leaves nothing for object 32.
    for (int32_t i = 0; i < 33; i++) objects.push_back(Obj("obj" + std::to_string(i), {i}));
    ASSERT_TRUE(Load(objects));
    CPhysicsWorld* w = World();
    for (int32_t i = 0; i < 32; i++) ASSERT_EQ(w->GetCollisionCategory(i), i);
    // Also clears the error state, so the report taken below can only come from the binding.
    EXPECT_TRUE(NoReport());
    CInstance* last = world.Create(32, 0, 0);
    // Binding still succeeds and returns fixture index 0; the body merely carries no category and
    // an empty mask.
    EXPECT_EQ(Bind(last, Box(4, 4, 1)), 0);
    EXPECT_TRUE(TakeReport("Unable to assign a collision category for object obj32.\nConsider using parenting to "
                           "reduce collision overheads where possible."));
    EXPECT_EQ(last->m_physicsObject->m_category, -1);
    EXPECT_EQ(CategoryOf(last), 0u);
    EXPECT_EQ(MaskOf(last), 0u);
}

TEST_F(PhysicsTest, LaterLinksReachEarlierBodiesWithTheNextNewBody)
{
    ASSERT_TRUE(Load({Obj("objA", {1}), Obj("objB", {0})}));
    CInstance* a = world.Create(0, 0, 0);
    Bind(a, Box(4, 4, 1));
    EXPECT_EQ(MaskOf(a), 0u); // objB has no entry yet
    CInstance* b = world.Create(1, 50, 0);
    Bind(b, Box(4, 4, 1));
    // The value is read from the fixture of a, which was bound first, so binding b must have
    // rewritten user data on existing fixtures and not just the world's table.
    EXPECT_EQ(MaskOf(a), CategoryOf(b));
    EXPECT_EQ(MaskOf(b), CategoryOf(a));
}

TEST_F(PhysicsTest, BindingAgainAddsFixturesAndKeepsTheBody)
{
    ASSERT_TRUE(Load({Obj("objCart")}));
    CInstance* cart = world.Create(0, 100, 100);
    EXPECT_EQ(Bind(cart, Box(10, 4, 0)), 0);
    EXPECT_EQ(Get(cart, "phy_dynamic").real, 0);
    EXPECT_EQ(Bind(cart, Box(4, 4, 2)), 1); // dense, but the body keeps its type
    EXPECT_EQ(Get(cart, "phy_dynamic").real, 0);
    // The result is 1 for a fixture removed and 0 for an index not found. It is no count of what
    // remains: removing index 2 further down empties the body and still gives 1.
    EXPECT_EQ(CallReal(cart, "physics_remove_fixture", {Real(-1), Real(0)}), 1);
    EXPECT_EQ(CallReal(cart, "physics_remove_fixture", {Real(-1), Real(0)}), 0);
    EXPECT_EQ(Bind(cart, Box(4, 4, 2)), 2); // indexes are never reused
    EXPECT_EQ(CallReal(cart, "physics_get_density", {Real(2)}), 2);
    // A removed index reads as 0, whereas an instance with no body at all gives -1 and a report.
    EXPECT_EQ(CallReal(cart, "physics_get_density", {Real(0)}), 0);

    // A body whose fixtures are all gone takes the type of the next one.
    EXPECT_EQ(CallReal(cart, "physics_remove_fixture", {Real(-1), Real(1)}), 1);
    EXPECT_EQ(CallReal(cart, "physics_remove_fixture", {Real(-1), Real(2)}), 1);
    EXPECT_EQ(Bind(cart, Box(4, 4, 2)), 3);
    EXPECT_EQ(Get(cart, "phy_dynamic").real, 1);
}

TEST_F(PhysicsTest, BindExtPlacesTheBodyByTheRotatedOffset)
{
    ASSERT_TRUE(Load({Obj("objArm")}, 0.1f));
    CInstance* arm = world.Create(0, 100, 100);
    // Must be set before binding, which takes the body's angle from it.
    arm->m_imageAngle = 90;
    ASSERT_EQ(Bind(arm, Box(4, 4, 0), 16, 0), 0);
    const b2Vec2 origin = arm->m_physicsObject->m_body->GetPosition();
    EXPECT_NEAR(origin.x / 0.1f, 100, 1e-3);
    // The body goes where position plus rotated offset gives the instance's own position. Turned
    // 90 degrees counter-clockwise on screen, (16, 0) becomes (0, -16), so y is 100 + 16 = 116.
    EXPECT_NEAR(origin.y / 0.1f, 116, 1e-3);
    // The first binding of a target binds every instance of it, -2 naming self.
    world.Create(0, 10, 10);
    world.Create(0, 20, 10);
    const int32_t fixture = Box(2, 2, 0);
    // The arm already has fixture 0 and gets index 1 here, while the two new instances get index
    // 0, which is what is returned. The next binding, to the arm alone, therefore gives 2.
    EXPECT_EQ(CallReal(arm, "physics_fixture_bind", {Real(fixture), Real(0)}), 0);
    EXPECT_EQ(CallReal(arm, "physics_fixture_bind", {Real(fixture), Real(-2)}), 2);
    EXPECT_EQ(CallReal(arm, "physics_fixture_bind", {Real(fixture), Real(7)}), -1);
}

TEST_F(PhysicsTest, ForcesMoveOnlyDynamicBodies)
{
    // Gravity is 0, so any motion comes from the calls under test.
    ASSERT_TRUE(Load({Obj("objBox")}, 0.1f, 60, {}, 0));
    CInstance* rock = world.Create(0, 100, 100);
    Bind(rock, Box(8, 8, 0));
    Call(rock, "physics_apply_force", {Real(100), Real(100), Real(50), Real(0)});
    Call(rock, "physics_apply_impulse", {Real(100), Real(100), Real(50), Real(0)});
    EXPECT_TRUE(NoReport());
    Frames(1);
    EXPECT_EQ(rock->m_x, 100);

    CInstance* box = world.Create(0, 100, 100);
    Bind(box, Box(8, 8, 1));
    b2Body* body = box->m_physicsObject->m_body;
    // Put to sleep by hand so that the check below proves the impulse wakes it.
    body->SetAwake(false);
    const float mass = body->GetMass();
    // An impulse equal to the mass changes the speed by 1 metre per second. It acts at the body's
    // centre, so it adds no spin that would disturb the later angular check.
    Call(box, "physics_apply_impulse", {Real(100), Real(100), Real(mass), Real(0)});
    EXPECT_TRUE(body->IsAwake());
    EXPECT_NEAR(Get(box, "phy_linear_velocity_x").real, 10, 1e-4); // 1 m/s at 0.1 m per pixel
    Call(box, "physics_apply_local_impulse", {Real(0), Real(0), Real(0), Real(mass)});
    EXPECT_NEAR(Get(box, "phy_linear_velocity_y").real, 10, 1e-4);
    // An impulse equal to the inertia gives 1 radian per second, read back as about 57.3 degrees.
    Call(box, "physics_apply_angular_impulse", {Real(body->GetInertia())});
    EXPECT_NEAR(Get(box, "phy_angular_velocity").real, 180 / 3.1415927, 1e-3);

    CInstance* ghost = world.Create(0, 0, 0);
    Call(ghost, "physics_apply_torque", {Real(1)});
    EXPECT_TRUE(TakeReport("The instance does not have an associated physics representation"));
}

TEST_F(PhysicsTest, MaterialsOfBoundFixtures)
{
    ASSERT_TRUE(Load({Obj("objBox")}));
    CInstance* box = world.Create(0, 100, 100);
    Bind(box, Box(8, 8, 1));
    const float mass = box->m_physicsObject->m_body->GetMass();
    // A negative friction is accepted without a report and reads back as 0.
    EXPECT_EQ(CallReal(box, "physics_set_friction", {Real(0), Real(-3)}), 0);
    EXPECT_EQ(CallReal(box, "physics_get_friction", {Real(0)}), 0);
    CallReal(box, "physics_set_restitution", {Real(0), Real(0.5)});
    EXPECT_FLOAT_EQ(float(CallReal(box, "physics_get_restitution", {Real(0)})), 0.5f);
    // Mass is density times area, so doubling the density from 1 doubles the mass, and at once,
    // with no step in between.
    CallReal(box, "physics_set_density", {Real(0), Real(2)});
    EXPECT_FLOAT_EQ(box->m_physicsObject->m_body->GetMass(), 2 * mass);
    // A negative density would stop the library: refused, the mass stays.
    Physics_SetAssertHandler();
    CallReal(box, "physics_set_density", {Real(0), Real(-1)});
    EXPECT_TRUE(TakeReport("b2IsValid(density) && density >= 0.0f "));
    EXPECT_FLOAT_EQ(box->m_physicsObject->m_body->GetMass(), 2 * mass);

    CInstance* bare = world.Create(0, 0, 0);
    EXPECT_EQ(CallReal(bare, "physics_get_density", {Real(0)}), -1);
    EXPECT_TRUE(TakeReport("The instance does not have an associated physics representation"));
}

TEST_F(PhysicsTest, MassPropertiesAreCheckedAsTheLibraryChecksThem)
{
    ASSERT_TRUE(Load({Obj("objBox")}, 0.1f, 60, {}, 0));
    Physics_SetAssertHandler();
    CInstance* box = world.Create(0, 100, 100);
    Bind(box, Box(8, 8, 1));
    b2Body* body = box->m_physicsObject->m_body;
    // The centre at 10 pixels is 1 metre from the origin, so 9 - 4 x 1 = 5 is left about the
    // centre and the values are accepted. With 3 it would be 3 - 4 = -1.
    Call(box, "physics_mass_properties", {Real(4), Real(10), Real(0), Real(9)});
    EXPECT_FLOAT_EQ(body->GetMass(), 4);
    EXPECT_FLOAT_EQ(body->GetLocalCenter().x, 1);
    EXPECT_FLOAT_EQ(body->GetInertia(), 9);
    // An inertia about the origin below mass x distance squared has none left about the
    // centre: the library would stop there.
    Call(box, "physics_mass_properties", {Real(4), Real(10), Real(0), Real(3)});
    EXPECT_TRUE(TakeReport("m_I > 0.0f "));
    EXPECT_FLOAT_EQ(body->GetInertia(), 9);
}

TEST_F(PhysicsTest, OverlapTestPlacesSelfsShapes)
{
    ASSERT_TRUE(Load({Obj("objBox"), Obj("objOther")}));
    CInstance* self = world.Create(0, 0, 0);
    Bind(self, Box(5, 5, 0));
    CInstance* target = world.Create(1, 100, 100);
    Bind(target, Box(5, 5, 0));
    // The target spans 95 to 105. Self placed at 95 spans 90 to 100 and overlaps; at 80 it ends at
    // 85 and does not. The body of self stays at (0, 0) throughout, and no collision event is
    // needed.
    EXPECT_EQ(CallReal(self, "physics_test_overlap", {Real(95), Real(100), Real(0), Real(1)}), 1);
    EXPECT_EQ(CallReal(self, "physics_test_overlap", {Real(80), Real(100), Real(0), Real(1)}), 0);
    // Unrotated, self at 88 would end at 93. Turned by 45 degrees its corner reaches 5 x 1.414 =
    // 7.07 further, to 95.07, so this passes only if the angle is applied.
    EXPECT_EQ(CallReal(self, "physics_test_overlap", {Real(88), Real(100), Real(45), Real(1)}), 1);
    EXPECT_EQ(CallReal(self, "physics_test_overlap", {Real(0), Real(0), Real(0), Real(-1)}), 1);
}

} // namespace
