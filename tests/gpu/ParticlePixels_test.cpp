// A particle system drawn through the screen pipeline on the GL ES device, at its depth
// between two instances: on a layer of a version-2 room, and merged by depth in a room
// without layers. The particle is the built-in square shape, green, 8 pixels wide.
#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Layer.h"
#include "Files/Room/View.h"
#include "Files/Run/Run_Draw.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/ObjectWorld.h"

namespace particle_pixels_test {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
const Rgba kRedPixel{{255, 0, 0, 255}}, kGreenPixel{{0, 255, 0, 255}}, kBluePixel{{0, 0, 255, 255}};

class ParticlePixels : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        View_InitPortRecords();
        Particle_Init();
        BuiltinImages_Register(g_BuiltinImageTable);
        Particle_InitTextures();
        // The deep object fills the screen red, the front one its left half blue.
        world.onCall = [](int, CInstance* self, CInstance*) {
            const bool deep = self->m_objectIndex == 0;
            Graphics_DrawRectangleColour(0, 0, deep ? 16 : 8, 16, deep ? kRed : kBlue, deep ? kRed : kBlue,
                                         deep ? kRed : kBlue, deep ? kRed : kBlue, false);
        };
    }
    void TearDown() override
    {
        if (IsSkipped()) return;
        Particle_Shutdown();
        g_Version2 = false;
        Instance_SetVersion2(false);
        Camera_Shutdown();
        View_InitPortRecords();
        GpuTest::TearDown();
    }

    // objDeep (depth 100) and objFront (depth 0), one instance each, in a room of the
    // screen's size.
    bool Load()
    {
        auto object = [](const char* name, int32_t depth) {
            datafile::Object o = ObjectWorld::Obj(name, -1, {datafile::Event{8, 0, 1}});
            o.depth = depth;
            return o;
        };
        datafile::Room room;
        room.width = room.height = kSide;
        datafile::RoomInstance deep, front;
        deep.object = 0;
        deep.id = 100001;
        front.object = 1;
        front.id = 100002;
        room.instances = {deep, front};
        return world.Load({object("objDeep", 100), object("objFront", 0)}, 17, {room});
    }
    // A green square 8 pixels wide centred on the screen.
    static int32_t GreenSquare(int32_t system)
    {
        const int32_t type = Particle_CreateType();
        Particle_TypeSetShape(type, 2);
        Particle_TypeSetSize(type, 0.125f, 0.125f, 0, 0);
        Particle_TypeSetColor1(type, kGreen);
        Particle_CreateParticles(system, 8, 8, type, 1);
        return type;
    }
    void ExpectBetween()
    {
        Graphics_DrawScreen();
        Graphics_FlushBatch();
        EXPECT_TRUE(Near(ScreenPixel(6, 8), kBluePixel, 0)) << "the front instance covers the particle";
        EXPECT_TRUE(Near(ScreenPixel(10, 8), kGreenPixel, 2)) << "the particle covers the deep instance";
        EXPECT_TRUE(Near(ScreenPixel(14, 8), kRedPixel, 0));
        EXPECT_TRUE(Near(ScreenPixel(10, 1), kRedPixel, 0));
    }

    ObjectWorld world;
};

TEST_F(ParticlePixels, OnALayerBetweenTwoInstanceLayers)
{
    ASSERT_TRUE(Load());
    g_Version2 = true;
    Instance_SetVersion2(true);
    Camera_CreateDefault();
    CLayer* deep = Layer_Create(Run_Room, 100, "Deep");
    CLayer* middle = Layer_Create(Run_Room, 50, "Middle");
    CLayer* front = Layer_Create(Run_Room, 0, "Front");
    Layer_AddInstanceToLayer(Run_Room, deep, Instance_FindById(100001));
    Layer_AddInstanceToLayer(Run_Room, front, Instance_FindById(100002));
    const int32_t system = Particle_CreateSystem(middle->m_id, true);
    ASSERT_GE(system, 0);
    GreenSquare(system);
    ExpectBetween();
}

TEST_F(ParticlePixels, MergedByDepthWithoutLayers)
{
    ASSERT_TRUE(Load());
    const int32_t system = Particle_CreateSystem(-1, true);
    Particle_SetDepth(system, 50);
    GreenSquare(system);
    ExpectBetween();

    // Automatic drawing off: the system is left out of the room's drawing.
    Particle_SetAutomaticDraw(system, false);
    Graphics_DrawScreen();
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(ScreenPixel(10, 8), kRedPixel, 0));
}

} // namespace
