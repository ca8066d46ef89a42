// Particle systems on the layers of writer-made version-2 rooms, driven through their
// builtins and the real room switches: managed layers by depth, layers by name or id,
// depth changes settled after the pass, and systems leaving a room and coming back by
// the name of their layer, with their particles.
#include "Files/Particle/Function_Particle.h"
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"
#include "Files/Room/Function_Layer.h"
#include "Files/Room/Layer.h"
#include "support/ObjectWorld.h"
#include "tests/Files/Particle/ParticleFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a layer with just the three fields these tests look at; the others keep their defaults.
datafile::RoomLayer Layer(const char* name, int32_t id, int32_t depth)
{
    datafile::RoomLayer l;
    l.name = name;
    l.id = id;
    l.depth = depth;
    return l;
}

// Stands on the plain gtest base and not on ParticleTest, so there is no captured console and no
// fixed seed here. Each test loads the two rooms first and then works through the builtins.
class ParticleLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Particle_Init();
        Function_FreeAll();
        Function_RegisterParticles();
    }
    void TearDown() override
    {
        Particle_Init();
        Function_FreeAll();
        // The version flags and the target room are globals, so they are put back for the tests
        // that run later in the same process.
        Instance_SetVersion2(false);
        g_Version2 = false;
        Layer_TargetRoom = -1;
    }

    // Room 0 (persistent) has the layer "Effects" (id 1, depth 10); room 1 has "effects"
    // (id 7, depth 5).
    bool LoadRooms(bool version2 = true)
    {
        // Both flags are set before the rooms are loaded, and the rooms are given layers only when
        // they are on.
        g_Version2 = version2;
        Instance_SetVersion2(version2);
        datafile::Room first;
        // A persistent room keeps its layers while another room runs. The room-switching test
        // depends on this when it comes back and expects the same layer ids.
        first.persistent = true;
        if (version2) first.layers = {Layer("Effects", 1, 10)};
        datafile::Room second;
        second.name = "room1";
        if (version2) second.layers = {Layer("effects", 7, 5)};
        return world.Load({ObjectWorld::Obj("objNothing")}, 17, {first, second});
    }
    // Looks the system's layer id up in the room running now, so a pointer taken before a room
    // switch or a settling pass should be fetched again.
    static CLayer* LayerOf(int32_t system) { return Room_FindLayerById(Run_Room, Particle_GetLayer(system)); }

    ObjectWorld world;
};

TEST_F(ParticleLayers, ASystemStartsOnAManagedLayerAndMovesToItsDepthAfterThePass)
{
    ASSERT_TRUE(LoadRooms());
    // No layer was named, so the system is given a managed one at depth 0.
    const int32_t system = int32_t(Num("part_system_create"));
    CLayer* layer = LayerOf(system);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->m_managed);
    EXPECT_EQ(layer->m_depth, 0);

    // The builtin only records the wish. The system changes layers in Run_FlushInstances, and a
    // managed layer that becomes empty is removed there, so the old layer pointer must not be read
    // afterwards.
    Call("part_system_depth", {system, 30});
    EXPECT_EQ(LayerOf(system), layer) << "not before the pass is settled";
    Run_FlushInstances();
    CLayer* moved = LayerOf(system);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->m_managed);
    EXPECT_EQ(moved->m_depth, 30);
    EXPECT_EQ(Room_FindLayerAtDepth(Run_Room, 0, true), nullptr) << "the empty managed layer went";

    // A system queued for destruction goes with the settling too.
    Particle_QueueDestroy(system);
    // The same pass carries out the queued destruction and then drops the layer at depth 30, which
    // has lost its only system.
    Run_FlushInstances();
    EXPECT_FALSE(Particle_SystemExists(system));
    EXPECT_EQ(Room_FindLayerAtDepth(Run_Room, 30, true), nullptr);
}

TEST_F(ParticleLayers, LayersAreFoundByNameWithoutCaseOrById)
{
    ASSERT_TRUE(LoadRooms());
    const int32_t byName = int32_t(Num("part_system_create_layer", {"EFFECTS"}));
    ASSERT_GE(byName, 0);
    EXPECT_EQ(Particle_GetLayer(byName), 1);
    EXPECT_EQ(Particle_GetSystem(byName)->depth, 10) << "the layer's depth";
    EXPECT_TRUE(Particle_GetSystem(byName)->destroyAtRoomEnd) << "not persistent when only the layer is given";
    // The second argument is the persistent flag, the opposite of destroyAtRoomEnd; left out, as
    // above, it counts as false.
    const int32_t byId = int32_t(Num("part_system_create_layer", {1, true}));
    EXPECT_EQ(Num("part_system_get_layer", {byId}), 1);
    EXPECT_FALSE(Particle_GetSystem(byId)->destroyAtRoomEnd);

    // Counted beforehand to show that a failed lookup does not leave a system behind.
    const int32_t systems = ParticleSystem_CountLive();
    EXPECT_EQ(Num("part_system_create_layer", {"Missing"}), -1);
    EXPECT_EQ(Num("part_system_create_layer", {99}), -1);
    EXPECT_EQ(ParticleSystem_CountLive(), systems) << "no system for a missing layer";

    const int32_t loose = int32_t(Num("part_system_create"));
    // The builtin answers -1 on success as well as on failure, so the move has to be read from the
    // system itself. The system also takes over the layer's depth.
    EXPECT_EQ(Num("part_system_layer", {loose, "effects"}), -1);
    EXPECT_EQ(Particle_GetLayer(loose), 1);
    EXPECT_EQ(Particle_GetSystem(loose)->depth, 10);
    EXPECT_EQ(Num("part_system_layer", {loose, "Missing"}), -1);
    EXPECT_EQ(Particle_GetLayer(loose), 1) << "a missing layer moves nothing";

    // A layer destroyed under the system leaves it without one.
    Function_RegisterLayers();
    Call("layer_destroy", {1});
    EXPECT_EQ(Particle_GetLayer(loose), -1);
    // A system that has lost its layer is not stuck: the next depth change puts it on a layer at
    // that depth once the pass is settled.
    Call("part_system_depth", {loose, 3});
    Run_FlushInstances();
    ASSERT_NE(LayerOf(loose), nullptr);
    EXPECT_EQ(LayerOf(loose)->m_depth, 3);
}

