// The per-step passes on a real room: the step events skip instances made during the
// pass, alarms count down and fire at zero, and the pre-pass animates images.
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Graphics/Surface.h"
#include "Files/Run/Run_Draw.h"
#include "Files/Run/Run_Passes.h"

#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

namespace run_passes_test {
using datafile::Event;

// Counts the recorded calls that carry this code. With self left null, calls from any instance
// count; otherwise only those made by that instance.
int Count(const ObjectWorld& world, int code, CInstance* self = nullptr)
{
    int n = 0;
    for (const ObjectWorld::Call& c : world.calls) n += c.code == code && (!self || c.self == self);
    return n;
}

// An object builtin as a script calls it.
using ObjectBuiltin = void (*)(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*);
// Hands the builtin its result slot, argument count and argument array, with null for both
// instances. The vector is taken by value so the builtin gets a writable array that lives until it
// returns.
void Call(ObjectBuiltin builtin, std::vector<TestValue> args)
{
    TestValue result;
    builtin(&result, nullptr, nullptr, int32_t(args.size()), args.data());
}

// In each Event triple the first two numbers pick the event and the third is the code the world
// records when it runs: {3, 0, 1} records 1 in the normal step pass, {3, 1, 2} records 2 in the
// begin pass.
TEST(RunPasses, StepPassSkipsInstancesCreatedDuringIt)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objSpawner", -1, {Event{3, 0, 1}, Event{3, 1, 2}})}));
    CInstance* first = world.Create(0);
    CInstance* second = world.Create(0);
    // Emptied after the setup, so the counts below cover the pass alone.
    world.calls.clear();
    // Each Step event makes one more instance of the same object. A pass that also visited the
    // newcomers would keep making new ones and never end; here two events turn two instances into
    // four.
    world.onCall = [&world](int code, CInstance*, CInstance*) {
        if (code == 1) world.Create(0);
    };
    Instance_StepEvents(STEP_NORMAL);
    EXPECT_EQ(Count(world, 1), 2);
    EXPECT_EQ(Count(world, 1, first), 1);
    EXPECT_EQ(Count(world, 1, second), 1);
    // The new instances are already in the active list without a flush, so it is the pass that
    // leaves them out, not a delay in linking them.
    EXPECT_EQ(world.Active().count, 4);

    // The next pass sees all four, and only its own event.
    world.calls.clear();
    world.onCall = nullptr;
    Instance_StepEvents(STEP_BEGIN);
    EXPECT_EQ(world.Codes(), (std::vector<int>{2, 2, 2, 2}));
}

TEST(RunPasses, AlarmsCountDownAndFireAtZero)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objTimer", -1, {Event{2, 0, 1}, Event{2, 11, 2}})}));
    CInstance* two = world.Create(0);
    CInstance* zero = world.Create(0);
    CInstance* off = world.Create(0);
    two->m_alarm[0] = 2;
    two->m_alarm[11] = 1;
    zero->m_alarm[0] = 0; // already at zero: it never fires
    world.calls.clear();

    // First pass: alarm 0 of "two" goes from 2 to 1 and stays quiet, while alarm 11 goes from 1 to
    // 0 and fires code 2. The second pass takes alarm 0 from 1 to 0 and fires code 1.
    Run_AlarmPass();
    EXPECT_EQ(world.Codes(), (std::vector<int>{2}));
    EXPECT_EQ(two->m_alarm[0], 1);
    EXPECT_EQ(two->m_alarm[11], 0);
    Run_AlarmPass();
    ASSERT_EQ(world.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(world.calls[1].self, two);
    EXPECT_EQ(world.calls[1].eventNumber, 0);
    // Five passes in all by now. Nothing fired again, and the alarm that began at 0 rests at -1
    // instead of counting on down, so -1 is the resting value of an alarm that is off.
    for (int i = 0; i < 3; i++) Run_AlarmPass();
    EXPECT_EQ(world.calls.size(), 2u);
    EXPECT_EQ(zero->m_alarm[0], -1);
    EXPECT_EQ(off->m_alarm[0], -1);
}

