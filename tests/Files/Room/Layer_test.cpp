// Layers and elements: run-time layer ids after the data's, the element order rule,
// moving a layer by depth (and merging managed layers), managed layers following an
// instance's depth, the "multiple times" message, and sprite animation wrapping.
#include "Files/Room/Layer.h"

#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "support/CapturedConsole.h"
#include "tests/Files/Room/RoomFile.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Works on layers and elements directly, without the function registry. The fixture makes an empty
// version-2 room current and adds one object, and the tests fill the room with named layers or
// with managed ones that come from creating instances at a depth. They then walk the lists from
// m_layersHead and from each layer's m_head to check order, counts and ids. Depth changes need a
// queue call followed by a flush, and sprite frames move on with UpdateLayers.
class Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Version2 = true;
        Instance_SetVersion2(true);
        Object_InitTable();
        m_object = Object_Add();
        // Fixes where instance ids go on from, so they do not depend on the tests that ran before.
        Instance_SetLastId(100000);
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        // The room is emptied while the object table its instances refer to is still there.
        // Run_Room is dropped next, since m_room goes away with the fixture.
        m_room.Clear();
        Run_Room = nullptr;
        Run_ClearPendingLists();
        Object_FreeTable();
        Instance_SetVersion2(false);
        g_Version2 = false;
    }

    // No layer is named here: the room supplies a managed layer for the depth, and instances made
    // at the same depth share it.
    CInstance* AtDepth(float depth) { return m_room.CreateInstanceAtDepth(0, 0, depth, m_object); }

    static std::vector<int32_t> Depths(const CRoom& room)
    {
        std::vector<int32_t> depths;
        for (CLayer* l = room.m_layersHead; l; l = l->m_next)
            depths.push_back(l->m_depth);
        return depths;
    }

    CRoom m_room;
    int32_t m_object = 0;
};

TEST_F(Layers, RunTimeIdsFollowTheHighestDataId)
{
    datafile::Room r;
    datafile::RoomLayer a, b;
    // The higher id comes first, so numbering on from the last layer read would give 6 instead of
    // 10.
    a.id = 9;
    b.id = 5;
    r.layers = {a, b};
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());
    // Set again after each load, so that the layers are created as in a version-2 game whatever
    // the file's header says.
    g_Version2 = true;
    // The layer goes into m_room, not into the loaded room: the id counter is shared by all rooms.
    EXPECT_EQ(Layer_Create(&m_room, 0, "one")->m_id, 10);
    EXPECT_EQ(Layer_Create(&m_room, 0, nullptr)->m_id, 11);

    // The next room data numbers on from its own ids, not the last file's.
    datafile::Room next;
    datafile::RoomLayer c;
    c.id = 2;
    next.layers = {c};
    RoomFile nextFile(GameWithRooms({next}));
    ASSERT_TRUE(nextFile.LoadRooms());
    g_Version2 = true;
    // The counter stood at 11 and has to drop to 2 with the new data; keeping the larger value
    // would give 12.
    EXPECT_EQ(Layer_Create(&m_room, 0, "two")->m_id, 3);
}

TEST_F(Layers, NewElementsGoBehindActiveInstancesNewestFirst)
{
    CLayer* layer = Layer_Create(&m_room, 0, "Main");
    CInstance* first = m_room.CreateInstanceOnLayer(0, 0, layer, m_object);
    CInstance* second = m_room.CreateInstanceOnLayer(0, 0, layer, m_object);
    CLayerElement* a = Layer_NewBackgroundElement();
    CLayerElement* b = Layer_NewBackgroundElement();
    // The two instances are already on the layer. Each new element goes right behind them and
    // ahead of older elements, so adding a and then b gives b, a.
    Layer_AddElementToLayer(&m_room, layer, a, true);
    Layer_AddElementToLayer(&m_room, layer, b, true);

    std::vector<CLayerElement*> order;
    for (CLayerElement* e = layer->m_head; e; e = e->m_next)
        order.push_back(e);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0]->m_kind, LAYER_ELEMENT_INSTANCE);
    EXPECT_EQ(order[1]->m_kind, LAYER_ELEMENT_INSTANCE);
    EXPECT_EQ(std::vector<CLayerElement*>(order.begin() + 2, order.end()), (std::vector<CLayerElement*>{b, a}));
    EXPECT_EQ(Layer_GetInstanceLayerId(&m_room, first->m_id), layer->m_id);
    EXPECT_EQ(Layer_GetElement(&m_room, a->m_id, nullptr), a);
    EXPECT_NE(second->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
}

