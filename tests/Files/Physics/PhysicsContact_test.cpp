// Contacts and collision events: one pair of events a frame for all sub-steps, the
// contact's points and normals through the phy_collision variables, the cap of eight
// manifolds, sensors meeting once, and events that destroy an instance midway.
#include "tests/Files/Physics/PhysicsRoom.h"

#include "Files/Physics/PhysicsContact.h"

namespace physics_contact_test {

struct Seen {
    int32_t code;
    CInstance* self;
    CInstance* other;
    double points;
    std::vector<double> x, y, nx, ny;
};

class PhysicsContactTest : public PhysicsTest {
public:
    // objBox (0) and objGround (1) meet; each event is code 1.
    void Start(int32_t speed = 60, bool sensorGround = false)
    {
        ASSERT_TRUE(Load({Obj("objBox", {1}), Obj("objGround", {0})}, 0.1f, speed));
        ground = world.Create(1, 100, 200);
        const int32_t floor = Box(100, 10, 0);
        if (sensorGround) Call(nullptr, "physics_fixture_set_sensor", {::Real(floor), ::Real(1)});
        Bind(ground, floor);
        box = world.Create(0, 100, 100);
        world.onCall = [this](int code, CInstance* self, CInstance* other) {
            Seen s{code, self, other, Get(self, "phy_collision_points").real, {}, {}, {}, {}};
            for (int32_t i = 0; i < int32_t(s.points); i++) {
                s.x.push_back(Get(self, "phy_collision_x", i).real);
                s.y.push_back(Get(self, "phy_collision_y", i).real);
                s.nx.push_back(Get(self, "phy_col_normal_x", i).real);
                s.ny.push_back(Get(self, "phy_col_normal_y", i).real);
            }
            seen.push_back(s);
            if (onEvent) onEvent(self, other);
        };
    }

    CInstance* box = nullptr;
    CInstance* ground = nullptr;
    std::vector<Seen> seen;
    std::function<void(CInstance* self, CInstance* other)> onEvent;
};

// The two events of one record: each instance against the other.
void ExpectPair(const std::vector<Seen>& seen, CInstance* a, CInstance* b)
{
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE((seen[0].self == a && seen[1].self == b) || (seen[0].self == b && seen[1].self == a));
    EXPECT_EQ(seen[0].other, seen[1].self);
    EXPECT_EQ(seen[1].other, seen[0].self);
}

TEST_F(PhysicsContactTest, ABoxOnTheGroundHasOnePairOfEventsAFrameWithTwoPoints)
{
    Start();
    Bind(box, Box(10, 10, 1));
    // Settled and asleep, then pressed on the ground while awake.
    Frames(120);
    seen.clear();
    box->m_physicsObject->m_body->SetAwake(true);
    Frames(1);
    ExpectPair(seen, box, ground);
    for (const Seen& s : seen) {
        ASSERT_EQ(s.points, 2);
        EXPECT_NEAR(s.y[0], 190, 0.5);
        EXPECT_NEAR(s.y[1], 190, 0.5);
        EXPECT_NEAR(std::fabs(s.x[0] - s.x[1]), 20, 0.5);
        EXPECT_NEAR(std::fabs(s.ny[0]), 1, 1e-5);
        EXPECT_EQ(s.ny[0], seen[0].ny[0]); // one normal for both instances
    }
    // Outside an event there is no current contact: nothing is read.
    EXPECT_EQ(Get(box, "phy_collision_points").real, 0);
    TestValue x = Get(box, "phy_collision_x");
    EXPECT_EQ(ScriptValue_Kind(&x), VALUE_UNSET);
}

TEST_F(PhysicsContactTest, EightManifoldsAreKeptAndTheRestDroppedWithAWarning)
{
    Start(60);
    World()->m_updateSpeed = 600; // ten steps a frame
    box->m_y = 179.5f;
    Bind(box, Box(10, 10, 1));
    Frames(60);
    CaptureConsole debug;
    tagIConsole* saved = DebugConsole;
    DebugConsole = &debug;
    seen.clear();
    box->m_physicsObject->m_body->SetAwake(true);
    Frames(1);
    DebugConsole = saved;
    ExpectPair(seen, box, ground);
    EXPECT_EQ(seen[0].points, 16); // 8 manifolds of 2 points
    size_t warnings = 0;
    for (size_t at = 0; (at = debug.text.find("WARNING: Too many manifolds in collision\n", at)) != std::string::npos;
         at++)
        warnings++;
    EXPECT_EQ(warnings, 2u);
}

TEST_F(PhysicsContactTest, ASensorMeetsOnceWhenTheOverlapBegins)
{
    Start(60, true);
    Bind(box, Box(10, 10, 1));
    Frames(150); // into the sensor and through it
    ExpectPair(seen, box, ground);
    for (const Seen& s : seen) EXPECT_EQ(s.points, 0);
}

TEST_F(PhysicsContactTest, AnInstanceDestroyedByTheFirstEventStillGetsItsOwn)
{
    Start();
    Bind(box, Box(10, 10, 1));
    onEvent = [](CInstance*, CInstance* other) {
        if (!(other->m_instanceFlags & INSTANCE_DESTROYED)) Instance_Destroy(other);
    };
    for (int32_t i = 0; i < 120 && seen.empty(); i++) Run_Motion(false);
    ExpectPair(seen, box, ground);
    // Destroyed bodies leave the world before the next step: no more events.
    seen.clear();
    Frames(5);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ground->m_physicsObject, nullptr);
    EXPECT_EQ(box->m_physicsObject, nullptr);
}