TEST(RunPasses, PrePassAnimatesAndEndsAnimationsOnlyWhereThereAreFrames)
{
    ObjectWorld world;
    auto animated = ObjectWorld::Obj("objAnimated", -1, {Event{7, 7, 1}});
    animated.sprite = 4;
    ASSERT_TRUE(world.Load({animated, ObjectWorld::Obj("objBare", -1, {Event{7, 7, 2}})}));
    // Sprite 4 has three frames; no other sprite exists.
    SpriteStandIn sprites;
    sprites.Add(4, 8, 8, 0, 0, INSTANCE_COLLISION_BOX, 3);
    CInstance* forward = world.Create(0, 5, 6);
    CInstance* backward = world.Create(0);
    CInstance* bare = world.Create(1);
    backward->m_imageSpeed = -1;
    bare->m_imageSpeed = 2;
    // Written after creation at (5, 6), so the previous position of (50, 6) checked below shows
    // that the pass copies the current position, not the one the instance was created at.
    forward->m_x = 50;
    world.calls.clear();

    // Starts as true so that the false expected below can only come from the pass writing the flag
    // itself.
    bool anyTimeline = true;
    Run_InstancePrePass(&anyTimeline);
    EXPECT_FALSE(anyTimeline);
    EXPECT_EQ(forward->m_xprevious, 50.0f);
    EXPECT_EQ(forward->m_yprevious, 6.0f);
    EXPECT_EQ(forward->m_imageIndex, 1.0f);
    ASSERT_EQ(world.Codes(), (std::vector<int>{1})); // backward wrapped below 0 to 2
    EXPECT_EQ(world.calls[0].self, backward);
    EXPECT_EQ(backward->m_imageIndex, 2.0f);
    EXPECT_EQ(bare->m_imageIndex, 2.0f); // no frames: it counts on, with no end

    world.calls.clear();
    // Forward goes 1, 2, 3 and wraps to 0, firing its event. Backward goes 2, 1, 0 and stays
    // quiet, because 0 is still a valid frame. Bare adds its speed of 2 twice, from 2 to 6.
    Run_InstancePrePass(&anyTimeline);
    Run_InstancePrePass(&anyTimeline);
    ASSERT_EQ(world.Codes(), (std::vector<int>{1}));
    EXPECT_EQ(world.calls[0].self, forward);
    EXPECT_EQ(forward->m_imageIndex, 0.0f);
    EXPECT_EQ(bare->m_imageIndex, 6.0f);

    // One instance with this flag is enough for the pass to report a running timeline.
    bare->m_instanceFlags |= INSTANCE_TIMELINE_RUNNING;
    Run_InstancePrePass(&anyTimeline);
    EXPECT_TRUE(anyTimeline);
}

TEST(RunPasses, DrawPassesRunInDepthOrderOnlyWhereAnObjectHasTheEvent)
{
    ObjectWorld world;
    // objPainter draws and draws its GUI; objPlain has no events; objEnder has Draw End
    // but no instances.
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objPainter", -1, {Event{8, 0, 1}, Event{8, 64, 2}}),
                            ObjectWorld::Obj("objPlain"), ObjectWorld::Obj("objEnder", -1, {Event{8, 73, 3}})}));
    // The third argument is the depth and the fourth the object index. Larger depths draw first,
    // so the instance at 50 comes before the one at -10, although it was created later.
    CInstance* front = Instance_Create(0, 0, -10, 0);
    Instance_Create(0, 0, 0, 1);
    CInstance* back = Instance_Create(0, 0, 50, 0);
    CInstance* hidden = Instance_Create(0, 0, 20, 0);
    // Its depth of 20 lies between the two others, so it would show up in the middle of each pass
    // if visibility were ignored.
    hidden->m_instanceFlags &= ~INSTANCE_VISIBLE;
    Run_FlushInstances();
    world.calls.clear();

    Graphics_DrawScreen();
    Surface_FreeAll(); // the application surface the frame made
    // Order matters as much as content: both Draw events come before both GUI events, so the frame
    // finishes one pass over the instances before it starts the next.
    std::vector<std::pair<int, CInstance*>> seen;
    for (const ObjectWorld::Call& c : world.calls) seen.push_back({c.code, c.self});
    EXPECT_EQ(seen, (std::vector<std::pair<int, CInstance*>>{{1, back}, {1, front}, {2, back}, {2, front}}));
}