TEST_F(Layers, SetDepthPlacesTheLayerAmongEqualDepths)
{
    // The layers are listed from the lowest depth to the highest. Taking the one at 100 down to 50
    // puts it ahead of the layer already there, and taking the one at 0 up to 50 puts it behind.
    struct Case {
        int32_t from;
        const char* expected; // names head to tail
    } cases[] = {
        {100, "zero moved fifty"}, // lower: before the layer already at 50
        {0, "fifty moved hundred"}, // higher: after it
    };
    for (const Case& c : cases) {
        // A fresh room for each case, as the move changes the list.
        CRoom room;
        const char* names[] = {"zero", "fifty", "hundred"};
        const int32_t depths[] = {0, 50, 100};
        CLayer* moved = nullptr;
        for (int i = 0; i < 3; ++i) {
            // The layer at the starting depth is named "moved" in place of its usual name, so it
            // can be followed in the joined string.
            if (depths[i] == c.from)
                moved = Layer_Create(&room, depths[i], "moved");
            else
                Layer_Create(&room, depths[i], names[i]);
        }
        Layer_SetDepth(&room, moved, 50, false);
        std::string order;
        for (CLayer* l = room.m_layersHead; l; l = l->m_next)
            order += std::string(order.empty() ? "" : " ") + l->m_name;
        EXPECT_EQ(order, c.expected) << c.from;
        EXPECT_EQ(Room_FindLayerById(&room, moved->m_id), moved);
    }
}

TEST_F(Layers, ManagedLayerFollowsItsLoneInstance)
{
    // From depth 100, the steps to 110 and 85 keep the layer and change its depth, while the step
    // to 130 puts the instance on another layer.
    struct Case {
        float to;
        bool sameLayer;
    } cases[] = {{110, true}, {130, false}, {85, true}};
    for (const Case& c : cases) {
        CInstance* instance = AtDepth(100);
        // The id is kept instead of the pointer, because the layer may be destroyed by the flush.
        const int32_t oldId = instance->m_layer;
        ASSERT_TRUE(Room_FindLayerById(&m_room, oldId)->m_managed);
        instance->m_depth = c.to;
        // Queueing only notes the change; the layers are rearranged in the flush.
        Instance_QueueDepthChange(instance);
        Instance_FlushDepthChanges();

        CLayer* now = Room_FindLayerById(&m_room, instance->m_layer);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->m_depth, int32_t(c.to));
        EXPECT_EQ(instance->m_layer == oldId, c.sameLayer) << c.to;
        if (!c.sameLayer) {
            EXPECT_EQ(Room_FindLayerById(&m_room, oldId), nullptr) << "the emptied managed layer is destroyed";
        }
        EXPECT_EQ(m_room.m_layerCount, 1);
        // Taking out its only instance destroys the managed layer as well, so the next case starts
        // with an empty room.
        m_room.RemoveInstance(instance);
        EXPECT_EQ(m_room.m_layerCount, 0);
    }
}

TEST_F(Layers, MergedManagedLayersKeepActiveInstancesFirst)
{
    CInstance* staying = AtDepth(110);
    CLayer* target = Room_FindLayerById(&m_room, staying->m_layer);
    CLayerElement* sprite = Layer_NewSpriteElement();
    Layer_AddElementToLayer(&m_room, target, sprite, true);
    // Moving deeper onto another managed layer's depth merges the two.
    CInstance* moving = AtDepth(100);
    // The instance leaves its own managed layer at 100 for the one at 110. It arrives after the
    // sprite was added and still has to be placed ahead of it.
    moving->m_depth = 110;
    Instance_QueueDepthChange(moving);
    Instance_FlushDepthChanges();

    ASSERT_EQ(m_room.m_layerCount, 1);
    EXPECT_EQ(moving->m_layer, target->m_id);
    std::vector<int32_t> kinds;
    for (CLayerElement* e = target->m_head; e; e = e->m_next)
        kinds.push_back(e->m_kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{LAYER_ELEMENT_INSTANCE, LAYER_ELEMENT_INSTANCE, LAYER_ELEMENT_SPRITE}));
}