TEST_F(ParticleLayers, PersistentSystemsKeepTheirParticlesAcrossRoomsByTheirLayersName)
{
    ASSERT_TRUE(LoadRooms());
    // Four systems cover the four ways out of a room: persistent on a named layer, dying with the
    // room, on a managed layer, and on a layer the next room does not have.
    const int32_t kept = int32_t(Num("part_system_create_layer", {"Effects", true}));
    const int32_t dying = int32_t(Num("part_system_create_layer", {"Effects"}));
    const int32_t managed = int32_t(Num("part_system_create"));
    Call("part_system_depth", {managed, -40});
    const int32_t special = int32_t(Num("part_system_create"));
    // Settles the depth of -40 now, so the managed system is on its new layer before the switch.
    Run_FlushInstances();
    CLayer* own = Layer_Create(Run_Room, 70, "Special");
    Call("part_system_layer", {special, own->m_id});
    const int32_t type = int32_t(Num("part_type_create"));
    Call("part_particles_create", {kept, 5, 5, type, 5});

    Run_SwitchRoom(1);
    EXPECT_FALSE(Particle_SystemExists(dying)) << "it died with its room";
    EXPECT_EQ(Particle_CountParticles(kept), 5);
    // Room 1 spells the name in lower case and gives the layer another id, so the match can come
    // from neither id nor exact spelling.
    EXPECT_EQ(Particle_GetLayer(kept), 7) << "the same name, without case";
    // Room 1 has no layer called Special, so one is made there with the same name and depth for
    // the system to stand on.
    CLayer* made = LayerOf(special);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->m_name, "Special");
    EXPECT_EQ(made->m_depth, 70);
    ASSERT_NE(LayerOf(managed), nullptr);
    EXPECT_TRUE(LayerOf(managed)->m_managed);
    EXPECT_EQ(LayerOf(managed)->m_depth, -40);

    // The pointer own is read again below; that works because room 0 is persistent and its layers
    // were kept.
    Run_SwitchRoom(0);
    EXPECT_EQ(Particle_CountParticles(kept), 5);
    EXPECT_EQ(Particle_GetLayer(kept), 1);
    EXPECT_EQ(Particle_GetLayer(special), own->m_id) << "back on the layer it was made for";
}

TEST_F(ParticleLayers, AClearedSystemHasNoLayerUntilTheNextRoomStarts)
{
    ASSERT_TRUE(LoadRooms());
    // Created to die with the room, so that the check after the clear shows the flag being
    // changed.
    const int32_t system = int32_t(Num("part_system_create_layer", {"Effects", false}));
    Call("part_system_clear", {system});
    EXPECT_EQ(Particle_GetLayer(system), -1);
    EXPECT_FALSE(Particle_GetSystem(system)->destroyAtRoomEnd);
    // With destroyAtRoomEnd cleared the system lives through the switch, and the start of the new
    // room finds it a layer.
    Run_SwitchRoom(1);
    ASSERT_TRUE(Particle_SystemExists(system));
    EXPECT_NE(Particle_GetLayer(system), -1);
}

TEST_F(ParticleLayers, WithoutTheVersion2FlagSystemsStayOffLayers)
{
    ASSERT_TRUE(LoadRooms(false));
    const int32_t system = int32_t(Num("part_system_create"));
    EXPECT_GE(system, 0);
    EXPECT_EQ(Particle_GetLayer(system), -1);
    EXPECT_EQ(Run_Room->m_layersHead, nullptr);
    // The depth is stored on the system, but neither the settling pass nor the room switch may
    // create a layer for it.
    Call("part_system_depth", {system, 20});
    Run_FlushInstances();
    Run_SwitchRoom(1);
    EXPECT_EQ(Run_Room->m_layersHead, nullptr);
    EXPECT_EQ(Particle_GetSystem(system)->depth, 20);
    // Without layers in the room no id can match, 0 included.
    EXPECT_EQ(Num("part_system_create_layer", {0}), -1);
}

} // namespace
