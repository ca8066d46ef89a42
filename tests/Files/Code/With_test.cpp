// With-blocks over targets: the visiting order, self and other, and the skipped cases.
#include "Files/Code/With.h"

#include "Files/Variable/Variable.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class WithTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Indices follow the list: 0 is objEnemy, 1 is objBat with parent 0, and 2 is objDoor.
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objEnemy"), ObjectWorld::Obj("objBat", 0), ObjectWorld::Obj("objDoor")}));
        // Made directly and not through world.Create, so self and other do not turn up when all
        // instances are visited.
        self = new CInstance(0, 1, 2);
        other = new CInstance(0, 2, 2);
    }
    void TearDown() override
    {
        delete self;
        delete other;
    }

    // Runs a with-block on the target; the instances the body saw, in order.
    std::vector<CInstance*> Run(int32_t target, int32_t* count = nullptr)
    {
        std::vector<CInstance*> seen;
        // Begin and Next change these locals, so the fixture's pointers stay available to check
        // what End restores.
        CInstance* s = self;
        CInstance* o = other;
        WithIterator it;
        int32_t n = WithIterator_Begin(&it, &s, &o, target);
        if (count) *count = n;
        if (n > 0) {
            // Begin has already put the first instance in s, so the body runs before the first
            // Next.
            do {
                seen.push_back(s);
                EXPECT_EQ(o, self) << "other is the block's self";
            } while (WithIterator_Next(&it, &s));
        } else {
            EXPECT_EQ(it.list, nullptr);
        }
        // Called for skipped blocks too; self and other must come back unchanged either way.
        WithIterator_End(&it, &s, &o);
        EXPECT_EQ(s, self);
        EXPECT_EQ(o, other);
        // The list is shared between blocks, so one that left entries behind would leak them into
        // the next.
        EXPECT_EQ(WithList_Count(), 0);
        return seen;
    }

    // An instance whose object becomes `object` during the pass: until the flush it is in
    // the object-change array, and still in its old object's lists.
    CInstance* Pending(int32_t object)
    {
        // Starts as a door (object 2), so it is not yet in the lists of the object it changes to.
        CInstance* instance = world.Create(2);
        Instance_ChangeObject(instance, object);
        return instance;
    }

    ObjectWorld world;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
};

TEST_F(WithTest, AllVisitsLastCollectedFirst)
{
    CInstance* a = world.Create(0);
    CInstance* b = world.Create(2);
    CInstance* c = world.Create(1);
    CInstance* off = world.Create(1);
    // Deactivated instances are left out, so the count below is 3 and not 4.
    off->m_instanceFlags |= INSTANCE_DEACTIVATED;
    int32_t count = 0;
    EXPECT_EQ(Run(TARGET_ALL, &count), (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(count, 3);
}

TEST_F(WithTest, ObjectIncludesChildrenAndPendingInstancesOfTheObjectItself)
{
    CInstance* enemy = world.Create(0);
    CInstance* bat = world.Create(1);
    world.Create(2);
    CInstance* pendingEnemy = Pending(0);
    CInstance* pendingBat = Pending(1); // a pending child is not collected for its parent
    // Collected as enemy, bat, pendingEnemy and visited in reverse. The pending instances come
    // after those in the object's lists.
    EXPECT_EQ(Run(0), (std::vector<CInstance*>{pendingEnemy, bat, enemy}));
    EXPECT_EQ(Run(1), (std::vector<CInstance*>{pendingBat, bat}));
}

TEST_F(WithTest, SelfOtherAndInstanceId)
{
    EXPECT_EQ(Run(TARGET_SELF), (std::vector<CInstance*>{self}));
    EXPECT_EQ(Run(TARGET_LOOKUP), (std::vector<CInstance*>{self}));
    // The two roles swap: other becomes the visited instance, and Run checks that the block's
    // other is self.
    EXPECT_EQ(Run(TARGET_OTHER), (std::vector<CInstance*>{other}));
    CInstance* bat = world.Create(1);
    EXPECT_EQ(Run(bat->m_id), (std::vector<CInstance*>{bat}));
}

TEST_F(WithTest, BlocksThatAreSkipped)
{
    CInstance* door = world.Create(2);
    door->m_instanceFlags |= INSTANCE_DEACTIVATED;
    CInstance* gone = world.Create(0);
    gone->m_instanceFlags |= INSTANCE_DESTROYED;
    struct Case {
        int32_t target;
        int32_t count;
    };
    // A target that may have instances but yields none gives 0; local, global and noone give -1.
    // Object 2 has only a deactivated instance, object 0 only a destroyed one, and object 9 does
    // not exist.
    const Case cases[] = {
        {TARGET_ALL, 0},     {2, 0},         {0, 0}, {9, 0}, {gone->m_id, 0}, {door->m_id, 0}, {999999, 0},
        {TARGET_LOCAL, -1},  {TARGET_GLOBAL, -1}, {TARGET_NOONE, -1}, {-8, 0},
    };
    for (const Case& c : cases) {
        int32_t count = 99;
        EXPECT_TRUE(Run(c.target, &count).empty()) << c.target;
        EXPECT_EQ(count, c.count) << c.target;
    }
}

TEST_F(WithTest, SetIsFixedWhenTheBlockStarts)
{
    CInstance* a = world.Create(0);
    CInstance* b = world.Create(0);
    std::vector<CInstance*> seen;
    CInstance* s = self;
    CInstance* o = other;
    WithIterator it;
    // The two instances are collected here, so creating or destroying in the body cannot change
    // who is visited.
    ASSERT_EQ(WithIterator_Begin(&it, &s, &o, 0), 2);
    do {
        seen.push_back(s);
        world.Create(0); // created by the body: not visited
        a->m_instanceFlags |= INSTANCE_DESTROYED; // destroyed by the body: still visited
    } while (WithIterator_Next(&it, &s));
    // Calling Next again after the end stays false.
    EXPECT_FALSE(WithIterator_Next(&it, &s));
    WithIterator_End(&it, &s, &o);
    EXPECT_EQ(seen, (std::vector<CInstance*>{b, a}));
}

TEST_F(WithTest, WithListAppendAndDrain)
{
    CInstance* a = world.Create(0);
    CInstance* b = world.Create(0);
    // Returns whether the instance was already in the list: false the first time, true for the
    // repeat, which moves a behind b without adding an entry.
    EXPECT_FALSE(WithList_AppendReport(a));
    WithList_Append(b);
    EXPECT_TRUE(WithList_AppendReport(a)); // moves to the tail
    EXPECT_EQ(WithList_Count(), 2);
    CInstance* array[3] = {};
    CInstance* last = nullptr;
    // The tail is handed out through last and the array gets a null followed by the rest. Two
    // entries therefore fill two slots, and the returned end is array + 2.
    CInstance** end = WithList_Drain(array, &last);
    EXPECT_EQ(end, array + 2);
    EXPECT_EQ(array[0], nullptr);
    EXPECT_EQ(array[1], b);
    EXPECT_EQ(last, a);
    EXPECT_EQ(WithList_Count(), 0);
    // Draining also unlinks each instance: no owner and a link to itself, so it can be appended
    // again.
    EXPECT_EQ(a->m_withLink.owner, nullptr);
    EXPECT_EQ(a->m_withLink.next, &a->m_withLink);
}
} // namespace
