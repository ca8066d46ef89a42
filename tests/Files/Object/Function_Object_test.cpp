// The object builtins on a writer-made game: ancestors, parents changed and refused with
// the events that follow, and objects added and deleted.
#include "Files/Object/Object.h"
#include "tests/Files/Function/ResourceGame.h"

#include <gtest/gtest.h>

namespace {

// objMain (0) from the minimal game; objBase (1) <- objMid (2) <- objLeaf (3), each with
// an event of its own.
class ObjectBuiltins : public ResourceGame {
protected:
    // Game() already holds objMain at index 0, so the push order below fixes the indexes 1, 2 and
    // 3 that every test uses. The parent fields are set to those same indexes, so adding an object
    // in between or reordering the pushes would break both the chain and the tests.
    void SetUp() override
    {
        ResourceGame::SetUp();
        datafile::DataFile df = Game();
        datafile::Object base;
        base.name = "objBase";
        base.events = {{EVENT_OTHER, 10, 1}};
        datafile::Object mid;
        mid.name = "objMid";
        mid.parent = 1;
        mid.events = {{EVENT_STEP, 0, 2}};
        datafile::Object leaf;
        leaf.name = "objLeaf";
        leaf.parent = 2;
        leaf.sprite = 4;
        leaf.events = {{EVENT_DRAW, 0, 2}};
        df.objects.push_back(base);
        df.objects.push_back(mid);
        df.objects.push_back(leaf);
        ASSERT_TRUE(Load(df));
    }

