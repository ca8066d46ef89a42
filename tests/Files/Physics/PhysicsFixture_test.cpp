// Fixture definitions through their builtins: ids, the convexity table, materials, shape
// changes, chain growth, and the shapes refused before they could reach the library.
#include "Files/Physics/PhysicsFixture_Class.h"

#include "tests/Files/Physics/PhysicsRoom.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace {

// Ids only count up. With 1 and 2 made and 1 deleted, the next create gives 3, so a script still
// holding the id 1 finds nothing rather than someone else's fixture. Deleting a missing id is
// silent, while a setter on it reports.
TEST_F(PhysicsTest, FixtureIdsStartAtOneAndAreNeverReused)
{
    ASSERT_TRUE(Load({Obj("objBall")}));
    EXPECT_EQ(CallReal(nullptr, "physics_fixture_create"), 1);
    EXPECT_EQ(CallReal(nullptr, "physics_fixture_create"), 2);
    Call(nullptr, "physics_fixture_delete", {Real(1)});
    EXPECT_EQ(CallReal(nullptr, "physics_fixture_create"), 3);
    Call(nullptr, "physics_fixture_delete", {Real(1)}); // already gone: silent
    Call(nullptr, "physics_fixture_set_density", {Real(1), Real(2)});
    EXPECT_TRUE(TakeReport("The physics fixture does not exist"));
}