TEST_F(PhysicsContactTest, ARecordWhoseFixtureAnEventRemovedIsSkipped)
{
    Start();
    Bind(box, Box(10, 10, 1));
    // A second fixture on the ground makes a second record each frame.
    Bind(ground, Box(100, 10, 0));
    bool removed = false;
    onEvent = [&](CInstance*, CInstance*) {
        if (removed) return;
        removed = true;
        const PhysicsContactRecord* current = World()->m_currentContact;
        const b2Fixture* first = ground->m_physicsObject->FindFixture(0);
        const bool onFirst = current->fixtureA == first || current->fixtureB == first;
        CallReal(box, "physics_remove_fixture", {::Real(ground->m_id), ::Real(onFirst ? 1 : 0)});
    };
    for (int32_t i = 0; i < 120 && seen.empty(); i++) Run_Motion(false);
    ExpectPair(seen, box, ground);
}

TEST_F(PhysicsContactTest, PointsAndNormalsByIndexAcrossManifolds)
{
    Start();
    // One record with two manifolds of one point each.
    PhysicsContactRecord record{};
    record.manifoldCount = 2;
    record.manifolds[0].pointCount = 1;
    record.manifolds[1].pointCount = 1;
    record.world[0].normal.Set(1, 0);
    record.world[0].points[0].Set(1, 2);
    record.world[1].normal.Set(0, 1);
    record.world[1].points[0].Set(3, 4);
    record.instanceA = ground;
    record.instanceB = box;
    World()->m_currentContact = &record;
    EXPECT_EQ(Get(box, "phy_collision_points").real, 2);
    EXPECT_FLOAT_EQ(float(Get(box, "phy_collision_x").real), 10); // no index: point 0
    EXPECT_FLOAT_EQ(float(Get(box, "phy_collision_y", 1).real), 40);
    EXPECT_EQ(Get(ground, "phy_col_normal_x", 1).real, 0);
    EXPECT_EQ(Get(ground, "phy_col_normal_y", 1).real, 1);
    for (int32_t index : {2, -1}) {
        TestValue missing = Get(box, "phy_collision_x", index);
        EXPECT_EQ(ScriptValue_Kind(&missing), VALUE_UNSET) << index;
    }
    CInstance* stranger = world.Create(0, 0, 0);
    EXPECT_EQ(Get(stranger, "phy_collision_points").real, 0);
    World()->m_currentContact = nullptr;
}

} // namespace
