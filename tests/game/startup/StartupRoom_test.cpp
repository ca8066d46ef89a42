// The start-up room on the stand-in: the splash pages' timeline and the jump button that
// skips them, the start without a splash, the debug switch, and the way to the surface.
#include "game/GameFixture.h"

#include "Files/IO/Platform.h"

#include <map>
#include <utility>
#include <vector>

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

    // Steps until the room changes; the pages in the order shown, each with its steps.
    std::vector<std::pair<double, int>> PagesUntilTheRoomChanges(int limit)
    {
        std::vector<std::pair<double, int>> pages = {{Page(), 1}};
        for (int step = 0; step < limit && harness->Room() == rmInit; step++) {
            EXPECT_TRUE(harness->Step(1));
            if (harness->Room() != rmInit) break;
            if (Page() == pages.back().first) pages.back().second++;
            else pages.push_back({Page(), 1});
        }
        return pages;
    }
};

TEST_F(StartupRoomTest, TheDesktopShowsSixPagesThenTheSurface)
{
    ASSERT_EQ(harness->Room(), rmInit);
    const int32_t starter = harness->Instances("objInitRm").at(0);
    EXPECT_EQ(RealOf(of.splashSpeed(starter)), 180);
    EXPECT_EQ(RealOf(of.roomDest(starter)), rmMenu);
    const std::vector<std::pair<double, int>> expected = {{1, 10}, {2, 180}, {3, 180}, {4, 240}, {5, 60}, {6, 60}};
    EXPECT_EQ(PagesUntilTheRoomChanges(1000), expected);
    EXPECT_EQ(harness->Room(), rmMenu);
    EXPECT_EQ(Page(), 0) << "the counter is cleared when the splash ends";
}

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