// Each case adds its points one by one and names the first add that must fail. With y down, (0,0),
// (10,0), (10,10) turns by a positive cross product of 100, while the reverse order gives -100 at
// its third point. In the dent, the turn at (10,10) is still positive (50); only the edge closing
// from (5,2) back to (0,0) bends the wrong way (-30), so the check has to include the closing
// edge.
TEST_F(PhysicsTest, PolygonPointsMustTurnClockwiseOnScreen)
{
    ASSERT_TRUE(Load({Obj("objBox")}));
    RaisedErrors raised;
    struct Case {
        std::vector<std::pair<float, float>> points;
        size_t firstRefused; // the point whose add fails; points.size() when none does
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4},
        {{{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2}, // the reverse order
        {{{0, 0}, {10, 0}, {20, 0}}, 3},           // collinear points pass the check
        {{{0, 0}, {10, 0}, {10, 10}, {5, 2}}, 3},  // a dent
    };
    // Every case needs a fixture of its own: a refused point is kept, so it would spoil whatever
    // was added after it. The id also goes into the error text compared below.
    for (const Case& c : cases) {
        const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
        Call(nullptr, "physics_fixture_set_polygon_shape", {Real(id)});
        for (size_t i = 0; i < c.points.size(); i++) {
            Call(nullptr, "physics_fixture_add_point", {Real(id), Real(c.points[i].first), Real(c.points[i].second)});
            const bool refused = TakeReport("The fixture must be a polygon shape, convex, ordered clockwise and have "
                                            "no more than 8 points");
            // A refusal shows up in two places, the report taken here and the raised error taken
            // below, and both must agree. For the good square firstRefused is 4, which i never
            // reaches, so none of its adds may fail.
            EXPECT_EQ(refused, i >= c.firstRefused) << "point " << i;
            // Every later point is checked against the stored offender too.
            const std::string concave = "ERROR: The polygon shape for fixture " + std::to_string(id) +
                                        " is concave or ordered anti-clockwise";
            EXPECT_EQ(raised.Take(), i >= c.firstRefused ? concave : "") << "point " << i;
        }
        // The offending point stays stored.
        EXPECT_EQ(PhysicsFixture_Find(id)->m_pointCount, int32_t(c.points.size()));
    }
}

TEST_F(PhysicsTest, PolygonsTakeEightPointsAndOnlyPolygonsAndChainsTakePoints)
{
    ASSERT_TRUE(Load({Obj("objBox")}));
    const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
    Call(nullptr, "physics_fixture_set_polygon_shape", {Real(id)});
    // Nine corners of a regular polygon, in the accepted turning order. Any first few of them are
    // convex as well, so when the ninth (i == 8) fails, the count alone is the cause.
    for (int32_t i = 0; i < 9; i++) {
        const float a = float(i) * 2 * 3.14159265f / 9;
        Call(nullptr, "physics_fixture_add_point", {Real(id), Real(10 * std::cos(a)), Real(10 * std::sin(a))});
        EXPECT_EQ(TakeReport("no more than 8 points"), i == 8) << i;
    }
    // Unlike a point that breaks the convexity, a point beyond the eighth is not stored.
    EXPECT_EQ(PhysicsFixture_Find(id)->m_pointCount, 8);

    Call(nullptr, "physics_fixture_set_circle_shape", {Real(id), Real(4)});
    Call(nullptr, "physics_fixture_add_point", {Real(id), Real(1), Real(1)});
    EXPECT_TRUE(TakeReport("no more than 8 points"));

    // A fixture that never had a shape takes another path than one with the wrong shape: it raises
    // an error naming the builtin instead of giving the polygon message.
    const int32_t bare = int32_t(CallReal(nullptr, "physics_fixture_create"));
    RaisedErrors raised;
    Call(nullptr, "physics_fixture_add_point", {Real(bare), Real(1), Real(1)});
    EXPECT_EQ(raised.Take(), "physics_fixture_add_point called without shape having been set");
}

TEST_F(PhysicsTest, ShapesAndMaterialsOfTheDefinition)
{
    ASSERT_TRUE(Load({Obj("objBox")}, 0.1f));
    const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
    CPhysicsFixture* f = PhysicsFixture_Find(id);
    EXPECT_FLOAT_EQ(f->m_definition.friction, 0.2f);
    EXPECT_EQ(f->m_categoryBits, 1u);
    EXPECT_EQ(f->m_maskBits, 0xFFFFu);
    // Negative friction is held at 0. The collision group below keeps its low 16 bits: 0x18001
    // becomes 0x8001, which is -32767 as a signed value, and in Box2D fixtures sharing a negative
    // group never collide.
    Call(nullptr, "physics_fixture_set_friction", {Real(id), Real(-1)});
    EXPECT_EQ(f->m_definition.friction, 0);
    Call(nullptr, "physics_fixture_set_collision_group", {Real(id), Real(0x18001)});
    EXPECT_EQ(f->m_definition.filter.groupIndex, int16_t(0x8001));

    // Shape arguments are pixels and the definition stores metres: at 0.1 metres per pixel the end
    // (100, 50) becomes (10, 5).
    Call(nullptr, "physics_fixture_set_edge_shape", {Real(id), Real(0), Real(0), Real(100), Real(50)});
    EXPECT_EQ(f->Kind(), PhysicsShapeKind::Edge);
    EXPECT_EQ(f->m_pointCount, 2);
    EXPECT_FLOAT_EQ(f->m_points[1].x, 10);
    EXPECT_FLOAT_EQ(f->m_points[1].y, 5);
    // Changing the shape drops the points of the one before. A polygon starts with none and with
    // room for its full eight, and a box below has no point list at all.
    Call(nullptr, "physics_fixture_set_polygon_shape", {Real(id)});
    EXPECT_EQ(f->m_pointCount, 0);
    EXPECT_EQ(f->m_pointCapacity, 8);
    // The box arguments are half sizes, so 20 pixels give 2 metres from centre to side. Vertex 2
    // is the corner where x and y are both positive.
    Call(nullptr, "physics_fixture_set_box_shape", {Real(id), Real(20), Real(10)});
    EXPECT_EQ(f->Kind(), PhysicsShapeKind::Box);
    EXPECT_EQ(f->m_points, nullptr);
    EXPECT_FLOAT_EQ(static_cast<const b2PolygonShape*>(f->Shape())->m_vertices[2].x, 2);

    CPhysicsWorld* saved = World();
    Run_Room->m_physicsWorld = nullptr; // the shape builtins need the world's scale
    Call(nullptr, "physics_fixture_set_circle_shape", {Real(id), Real(4)});
    EXPECT_TRUE(TakeReport("The current room does not have a physics world representation"));
    // A shape change that fails for want of a world leaves the old shape in place.
    EXPECT_EQ(f->Kind(), PhysicsShapeKind::Box);
    Run_Room->m_physicsWorld = saved;
}

// A full chain grows by half its capacity, rounded down: 8 + 4 = 12, 12 + 6 = 18, 18 + 9 = 27, 27
// + 13 = 40. The 28th point is the first that 27 cannot hold. The points zigzag, turning both
// ways, and none is refused: neither the convexity check nor the limit of eight applies to chains.
TEST_F(PhysicsTest, ChainsGrowByHalves)
{
    ASSERT_TRUE(Load({Obj("objGround")}));
    const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
    Call(nullptr, "physics_fixture_set_chain_shape", {Real(id), Real(0)});
    CPhysicsFixture* f = PhysicsFixture_Find(id);
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 28; i++) {
        Call(nullptr, "physics_fixture_add_point", {Real(id), Real(i * 10), Real(i % 2)});
        if (capacities.empty() || capacities.back() != f->m_pointCapacity) capacities.push_back(f->m_pointCapacity);
    }
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(capacities, (std::vector<int32_t>{8, 12, 18, 27, 40}));
}

// A one-sided chain would let one of the two balls through. There is no gravity, so each ball
// moves by the velocity it is given and meets the line at y = 100 from its own side.
TEST_F(PhysicsTest, ChainsCollideFromBothSides)
{
    ASSERT_TRUE(Load({Obj("objBall", {1}), Obj("objGround", {0})}, 0.1f, 60, {}, 0));
    CInstance* ground = world.Create(1, 0, 0);
    const int32_t chain = int32_t(CallReal(nullptr, "physics_fixture_create"));
    Call(nullptr, "physics_fixture_set_chain_shape", {Real(chain), Real(0)});
    for (float x : {0.0f, 100.0f, 200.0f}) Call(nullptr, "physics_fixture_add_point", {Real(chain), Real(x), Real(100)});
    ASSERT_EQ(Bind(ground, chain), 0);
    // One ball comes from above, one from below: both stop at the line.
    CInstance* above = world.Create(0, 50, 50);
    CInstance* below = world.Create(0, 150, 150);
    const int32_t ball = int32_t(CallReal(nullptr, "physics_fixture_create"));
    Call(nullptr, "physics_fixture_set_circle_shape", {Real(ball), Real(5)});
    Call(nullptr, "physics_fixture_set_density", {Real(ball), Real(1)});
    // One definition may be bound to several instances. Bind returns the fixture's index within
    // its instance, hence 0 both times.
    ASSERT_EQ(Bind(above, ball), 0);
    ASSERT_EQ(Bind(below, ball), 0);
    Set(above, "phy_linear_velocity_y", 200);
    Set(below, "phy_linear_velocity_y", -200);
    Frames(60);
    EXPECT_LT(above->m_y, 100);
    EXPECT_GT(below->m_y, 100);
}