    // GetEvent answers for inherited events as well as own ones, which is how objLeaf can have the
    // OTHER event defined on objBase. The object must exist, as the result of Object_Get is used
    // without a check.
    static bool Has(int32_t object, int32_t type, int32_t subtype)
    {
        return Object_Get(object)->GetEvent(type, subtype) != nullptr;
    }
    // Looks from the event's side: the list of objects registered for one type and subtype, kept
    // apart from the lookup in Has. A change of parent has to show in both.
    static bool Listed(int32_t object, int32_t type, int32_t subtype)
    {
        int32_t count = 0;
        const int32_t* list = Object_GetEventList(type, subtype, &count);
        // A null list counts as not listed and is tested first, so that find never runs on it.
        return list && std::find(list, list + count, object) != list + count;
    }
};

TEST_F(ObjectBuiltins, ParentsAndAncestors)
{
    EXPECT_EQ(CallReal("object_get_parent", {Real(3)}), 2.0);
    EXPECT_EQ(CallReal("object_get_parent", {Real(1)}), -1.0);
    // An index with no object gives the same -1 as an object with no parent.
    EXPECT_EQ(CallReal("object_get_parent", {Real(99)}), -1.0);
    // The relation is followed through more than one step, here 3 to 2 to 1. An object is not its
    // own ancestor, and the order of the arguments matters.
    EXPECT_EQ(CallReal("object_is_ancestor", {Real(3), Real(1)}), 1.0);
    EXPECT_EQ(CallReal("object_is_ancestor", {Real(3), Real(3)}), 0.0);
    EXPECT_EQ(CallReal("object_is_ancestor", {Real(1), Real(3)}), 0.0);
    EXPECT_EQ(CallReal("object_is_ancestor", {Real(99), Real(1)}), 0.0);
    EXPECT_TRUE(Has(3, EVENT_OTHER, 10));
}

TEST_F(ObjectBuiltins, RefusedParentsLeaveTheObjectAsItWas)
{
    // objLeaf (3) already descends from objMid (2), so this would close a loop.
    Call("object_set_parent", {Real(2), Real(3)});
    EXPECT_TRUE(TakeReport("Creating a cycle in the parent relation."));
    Call("object_set_parent", {Real(2), Real(50)});
    EXPECT_TRUE(TakeReport("Setting a non-existing parent."));
    // Naming the object itself is ignored without a report, unlike the longer cycle above.
    Call("object_set_parent", {Real(2), Real(2)});
    EXPECT_TRUE(NoReport());
    // The parent is held both as an index and as a pointer, and a refusal must leave the two in
    // agreement.
    EXPECT_EQ(Object_Get(2)->m_parentIndex, 1);
    EXPECT_EQ(Object_Get(2)->m_parent, Object_Get(1));
    EXPECT_TRUE(Has(2, EVENT_OTHER, 10));
    EXPECT_TRUE(Has(2, EVENT_STEP, 0));
}

TEST_F(ObjectBuiltins, ANewParentBringsItsEventsAndNoneKeepsOnlyOwnEvents)
{
    // Cutting the link to 2 also loses what came through it from 1, so both STEP and OTHER go and
    // only the object's own DRAW stays.
    Call("object_set_parent", {Real(3), Real(-1)});
    EXPECT_EQ(CallReal("object_get_parent", {Real(3)}), -1.0);
    EXPECT_TRUE(Has(3, EVENT_DRAW, 0));
    EXPECT_FALSE(Has(3, EVENT_STEP, 0));
    EXPECT_FALSE(Has(3, EVENT_OTHER, 10));
    EXPECT_FALSE(Listed(3, EVENT_STEP, 0));
    EXPECT_TRUE(Listed(3, EVENT_DRAW, 0));

    // Attached straight to objBase, past objMid: OTHER 10 comes back, but STEP belonged to objMid
    // and stays away.
    Call("object_set_parent", {Real(3), Real(1)});
    EXPECT_EQ(CallReal("object_is_ancestor", {Real(3), Real(1)}), 1.0);
    EXPECT_EQ(CallReal("object_is_ancestor", {Real(3), Real(2)}), 0.0);
    EXPECT_TRUE(Has(3, EVENT_OTHER, 10));
    EXPECT_FALSE(Has(3, EVENT_STEP, 0));
    EXPECT_TRUE(Listed(3, EVENT_OTHER, 10));
    EXPECT_TRUE(NoReport());
}

TEST_F(ObjectBuiltins, FieldsFlagsAddAndDelete)
{
    EXPECT_EQ(CallReal("object_get_sprite", {Real(3)}), 4.0);
    Call("object_set_sprite", {Real(3), Real(77)}); // no such sprite: stored anyway
    EXPECT_EQ(CallReal("object_get_sprite", {Real(3)}), 77.0);
    EXPECT_EQ(CallReal("object_get_solid", {Real(3)}), 0.0);
    Call("object_set_solid", {Real(3), Real(1)});
    Call("object_set_visible", {Real(3), Real(0)});
    Call("object_set_collisions", {Real(3), Real(0)});
    EXPECT_EQ(CallReal("object_get_solid", {Real(3)}), 1.0);
    EXPECT_EQ(CallReal("object_get_visible", {Real(3)}), 0.0);
    EXPECT_EQ(Object_Get(3)->m_flags & OBJECTLM_COLLISIONS_ENABLED, 0u);
    EXPECT_EQ(CallReal("object_get_mask", {Real(99)}), -1.0);
    EXPECT_EQ(CallText("object_get_name", {Real(99)}), "<undefined>");

    // Indexes 0 to 3 are taken, so the new objects get 4 and 5, and the default name ends in the
    // index.
    EXPECT_EQ(CallReal("object_add"), 4.0);
    EXPECT_EQ(CallReal("object_add"), 5.0);
    EXPECT_EQ(CallText("object_name", {Real(5)}), "__newobject5");
    EXPECT_EQ(CallReal("object_delete", {Real(4)}), 1.0);
    EXPECT_EQ(CallReal("object_exists", {Real(4)}), 0.0);
    // The second delete finds nothing at 4, so it returns 0 and reports, where the first returned
    // 1.
    EXPECT_EQ(CallReal("object_delete", {Real(4)}), 0.0);
    EXPECT_TRUE(TakeReport("Trying to delete non-existing object."));
}

} // namespace