TEST(RunPasses, OutsideRoomFiresOnceAndBoundaryWhileCrossing)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objBare", -1, {Event{7, 0, 1}, Event{7, 1, 2}})}));
    CInstance* bare = world.Create(0, -1, 10); // no sprite: its position decides
    world.calls.clear();
    Run_BoundaryPass();
    Run_BoundaryPass();
    EXPECT_EQ(Count(world, 1), 1);
    EXPECT_EQ(Count(world, 2), 2);
    // One pass inside the room ends the first stay outside. Stepping back out then counts as a new
    // exit, and code 1 goes from one call to two.
    bare->SetPosition(5, 10);
    Run_BoundaryPass();
    bare->SetPosition(-1, 10);
    Run_BoundaryPass();
    EXPECT_EQ(Count(world, 1), 2); // again, after it came back in
}

TEST(RunPasses, ViewsRaiseOutsideAndBoundaryEvents)
{
    datafile::Room room;
    room.viewsEnabled = true;
    datafile::RoomView view;
    view.visible = true;
    view.viewW = 100;
    view.viewH = 100;
    room.views = {view};
    ObjectWorld world;
    auto watcher = ObjectWorld::Obj("objWatcher", -1, {Event{7, 40, 1}, Event{7, 50, 2}});
    watcher.sprite = 4;
    ASSERT_TRUE(world.Load({watcher}, 17, {room}));
    SpriteStandIn sprites;
    // The sprite gives each instance a box 10 wide. Against the right side of the view at 100, the
    // box from 40 is inside, the one from 95 crosses the side and the one from 300 is wholly
    // outside.
    sprites.Add(4, 10, 10);
    CInstance* inside = world.Create(0, 40, 40);
    CInstance* edge = world.Create(0, 95, 40);
    CInstance* away = world.Create(0, 300, 40);
    world.calls.clear();
    Run_BoundaryPass();
    EXPECT_EQ(Count(world, 1, away), 1);
    EXPECT_EQ(Count(world, 2, edge), 1);
    // An instance wholly within the view must raise neither event.
    EXPECT_EQ(Count(world, 1, inside) + Count(world, 2, inside), 0);
}

TEST(RunPasses, MotionMovesAndEndsPaths)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objMover", -1, {Event{7, 8, 1}})}));
    CPath* path = Path_Get(Path_Add());
    // Left open, the path ends at its second point, 8 units along. A closed one would lead back to
    // the start, and the follower would not be done after two passes.
    path->SetClosed(false);
    path->AddPoint(0, 0, 100);
    path->AddPoint(8, 0, 100);
    CInstance* walker = world.Create(0);
    walker->SetHSpeed(2);
    walker->m_friction = 0.5f;
    CInstance* follower = world.Create(0);
    follower->StartPath(0, 4, 1, 0, false, 0);
    world.calls.clear();
    Run_Motion();
    // Friction is taken off before the move: 2 - 0.5 gives a speed of 1.5, and that is the
    // distance covered in the first pass.
    EXPECT_EQ(walker->m_x, 1.5f);
    EXPECT_TRUE(world.calls.empty());
    // At speed 4 the follower needs two passes for 8 units, so the end of path event comes now and
    // not in the first pass. Its path index then drops to -1, meaning no path.
    Run_Motion();
    ASSERT_EQ(world.Codes(), (std::vector<int>{1}));
    EXPECT_EQ(world.calls[0].self, follower);
    EXPECT_EQ(follower->m_x, 8.0f);
    EXPECT_EQ(follower->PathTimeline().pathIndex, -1);
}