TEST_F(PhysicsTest, ShapesTheLibraryWouldAssertOnAreRefused)
{
    ASSERT_TRUE(Load({Obj("objThing")}, 0.1f));
    // With this handler an assert of the library becomes a report holding the failed expression,
    // and Bind can return -1 instead of the process stopping.
    Physics_SetAssertHandler();
    CInstance* thing = world.Create(0, 100, 100);
    auto polygon = [this](std::vector<std::pair<float, float>> points, float density) {
        const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
        Call(nullptr, "physics_fixture_set_polygon_shape", {Real(id)});
        Call(nullptr, "physics_fixture_set_density", {Real(id), Real(density)});
        for (auto [x, y] : points) Call(nullptr, "physics_fixture_add_point", {Real(id), Real(x), Real(y)});
        return id;
    };
    auto chain = [this](std::vector<std::pair<float, float>> points, bool loop) {
        const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
        Call(nullptr, "physics_fixture_set_chain_shape", {Real(id), Real(loop)});
        for (auto [x, y] : points) Call(nullptr, "physics_fixture_add_point", {Real(id), Real(x), Real(y)});
        return id;
    };
    // All these definitions can be built without complaint; it is Bind that refuses them. In the
    // welded polygon 0.01 pixels are 0.001 metres, less than half of Box2D's linear slop of 0.005,
    // so its three points merge into one. The flat box has no area from which its density could
    // make a mass.
    struct Case {
        const char* what;
        int32_t fixture;
        const char* report;
    } cases[] = {
        {"collinear polygon", polygon({{0, 0}, {10, 0}, {20, 0}}, 1), "false "},
        {"polygon welded into a point", polygon({{0, 0}, {0.01f, 0}, {0.01f, 0.01f}}, 0), "false "},
        {"one-point chain", chain({{0, 0}}, false), "count >= 2 "},
        {"two-point loop", chain({{0, 0}, {10, 0}}, true), "count >= 3 "},
        {"chain with a repeated point", chain({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, false),
         "b2DistanceSquared(v1, v2) > b2_linearSlop * b2_linearSlop "},
        {"flat box with mass", Box(10, 0, 1), "area > b2_epsilon "},
    };
    // The same instance serves all cases, which works only because a refused bind leaves no body
    // behind. That is also why the first good bind below gets index 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Bind(thing, c.fixture), -1) << c.what;
        EXPECT_TRUE(TakeReport(c.report)) << c.what;
        EXPECT_EQ(thing->m_physicsObject, nullptr) << c.what;
    }
    // A flat box without mass is a static line the library takes.
    EXPECT_EQ(Bind(thing, Box(10, 0, 0)), 0);
    EXPECT_TRUE(NoReport());
    // A loop given with its first point again at the end closes once.
    EXPECT_EQ(Bind(thing, chain({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true)), 1);
    EXPECT_TRUE(NoReport());
    const b2Fixture* loop = thing->m_physicsObject->FindFixture(1);
    // Three corners make three edges. Had the repeated point been kept, there would be a fourth
    // edge of no length, which the library asserts on.
    EXPECT_EQ(loop->GetShape()->GetChildCount(), 3);
}

// Two points are fine while the polygon is being built, so the count can only be judged at Bind.
// Too few of them sets g_ErrorAborting, and the message names the instance's object, not the
// fixture.
TEST_F(PhysicsTest, BindingTooFewPolygonPointsEndsTheGame)
{
    ASSERT_TRUE(Load({Obj("objShard")}));
    CInstance* shard = world.Create(0, 10, 10);
    const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
    Call(nullptr, "physics_fixture_set_polygon_shape", {Real(id)});
    Call(nullptr, "physics_fixture_add_point", {Real(id), Real(0), Real(0)});
    Call(nullptr, "physics_fixture_add_point", {Real(id), Real(10), Real(0)});
    EXPECT_EQ(Bind(shard, id), -1);
    EXPECT_TRUE(g_ErrorAborting);
    EXPECT_TRUE(TakeReport("Too few vertices in polygon shape fixture for objShard"));

    const int32_t shapeless = int32_t(CallReal(nullptr, "physics_fixture_create"));
    EXPECT_EQ(Bind(shard, shapeless), -1);
    EXPECT_TRUE(TakeReport("No fixture shape data present for objShard"));
}

} // namespace