TEST_F(Layers, MultipleTimesMessageOnlyForAHeldElement)
{
    CLayer* layer = Layer_Create(&m_room, 0, "Main");
    CInstance* instance = m_room.CreateInstanceOnLayer(0, 0, layer, m_object);
    CapturedConsole console(DebugConsole);
    // The instance still carries its on-layer flag, so this second add is dropped without a
    // message.
    Layer_AddInstanceToLayer(&m_room, layer, instance);
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(layer->m_count, 1);

    // With the flag cleared, the call gets as far as finding the element that the layer already
    // holds for this instance. That is what brings the message, and no second element is added.
    instance->m_instanceFlags &= ~uint32_t(INSTANCE_ON_LAYER);
    Layer_AddInstanceToLayer(&m_room, layer, instance);
    EXPECT_EQ(console.text, "Attempting to add instance " + std::to_string(instance->m_id) +
                                " multiple times to a layer\n");
    EXPECT_EQ(layer->m_count, 1);
}

// An element held for an instance's id (as a room's data makes them) is the one the
// instance takes; every other instance gets its own, found by both its ids past the
// maps' grows.
TEST_F(Layers, AnInstanceTakesTheElementHeldForItsId)
{
    CLayer* layer = Layer_Create(&m_room, 0, "Main");
    CLayerElement* held = Layer_NewInstanceElement();
    // Predicts the id of the next instance, so nothing else may be created before the line that
    // makes it.
    held->m_instanceId = Instance_GetLastId() + 1;
    Layer_AddElementToLayer(&m_room, layer, held, false);
    CInstance* first = m_room.CreateInstanceOnLayer(0, 0, layer, m_object);
    ASSERT_EQ(first->m_id, held->m_instanceId);
    EXPECT_EQ(held->m_instance, first);
    // Still one element: the instance filled the held one instead of adding its own.
    EXPECT_EQ(layer->m_count, 1);

    std::vector<CInstance*> made;
    // Enough instances to make the id maps grow, which would lose entries if they were not all
    // carried over.
    for (int32_t i = 0; i < 300; i++) made.push_back(m_room.CreateInstanceOnLayer(0, 0, layer, m_object));
    EXPECT_EQ(layer->m_count, 301);
    std::vector<int32_t> ids;
    for (CLayerElement* e = layer->m_head; e; e = e->m_next) {
        CLayer* on = nullptr;
        EXPECT_EQ(Layer_GetElement(&m_room, e->m_id, &on), e);
        EXPECT_EQ(on, layer);
        // An element without an instance enters the list as -1, which makes the comparison at the
        // end fail.
        ids.push_back(e->m_instance ? e->m_instance->m_id : -1);
    }
    std::vector<int32_t> expected{first->m_id};
    for (CInstance* instance : made) {
        EXPECT_EQ(Layer_GetInstanceLayerId(&m_room, instance->m_id), layer->m_id);
        expected.push_back(instance->m_id);
    }
    // The layer's order is not the order of creation, so the ids are sorted; expected is already
    // ascending because ids are handed out upwards.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected);
}

TEST_F(Layers, SpriteFramesWrapOnceEachWay)
{
    SpriteStandIn sprites;
    sprites.Add(0, 8, 8, 0, 0, INSTANCE_COLLISION_BOX, 4);
    CLayer* layer = Layer_Create(&m_room, 0, "Assets");
    // The sprite has 4 frames: 3.5 + 1 = 4.5 wraps to 0.5, 0.5 - 1 = -0.5 wraps to 3.5, and 1 + 1
    // = 2 needs no wrap.
    struct Case {
        float frame, speed, expected;
    } cases[] = {{3.5f, 1, 0.5f}, {0.5f, -1, 3.5f}, {1.0f, 1, 2.0f}};
    for (const Case& c : cases) {
        CLayerElement* sprite = Layer_NewSpriteElement();
        sprite->m_sprite = 0;
        sprite->m_frame = c.frame;
        sprite->m_animationSpeed = c.speed;
        sprite->m_speedType = 1;
        Layer_AddElementToLayer(&m_room, layer, sprite, true);
        m_room.UpdateLayers();
        EXPECT_FLOAT_EQ(sprite->m_frame, c.expected) << c.frame << " " << c.speed;
        // Removed each turn, so that an update moves the frame of one sprite only.
        Layer_DeleteElement(&m_room, sprite->m_id, false);
    }
}

