// The achievement names and the one request hook, on the controller of the stand-in:
// the hook feeds the trophy tracker; a signed-in service is also handed the name.
#include "game/GameFixture.h"

#include "Files/Graphics/Surface.h"
#include "Files/IO/PlatformServices.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {

using namespace game;

class AchievementsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PlatformServices_Reset();
    }
    void TearDown() override
    {
        PlatformServices_Reset();
        GameFixture::TearDown();
    }
};

TEST_F(AchievementsTest, InitialisationNamesTheTwentyThree)
{
    EXPECT_EQ(RealOf(array_length_1d(global.achievementNames)), 23);
    EXPECT_EQ(TextOf(global.achievementNames[0]), "allTrophies");
    EXPECT_EQ(TextOf(global.achievementNames[4]), "combo10");
    EXPECT_EQ(TextOf(global.achievementNames[14]), "combo100");
    EXPECT_EQ(TextOf(global.achievementNames[22]), "save5000gem");
}

// Without a service a request only feeds the trophy tracker: the trophy's bit, and a save
// asked for when the bit is new; indexes outside the table change nothing.
TEST_F(AchievementsTest, WithoutAServiceARequestSetsOnlyTheTrophysBit)
{
    const struct {
        double index, mask;
        bool save;
    } cases[] = {{23, 0, false}, {-1, 0, false}, {0, 1, true}, {4, 17, true}, {4, 17, false}, {22, 17 + (1 << 22), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        global.g_saveDuringGameplayThisFrame = 0;
        EXPECT_EQ(RealOf(steamAchGet(c.index)), 0);
        EXPECT_EQ(RealOf(global.g_trophyUnlocked), c.mask);
        EXPECT_EQ(RealOf(global.g_saveDuringGameplayThisFrame), c.save ? 1 : 0);
    }
    EXPECT_EQ(RealOf(achievement_available()), 0);
    EXPECT_TRUE(Platform_ServicePosts().empty());
    EXPECT_EQ(RealOf(array_length_1d(global.achievementNames)), 23);
}

// One request is one post of the whole achievement, which the service then holds as
// earned; indexes outside the table are handed nothing.
TEST_F(AchievementsTest, ASignedInServiceIsHandedTheNameOnce)
{
    Platform_SetAchievementsAvailable(true);
    steamAchGet(4);
    ASSERT_EQ(Platform_ServicePosts().size(), 1u);
    EXPECT_EQ(Platform_ServicePosts()[0].kind, ServicePostKind::Achievement);
    EXPECT_EQ(Platform_ServicePosts()[0].name, "combo10");
    EXPECT_EQ(Platform_ServicePosts()[0].value, 100);
    EXPECT_TRUE(Platform_ServiceHasAchievement("combo10"));
    EXPECT_FALSE(Platform_ServiceHasAchievement("combo30"));

    steamAchGet(23);
    steamAchGet(-1);
    EXPECT_EQ(Platform_ServicePosts().size(), 1u);
    steamAchGet(22);
    ASSERT_EQ(Platform_ServicePosts().size(), 2u);
    EXPECT_EQ(Platform_ServicePosts()[1].name, "save5000gem");
}

// The notification panel drawn onto a 320 x 284 surface: where each layout puts it, and
// nothing for a trophy instance that shows none.
TEST_F(AchievementsTest, TheTrophyPanelLiesWhereEachLayoutPutsIt)
{
    const struct {
        const char* layout;
        double disp4x3, tateRotation, notificationY;
        int32_t x, y;   // the panel's middle
        int32_t clearX; // a point beside it
    } cases[] = {
        {"4:3", 1, 0, 60, 80, 56, 250},
        {"portrait", -1, 1, 60, 80, 56, 250},
        {"landscape turned left", -1, 3, 100, 160, 142, 100},
        {"landscape", -1, 2, 200, 177, 142, 100},
    };
    const Value trophy = instance_create(0, 0, objTrophy);
    const Value surface = surface_create(320, 284);
    auto alpha = [&](int32_t x, int32_t y) {
        uint8_t* pixels = Surface_ReadPixels(surface.Int(), x, y, 1, 1);
        const int32_t a = pixels ? pixels[3] : -1;
        Memory_Free(pixels);
        return a;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        global.disp4x3 = c.disp4x3;
        global.tateRotation = c.tateRotation;
        of.m_notificationY(trophy) = c.notificationY;
        of.alarm(trophy)[0] = 200;
        for (double showing : {-1.0, 3.0}) {
            of.m_showingTrophy(trophy) = showing;
            surface_set_target(surface);
            draw_clear_alpha(0, 0);
            scrDrawTrophyNotification();
            surface_reset_target();
            EXPECT_EQ(alpha(c.x, c.y) > 0, showing >= 0) << showing;
            EXPECT_EQ(alpha(c.clearX, c.y), 0) << showing;
        }
    }
    surface_free(surface);
}

} // namespace
