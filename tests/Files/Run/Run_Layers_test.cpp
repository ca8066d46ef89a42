// A writer-made version-2 game run through its rooms: instances on the layers their
// room lists, the rest on managed layers at their depths, deactivation moving an
// element to its layer's tail, persistent instances arriving on their old layer's name,
// nothing bound after room end, and every pooled record back once the rooms are freed.
#include "Files/Room/Layer.h"

#include "Files/Run/Run_Passes.h"
#include "Files/Variable/Variable.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

namespace run_layers_test {

datafile::RoomInstance At(int32_t object, int32_t id)
{
    datafile::RoomInstance i;
    i.object = object;
    i.id = id;
    return i;
}

datafile::RoomLayer InstanceLayer(const char* name, int32_t id, int32_t depth, std::vector<int32_t> ids)
{
    datafile::RoomLayer l;
    l.name = name;
    l.id = id;
    l.type = 2;
    l.depth = depth;
    l.instances = std::move(ids);
    return l;
}

CLayerElement* ElementOf(CRoom* room, int32_t id)
{
    for (CLayer* l = room->m_layersHead; l; l = l->m_next)
        for (CLayerElement* e = l->m_head; e; e = e->m_next)
            if (e->m_kind == LAYER_ELEMENT_INSTANCE && e->m_instanceId == id)
                return e;
    return nullptr;
}

class RunLayers : public ::testing::Test {
protected:
    void TearDown() override
    {
        Instance_SetVersion2(false);
        g_Version2 = false;
    }
};

TEST_F(RunLayers, RoomsPutInstancesOnLayersAndCarryLayerNames)
{
    ObjectWorld world;
    g_Version2 = true;
    Instance_SetVersion2(true);
    auto plain = ObjectWorld::Obj("objPlain");
    plain.depth = 30;
    auto keeper = ObjectWorld::Obj("objKeeper");
    keeper.persistent = true;
    keeper.depth = 20;

    datafile::Room first;
    first.persistent = true;
    first.instances = {At(0, 100001), At(0, 100002), At(0, 100003), At(0, 100004), At(1, 100005), At(1, 100006)};
    first.layers = {InstanceLayer("Instances", 1, 0, {100001, 100004, 100005}), InstanceLayer("Other", 2, 50, {100002}),
                    InstanceLayer("Special", 3, 70, {100006})};
    datafile::Room second;
    second.name = "room1";
    second.layers = {InstanceLayer("instances", 7, 5, {})};
    ASSERT_TRUE(world.Load({plain, keeper}, 17, {first, second}));

    CRoom* room = Run_Room;
    EXPECT_EQ(Instance_FindById(100001)->m_layer, 1);
    EXPECT_EQ(Instance_FindById(100002)->m_layer, 2);
    CInstance* loose = Instance_FindById(100003);
    CLayer* managed = Room_FindLayerById(room, loose->m_layer);
    ASSERT_NE(managed, nullptr);
    EXPECT_TRUE(managed->m_managed);
    EXPECT_EQ(managed->m_depth, 30);
    for (int32_t id = 100001; id <= 100006; ++id)
        EXPECT_NE(Instance_FindById(id)->m_instanceFlags & INSTANCE_ON_LAYER, 0u) << id;
    // Scripts see a layer the room made for itself as no layer.
    Variable_RegisterBuiltIns();
    const BuiltinVariableRecord* layerVariable = Variable_BuiltIn_Get(Variable_BuiltIn_Find("layer"));
    ASSERT_NE(layerVariable, nullptr);
    ScriptValue read{};
    layerVariable->getter(loose, ARRAY_NO_INDEX, &read);
    EXPECT_EQ(read.real, -1);
    layerVariable->getter(Instance_FindById(100002), ARRAY_NO_INDEX, &read);
    EXPECT_EQ(read.real, 2);
    Variable_BuiltIn_FreeAll();

    // Deactivated in a pass: after the flush its element is the layer's last.
    Instance_QueueActivation(Instance_FindById(100001), false);
    Run_FlushInstances();
    EXPECT_EQ(Room_FindLayerById(room, 1)->m_tail, ElementOf(room, 100001));

    Run_SwitchRoom(1);
    // Nothing of the persistent room stays bound.
    for (CLayer* l = room->m_layersHead; l; l = l->m_next)
        for (CLayerElement* e = l->m_head; e; e = e->m_next) {
            EXPECT_FALSE(e->m_bound);
            EXPECT_EQ(e->m_instance, nullptr);
        }
    for (CInstanceList* list : {&room->m_active, &room->m_deactivated})
        for (CInstance* at = list->head; at; at = at->m_roomNext)
            EXPECT_EQ(at->m_instanceFlags & INSTANCE_ON_LAYER, 0u) << at->m_id;

    CInstance* onNamed = Instance_FindById(100005);
    EXPECT_EQ(onNamed->m_layer, 7) << "the same name, without case";
    EXPECT_FLOAT_EQ(onNamed->m_depth, 5);
    CInstance* onNew = Instance_FindById(100006);
    CLayer* made = Room_FindLayerById(Run_Room, onNew->m_layer);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->m_name, "Special");
    EXPECT_EQ(made->m_depth, 70);
    EXPECT_FALSE(made->m_managed);

    Run_FreeRooms();
    Room_FreeAll();
    for (int32_t kind : {0, 1, 2, 4, 5, 6, 7}) {
        LayerPoolStats stats = Layer_PoolStats(kind);
        EXPECT_EQ(stats.free, stats.total) << kind;
    }
    EXPECT_GT(Layer_PoolStats(0).total, 0);
    EXPECT_GT(Layer_PoolStats(LAYER_ELEMENT_INSTANCE).total, 0);
}

} // namespace