// A sprite among instances animates on its layer, on the layer it is merged into, and
// after an instance beside it leaves.
TEST_F(Layers, ASpriteAmongInstancesAnimatesWhereverItGoes)
{
    SpriteStandIn sprites;
    sprites.Add(0, 8, 8, 0, 0, INSTANCE_COLLISION_BOX, 4);
    for (int32_t i = 0; i < 3; i++) AtDepth(10);
    CInstance* upper = AtDepth(20);
    AtDepth(20);
    auto layerAt = [&](int32_t depth) {
        for (CLayer* l = m_room.m_layersHead; l; l = l->m_next)
            if (l->m_depth == depth) return l;
        // Both returns of the lambda must have the same type for it to be deduced, so the null is
        // cast to CLayer*.
        return static_cast<CLayer*>(nullptr);
    };
    CLayer* lower = layerAt(10);
    CLayer* higher = layerAt(20);
    // The merge below releases the lower layer.
    ASSERT_TRUE(lower && higher && lower->m_managed && higher->m_managed);
    CLayerElement* sprite = Layer_NewSpriteElement();
    sprite->m_sprite = 0;
    sprite->m_animationSpeed = 1;
    sprite->m_speedType = 1;
    // The sprite joins the two instances at depth 20. The frame then goes 1, 2, 3 over three
    // updates, below the 4 frames, so no wrap hides a missed or doubled step.
    Layer_AddElementToLayer(&m_room, higher, sprite, false);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(sprite->m_frame, 1);
    // Moves the layer at 10 onto the managed layer at 20 and merges the two: its three instances
    // join the three elements there, which makes the 6 checked below.
    Layer_SetDepth(&m_room, lower, 20, true);
    ASSERT_EQ(sprite->m_layer, higher);
    ASSERT_EQ(higher->m_count, 6);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(sprite->m_frame, 2);
    // Takes out a neighbour of the sprite; the update that follows must still reach the sprite.
    m_room.RemoveInstance(upper);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(sprite->m_frame, 3);
}

TEST_F(Layers, TilemapResizeKeepsTheOverlap)
{
    CLayerElement* map = Layer_NewTilemapElement();
    Tilemap_Resize(map, 3, 2);
    for (uint32_t i = 0; i < 6; ++i)
        map->m_cells[i] = i + 1;
    // The rows 1 2 3 and 4 5 6 lose their third column, and a row of zeros is added. A plain copy
    // of the array would give 1 2 3 4 5 6.
    Tilemap_Resize(map, 2, 3);
    EXPECT_EQ(std::vector<uint32_t>(map->m_cells, map->m_cells + 6), (std::vector<uint32_t>{1, 2, 4, 5, 0, 0}));
    Tilemap_Resize(map, 0, 0);
    // Even after a request for 0 by 0, the first cell can be read and holds its value.
    EXPECT_EQ(map->m_cells[0], 1u);
    // The map belonged to no room so far. On a layer of m_room, it is released when TearDown
    // clears the room.
    CLayer* layer = Layer_Create(&m_room, 0, "Tiles");
    Layer_AddElementToLayer(&m_room, layer, map, false);
}

} // namespace

namespace {

// Two data layers share an id: the instance's layer id names the other one, yet its
// element must go with it when the room deletes it.
TEST_F(Layers, InstanceElementGoesWithItsInstanceUnderDuplicateLayerIds)
{
    datafile::Room r;
    datafile::RoomLayer a, b;
    // With the same id on both layers, a lookup by the instance's layer id can end at the layer
    // that does not hold its element.
    a.id = b.id = 3;
    a.instances = {100001};
    r.layers = {a, b};
    datafile::RoomInstance i;
    i.object = 0;
    i.id = 100001;
    r.instances = {i};
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());
    g_Version2 = true;
    CRoom copy;
    copy.CopyFrom(Room_Get(0), false, true);
    CInstance* instance = Instance_FindById(100001);
    ASSERT_NE(instance, nullptr);
    copy.RemoveInstance(instance);
    // Both layers are checked, as an element left on either one would still refer to the removed
    // instance.
    for (CLayer* l = copy.m_layersHead; l; l = l->m_next)
        EXPECT_EQ(l->m_count, 0);
    // TearDown clears m_room only, so this local room is emptied here.
    copy.Clear();
}

} // namespace
