// Physics debug drawing on the GL ES device: the library's colours turned into draw
// colours, which flags draw, and one body's own outline in the script's colour.
#include "Files/Graphics/Primitives.h"
#include "Files/Option/Options.h"
#include "Files/Physics/PhysicsDebugRender.h"
#include "Files/Physics/PhysicsParticles.h"
#include "tests/Files/Physics/PhysicsRoom.h"
#include "tests/gpu/GpuFixture.h"

namespace {

class PhysicsDebug : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        physics.SetUp();
        g_DrawColour = int32_t(0xFF000000);
        // One pixel per metre: a static 8 x 8 box in the middle of the screen.
        ASSERT_TRUE(physics.Load({PhysicsTest::Obj("objBox")}, 1.0f));
        box = physics.world.Create(0, 8, 8);
        physics.Bind(box, physics.Box(4, 4, 0));
        Graphics_Clear(Colour(0, 0, 0));
    }
    void TearDown() override
    {
        if (!IsSkipped()) physics.TearDown();
        g_DrawColour = int32_t(0xFF000000);
        GpuTest::TearDown();
    }
    static Rgba At(int32_t x, int32_t y)
    {
        Graphics_FlushBatch();
        return ScreenPixel(x, y);
    }

    struct Room : PhysicsTest {
        void TestBody() override {}
    } physics;
    CInstance* box = nullptr;
};

TEST_F(PhysicsDebug, ShapesInTheLibrarysColours)
{
    // A static body is (0.5, 0.9, 0.5): each part times 256, kept to its low byte.
    physics.Call(nullptr, "physics_world_draw_debug", {Real(1)});
    EXPECT_TRUE(Near(At(8, 8), {{128, 230, 128, 255}}));
    EXPECT_TRUE(Near(At(1, 1), {{0, 0, 0, 255}}));
    EXPECT_EQ(Graphics_GetColour() & 0xFFFFFF, 128u | 230u << 8 | 128u << 16); // the library's last colour stays
    EXPECT_EQ(physics.World()->m_debugRender->GetFlags(), 0u);
}

TEST_F(PhysicsDebug, FlagsWithoutALibraryFlagDrawNothing)
{
    physics.Call(nullptr, "physics_world_draw_debug", {Real(16 | 32)});
    EXPECT_TRUE(Near(At(8, 8), {{0, 0, 0, 255}}));
}

TEST_F(PhysicsDebug, ParticlesAreOutlinedInTheirOwnColours)
{
    physics.World()->m_particles->Create(0, b2Vec2(3, 12), b2Vec2(0, 0), {255, 0, 255, 255}, 0);
    physics.World()->m_particles->m_radius = 1.5f;
    physics.Call(nullptr, "physics_world_draw_debug", {Real(1)});
    bool magenta = false;
    for (int32_t y = 10; y <= 14; y++)
        for (int32_t x = 1; x <= 5; x++) magenta |= Near(At(x, y), {{255, 0, 255, 255}});
    EXPECT_TRUE(magenta);
}

TEST_F(PhysicsDebug, OneBodyInTheScriptsDrawColour)
{
    Direct_draw_set_colour(0x0000FF);
    physics.Call(box, "physics_draw_debug");
    // The box's left edge runs down x = 4; inside it nothing is filled.
    EXPECT_TRUE(Near(At(4, 8), {{255, 0, 0, 255}}) || Near(At(3, 8), {{255, 0, 0, 255}}));
    EXPECT_TRUE(Near(At(8, 8), {{0, 0, 0, 255}}));
}

} // namespace
