// The start-up room on the stand-in: the jump button that skips the splash pages, the start
// without a splash, the debug switch, and the way to the surface. The pages' timeline
// from the game's start is the splash_to_surface scenario's.
#include "game/GameFixture.h"

#include "Files/IO/Platform.h"

namespace {

using namespace game;

class StartupRoomTest : public GameFixture {
protected:
    double Page() { return RealOf(global.showSplash); }

    // The jump button goes down for one step: as the control script reports it, and as the
    // controller's key flag that the control script reads it from.
    void PressJump()
    {
        const int32_t controller = caller->m_id;
        global.dUp = 1;
        self.vkUpPressed = 1;
        ASSERT_TRUE(harness->Step(1));
        // A room change brings the persistent controller as a new record.
        caller = Instance_FindById(controller);
        kit::g_Self = caller;
        global.dUp = 0;
        self.vkUpPressed = 0;
    }
};

TEST_F(StartupRoomTest, EachJumpSkipsOnePageAndTheSixthEndsTheSplash)
{
    for (double page = 2; page <= 6; page++) {
        PressJump();
        EXPECT_EQ(Page(), page);
    }
    // A skipped-to page lasts 60 steps.
    ASSERT_TRUE(harness->Step(59));
    EXPECT_EQ(Page(), 6);
    PressJump();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(harness->Room(), rmMenu);
}

TEST_F(StartupRoomTest, APressWhenThePageRunsOutAdvancesTwoPages)
{
    ASSERT_TRUE(harness->Step(9));
    EXPECT_EQ(Page(), 1);
    PressJump();
    EXPECT_EQ(Page(), 3);
    ASSERT_TRUE(harness->Step(59));
    EXPECT_EQ(Page(), 3) << "restarted at 60 steps by the press";
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(Page(), 4);
}

TEST_F(StartupRoomTest, TheDebugSwitchGoesStraightToTheSurface)
{
    global.debugMode = 1;
    instance_create(0, 0, objInitRm);
    EXPECT_EQ(Page(), 0);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Room(), rmMenu);
}

// Phones start without a splash: the first End Step already leaves for the surface.
class StartupRoomPhoneTest : public StartupRoomTest {
protected:
    void SetUp() override
    {
        Platform_SetReportedSystem(os_android, 0);
        StartGame();
        ASSERT_NE(caller, nullptr);
    }
};

TEST_F(StartupRoomPhoneTest, NoSplashAndTheSurfaceAtOnce)
{
    EXPECT_EQ(RealOf(global.isPC), 0);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(harness->Room(), rmMenu) << "after the first step";
}

} // namespace