TEST(RunPasses, AStepPassWalksTheListsItBeganWithWhenItsEventsRebuildThem)
{
    // objHub (0) and objLast (13) step; the twelve objLeaf objects (1-12) have no events
    // until the hub's first Step event makes it their parent.
    std::vector<std::optional<datafile::Object>> objects = {ObjectWorld::Obj("objHub", -1, {Event{3, 0, 1}})};
    for (int i = 1; i <= 12; i++) objects.push_back(ObjectWorld::Obj("objLeaf" + std::to_string(i)));
    objects.push_back(ObjectWorld::Obj("objLast", -1, {Event{3, 0, 2}}));
    ObjectWorld world;
    ASSERT_TRUE(world.Load(objects));
    for (int32_t object = 0; object <= 13; object++) world.Create(object);
    // A second hub instance, so the pass still has a hub to visit after the first one's event has
    // changed the objects. With it there are 15 instances.
    world.Create(0);
    world.calls.clear();
    world.onCall = [](int code, CInstance*, CInstance*) {
        if (code != 1) return;
        // Each new parent gives a leaf the hub's Step event, so the set of objects that step grows
        // while the pass is still walking it.
        for (int i = 1; i <= 12; i++) Call(F_object_set_parent, {Real(i), Real(0)});
        Call(F_object_event_clear, {Real(0), Real(3), Real(0)});
    };
    Instance_StepEvents(STEP_NORMAL);
    EXPECT_EQ(Count(world, 1), 2) << "the objects that joined the list wait for the next pass";
    EXPECT_EQ(Count(world, 2), 1);

    world.onCall = nullptr;
    world.calls.clear();
    // Called between passes, when nothing walks the old lists any more. During a pass they have to
    // stay alive, because the pass goes on through the lists it began with.
    Object_ReleaseRetiredLists();
    Instance_StepEvents(STEP_NORMAL);
    // Twelve leaves and two hubs, one call each; objLast adds its own single call of code 2.
    EXPECT_EQ(Count(world, 1), 14);
    EXPECT_EQ(Count(world, 2), 1);
}

TEST(RunPasses, AnObjectDeletedInItsOwnStepPassLeavesItsInstancesWithoutOne)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objGone", -1, {Event{3, 0, 1}}),
                            ObjectWorld::Obj("objStays", -1, {Event{3, 0, 2}})}));
    CInstance* first = world.Create(0);
    CInstance* second = world.Create(0);
    CInstance* other = world.Create(1);
    world.calls.clear();
    world.onCall = [](int code, CInstance*, CInstance*) {
        if (code == 1) Call(F_object_delete, {Real(0)});
    };
    Instance_StepEvents(STEP_NORMAL);
    // Only the first instance ran code 1. Its event deleted the object, so the second instance was
    // passed over, while the pass still went on to the other object.
    EXPECT_EQ(world.Codes(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Object_Exists(0));
    for (CInstance* orphan : {first, second}) {
        // The pointer is cleared but the index keeps the old number, so code that needs the object
        // must test the pointer and not the index.
        EXPECT_EQ(orphan->m_object, nullptr);
        EXPECT_EQ(orphan->m_objectIndex, 0);
    }
    EXPECT_EQ(world.Active().count, 3);

    world.calls.clear();
    Instance_StepEvents(STEP_NORMAL);
    ASSERT_EQ(world.Codes(), (std::vector<int>{2}));
    EXPECT_EQ(world.calls[0].self, other);
}

TEST(RunPasses, InstancesOfADeletedObjectComeBackWithoutItAndChildrenKeepTheirEvents)
{
    // objParent (0) <- objChild (1), which steps; objGone (2).
    ObjectWorld world;
    // The second argument of Obj is the parent's index, -1 for none. The child has only a normal
    // Step of its own and gets its Begin Step from object 0.
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objParent", -1, {Event{3, 1, 1}}),
                            ObjectWorld::Obj("objChild", 0, {Event{3, 0, 2}}), ObjectWorld::Obj("objGone")}));
    CInstance* child = world.Create(1);
    CInstance* away = world.Create(2);
    // Deactivated before its object is deleted, so it is off the active list at that moment and
    // has to come back without the object later.
    Instance_QueueActivation(away, false);
    Run_FlushInstances();
    ASSERT_EQ(world.Deactivated().count, 1);

    Call(F_object_delete, {Real(2)});
    Call(F_object_delete, {Real(0)});
    EXPECT_EQ(Object_Get(0), nullptr);
    // Deleting the parent must not unlink the child from its own object's lists, or the step
    // passes below would no longer find it.
    EXPECT_EQ(Object_Get(1)->m_instances.first->instance, child);
    EXPECT_EQ(Object_Get(1)->m_instancesWithChildren.count, 1);

    Instance_QueueActivation(away, true);
    Run_FlushInstances();
    EXPECT_EQ(world.Active().count, 2);
    EXPECT_EQ(away->m_object, nullptr);
    world.calls.clear();
    // The normal pass runs before the begin pass here, which is why code 2 comes before code 1.
    Instance_StepEvents(STEP_NORMAL);
    Instance_StepEvents(STEP_BEGIN);
    // The child keeps its own Step and the Begin Step it inherited.
    ASSERT_EQ(world.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(world.calls[0].self, child);
    EXPECT_EQ(world.calls[1].self, child);
}

}  // namespace run_passes_test
